/*
 * Checks every rule that the index's lookups, insertions and removals rely on, and throws through
 * invariantBroken with the first broken rule and the slot or position it concerns.
 */
#include "foundation/position_index.hpp"

#include "foundation/invariants.hpp"

#include <string>

namespace zgraph {

void PositionIndex::checkInvariants() const {
    auto broken = [](const std::string& rule) { invariantBroken("PositionIndex", rule); };
    const std::size_t capacity = slots_.size();
    // `home` masks with the size, and a probe ends at a free slot, which the 7/8 keeps.
    if (capacity != 0 && (capacity & (capacity - 1)) != 0)
        broken(std::to_string(capacity) + " slots, not a power of two");
    // At most 7/8 of the slots may hold positions, so a probe always meets a free slot: 16 slots
    // take 14 positions, and a 15th breaks the rule.
    if (size() * 8 > capacity * 7)
        broken(std::to_string(size()) + " positions in " + std::to_string(capacity) +
               " slots, more than 7/8");

    // Counts the slots that name each position; the final loop wants exactly one for each, so a
    // lost or duplicated slot shows up.
    std::vector<std::size_t> slotsOf(size(), 0);
    for (std::size_t i = 0; i < capacity; ++i) {
        const Slot slot = slots_[i];
        if (slot.position == none)
            continue;
        auto at = [i] { return "slot " + std::to_string(i); };
        // The range check comes before the count below, which indexes slotsOf and hashes_ by this
        // position.
        if (slot.position >= size())
            broken(at() + " holds position " + std::to_string(slot.position) + " of " +
                   std::to_string(size()));
        ++slotsOf[slot.position];
        if (slot.hash != hashes_[slot.position])
            broken(at() + " keeps hash " + std::to_string(slot.hash) + " for position " +
                   std::to_string(slot.position) + ", whose hash is " +
                   std::to_string(hashes_[slot.position]));
        // A probe from the home slot stops at the first free slot.
        for (std::size_t probe = home(slot.hash); probe != i; probe = next(probe))
            if (slots_[probe].position == none)
                broken(at() + " lies past free slot " + std::to_string(probe) + " from its home slot " +
                       std::to_string(home(slot.hash)));
    }
    for (std::size_t at = 0; at < size(); ++at)
        if (slotsOf[at] != 1)
            broken("position " + std::to_string(at) + " has " + std::to_string(slotsOf[at]) + " slots");
}

} // namespace zgraph
