#pragma once
// A vector in chunks: appending never moves the elements already there, so a table of hundreds of
// thousands of entries grows without copying itself into a block twice its size (and holding both
// at once). Positions and random-access iterators work as a vector's; only the end of the sequence
// changes (`emplace_back`, `pop_back`). Every chunk before the one that holds the last element is
// full; chunks after it, made by `reserveMore`, are empty. Elements made aside (`emplaceAside`)
// lie past the last, in the order they were made, where no reader sees them, until each is kept
// or dropped.
//
// The chunks hold 64, 64, 128, ... 2048 elements (4096 together), then 4096 each: a small table,
// as most graphs have, takes little memory, and a large one still grows in big steps.
#include <algorithm>
#include <bit>
#include <cassert>
#include <compare>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace zgraph {

template <typename T> class ChunkedVector {
    static constexpr std::size_t firstChunk = 64;
    static constexpr std::size_t chunkSize = 4096;
    // The chunks smaller than `chunkSize`, which together hold `chunkSize` elements.
    static constexpr std::size_t growingChunks = std::bit_width(chunkSize / firstChunk);
    using Chunk = std::vector<T>; // its capacity taken once: it never reallocates

public:
    using value_type = T;

    template <bool Const> class Iterator {
        using Owner = std::conditional_t<Const, const ChunkedVector, ChunkedVector>;

    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using reference = std::conditional_t<Const, const T&, T&>;

        Iterator() = default;
        Iterator(Owner* owner, std::size_t at) noexcept : owner_(owner), at_(at) {}
        operator Iterator<true>() const noexcept { return Iterator<true>(owner_, at_); }

        reference operator*() const noexcept { return (*owner_)[at_]; }
        pointer operator->() const noexcept { return &(*owner_)[at_]; }
        reference operator[](difference_type n) const noexcept { return *(*this + n); }
        Iterator& operator++() noexcept { ++at_; return *this; }
        Iterator operator++(int) noexcept { Iterator old = *this; ++at_; return old; }
        Iterator& operator--() noexcept { --at_; return *this; }
        Iterator operator--(int) noexcept { Iterator old = *this; --at_; return old; }
        Iterator& operator+=(difference_type n) noexcept {
            at_ = static_cast<std::size_t>(static_cast<difference_type>(at_) + n);
            return *this;
        }
        Iterator& operator-=(difference_type n) noexcept { return *this += -n; }
        friend Iterator operator+(Iterator i, difference_type n) noexcept { return i += n; }
        friend Iterator operator+(difference_type n, Iterator i) noexcept { return i += n; }
        friend Iterator operator-(Iterator i, difference_type n) noexcept { return i -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b) noexcept {
            return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) noexcept { return a.at_ == b.at_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) noexcept { return a.at_ <=> b.at_; }

    private:
        Owner* owner_ = nullptr;
        std::size_t at_ = 0;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    ChunkedVector() = default;
    // A copy's last chunk gets its full capacity too, so that appending to the copy keeps its
    // elements where they are.
    ChunkedVector(const ChunkedVector& other) : size_(other.size_) {
        assert(!other.holdsAside());
        const std::size_t used = chunksFor(size_);
        chunks_.reserve(used);
        for (std::size_t k = 0; k < used; ++k)
            chunks_.push_back(other.chunks_[k]);
        if (!chunks_.empty())
            chunks_.back().reserve(capacityOf(used - 1));
    }
    ChunkedVector(ChunkedVector&& other) noexcept
        : chunks_(std::move(other.chunks_)), size_(std::exchange(other.size_, 0)), aside_(std::exchange(other.aside_, 0)) {
        other.chunks_.clear();
    }
    ChunkedVector& operator=(const ChunkedVector& other) {
        if (this != &other)
            *this = ChunkedVector(other);
        return *this;
    }
    ChunkedVector& operator=(ChunkedVector&& other) noexcept {
        chunks_ = std::move(other.chunks_);
        other.chunks_.clear();
        size_ = std::exchange(other.size_, 0);
        aside_ = std::exchange(other.aside_, 0);
        return *this;
    }

    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
    T& operator[](std::size_t at) noexcept {
        const Place place = placeOf(at);
        return chunks_[place.chunk][place.offset];
    }
    const T& operator[](std::size_t at) const noexcept {
        const Place place = placeOf(at);
        return chunks_[place.chunk][place.offset];
    }
    T& back() noexcept { return (*this)[size_ - 1]; }
    const T& back() const noexcept { return (*this)[size_ - 1]; }

    iterator begin() noexcept { return iterator(this, 0); }
    iterator end() noexcept { return iterator(this, size_); }
    const_iterator begin() const noexcept { return const_iterator(this, 0); }
    const_iterator end() const noexcept { return const_iterator(this, size_); }

    /// Room for `extra` more elements, so that as many `emplace_back`s allocate nothing: they can
    /// then fail only in making the element.
    [[gnu::always_inline]] void reserveMore(std::size_t extra) {
        // Asked before every append: with room enough, as nearly always, it takes no call.
        if (const std::size_t needed = chunksFor(size_ + extra); needed > chunks_.size())
            addChunks(needed);
    }
    /// Appends an element made of the arguments; when that or the room for it fails, the elements
    /// stay as they were.
    template <typename... Args> T& emplace_back(Args&&... args) {
        emplaceAside(std::forward<Args>(args)...);
        keepAside();
        return back();
    }
    /// `emplace_back` in two steps, for an edit of several structures that changes all or none:
    /// `emplaceAside` makes the element in its place past the last and those made aside before,
    /// unseen, with the same guarantee; `keepAside` appends the first made and `dropAside` unmakes
    /// the last made, neither of which can fail. Until every one is kept or dropped, nothing else
    /// may change the vector.
    template <typename... Args> void emplaceAside(Args&&... args) {
        reserveMore(aside_ + 1);
        chunks_[placeOf(size_ + aside_).chunk].emplace_back(std::forward<Args>(args)...);
        ++aside_;
    }
    void keepAside() noexcept {
        assert(aside_ > 0);
        ++size_;
        --aside_;
    }
    void dropAside() noexcept {
        assert(aside_ > 0);
        --aside_;
        chunks_[placeOf(size_ + aside_).chunk].pop_back();
    }
    [[nodiscard]] bool holdsAside() const noexcept { return aside_ > 0; }
    /// Removes the last element (there must be one). One empty chunk is kept for the next append.
    void pop_back() noexcept {
        assert(!holdsAside());
        chunks_[placeOf(size_ - 1).chunk].pop_back();
        --size_;
        while (chunks_.size() > chunksFor(size_) + 1)
            chunks_.pop_back();
    }

    friend bool operator==(const ChunkedVector& a, const ChunkedVector& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    [[gnu::noinline]] void addChunks(std::size_t needed) {
        chunks_.reserve(needed);
        while (chunks_.size() < needed) {
            Chunk chunk;
            chunk.reserve(capacityOf(chunks_.size()));
            chunks_.push_back(std::move(chunk));
        }
    }

    struct Place {
        std::size_t chunk;
        std::size_t offset;
    };
    [[nodiscard]] static Place placeOf(std::size_t at) noexcept {
        if (at >= chunkSize)
            return {at / chunkSize + growingChunks - 1, at % chunkSize};
        if (at < firstChunk)
            return {0, at};
        // Chunk k >= 1 starts at firstChunk << (k - 1), a power of two.
        const std::size_t width = static_cast<std::size_t>(std::bit_width(at));
        const std::size_t start = std::size_t{1} << (width - 1);
        return {width - std::bit_width(firstChunk) + 1, at - start};
    }
    [[nodiscard]] static std::size_t capacityOf(std::size_t chunk) noexcept {
        if (chunk >= growingChunks)
            return chunkSize;
        return chunk == 0 ? firstChunk : firstChunk << (chunk - 1);
    }
    [[nodiscard]] static std::size_t chunksFor(std::size_t elements) noexcept {
        return elements == 0 ? 0 : placeOf(elements - 1).chunk + 1;
    }

    std::vector<Chunk> chunks_;
    std::size_t size_ = 0;
    std::size_t aside_ = 0; // elements made past the last
};

} // namespace zgraph
