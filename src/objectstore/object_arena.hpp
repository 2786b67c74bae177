#pragma once
// ObjectArena: the memory of a context's objects. Objects made one after another lie one after
// another, and nothing is given back before the arena goes: a context keeps its objects as long
// as it lives. The arena constructs and destroys nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace objectstore {

/// Offers the whole large pages within [data, data + bytes) for transparent huge pages, where the
/// system has them: for a big table made once and then filled, which then takes a fault per 2 MiB
/// instead of per 4 KiB. Only advice; nothing else changes.
void offerLargePages(const void* data, std::size_t bytes) noexcept;

class ObjectArena {
public:
    static constexpr std::size_t maximumAlignment = 64;

    /// `size` bytes at an address that is a multiple of `alignment` (a power of two of at most
    /// maximumAlignment).
    [[nodiscard]] void* allocate(std::size_t size, std::size_t alignment) {
        if (chunks_.empty() || paddedFrom(used_, alignment) + size > chunkSize_) addChunk(size + maximumAlignment);
        const std::size_t offset = paddedFrom(used_, alignment);
        used_ = offset + size;
        return static_cast<std::byte*>(chunks_.back().get()) + offset;
    }

private:
    struct Release {
        /// The length of a chunk mapped from the system; 0 for one from the heap.
        std::size_t mappedSize = 0;
        void operator()(void* chunk) const;
    };

    /// The first offset at or after `offset` in the newest chunk whose address is aligned.
    std::size_t paddedFrom(std::size_t offset, std::size_t alignment) const {
        const auto address = reinterpret_cast<std::uintptr_t>(chunks_.back().get()) + offset;
        return offset + ((alignment - address % alignment) % alignment);
    }
    void addChunk(std::size_t atLeast);

    std::vector<std::unique_ptr<void, Release>> chunks_;
    std::size_t chunkSize_ = 0;
    std::size_t used_ = 0;
};

} // namespace objectstore
