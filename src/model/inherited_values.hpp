#pragma once
// Inherited attribute values for a walk that asks about many elements of one graph, as a writer
// does: what `ZGraph::get`, `ZGraph::groupLayer` and `ZGraph::group` give for groups and edges,
// with what each group inherits worked out once and kept. Asked group by group, the graph's own
// lookups walk up every enclosing group each time, which costs the square of the depth over a
// deeply nested document; here a question walks up only to the nearest group that has a value or
// was passed.
//
//     InheritedValues inherited(graph);
//     inherited.get(group, Attributes::Group::label().asDefinition()); // graph.get(group, ...)
//     inherited.groupLayer(graph.group(node), AttributeTarget::node);  // graph.groupLayer(...)
//
// The graph must outlive the cache and must not change while it is used. Not for several threads.
#include "model/zgraph.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zgraph {

class InheritedValues {
public:
    explicit InheritedValues(const ZGraph& graph) : graph_(graph) {}

    /// `graph.get(group, attribute)`, with its failures.
    [[nodiscard]] std::string get(const Group& group, const AttributeDefinition& attribute);
    /// `graph.groupLayer(group, target)`: the values of the target on the group and its enclosing
    /// groups over the root group's. The table stays valid as long as the cache.
    [[nodiscard]] const ValueTable& groupLayer(const std::optional<Group>& group, AttributeTarget target);

    /// The group's place in the structure's groups; none for a group the structure does not know.
    [[nodiscard]] std::optional<std::size_t> place(const Group& group) const;
    /// For a walk that enters each group from the group around it: the group at `at` sits directly
    /// in the group at `parentAt`, so climbing from it asks the structure nothing.
    void enter(std::size_t at, std::size_t parentAt);
    /// `get` and `groupLayer` of the group at the place, given its own values where the caller
    /// holds them (nullptr: looked up).
    [[nodiscard]] std::string get(std::size_t at, const ItemValues* own, const AttributeDefinition& attribute);
    [[nodiscard]] const ValueTable& groupLayer(std::size_t at, const ItemValues* own, AttributeTarget target);
    /// A number that the groups whose `groupLayer` of the target is one table share: a group that
    /// adds nothing for the target has the number of the group around it.
    [[nodiscard]] std::uint32_t layerNumber(std::size_t at, AttributeTarget target);
    /// `graph.group(edge.id)`: the deepest group that holds both ends.
    [[nodiscard]] std::optional<Group> group(const Edge& edge);
    /// `groupLayer(group(edge), AttributeTarget::edge)`.
    [[nodiscard]] const ValueTable& edgeLayer(const Edge& edge);

    /// The place of `graph.group(node)` in the structure's groups; none for a node in no group or
    /// in a group the structure does not know.
    [[nodiscard]] std::optional<std::size_t> place(const NodeId& node) const;
    /// `edgeLayer` of an edge whose ends sit directly in the groups at the places: a writer that
    /// keeps each node's place asks the structure once per node rather than once per edge.
    [[nodiscard]] const ValueTable& edgeLayer(std::size_t fromAt, std::size_t toAt);
    /// The place of the deepest group that holds the groups at both places; none for groups of
    /// separate trees.
    [[nodiscard]] std::optional<std::size_t> meeting(std::size_t fromAt, std::size_t toAt);

private:
    // What a group inherits for one attribute, once worked out.
    struct Inherited {
        bool known = false;
        std::optional<std::string> value;
    };

    // A node's group and that group's place.
    struct Placed {
        std::optional<Group> group;
        std::optional<std::size_t> at;
    };
    // Where an edge's ends meet: the place of the deepest group that holds both, and the group
    // itself when both ends sit directly in it (known to the structure or not).
    struct Meeting {
        std::optional<std::size_t> at;
        const Group* group = nullptr;
    };
    [[nodiscard]] Meeting meeting(const Edge& edge);
    // The edge layer of the group at the place.
    [[nodiscard]] const ValueTable& edgeLayerAt(std::size_t at);

    // Groups between the group at the place and the root of its tree, the group itself included.
    [[nodiscard]] std::size_t depth(std::size_t at);
    // The place of the parent of the group at the place, or none.
    [[nodiscard]] std::optional<std::size_t> parentPlace(std::size_t at);
    // `get` and `groupLayer` from the group at the place up, the first group's own values given
    // where the caller holds them; the layer's groups the structure does not know come last,
    // innermost first.
    [[nodiscard]] std::string climb(std::optional<std::size_t> at, const ItemValues* own, const AttributeDefinition& attribute);
    [[nodiscard]] const ValueTable& layer(std::optional<std::size_t> at, const ItemValues* own, const std::vector<Group>& loose,
                                          AttributeTarget target);

    const ZGraph& graph_;
    // Tables by the groups' places in the structure, made on first use.
    std::map<AttributeId, std::vector<Inherited>> values_;
    // By target (node, edge): shared by a group with the enclosing group when it adds nothing.
    std::array<std::vector<std::shared_ptr<const ValueTable>>, 2> chains_;
    std::array<std::shared_ptr<const ValueTable>, 2> rootChains_;
    std::array<std::vector<std::uint32_t>, 2> layerNumbers_; // by place, beside `chains_`
    std::array<std::uint32_t, 2> numbered_{}; // the last number given
    std::vector<std::shared_ptr<const ValueTable>> loose_; // of groups without a place
    std::vector<std::size_t> depths_; // 0 until known
    std::vector<std::size_t> parents_; // 0 until known, 1 for none, else the parent's place + 2
    // Edges mostly come by source node: the last source's group is asked again.
    std::optional<NodeId> lastSource_;
    Placed lastSourceGroup_;
    Placed target_;
    std::vector<std::size_t> passed_; // the places a climb passed, reused from climb to climb
};

} // namespace zgraph
