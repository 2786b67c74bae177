#include "objectstore/object_arena.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace objectstore {
namespace {

constexpr std::size_t minimumChunk = std::size_t{16} << 10;
constexpr std::size_t maximumChunk = std::size_t{8} << 20;
/// Chunks this large are fresh memory of the system aligned to it and offered for large pages: a
/// large document's objects then take few address translations, however they are visited.
constexpr std::size_t largePage = std::size_t{2} << 20;

#if defined(__linux__) && defined(MADV_HUGEPAGE)
// `size` bytes (a multiple of largePage) aligned to largePage, never touched before; none when the
// system has no such memory to give.
void* mapLargePages(std::size_t size) {
    void* mapped = mmap(nullptr, size + largePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto* start = static_cast<std::byte*>(mapped);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    const std::size_t head = (largePage - address % largePage) % largePage;
    if (head != 0) munmap(start, head);
    if (largePage - head != 0) munmap(start + head + size, largePage - head);
    madvise(start + head, size, MADV_HUGEPAGE); // only advice: without large pages nothing changes
    return start + head;
}
#endif

} // namespace

void offerLargePages(const void* data, std::size_t bytes) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + largePage - 1) / largePage * largePage;
    const std::uintptr_t end = (start + bytes) / largePage * largePage;
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void ObjectArena::Release::operator()(void* chunk) const {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (mappedSize != 0) {
        munmap(chunk, mappedSize);
        return;
    }
#endif
    std::free(chunk);
}

void ObjectArena::addChunk(std::size_t atLeast) {
    // Chunks grow with the context, so a large document takes few of them.
    std::size_t size = std::max({atLeast, minimumChunk, std::min(2 * chunkSize_, maximumChunk)});
    void* chunk = nullptr;
    std::size_t mappedSize = 0;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (size >= largePage) {
        size = (size + largePage - 1) / largePage * largePage;
        chunk = mapLargePages(size);
        if (chunk) mappedSize = size;
    }
#endif
    if (!chunk) chunk = std::malloc(size);
    if (!chunk) throw std::bad_alloc();
    chunks_.push_back(std::unique_ptr<void, Release>(chunk, Release{mappedSize}));
    chunkSize_ = size;
    used_ = 0;
}

} // namespace objectstore
