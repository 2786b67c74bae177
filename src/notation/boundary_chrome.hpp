#pragma once
// Boundary chrome for rendering: every group with a group style gets the open look of that style,
// its `BoundaryChrome`, as four plain group attributes a renderer reads directly. It runs after
// folding, so a folded group is already a node and only open groups remain.
//
//     ZGraph shown = pipeline({Notations::FoldGroups::foldStep(), Notations::boundaryChromeStep()})(graph);
//
// A group's style is the one `ZGraph::resolvedGroupStyle` finds (its own or an enclosing group's,
// else its group type's); a group without one keeps its attributes.
#include "foundation/attribute_definition.hpp"
#include "model/transform_step.hpp"
#include "model/zgraph.hpp"
#include "style/group_style.hpp"

#include <vector>

namespace zgraph {

namespace Notations {

/// "boundaryChrome", requiring "foldGroups"; its body is `applyBoundaryChromeStep`.
[[nodiscard]] TransformStep boundaryChromeStep();

} // namespace Notations

/// The chrome as the group attributes the step writes, in writing order: "group.cornerRadius" in
/// the number text form, "group.borderDash" as it is, "group.borderColor" and
/// "group.backgroundColor" from the light texts of the border and fill colours, each one that is
/// no hex colour as opaque black.
[[nodiscard]] std::vector<Attribute> boundaryChromeAttributes(const BoundaryChrome& chrome);

/// The graph with the chrome attributes of every styled group written over the group's own; the
/// folding state plays no part. Records nothing. ZError unknownItem for a styled group without an
/// item entry; the graph given stays as it was.
[[nodiscard]] ZGraph applyBoundaryChromeStep(const ZGraph& graph);

} // namespace zgraph
