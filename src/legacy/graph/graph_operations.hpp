#pragma once
// The shared operations on every legacy graph (a document, a cluster, a part of a document): lookups
// by uid, membership and filters, folding queries, and the edits that empty a graph, split edges
// with a node and group nodes into a new cluster. Each edit is one undo group of the graph.
#include "legacy/model/graph.hpp"

namespace ZembrelDataModel {

} // namespace ZembrelDataModel
