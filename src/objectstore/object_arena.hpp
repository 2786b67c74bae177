#pragma once
// ObjectArena: the memory of a context's objects. Objects made one after another lie one after
// another, and nothing is given back before the arena goes: a context keeps its objects as long
// as it lives. The arena constructs and destroys nothing.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace objectstore {

class ObjectArena {
public:
    /// `size` bytes aligned to `alignment` (a power of two no larger than the largest fundamental one).
    [[nodiscard]] void* allocate(std::size_t size, std::size_t alignment) {
        std::size_t offset = (used_ + alignment - 1) & ~(alignment - 1);
        if (chunks_.empty() || offset + size > chunkSize_) {
            // Chunks grow with the context, so a large document takes few of them.
            chunkSize_ = std::max({size, minimumChunk, std::min(2 * chunkSize_, maximumChunk)});
            chunks_.push_back(std::make_unique_for_overwrite<std::byte[]>(chunkSize_));
            offset = 0;
        }
        used_ = offset + size;
        return chunks_.back().get() + offset;
    }

private:
    static constexpr std::size_t minimumChunk = std::size_t{16} << 10;
    static constexpr std::size_t maximumChunk = std::size_t{4} << 20;

    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    std::size_t chunkSize_ = 0;
    std::size_t used_ = 0;
};

} // namespace objectstore
