#pragma once
// ObjectArena: the memory of a context's objects. Objects made one after another lie one after
// another, and nothing is given back before the arena goes: a context keeps its objects as long
// as it lives. The arena constructs and destroys nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace objectstore {

class ObjectArena {
public:
    /// `size` bytes at an address that is a multiple of `alignment` (a power of two of at most
    /// maximumAlignment).
    [[nodiscard]] void* allocate(std::size_t size, std::size_t alignment) {
        if (chunks_.empty() || paddedFrom(used_, alignment) + size > chunkSize_) {
            // Chunks grow with the context, so a large document takes few of them.
            chunkSize_ = std::max({size + maximumAlignment, minimumChunk, std::min(2 * chunkSize_, maximumChunk)});
            chunks_.push_back(std::make_unique_for_overwrite<std::byte[]>(chunkSize_));
            used_ = 0;
        }
        const std::size_t offset = paddedFrom(used_, alignment);
        used_ = offset + size;
        return chunks_.back().get() + offset;
    }

    static constexpr std::size_t maximumAlignment = 64;

private:
    /// The first offset at or after `offset` in the newest chunk whose address is aligned.
    std::size_t paddedFrom(std::size_t offset, std::size_t alignment) const {
        const auto address = reinterpret_cast<std::uintptr_t>(chunks_.back().get()) + offset;
        return offset + ((alignment - address % alignment) % alignment);
    }

    static constexpr std::size_t minimumChunk = std::size_t{16} << 10;
    static constexpr std::size_t maximumChunk = std::size_t{4} << 20;

    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    std::size_t chunkSize_ = 0;
    std::size_t used_ = 0;
};

} // namespace objectstore
