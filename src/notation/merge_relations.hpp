#pragma once
// Merging relation nodes: a concept map often holds several "Relation" nodes with the same wording
// that lead to the same concepts. Each such set folds into its first node in document order: the
// edges into the others are re-pointed to it, and the others go with their outgoing edges.
//
//     findMergeableRelations(graph)        the sets, without changing anything
//     callAsFunction(mergeRelationsStep(), graph)   merged, recording "mergeRelations"
//
// Labels are compared as exact text under canonical equivalence: blanks and letter case count,
// composed and decomposed accents do not. Targets are compared as sets of nodes, whatever the
// edge types and however many parallel edges lead there.
#include "foundation/identifier.hpp"
#include "model/transform_step.hpp"
#include "model/zgraph.hpp"

#include <set>
#include <string>
#include <vector>

namespace zgraph {

/// One set of relation nodes that merge into one.
struct MergeableGroup {
    /// The shared label.
    std::string label;
    /// The nodes every one of them points to.
    std::set<NodeId> targets;
    /// At least two, in document order ("node.itemOrder", then id); the first survives.
    std::vector<NodeId> nodes;

    friend bool operator==(const MergeableGroup&, const MergeableGroup&) = default;
};

/// The sets, ordered by label, then by their first node's id. Relation nodes without an outgoing
/// edge never merge; a label that cannot be read counts as the empty text. Never fails.
[[nodiscard]] std::vector<MergeableGroup> findMergeableRelations(const ZGraph& graph);

/// The graph with every set merged; the survivor keeps its own label, values, group and edges,
/// and a re-pointed edge keeps its id, edge type and values. Records nothing. ZError
/// edgeTypeNotFoundForEdge for an edge into a duplicate that has no edge type, and the errors of
/// re-pointing an edge that does not fit the survivor; the graph given stays as it was.
[[nodiscard]] ZGraph applyMergeRelations(const ZGraph& graph);

/// The step "mergeRelations": no prerequisites, `applyMergeRelations` as its body.
[[nodiscard]] TransformStep mergeRelationsStep();

} // namespace zgraph
