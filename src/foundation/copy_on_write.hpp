#pragma once
// A value held behind a counted pointer: copying the holder shares the value, and the first edit
// through a holder that shares it clones it first. So a graph value whose collections sit in such
// holders copies in constant time, and an edit copies only the collections it changes, and only
// when another value still holds them; an edit of a value that shares nothing copies nothing.
//
// Thread safety is that of the held values: holders in different threads may share a value, and
// each clones before it changes it. The count is an atomic the sanitizers understand: a holder
// lets go with a release, and an edit that finds itself the only holder reads the count with an
// acquire, so the other holders' last reads happen before its writes. A moved-from holder holds
// the empty value again.
#include <atomic>
#include <utility>

namespace zgraph {

template <typename T> class CopyOnWrite {
public:
    /// Holds the empty value, allocating nothing until it is changed.
    CopyOnWrite() noexcept = default;
    CopyOnWrite(T value) : box_(new Box(std::move(value))) {}
    CopyOnWrite(const CopyOnWrite& other) noexcept : box_(other.box_) {
        if (box_)
            box_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    CopyOnWrite(CopyOnWrite&& other) noexcept : box_(std::exchange(other.box_, nullptr)) {}
    CopyOnWrite& operator=(const CopyOnWrite& other) noexcept {
        CopyOnWrite(other).swap(*this);
        return *this;
    }
    CopyOnWrite& operator=(CopyOnWrite&& other) noexcept {
        CopyOnWrite(std::move(other)).swap(*this);
        return *this;
    }
    ~CopyOnWrite() {
        if (box_ && box_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete box_;
    }

    [[nodiscard]] const T& get() const noexcept { return box_ ? box_->value : empty(); }
    [[nodiscard]] const T& operator*() const noexcept { return get(); }
    [[nodiscard]] const T* operator->() const noexcept { return &get(); }

    /// The value to change in place: cloned first when another holder shares it. When the clone
    /// fails, the holder still shares the value it had.
    [[nodiscard]] T& edit() {
        if (!box_)
            box_ = new Box();
        else if (!unique())
            CopyOnWrite(box_->value).swap(*this);
        return box_->value;
    }

    /// Replaces the value; in place when no other holder shares it:
    ///     field = std::move(field.edit()).changed(...);
    CopyOnWrite& operator=(T value) {
        if (box_ && unique())
            box_->value = std::move(value);
        else
            CopyOnWrite(std::move(value)).swap(*this);
        return *this;
    }

    /// Whether both hold the very same value (not merely equal ones).
    [[nodiscard]] bool shares(const CopyOnWrite& other) const noexcept { return box_ == other.box_; }

    friend bool operator==(const CopyOnWrite& a, const CopyOnWrite& b) { return a.shares(b) || a.get() == b.get(); }

private:
    struct Box {
        Box() : value() {}
        explicit Box(const T& v) : value(v) {}
        explicit Box(T&& v) : value(std::move(v)) {}
        T value;
        std::atomic<long> holders{1};
    };

    bool unique() const noexcept { return box_->holders.load(std::memory_order_acquire) == 1; }
    void swap(CopyOnWrite& other) noexcept { std::swap(box_, other.box_); }

    static const T& empty() {
        static const T value{};
        return value;
    }

    Box* box_ = nullptr;
};

} // namespace zgraph
