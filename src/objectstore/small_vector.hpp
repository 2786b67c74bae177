/*
 * Holds up to InlineCapacity items in an inline array, moving them to a single heap block when
 * more room is needed. A union holds either storage, and capacity_ == InlineCapacity is the only
 * sign of which one is live; a heap capacity is always larger. Every growth goes through reserve,
 * and a vector returns to inline storage only through release, which move and destruction call.
 * Items are copied with std::copy, and no item constructor or destructor ever runs.
 */
#pragma once
// SmallVector: a list of plain items that keeps the first few inside itself, for the many short
// lists of references of a store's records and objects, which then take no allocation each.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace objectstore {

template <class T, std::uint32_t InlineCapacity> class SmallVector {
    // Trivially copyable items can be copied into raw allocated memory and dropped without
    // destructors, which is what reserve, release and clear do.
    static_assert(std::is_trivially_copyable_v<T> && InlineCapacity > 0);

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    SmallVector() = default;
    SmallVector(std::initializer_list<T> items) { assign(items.begin(), items.end()); }
    // The copy gets its own storage: inline when the items fit, otherwise a fresh heap block.
    SmallVector(const SmallVector& other) { assign(other.begin(), other.end()); }
    SmallVector(SmallVector&& other) noexcept { steal(other); }
    SmallVector& operator=(const SmallVector& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    SmallVector& operator=(SmallVector&& other) noexcept {
        if (this != &other) {
            // Frees our heap block, if any, before taking the other's.
            release();
            steal(other);
        }
        return *this;
    }
    ~SmallVector() { release(); }

    T* data() { return isInline() ? inline_ : heap_; }
    const T* data() const { return isInline() ? inline_ : heap_; }
    iterator begin() { return data(); }
    iterator end() { return data() + size_; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& front() { return *data(); }
    const T& front() const { return *data(); }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    /// Throws std::out_of_range past the end.
    const T& at(std::size_t i) const {
        if (i >= size_) throw std::out_of_range("SmallVector::at");
        return data()[i];
    }

    void push_back(T item) {
        // For example, with inline capacity 4 and 4 items, a push calls reserve(5), which grows to
        // max(5, 8) = 8.
        if (size_ == capacity_) reserve(std::size_t{size_} + 1);
        data()[size_++] = item;
    }
    void insert(const_iterator position, T item) {
        // The offset is taken before reserve, which may move the items and leave `position`
        // dangling.
        const auto at = static_cast<std::size_t>(position - begin());
        if (size_ == capacity_) reserve(std::size_t{size_} + 1);
        // Shifts the tail one place right; when `at` equals the size, nothing moves and the item
        // is appended.
        std::copy_backward(begin() + at, end(), end() + 1);
        data()[at] = item;
        ++size_;
    }
    template <class Iterator> void assign(Iterator first, Iterator last) {
        // With the size set to 0, reserve copies no old items into a new block.
        size_ = 0;
        reserve(static_cast<std::size_t>(std::distance(first, last)));
        size_ = static_cast<std::uint32_t>(std::copy(first, last, data()) - data());
    }
    /// Room for `capacity` items; growth at least doubles, so that appending one at a time is cheap.
    void reserve(std::size_t capacity) {
        if (capacity <= capacity_) return;
        constexpr std::size_t most = std::numeric_limits<std::uint32_t>::max();
        // size_ and capacity_ are uint32, so larger requests throw.
        if (capacity > most) throw std::length_error("a list grew too large");
        // At least doubles, capped at the uint32 maximum. For example, capacity 8 and a request of
        // 9 give 16; a request of 40 gives 40.
        const std::size_t grown = std::min(std::max(capacity, 2 * std::size_t{capacity_}), most);
        T* items = std::allocator<T>().allocate(grown);
        std::copy(begin(), end(), items);
        // release resets size_ and capacity_, so the size is saved first.
        const std::uint32_t size = size_;
        release();
        heap_ = items;
        capacity_ = static_cast<std::uint32_t>(grown);
        size_ = size;
    }
    // Keeps the storage and its capacity.
    void clear() { size_ = 0; }
    iterator erase(const_iterator first, const_iterator last) {
        const auto at = static_cast<std::size_t>(first - begin());
        // Shifts the tail left over the removed range.
        std::copy(begin() + (last - begin()), end(), begin() + at);
        size_ -= static_cast<std::uint32_t>(last - first);
        return begin() + at;
    }
    iterator erase(const_iterator position) { return erase(position, position + 1); }
    /// Removes the items that pass the test, keeping the order of the others.
    template <class Test> void eraseIf(Test test) { erase(std::remove_if(begin(), end(), test), end()); }

    friend bool operator==(const SmallVector& a, const SmallVector& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    bool isInline() const { return capacity_ == InlineCapacity; }
    void release() noexcept {
        if (!isInline()) std::allocator<T>().deallocate(heap_, capacity_);
        capacity_ = InlineCapacity;
        size_ = 0;
    }
    void steal(SmallVector& other) noexcept {
        size_ = other.size_;
        capacity_ = other.capacity_;
        // Inline items are copied, while a heap block is taken by pointer; the other is left empty
        // and inline, so its destructor frees nothing.
        if (other.isInline()) std::copy(other.inline_, other.inline_ + other.size_, inline_);
        else heap_ = other.heap_;
        other.capacity_ = InlineCapacity;
        other.size_ = 0;
    }

    union {
        // The inline array is the member active at construction, and it starts zeroed.
        T inline_[InlineCapacity] = {};
        T* heap_;
    };
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = InlineCapacity;
};

} // namespace objectstore
