#pragma once
// How many changes a store of the graph core has taken, so that a prepared change can tell whether
// the store is still the one it was prepared for. A prepare reads positions and reserves room for
// exactly its own change; a commit made after another change of the store would write through
// positions that moved or into room that another change took, and corrupt the store silently.
// So a store takes at most one prepared change at a time, committed before its next change, and a
// commit of a stale one stops the program in every build, before it writes anything.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zgraph {

class EditCount {
public:
    EditCount() = default;
    EditCount(const EditCount&) = default;
    // A store put in another's place counts as changed, whatever either counted before.
    EditCount& operator=(const EditCount& other) noexcept {
        count_ = (count_ > other.count_ ? count_ : other.count_) + 1;
        return *this;
    }

    /// What a prepared change keeps of the store it was made for.
    [[nodiscard]] std::uint64_t now() const noexcept { return count_; }
    /// Every change of the store, a commit among them, moves the count on.
    void advance() noexcept { ++count_; }
    /// Stops the program when the store changed since the count `preparedAt` was taken.
    void expect(std::uint64_t preparedAt, std::string_view store) const noexcept {
        if (preparedAt != count_) [[unlikely]]
            stale(store);
    }

private:
    [[noreturn, gnu::cold, gnu::noinline]] static void stale(std::string_view store) noexcept {
        std::fprintf(stderr,
                     "%.*s: a prepared change was committed after another change of the store; "
                     "a store takes one prepared change at a time\n",
                     static_cast<int>(store.size()), store.data());
        std::abort();
    }

    std::uint64_t count_ = 0;
};

} // namespace zgraph
