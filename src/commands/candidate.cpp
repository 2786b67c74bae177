/*
 * Finds, by a linear scan in list order, the first candidate whose edge type has the given id, and
 * returns a copy of it or none.
 */
#include "commands/candidate.hpp"

#include <algorithm>

namespace zgraph {

std::optional<ZCandidate> joined(std::span<const ZCandidate> candidates, const EdgeTypeId& by) {
    auto found = std::find_if(candidates.begin(), candidates.end(),
                              [&](const ZCandidate& candidate) { return candidate.edgeType.id == by; });
    if (found == candidates.end())
        return std::nullopt;
    return *found;
}

} // namespace zgraph
