#pragma once
// The one walk over a graph's structure, on which document writers build: the groups and nodes
// under the root group, level by level in document (item) order, each group's content between its
// enter and exit calls, then every edge of the graph in document order. The callbacks decide what
// a visit produces; `combine` turns all their results, in call order, into the walk's result.
//
//     auto writer = GraphStructureTraverser<std::string>::forStringOutput(
//         [](const Group& g, const ZGraph&, int depth) { return indent(depth) + g.id.id + " {\n"; },
//         [](const Group&, const ZGraph&, int depth) { return indent(depth) + "}\n"; },
//         [](const NodeId& n, const ZGraph&, int depth) { return indent(depth) + n.id + "\n"; },
//         [](const Edge& e, const ZGraph&) { return e.from.id + " -> " + e.to.id + "\n"; },
//         TraversalOrder::nodesFirst);
//     std::string text = writer.traverse(graph);
//
// Depth counts the groups between an element and the root group: top-level elements are at 0, a
// group's content one deeper than the group. Elements hanging under no group (and what they hold)
// are never visited; every edge is. Folding plays no part. Each level is put in order before any
// callback of that level runs. The first ZError (of a callback, of a content query: groupNotFound,
// or of the ordering: nodeNotFound, edgeNotFound, unknownItem, conversionError) ends the walk: no
// later callback runs and `combine` is not called.
//
// The walk keeps its own stack, so however deep a document nests its groups, it never recurses.
#include "foundation/base_edge.hpp"
#include "foundation/group.hpp"
#include "foundation/identifier.hpp"
#include "model/graph_export_order_preservation.hpp"
#include "model/group_structure.hpp"
#include "model/zgraph.hpp"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zgraph {

/// Whether, at every level, the groups are walked before the nodes or after them.
enum class TraversalOrder { groupsFirst, nodesFirst };

namespace detail {

/// The content of one level in the order of its visits: groups and nodes each by item order (ties
/// by id), the groups before or after the nodes. Entries are where the structure holds them; a
/// kind in the structure's own order takes no room. A deep document holds one level per group it
/// nests, so a level is kept small.
class OrderedLevel {
public:
    /// ZError groupNotFound, or of the ordering.
    OrderedLevel(const ZGraph& graph, const Group& group);

    struct Entry {
        const NodeId* node = nullptr;
        const Group* group = nullptr;
    };
    /// The next entry in the given order, the same at every call; neither after the last.
    [[nodiscard]] Entry next(TraversalOrder order);

private:
    OrderedLevel(const ZGraph& graph, GroupStructure::HeldEntries held);

    struct Sorted {
        std::optional<std::vector<const Group*>> groups; // none: the structure's own order
        std::optional<std::vector<const NodeId*>> nodes;
    };

    const GroupStructure::GroupEntries* groups_;
    const GroupStructure::NodeEntries* nodes_;
    std::unique_ptr<Sorted> sorted_; // none: both kinds in the structure's own order
    std::uint32_t nextGroup_ = 0;
    std::uint32_t nextNode_ = 0;
};

} // namespace detail

template <typename R> class GraphStructureTraverser {
public:
    using GroupCallback = std::function<R(const Group&, const ZGraph&, int depth)>;
    using NodeCallback = std::function<R(const NodeId&, const ZGraph&, int depth)>;
    // Given the edge, made for the call, with its ends' places; a callback may take the edge alone.
    using EdgeCallback = std::function<R(const GraphExportOrderPreservation::HeldEdge&, const ZGraph&)>;
    using Combine = std::function<R(std::vector<R>)>;

    GroupCallback onEnterGroup;
    GroupCallback onExitGroup;
    NodeCallback onNode;
    EdgeCallback onEdge;
    /// Must not fail. Without one the callbacks' results are not kept and the walk gives R().
    Combine combine;
    TraversalOrder order;

    GraphStructureTraverser(GroupCallback enterGroup, GroupCallback exitGroup, NodeCallback node, EdgeCallback edge,
                            Combine combineResults, TraversalOrder traversalOrder)
        : onEnterGroup(std::move(enterGroup)), onExitGroup(std::move(exitGroup)), onNode(std::move(node)),
          onEdge(std::move(edge)), combine(std::move(combineResults)), order(traversalOrder) {}

    /// Callbacks that give texts, concatenated in call order with nothing between them.
    [[nodiscard]] static GraphStructureTraverser forStringOutput(GroupCallback enterGroup, GroupCallback exitGroup,
                                                   NodeCallback node, EdgeCallback edge, TraversalOrder order)
    requires std::same_as<R, std::string>
    {
        return GraphStructureTraverser(std::move(enterGroup), std::move(exitGroup), std::move(node), std::move(edge),
                                       &concatenated, order);
    }

    /// Callbacks that act on their own state; the walk reports only success or the failure.
    [[nodiscard]] static GraphStructureTraverser forSideEffects(std::function<void(const Group&, const ZGraph&, int depth)> enterGroup,
                                                  std::function<void(const Group&, const ZGraph&, int depth)> exitGroup,
                                                  std::function<void(const NodeId&, const ZGraph&, int depth)> node,
                                                  std::function<void(const GraphExportOrderPreservation::HeldEdge&, const ZGraph&)> edge,
                                                  TraversalOrder order)
    requires std::same_as<R, std::monostate>
    {
        auto group = [](std::function<void(const Group&, const ZGraph&, int)> call) -> GroupCallback {
            return [call = std::move(call)](const Group& g, const ZGraph& graph, int depth) {
                call(g, graph, depth);
                return std::monostate();
            };
        };
        return GraphStructureTraverser(
            group(std::move(enterGroup)), group(std::move(exitGroup)),
            [call = std::move(node)](const NodeId& n, const ZGraph& graph, int depth) {
                call(n, graph, depth);
                return std::monostate();
            },
            [call = std::move(edge)](const GraphExportOrderPreservation::HeldEdge& e, const ZGraph& graph) {
                call(e, graph);
                return std::monostate();
            },
            Combine(), order);
    }

    /// The combined results of the walk over the graph. ZError: the first failure of the walk.
    R traverse(const ZGraph& graph) const {
        // A level's depth is its place in the stack and the order is the walk's: 40 bytes a level,
        // each written once, as a deque keeps them where a growing vector would move them all.
        struct Level {
            const Group* group; // none for the root level
            detail::OrderedLevel entries;
        };
        static_assert(sizeof(void*) != 8 || sizeof(Level) <= 40);
        std::vector<R> results;
        auto record = [&results, keep = static_cast<bool>(combine)](R result) {
            if (keep) results.push_back(std::move(result));
        };
        std::deque<Level> stack;
        stack.push_back(Level{nullptr, detail::OrderedLevel(graph, Group::root())});
        while (!stack.empty()) {
            Level& level = stack.back();
            const int depth = static_cast<int>(stack.size()) - 1;
            const detail::OrderedLevel::Entry entry = level.entries.next(order);
            if (entry.node != nullptr) {
                record(onNode(*entry.node, graph, depth));
                continue;
            }
            if (entry.group == nullptr) {
                const Group* finished = level.group;
                stack.pop_back();
                if (finished)
                    record(onExitGroup(*finished, graph, depth - 1));
                continue;
            }
            record(onEnterGroup(*entry.group, graph, depth));
            stack.push_back(Level{entry.group, detail::OrderedLevel(graph, *entry.group)}); // `level` is not used after this
        }
        GraphExportOrderPreservation::visitEdgesByItemOrder(
            graph, [&](const GraphExportOrderPreservation::HeldEdge& edge) { record(onEdge(edge, graph)); });
        return combine ? combine(std::move(results)) : R();
    }

private:
    [[nodiscard]] static std::string concatenated(std::vector<std::string> pieces) {
        std::size_t length = 0;
        for (const auto& piece : pieces)
            length += piece.size();
        std::string text;
        text.reserve(length);
        for (const auto& piece : pieces)
            text += piece;
        return text;
    }
};

} // namespace zgraph
