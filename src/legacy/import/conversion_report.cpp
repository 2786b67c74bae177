/*
 * Builds the notes a conversion report collects and renders each as one line of text. Each factory
 * wraps its arguments in one payload struct held in the note's variant. `description` turns
 * whichever alternative is held into a sentence through `std::visit`. A new kind of note needs a
 * struct, a factory and a branch here.
 */
#include "legacy/import/conversion_report.hpp"

#include <type_traits>

namespace ZembrelLegacyImport {

using Note = ConversionReport::Note;

// Every factory takes its strings by value and moves them into the payload, so callers can move
// temporaries in without copies.
Note Note::nodeTypeApproximated(std::string legacy, std::string zgl, std::string reason) {
    return Note(NodeTypeApproximated{std::move(legacy), std::move(zgl), std::move(reason)});
}
Note Note::nodeTypeCarriedOver(std::string legacy, std::string zgl) {
    return Note(NodeTypeCarriedOver{std::move(legacy), std::move(zgl)});
}
Note Note::secondaryNotation(std::string name, std::int64_t nodeCount) {
    return Note(SecondaryNotation{std::move(name), nodeCount});
}
Note Note::notationReconstructed(std::string legacy, std::string zgl) {
    return Note(NotationReconstructed{std::move(legacy), std::move(zgl)});
}
Note Note::edgeTypeSynthesised(std::string from, std::string to, std::string id) {
    return Note(EdgeTypeSynthesised{std::move(from), std::move(to), std::move(id)});
}
Note Note::edgeReversed(std::string from, std::string to, std::int64_t count) {
    return Note(EdgeReversed{std::move(from), std::move(to), count});
}
Note Note::iconDropped(std::string nodeType, std::string icon) {
    return Note(IconDropped{std::move(nodeType), std::move(icon)});
}
Note Note::iconRenamed(std::string from, std::string to) { return Note(IconRenamed{std::move(from), std::move(to)}); }
Note Note::dropped(std::string what, std::string detail) { return Note(Dropped{std::move(what), std::move(detail)}); }

std::string Note::description() const {
    return std::visit(
        [](const auto& n) -> std::string {
            using T = std::decay_t<decltype(n)>;
            if constexpr (std::is_same_v<T, NodeTypeApproximated>) {
                return "node type '" + n.legacy + "' \u2192 '" + n.zgl + "' (" + n.reason + ")";
            } else if constexpr (std::is_same_v<T, NodeTypeCarriedOver>) {
                return "node type '" + n.legacy + "' has no built-in counterpart; carried over as '" + n.zgl +
                       "' in a znotation block";
            } else if constexpr (std::is_same_v<T, SecondaryNotation>) {
                // `std::to_string` prints the count as is: 3 gives "(3 node(s))", and 0 or
                // negative values are not filtered.
                return "document also uses notation '" + n.name + "' (" + std::to_string(n.nodeCount) +
                       " node(s)); its types were carried over";
            } else if constexpr (std::is_same_v<T, NotationReconstructed>) {
                return "notation '" + n.legacy + "' is not built into ZGL; reconstructed as znotation '" + n.zgl + "'";
            } else if constexpr (std::is_same_v<T, EdgeTypeSynthesised>) {
                return "no built-in edge type for " + n.from + " \u2192 " + n.to + "; declared '" + n.id +
                       "' in the znotation block";
            } else if constexpr (std::is_same_v<T, EdgeReversed>) {
                // Both directions are spelled out: from "A", to "B" and count 2 give "2 A → B
                // edge(s) turned round", followed by the relationship drawn B → A.
                return std::to_string(n.count) + " " + n.from + " \u2192 " + n.to +
                       " edge(s) turned round: ZGL draws this relationship " + n.to + " \u2192 " + n.from;
            } else if constexpr (std::is_same_v<T, IconDropped>) {
                return "'" + n.nodeType + "' asked for the icon '" + n.icon + "', which no artwork could be found for";
            } else if constexpr (std::is_same_v<T, IconRenamed>) {
                return "icon '" + n.from + "' declared as '" + n.to + "': ZGL reads '" + n.from + "' as a keyword";
            } else {
                // The final branch accepts only `Dropped`, so a new alternative without its own
                // branch fails to compile rather than being described as dropped.
                static_assert(std::is_same_v<T, Dropped>);
                return "dropped " + n.what + ": " + n.detail;
            }
        },
        payload_);
}

} // namespace ZembrelLegacyImport
