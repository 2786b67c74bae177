#pragma once
// Finds the entries of a vector by their ids. The caller keeps the entries (each id's text once)
// and says whether the entry at a position is the one sought; the index keeps, per position, 32
// bits of the id's hash, and a table of slots {hash, position} under linear probing. It keeps
// itself up reading nothing else, so removals neither allocate nor throw, whatever the ids' texts
// need to hash.
//
// The slots are one flat array of plain values: a probe reads the slot and then the caller's
// entry, a copy is two block copies, and growing builds the larger table aside before it swaps it
// in, so a failed growth leaves the index as it was. Removal shifts the slots that follow back
// into the hole, which leaves no tombstones behind.
#include "foundation/large_block_allocator.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace zgraph {

template <typename Vector> [[gnu::noinline]] void growForMore(Vector& v, std::size_t extra) {
    v.reserve(std::max(v.size() + extra, 2 * v.capacity()));
}

/// Grows `v` so that `extra` more elements fit without allocating, doubling as appending would.
/// Every append of the graph's tables asks first: the common answer, room enough, takes no call.
template <typename Vector> [[gnu::always_inline]] inline void makeRoom(Vector& v, std::size_t extra) {
    if (v.capacity() - v.size() < extra)
        growForMore(v, extra);
}

class PositionIndex {
public:
    static constexpr std::uint32_t none = static_cast<std::uint32_t>(-1);

    /// What the index keeps of the hash of the id at a position: it finds that id again, in this
    /// index or another of the same ids, without hashing its text, which may take memory. Only an
    /// index gives one.
    class Kept {
    public:
        Kept() = default;

    private:
        friend class PositionIndex;
        explicit Kept(std::uint32_t folded) noexcept : folded_(folded) {}
        std::uint32_t folded_ = 0;
    };

    [[nodiscard]] std::size_t size() const noexcept { return hashes_.size(); }
    [[nodiscard]] Kept keptAt(std::uint32_t at) const noexcept { return Kept(hashes_[at]); }
    /// Whether position `at` is kept under that hash, as pushing it with the hash keeps it.
    [[nodiscard]] bool keeps(std::uint32_t at, std::size_t hash) const noexcept { return hashes_[at] == fold(hash); }
    /// The 32 bits of a hash that the index keeps for a position pushed with `hash`.
    [[nodiscard]] static std::uint32_t fold(std::size_t hash) noexcept {
        return static_cast<std::uint32_t>(hash ^ (static_cast<std::uint64_t>(hash) >> 32));
    }

    /// The position of that hash which `matches` accepts, or none.
    template <typename Matches> [[nodiscard]] std::uint32_t find(std::size_t hash, Matches&& matches) const {
        return findFolded(fold(hash), matches);
    }
    template <typename Matches> [[nodiscard]] std::uint32_t find(Kept kept, Matches&& matches) const {
        return findFolded(kept.folded_, matches);
    }

private:
    template <typename Matches> [[nodiscard]] std::uint32_t findFolded(std::uint32_t folded, Matches& matches) const {
        if (slots_.empty())
            return none;
        for (std::size_t i = home(folded);; i = next(i)) {
            const Slot slot = slots_[i];
            if (slot.position == none)
                return none;
            if (slot.hash == folded && matches(slot.position))
                return slot.position;
        }
    }

public:

    /// Room for `extra` more positions, so that as many `push`es cannot fail.
    [[gnu::always_inline]] void reserve(std::size_t extra) {
        if (extra > maxSize - size())
            throw std::length_error("PositionIndex: too many ids");
        // Asked before every append: with room enough, as nearly always, it takes no call.
        if (hashes_.capacity() - hashes_.size() < extra || (size() + extra) * 8 > slots_.size() * 7)
            grow(extra);
    }
    /// Indexes the next position, `size()`; strong guarantee, and no failure after `reserve`.
    void push(std::size_t hash) { pushFolded(fold(hash)); }
    void push(Kept kept) { pushFolded(kept.folded_); }
    /// Forgets the last position.
    void pop() noexcept { swapRemove(static_cast<std::uint32_t>(size() - 1)); }
    /// Forgets position `at`, the last position taking its place.
    void swapRemove(std::uint32_t at) noexcept {
        const auto last = static_cast<std::uint32_t>(size() - 1);
        vacate(slotOf(at));
        if (at != last) {
            slots_[slotOf(last)].position = at;
            hashes_[at] = hashes_[last];
        }
        hashes_.pop_back();
    }
    /// Forgets position `at`, the positions after it moving down by one.
    void erase(std::uint32_t at) noexcept { erase(std::span<const std::uint32_t>(&at, 1)); }
    /// Forgets the positions (ascending, distinct), those after each moving down past them.
    void erase(std::span<const std::uint32_t> ascending) noexcept {
        if (ascending.empty())
            return;
        for (const std::uint32_t at : ascending)
            vacate(slotOf(at));
        for (Slot& slot : slots_)
            if (slot.position != none)
                slot.position -= static_cast<std::uint32_t>(
                    std::lower_bound(ascending.begin(), ascending.end(), slot.position) - ascending.begin());
        std::size_t kept = ascending.front();
        for (std::size_t at = kept, k = 0; at < hashes_.size(); ++at) {
            if (k < ascending.size() && ascending[k] == at)
                ++k;
            else
                hashes_[kept++] = hashes_[at];
        }
        hashes_.erase(hashes_.begin() + static_cast<std::ptrdiff_t>(kept), hashes_.end());
    }

    /// Throws std::logic_error naming the first broken rule: for the tests, after every edit.
    void checkInvariants() const;

private:
    struct Slot {
        std::uint32_t hash;
        std::uint32_t position; // none: free
    };
    using Slots = std::vector<Slot, LargeBlockAllocator<Slot>>;
    static constexpr std::size_t maxSize = none - 1;

    // Flattened (every call inlined), as are the edit steps of the stores above that prepare and
    // commit an add: their many small calls were a tenth of a graph's build.
    [[gnu::flatten]] void pushFolded(std::uint32_t folded) {
        reserve(1);
        const auto at = static_cast<std::uint32_t>(size());
        hashes_.push_back(folded);
        place(Slot{folded, at});
    }
    // The table's size is a power of two; the high bits of a multiplicative scramble pick the
    // first slot, so hashes that differ only in their high bits spread too.
    [[nodiscard]] std::size_t home(std::uint32_t folded) const noexcept {
        return static_cast<std::size_t>((std::uint64_t{folded} * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
    }
    [[nodiscard]] std::size_t next(std::size_t i) const noexcept { return (i + 1) & (slots_.size() - 1); }
    [[nodiscard]] static std::size_t capacityFor(std::size_t count) noexcept {
        std::size_t capacity = 16;
        while (count * 8 > capacity * 7)
            capacity *= 2;
        return capacity;
    }
    // Into a free slot; there is one, the table never being full.
    void place(Slot slot) noexcept {
        std::size_t i = home(slot.hash);
        while (slots_[i].position != none)
            i = next(i);
        slots_[i] = slot;
    }
    [[gnu::noinline]] void grow(std::size_t extra) {
        makeRoom(hashes_, extra);
        const std::size_t wanted = size() + extra;
        if (wanted * 8 > slots_.size() * 7)
            rebuild(std::max(2 * slots_.size(), capacityFor(wanted)));
    }
    void rebuild(std::size_t capacity) {
        Slots old(capacity, Slot{0, none}); // the new table, made before anything changes
        old.swap(slots_);
        for (const Slot slot : old)
            if (slot.position != none)
                place(slot);
    }
    [[nodiscard]] std::size_t slotOf(std::uint32_t at) const noexcept {
        std::size_t i = home(hashes_[at]);
        while (slots_[i].position != at)
            i = next(i);
        return i;
    }
    // Frees slot `hole`, moving back each later slot of the run that may not stay behind it.
    void vacate(std::size_t hole) noexcept {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = next(hole); slots_[i].position != none; i = next(i)) {
            // The slot at i may fill the hole when its home lies cyclically outside (hole, i].
            if (((i - home(slots_[i].hash)) & mask) >= ((i - hole) & mask)) {
                slots_[hole] = slots_[i];
                hole = i;
            }
        }
        slots_[hole].position = none;
    }

    std::vector<std::uint32_t> hashes_; // by position
    Slots slots_;                       // empty, or a power of two of them, at most 7/8 used
};

} // namespace zgraph
