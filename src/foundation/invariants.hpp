#pragma once
// What the invariant checks of the graph core's structures share. Each structure has one
// `checkInvariants() const`, which the tests call after every edit and no release path calls: it
// throws std::logic_error, "<structure>: <rule>", for the first rule it finds broken.
#include <stdexcept>
#include <string>
#include <string_view>

namespace zgraph {

/// Throws std::logic_error naming the structure and the rule it breaks.
[[noreturn]] inline void invariantBroken(std::string_view structure, std::string_view rule) {
    std::string what(structure);
    what.append(": ").append(rule);
    throw std::logic_error(what);
}

/// Runs the check of a part the structure holds; a rule the part breaks is named as the part's:
/// "TypedGraph: metagraph: WeightedGraph: ...".
template <typename Check> void checkPart(std::string_view structure, std::string_view part, Check&& check) {
    try {
        check();
    } catch (const std::logic_error& broken) {
        invariantBroken(structure, std::string(part) + ": " + broken.what());
    }
}

} // namespace zgraph
