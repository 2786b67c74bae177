#pragma once
// Finds the entries of a vector by their ids. The caller keeps the entries (each id's text once)
// and says whether the entry at a position is the one sought; the index keeps, per position, 32
// bits of the id's hash, and one abseil set of slots {hash, position}. It keeps itself up reading
// nothing else, so removals neither allocate nor throw, whatever the ids' texts need to hash.
#include "foundation/safe_hash_table.hpp"

#include <absl/container/flat_hash_set.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace zgraph {

/// Grows `v` so that `extra` more elements fit without allocating, doubling as appending would.
template <typename Vector> void makeRoom(Vector& v, std::size_t extra) {
    if (v.capacity() - v.size() < extra)
        v.reserve(std::max(v.size() + extra, 2 * v.capacity()));
}

class PositionIndex {
public:
    static constexpr std::uint32_t none = static_cast<std::uint32_t>(-1);

    [[nodiscard]] std::size_t size() const noexcept { return hashes_.size(); }
    /// The hash kept for position `at`; given to `find`, it finds what the id's own hash finds.
    [[nodiscard]] std::size_t hashAt(std::uint32_t at) const noexcept { return hashes_[at]; }

    /// The position of that hash which `matches` accepts, or none.
    template <typename Matches> [[nodiscard]] std::uint32_t find(std::size_t hash, Matches&& matches) const {
        const auto slot = slots_.find(Probe<std::remove_reference_t<Matches>>{folded(hash), &matches});
        return slot == slots_.end() ? none : slot->position;
    }

    /// Room for `extra` more positions, so that as many `push`es cannot fail.
    void reserve(std::size_t extra) {
        if (extra > none - 1 - size())
            throw std::length_error("PositionIndex: too many ids");
        makeRoom(hashes_, extra);
        slots_.reserveMore(extra);
    }
    /// Indexes the next position, `size()`; strong guarantee, and no failure after `reserve`.
    void push(std::size_t hash) {
        reserve(1);
        const auto at = static_cast<std::uint32_t>(size());
        hashes_.push_back(folded(hash));
        slots_.insert(Slot{hashes_.back(), at});
    }
    /// Forgets the last position.
    void pop() noexcept { swapRemove(static_cast<std::uint32_t>(size() - 1)); }
    /// Forgets position `at`, the last position taking its place.
    void swapRemove(std::uint32_t at) noexcept {
        const auto last = static_cast<std::uint32_t>(size() - 1);
        slots_.erase(slotOf(at));
        if (at != last) {
            positionIn(slotOf(last)) = at;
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
            slots_.erase(slotOf(at));
        for (auto slot = slots_.begin(); slot != slots_.end(); ++slot)
            positionIn(slot) -= static_cast<std::uint32_t>(
                std::lower_bound(ascending.begin(), ascending.end(), slot->position) - ascending.begin());
        std::size_t kept = ascending.front();
        for (std::size_t at = kept, k = 0; at < hashes_.size(); ++at) {
            if (k < ascending.size() && ascending[k] == at)
                ++k;
            else
                hashes_[kept++] = hashes_[at];
        }
        hashes_.erase(hashes_.begin() + static_cast<std::ptrdiff_t>(kept), hashes_.end());
    }

private:
    // A slot is found by its hash and, among equal hashes, by its position: positions are distinct.
    struct Slot {
        std::uint32_t hash;
        std::uint32_t position;
    };
    template <typename Matches> struct Probe {
        std::uint32_t hash;
        Matches* matches;
    };
    struct SlotHash {
        using is_transparent = void;
        template <typename Key> std::size_t operator()(const Key& key) const noexcept { return key.hash; }
    };
    struct SlotEqual {
        using is_transparent = void;
        bool operator()(const Slot& a, const Slot& b) const noexcept { return a.position == b.position; }
        template <typename Matches> bool operator()(const Probe<Matches>& probe, const Slot& slot) const {
            return slot.hash == probe.hash && (*probe.matches)(slot.position);
        }
        template <typename Matches> bool operator()(const Slot& slot, const Probe<Matches>& probe) const {
            return (*this)(probe, slot);
        }
    };
    using Slots = SafeHashTable<absl::flat_hash_set<Slot, SlotHash, SlotEqual>>;

    [[nodiscard]] static std::uint32_t folded(std::size_t hash) noexcept {
        return static_cast<std::uint32_t>(hash ^ (static_cast<std::uint64_t>(hash) >> 32));
    }
    [[nodiscard]] Slots::iterator slotOf(std::uint32_t at) noexcept { return slots_.find(Slot{hashes_[at], at}); }
    // A set hands out its members const; a slot's position is no part of its hash, and positions
    // stay distinct, so it is rewritten where it lies.
    static std::uint32_t& positionIn(Slots::iterator slot) noexcept { return const_cast<Slot&>(*slot).position; }

    std::vector<std::uint32_t> hashes_; // by position
    Slots slots_;
};

} // namespace zgraph
