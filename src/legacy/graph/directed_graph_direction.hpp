#pragma once
// The direction in which a walk over a legacy graph follows edges.
namespace ZembrelDataModel {

enum class DirectedGraphDirection {
    /// From a node to the source of each of its incoming edges.
    incoming,
    /// From a node to the target of each of its outgoing edges.
    outgoing,
};

} // namespace ZembrelDataModel
