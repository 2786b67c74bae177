#pragma once
// A value held behind a shared pointer: copying the holder shares the value, and the first edit
// through a holder that shares it clones it first. So a graph value whose collections sit in such
// holders copies in constant time, and an edit copies only the collections it changes, and only
// when another value still holds them; an edit of a value that shares nothing copies nothing.
//
// Thread safety is that of the held values: holders in different threads may share a value, and
// each clones before it changes it. A moved-from holder holds the empty value again.
#include <atomic>
#include <memory>
#include <utility>

namespace zgraph {

template <typename T> class CopyOnWrite {
public:
    /// Holds the empty value, allocating nothing until it is changed.
    CopyOnWrite() = default;
    CopyOnWrite(T value) : value_(std::make_shared<T>(std::move(value))) {}

    [[nodiscard]] const T& get() const noexcept { return value_ ? *value_ : empty(); }
    [[nodiscard]] const T& operator*() const noexcept { return get(); }
    [[nodiscard]] const T* operator->() const noexcept { return &get(); }

    /// The value to change in place: cloned first when another holder shares it.
    [[nodiscard]] T& edit() {
        if (!value_)
            value_ = std::make_shared<T>();
        else if (value_.use_count() != 1)
            value_ = std::make_shared<T>(*value_);
        else
            // The other holders' last reads happen before their release of the value.
            std::atomic_thread_fence(std::memory_order_acquire);
        return *value_;
    }

    /// Replaces the value; in place when no other holder shares it:
    ///     field = std::move(field.edit()).changed(...);
    CopyOnWrite& operator=(T value) {
        if (value_ && value_.use_count() == 1)
            edit() = std::move(value);
        else
            value_ = std::make_shared<T>(std::move(value));
        return *this;
    }

    /// Whether both hold the very same value (not merely equal ones).
    [[nodiscard]] bool shares(const CopyOnWrite& other) const noexcept { return value_ == other.value_; }

    friend bool operator==(const CopyOnWrite& a, const CopyOnWrite& b) { return a.shares(b) || a.get() == b.get(); }

private:
    static const T& empty() {
        static const T value{};
        return value;
    }

    std::shared_ptr<T> value_;
};

} // namespace zgraph
