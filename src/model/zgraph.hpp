#pragma once
// ZGraph, the graph document: the typed graph of nodes, edges and their types, the attribute
// store, the nesting of groups, and the counter that gives every node, edge and group its item
// order. The operations keep the three stores consistent: every element has exactly one entry in
// the attribute store's item table under its bare id text, so no id serves two elements of any
// kinds (idCollision), and every node, edge and group carries the item order it was added with.
//
// A value. Every edit returns the changed graph or throws ZError; it checks everything before it
// changes anything, so a failed edit leaves the receiver as it was, took no id and used no item
// order number; so does one that runs out of memory. An edit that changes several stores checks,
// then has each store prepare its change (which unshares what the edit changes and may fail, but
// changes nothing a reader sees), then commits every prepared change, which cannot fail. No edit
// replaces a store or makes an entry before a later step that can still fail. A store holds at
// most one prepared change at a time, committed before its next change: a prepared change keeps
// the store's edit count (foundation/edit_count.hpp), and committing it on a store that changed
// since stops the program in every build. Copies share their collections (copy on write): a copy
// costs the same whatever the size, and an edit copies only the collections it changes while
// another graph shares them.
// `const&` edits work on such a copy; `&&` edits change in place and move out, so a document built
// by a chain of edits costs what the edits change and copies nothing:
//     g = std::move(g).add(NodeId("a"), NodeTypeId("T"), Group::root());
//
// Layout: this header declares every member; the definitions live in one .cpp per topic
// (zgraph.cpp for construction and element edits, zgraph_queries.cpp, zgraph_groups.cpp, ...).
// A new topic adds its declarations under its own heading below and its definitions in its own
// file. Edits follow one pattern: the `&&` form validates and then changes the fields in place;
// the `const&` form is `return ZGraph(*this).edit(...);`.
#include "foundation/attribute_definition.hpp"
#include "foundation/attribute_store.hpp"
#include "foundation/attribute_target.hpp"
#include "foundation/attribute_type.hpp"
#include "foundation/base_edge.hpp"
#include "foundation/copy_on_write.hpp"
#include "foundation/font.hpp"
#include "foundation/geometry.hpp"
#include "foundation/group.hpp"
#include "foundation/icon.hpp"
#include "foundation/identifier.hpp"
#include "foundation/notation.hpp"
#include "foundation/zerror.hpp"
#include "model/attribute_access.hpp"
#include "model/get_element.hpp"
#include "model/group_attribute_types.hpp"
#include "model/group_structure.hpp"
#include "model/typed_graph.hpp"
#include "style/group_style.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zgraph {

struct ZGraph {
public:
    struct Counts {
        TypedGraph::Counts graphCount;
        AttributeStore::Counts adsCount;
        GroupStructure::Counts groupCount;
        friend bool operator==(const Counts&, const Counts&) = default;
    };

    /// Fields to replace; an absent one keeps the base graph's own.
    struct Replacements {
        std::optional<TypedGraph> graph = std::nullopt;
        std::optional<AttributeStore> ads = std::nullopt;
        std::optional<GroupStructure> groupStructure = std::nullopt;
        std::optional<std::int64_t> nextItemOrder = std::nullopt;
    };

    /// The node type name and id reserved for errors (see ErrorTypes).
    static constexpr std::string_view DEFAULT_ERROR_NODETYPE_NAME = ErrorTypes::DEFAULT_ERROR_NODETYPE_NAME;
    [[nodiscard]] static NodeTypeId defaultErrorNodeType() { return ErrorTypes::defaultErrorNodeType(); }

    // ---- Construction (zgraph.cpp) ----

    /// The empty document: the root group alone, its empty item entry, the three item-order
    /// definitions, next item order 1.
    ZGraph();
    /// The four fields as given, unchecked.
    ZGraph(TypedGraph graph, AttributeStore ads, GroupStructure groupStructure, std::int64_t nextItemOrder);
    /// `base` with each given field in place of its own.
    ZGraph(const ZGraph& base, Replacements replacements);
    [[nodiscard]] ZGraph updatedSelfWith(Replacements replacements) const&;
    [[nodiscard]] ZGraph updatedSelfWith(Replacements replacements) &&;

    /// The other graph's node types, edge types and attribute store, without its nodes, edges and
    /// groups: their item entries are dropped too, so their ids are free in the new graph.
    [[nodiscard]] static ZGraph withMetaGraphAndAttributesFrom(const ZGraph& other);

    // ---- Fields ----

    [[nodiscard]] const TypedGraph& typedGraph() const noexcept { return graph_; }
    [[nodiscard]] const AttributeStore& ads() const noexcept { return *ads_; }
    [[nodiscard]] const GroupStructure& groupStructure() const noexcept { return *groupStructure_; }
    [[nodiscard]] std::int64_t nextItemOrder() const noexcept { return nextItemOrder_; }

    // ---- Element edits (zgraph.cpp) ----

    /// ZError nodeTypeNotFound, nodeAlreadyExists, idCollision, attributeNotFound (no item-order
    /// definition), groupNotFound. Without a group the node sits in no group.
    [[nodiscard]] ZGraph add(const NodeId& node, const NodeTypeId& type, const std::optional<Group>& group = std::nullopt) const&;
    [[nodiscard]] ZGraph add(const NodeId& node, const NodeTypeId& type, const std::optional<Group>& group = std::nullopt) &&;

    /// ZError edgeEndpointIsGroup, nodeTypeNotFoundForNode, the fit check's failures, the typed
    /// graph's (edgeTypeNodeTypeMismatch), idCollision (also for a second edge of the same id),
    /// attributeNotFound.
    [[nodiscard]] ZGraph add(const Edge& edge, const EdgeType& edgeType) const&;
    [[nodiscard]] ZGraph add(const Edge& edge, const EdgeType& edgeType) &&;

    /// ZError nodeTypeAlreadyExists, idCollision. The notation plays no part.
    [[nodiscard]] ZGraph add(const NodeTypeId& nodeType) const&;
    [[nodiscard]] ZGraph add(const NodeTypeId& nodeType) &&;
    [[nodiscard]] ZGraph addNodeType(std::string nodeType) const&;
    [[nodiscard]] ZGraph addNodeType(std::string nodeType) &&;
    [[nodiscard]] ZGraph add(const NodeTypeId& nodeType, const Notation& addTo) const&;
    [[nodiscard]] ZGraph add(const NodeTypeId& nodeType, const Notation& addTo) &&;

    /// ZError edgeTypeAlreadyExists, nodeTypeNotFound, idCollision.
    [[nodiscard]] ZGraph add(const EdgeType& edgeType) const&;
    [[nodiscard]] ZGraph add(const EdgeType& edgeType) &&;
    [[nodiscard]] ZGraph addEdgeType(std::string edgeType, std::string from, std::string to) const&;
    [[nodiscard]] ZGraph addEdgeType(std::string edgeType, std::string from, std::string to) &&;

    /// The graph unchanged.
    [[nodiscard]] ZGraph add(const Notation& notation) const&;
    [[nodiscard]] ZGraph add(const Notation& notation) &&;

    /// Removes the node with its edges, their item entries and its group entry. ZError nodeNotFound,
    /// nodeWithoutNodeType.
    [[nodiscard]] ZGraph delete_(const NodeId& node) const&;
    [[nodiscard]] ZGraph delete_(const NodeId& node) &&;
    /// Removes the nodes as deleting them one after the other would, in one pass over the graph;
    /// a node listed twice goes once. ZError as for one node, for the first node that fails.
    [[nodiscard]] ZGraph delete_(const std::vector<NodeId>& nodes) const&;
    [[nodiscard]] ZGraph delete_(const std::vector<NodeId>& nodes) &&;
    /// ZError edgeNotFound.
    [[nodiscard]] ZGraph delete_(const EdgeId& edge) const&;
    [[nodiscard]] ZGraph delete_(const EdgeId& edge) &&;
    /// Removes the node type with the edge types at it and their item entries. ZError
    /// nodeTypeStillInUse, nodeTypeNotFound.
    [[nodiscard]] ZGraph delete_(const NodeTypeId& nodeType) const&;
    [[nodiscard]] ZGraph delete_(const NodeTypeId& nodeType) &&;
    /// ZError edgeTypeNotFound while edges use it; an edge type the graph lacks changes nothing.
    [[nodiscard]] ZGraph delete_(const EdgeTypeId& edgeType) const&;
    [[nodiscard]] ZGraph delete_(const EdgeTypeId& edgeType) &&;

    /// Moves the edge with the given edge's id to its ends; id, values and item order stay.
    [[nodiscard]] ZGraph redirect(const Edge& edge) const&;
    [[nodiscard]] ZGraph redirect(const Edge& edge) &&;

    /// Each move gives an edge of that id new ends and a new edge type: what `setEdgeType` then
    /// `redirect` give for each in turn, in one pass. Checks every move (in list order) before
    /// anything changes: ZError edgeTypeNotFound, edgeNotFound, nodeNotFound,
    /// edgeTypeNodeTypeMismatch.
    using EdgeMove = TypedGraph::EdgeMove;
    [[nodiscard]] ZGraph redirect(const std::vector<EdgeMove>& moves) const&;
    [[nodiscard]] ZGraph redirect(const std::vector<EdgeMove>& moves) &&;

    [[nodiscard]] ZGraph setNodeType(const NodeId& node, const NodeTypeId& type) const&;
    [[nodiscard]] ZGraph setNodeType(const NodeId& node, const NodeTypeId& type) &&;
    [[nodiscard]] ZGraph setEdgeType(const EdgeId& edge, const EdgeTypeId& type) const&;
    [[nodiscard]] ZGraph setEdgeType(const EdgeId& edge, const EdgeTypeId& type) &&;

    void ensureExists(const NodeId& node) const;
    void ensureExists(const EdgeId& edge) const;
    void ensureExists(const NodeTypeId& nodeType) const;
    void ensureExists(const EdgeTypeId& edgeType) const;
    /// Whether an edge of `edgeType` may join nodes of `fromType` and `toType`, judged by the ends
    /// of the value given. ZError nodeTypeNotFound, edgeTypeNotFound, EdgeTypeWrong.
    void ensureEdgeTypeFits(const EdgeType& edgeType, const NodeTypeId& fromType, const NodeTypeId& toType) const;

    // ---- Queries, counts and debug texts (zgraph_queries.cpp) ----

    /// In the order they were added.
    [[nodiscard]] const std::vector<NodeId>& nodes() const noexcept { return graph_.nodes(); }
    [[nodiscard]] const std::vector<NodeTypeId>& nodeTypes() const noexcept { return graph_.nodeTypes(); }
    /// By source node in the order of `nodes`, each node's edges in the order they were added.
    [[nodiscard]] std::vector<Edge> edges() const { return graph_.edges(); }
    [[nodiscard]] std::vector<EdgeType> edgeTypes() const { return graph_.edgeTypes(); }
    /// The node types that nodes are mapped to, in the order of `nodeTypes`.
    [[nodiscard]] std::vector<NodeTypeId> usedNodeTypes() const;
    [[nodiscard]] const DefinitionTable& attributeDefinitions() const noexcept { return ads_->definitions; }

    [[nodiscard]] bool has(const NodeId& node) const { return graph_.has(node); }
    [[nodiscard]] bool has(const EdgeId& edge) const { return graph_.has(edge); }
    [[nodiscard]] std::optional<Edge> get(const EdgeId& edge) const { return graph_.get(edge); }
    [[nodiscard]] bool has(const NodeTypeId& nodeType) const { return graph_.has(nodeType); }
    [[nodiscard]] bool hasNodeTypeName(std::string name) const { return graph_.hasNodeTypeName(std::move(name)); }
    [[nodiscard]] bool has(const EdgeTypeId& edgeType) const { return graph_.has(edgeType); }
    [[nodiscard]] bool hasEdgeTypeId(std::string id) const { return graph_.hasEdgeTypeId(std::move(id)); }
    [[nodiscard]] std::optional<EdgeType> get(const EdgeTypeId& edgeType) const { return graph_.get(edgeType); }
    [[nodiscard]] std::optional<EdgeType> getEdgeType(std::string id) const { return get(EdgeTypeId(std::move(id))); }

    /// The node's type. ZError nodeTypeNotFoundForNode when it has none the metagraph holds.
    [[nodiscard]] NodeTypeId nodeType(const NodeId& node) const;
    /// The edge's type record, by the edge's id. ZError edgeTypeNotFoundForEdge.
    [[nodiscard]] EdgeType edgeType(const EdgeId& edge) const;
    [[nodiscard]] EdgeType edgeType(const Edge& edge) const { return edgeType(edge.id); }

    /// The nodes in ascending order of their values of the attribute; the store's failures pass.
    [[nodiscard]] std::vector<NodeId> sort(const std::vector<NodeId>& nodes, const Attribute& by) const;
    [[nodiscard]] std::vector<std::vector<Edge>> detectRawCycles() const { return graph_.detectRawCycles(); }

    [[nodiscard]] Counts counts() const;
    /// "ZGraph(nodes: N, edges: E, nodeTypes: T, edgeTypes: U, groups: G)"
    [[nodiscard]] std::string debugSummary() const;
    [[nodiscard]] std::string debugDescription() const;

    // ---- Groups (zgraph_groups.cpp) ----

    /// The registered groups without the root group, in registration order.
    [[nodiscard]] std::vector<Group> groups() const;
    [[nodiscard]] bool has(const Group& group) const { return groupStructure_->has(group); }
    void ensureExists(const Group& group) const;

    /// Registers a new group with the next item order and, given a parent, nests it there.
    /// ZError idCollision (any element, the group itself, the root group), attributeNotFound,
    /// groupNotFound(parent), other (the group as its own parent).
    [[nodiscard]] ZGraph add(const Group& group, const std::optional<Group>& childOf = std::nullopt) const&;
    [[nodiscard]] ZGraph add(const Group& group, const std::optional<Group>& childOf = std::nullopt) &&;

    /// Moves the node into the group (no change when it is there), or without a group out of any.
    /// ZError nodeNotFound, groupNotFound.
    [[nodiscard]] ZGraph addTo(const std::optional<Group>& group, const NodeId& node) const&;
    [[nodiscard]] ZGraph addTo(const std::optional<Group>& group, const NodeId& node) &&;
    /// Moves the child group with its content into the group, or without a group out of any.
    /// ZError groupNotFound (parent, then child), other (a nesting that would make a group its own
    /// ancestor, or give the root group a parent).
    [[nodiscard]] ZGraph addTo(const std::optional<Group>& group, const Group& childGroup) const&;
    [[nodiscard]] ZGraph addTo(const std::optional<Group>& group, const Group& childGroup) &&;

    /// Unregisters the group and drops its values; its members are left in no group. ZError
    /// groupNotFound, other (the root group).
    [[nodiscard]] ZGraph delete_(const Group& group) const&;
    [[nodiscard]] ZGraph delete_(const Group& group) &&;
    /// Removes the groups as deleting them one after the other would, in one pass over the group
    /// structure; a group listed twice goes once. ZError as for one group, for the first that fails.
    [[nodiscard]] ZGraph delete_(const std::vector<Group>& groups) const&;
    [[nodiscard]] ZGraph delete_(const std::vector<Group>& list) &&;

    [[nodiscard]] ZGraph removeFromSubgraph(const NodeId& node) const&;
    [[nodiscard]] ZGraph removeFromSubgraph(const NodeId& node) &&;
    [[nodiscard]] ZGraph removeFromSubgraph(const Group& group) const&;
    [[nodiscard]] ZGraph removeFromSubgraph(const Group& group) &&;

    /// ZError groupNotFound.
    [[nodiscard]] GroupStructure::Content getRootContent() const { return getDirectContent(Group::root()); }
    [[nodiscard]] GroupStructure::Content getDirectContent(const Group& group) const {
        return groupStructure_->getDirectContent(group);
    }
    [[nodiscard]] std::vector<NodeId> getDirectNodes(const Group& group) const { return getDirectContent(group).nodes; }
    [[nodiscard]] GroupStructure::Content getAllContent(const Group& group) const { return groupStructure_->getAllContent(group); }

    [[nodiscard]] std::optional<Group> group(const NodeId& node) const { return groupStructure_->group(node); }
    [[nodiscard]] std::optional<Group> parentGroup(const Group& group) const { return groupStructure_->parentGroup(group); }
    /// The node's group, then its parent, and so on up to a group without a parent.
    [[nodiscard]] std::vector<Group> groupAncestry(const NodeId& node) const;
    /// The deepest group that holds both ends of the edge; none for an absent edge.
    [[nodiscard]] std::optional<Group> group(const EdgeId& edge) const;

    // ---- Fallback types and edge-type fitting (zgraph_fallback.cpp) ----
    // Elements whose type is missing or does not fit are kept under placeholder types that the
    // graph makes on demand: one node type, and one edge type per ordered pair of node types.

    /// Adds the placeholder node type with an empty item entry; the graph unchanged when it has
    /// one. ZError idCollision when another kind of element holds its id.
    [[nodiscard]] ZGraph ensureUnknownNodeType() const&;
    [[nodiscard]] ZGraph ensureUnknownNodeType() &&;

    /// The placeholder edge type from `from` to `to`, with the graph that holds it: made when
    /// missing, together with either end type the metagraph lacks, and drawn red at width 3.0
    /// ("edge.color" and "edge.penwidth" on the type). An existing one is returned as it is.
    /// ZError idCollision (an end type it adds, then the placeholder), attributeNotFound when the
    /// store lacks the colour or pen width definition.
    [[nodiscard]] std::pair<ZGraph, EdgeType> ensureUnknownEdgeType(const NodeTypeId& from, const NodeTypeId& to) const&;
    [[nodiscard]] std::pair<ZGraph, EdgeType> ensureUnknownEdgeType(const NodeTypeId& from, const NodeTypeId& to) &&;

    /// The edge types that may join a node of type `from` to one of type `to`, in the order they
    /// were added; empty when either type is missing. Direction matters.
    [[nodiscard]] std::vector<EdgeType> getAllEdgeTypes(const NodeTypeId& from, const NodeTypeId& to) const;
    /// The same for the types of two nodes. ZError nodeWithoutNodeType for `from`, then `to`, when
    /// the node has no type in the metagraph (or does not exist).
    [[nodiscard]] std::vector<EdgeType> getAllEdgeTypes(const NodeId& from, const NodeId& to) const;
    /// The texts are node ids.
    [[nodiscard]] std::vector<EdgeType> getAllEdgeTypesForNodeIds(std::string from, std::string to) const;

    /// The first of `getAllEdgeTypes`, with the same failures; absent when there is none.
    [[nodiscard]] std::optional<EdgeType> getFirstEdgeType(const NodeTypeId& from, const NodeTypeId& to) const;
    [[nodiscard]] std::optional<EdgeType> getFirstEdgeType(const NodeId& from, const NodeId& to) const;
    [[nodiscard]] std::optional<EdgeType> getFirstEdgeTypeForNodeIds(std::string from, std::string to) const;

    /// Adds the edge `edgeId` from node `from` to node `to` with the edge type named `type`, which
    /// must be one that fits the two nodes' types. ZError nodeWithoutNodeType (`from`, then `to`),
    /// edgeTypeNotFound when no edge type has that id, EdgeTypeWrong when it does not fit, then
    /// as `add(edge, edgeType)`.
    [[nodiscard]] ZGraph addEdge(std::string edgeId, std::string type, std::string from, std::string to) const&;
    [[nodiscard]] ZGraph addEdge(std::string edgeId, std::string type, std::string from, std::string to) &&;

    /// Sets `fitting` to `getAllEdgeTypes(edge.from, edge.to)` and, when it holds exactly one edge
    /// type, adds the edge with it as `add(edge, type)` does, without looking the ends up again;
    /// otherwise the graph is unchanged. ZError as `getAllEdgeTypes`, then as `add`.
    [[nodiscard]] ZGraph addWithOnlyFittingType(const Edge& edge, std::vector<EdgeType>& fitting) const&;
    [[nodiscard]] ZGraph addWithOnlyFittingType(const Edge& edge, std::vector<EdgeType>& fitting) &&;

    // ---- Group types, folding and visibility (zgraph_group_types.cpp) ----
    // A group type is registered twice: its id takes an item entry in the keyspace, and its name
    // joins the list "graph.groupTypes" on the root group, in registration order. Folding states
    // are never stored: they follow from the groups' effective "group.isFolded" and the nesting.
    // `isFolded(group, source)` and `getName(group, source)` read any attribute source
    // (model/group_types.hpp).

    /// ZError idCollision when the id has an item entry (also a type registered before), unknownItem
    /// when the root group has none to hold the list.
    [[nodiscard]] ZGraph add(const GroupTypeId& groupType) const&;
    [[nodiscard]] ZGraph add(const GroupTypeId& groupType) &&;
    /// The names listed in "graph.groupTypes", in registration order; empty when it does not read.
    [[nodiscard]] std::vector<std::string> groupTypeNames() const;
    [[nodiscard]] std::vector<GroupTypeId> groupTypes() const;
    [[nodiscard]] bool hasGroupTypeName(std::string_view name) const;
    /// Registers the fallback group type, with its red dashed boundary as its group style, unless
    /// it is listed. ZError as `add(groupType)`.
    [[nodiscard]] ZGraph ensureUnknownGroupType() const&;
    [[nodiscard]] ZGraph ensureUnknownGroupType() &&;

    /// hidden under a group that is folded or hidden, else folded or normal by the group's
    /// effective "group.isFolded" (normal when that lookup fails). Never fails.
    [[nodiscard]] FoldingState foldingState(const Group& group) const;
    /// A node in no group, or directly in a group whose state is normal.
    [[nodiscard]] bool isVisible(const NodeId& node) const;
    /// The node itself when visible, else the id of the folded group that stands for it.
    [[nodiscard]] NodeId getVisibleNode(const NodeId& node) const;
    /// `groups()` with every group after all groups that contain it; a group otherwise keeps its
    /// place in registration order, preceded by those of its enclosing groups not listed yet.
    [[nodiscard]] std::vector<Group> groupsOrderedByOwnership() const;
    /// The label font: the effective "group.fontname" (Helvetica when it names no family or the
    /// lookup fails) at the effective "group.fontSize" (14.0 when it fails).
    [[nodiscard]] ZFont getFont(const Group& group) const;

    // ---- Attribute inheritance and lookup (zgraph_attribute_lookup.cpp) ----
    // A single lookup returns the first explicit value along the element's chain, else the
    // definition's default; it does not look at the definition's target:
    //     node    the node, its group and the enclosing groups (innermost first), its node type,
    //             the root group
    //     edge    the edge, the deepest group holding both ends and its enclosing groups, its edge
    //             type, the root group
    //     group   the group and its enclosing groups, the root group
    //     type    the node or edge type, the root group
    // When the groups hang under the root group, its value is met among them, ahead of the type's.
    // An element of the chain without an item entry fails the lookup with ZError unknownItem.
    // The bulk views merge whole tables instead (see `getAttributes`).

    /// ZError nodeNotFound, unknownItem.
    [[nodiscard]] std::string get(const NodeId& node, const AttributeDefinition& attribute) const;
    /// What `get` gives for the node at each place of `nodes()`, in the order given; nullopt where
    /// it fails.
    [[nodiscard]] std::vector<std::optional<std::string>> getEach(std::span<const std::size_t> places,
                                                                  const AttributeDefinition& attribute) const;
    /// ZError edgeNotFound, unknownItem.
    [[nodiscard]] std::string get(const EdgeId& edge, const AttributeDefinition& attribute) const;
    /// ZError unknownItem. The group need not be registered.
    [[nodiscard]] std::string get(const Group& group, const AttributeDefinition& attribute) const;
    /// ZError nodeTypeNotFound, unknownItem.
    [[nodiscard]] std::string get(const NodeTypeId& nodeType, const AttributeDefinition& attribute) const;
    /// ZError edgeTypeNotFound, unknownItem.
    [[nodiscard]] std::string get(const EdgeTypeId& edgeType, const AttributeDefinition& attribute) const;
    /// The root group's value, else the default. ZError unknownItem.
    [[nodiscard]] std::string getGraphAttribute(const AttributeDefinition& attribute) const;
    /// The text, not a parsed value (that is `getAttribute`).
    template <AttributeType A> [[nodiscard]] std::string getGraphAttribute(const TypedAttributeDefinition<A>& attribute) const {
        return getGraphAttribute(attribute.asDefinition());
    }

    /// The first explicit value of the group or an enclosing group; groups without an item entry
    /// are passed over, and neither the root group (unless enclosing) nor the default is asked.
    [[nodiscard]] std::optional<std::string> explicitGroupAttribute(const Group& group, const AttributeDefinition& attribute) const;
    /// The group type's own value; absent also when the type has no item entry.
    [[nodiscard]] std::optional<std::string> explicitGroupTypeAttribute(const GroupTypeId& groupType,
                                                          const AttributeDefinition& attribute) const;
    /// The group's own or enclosing "group.groupStyle", else that of the group type its own or
    /// enclosing "group.groupType" names; a text that does not read counts as none. Absent when
    /// neither gives one: the caller picks the default.
    [[nodiscard]] std::optional<GroupStyle> resolvedGroupStyle(const Group& group) const;

    /// The node's effective table: its type's own values, overlaid by the values of its groups
    /// (outermost first, the root group's below them all, or alone for a node in no group), overlaid
    /// by its own. Group and root group values count only when their registered definition has
    /// the target node. ZError nodeTypeNotFoundForNode (also for an absent node).
    [[nodiscard]] ValueTable getAttributes(const NodeId& node) const;
    /// The same for an edge, from the deepest group holding both ends. ZError
    /// edgeTypeNotFoundForEdge.
    [[nodiscard]] ValueTable getAttributes(const EdgeId& edge) const;
    /// The middle layer of those tables, shared by every element of the group: the target-filtered
    /// values of the group and its enclosing groups over the root group's; only the root group's
    /// when there is no group.
    [[nodiscard]] ValueTable groupLayer(const std::optional<Group>& group, AttributeTarget target) const;
    /// The element's own values; empty when it has no item entry.
    [[nodiscard]] ValueTable getAttributes(const Group& group) const;
    [[nodiscard]] ValueTable getGraphAttributes() const;
    [[nodiscard]] ValueTable getOwnAttributes(const NodeId& node) const;
    [[nodiscard]] ValueTable getOwnAttributes(const EdgeId& edge) const;
    [[nodiscard]] ValueTable getAllAttributes(const NodeTypeId& nodeType) const;
    [[nodiscard]] ValueTable getAllAttributes(const EdgeTypeId& edgeType) const;
    /// The defaults of the used definitions of target node, respectively edge, overlaid by the
    /// type's own values.
    [[nodiscard]] ValueTable getUsedAttributes(const NodeTypeId& nodeType) const;
    [[nodiscard]] ValueTable getUsedAttributes(const EdgeTypeId& edgeType) const;

    [[nodiscard]] std::optional<AttributeDefinition> find(const AttributeId& attributeId) const { return ads_->find(attributeId); }

    // ---- Setting and defining attributes; typed attribute access (zgraph_attribute_setting.cpp) ----
    // A setter registers the attribute's definition the first time a value is set with it; a
    // definition registered once stays, also when a later setter brings a different one. The node
    // and edge setters refuse a definition of another target (ZError wrongTarget) before anything
    // else; every setter fails with unknownItem when the element has no item entry. Typed reads
    // and writes: model/attribute_access.hpp.

    [[nodiscard]] ZGraph set(const NodeId& node, const Attribute& attribute) const&;
    [[nodiscard]] ZGraph set(const NodeId& node, const Attribute& attribute) &&;
    [[nodiscard]] ZGraph set(const EdgeId& edge, const Attribute& attribute) const&;
    [[nodiscard]] ZGraph set(const EdgeId& edge, const Attribute& attribute) &&;
    [[nodiscard]] ZGraph set(const Edge& edge, const Attribute& attribute) const&;
    [[nodiscard]] ZGraph set(const Edge& edge, const Attribute& attribute) &&;
    /// Without a group, the graph's value (on the root group).
    [[nodiscard]] ZGraph set(const std::optional<Group>& group, const Attribute& attribute) const&;
    [[nodiscard]] ZGraph set(const std::optional<Group>& group, const Attribute& attribute) &&;
    [[nodiscard]] ZGraph setGraphAttribute(const Attribute& attribute) const&;
    [[nodiscard]] ZGraph setGraphAttribute(const Attribute& attribute) &&;
    [[nodiscard]] ZGraph set(const NodeTypeId& nodeType, const Attribute& attribute) const&;
    [[nodiscard]] ZGraph set(const NodeTypeId& nodeType, const Attribute& attribute) &&;
    [[nodiscard]] ZGraph set(const EdgeTypeId& edgeType, const Attribute& attribute) const&;
    [[nodiscard]] ZGraph set(const EdgeTypeId& edgeType, const Attribute& attribute) &&;
    [[nodiscard]] ZGraph set(const EdgeType& edgeType, const Attribute& attribute) const&;
    [[nodiscard]] ZGraph set(const EdgeType& edgeType, const Attribute& attribute) &&;
    [[nodiscard]] ZGraph set(const GroupTypeId& groupType, const Attribute& attribute) const&;
    [[nodiscard]] ZGraph set(const GroupTypeId& groupType, const Attribute& attribute) &&;
    /// A value of `setValues`: its definition and its text, which is not checked.
    struct ValueText {
        const AttributeDefinition* definition = nullptr;
        std::string_view text;
    };
    /// Sets each value in turn as `set` does, finding the element once: for an element's several
    /// values, which then cost one search, not one each.
    [[nodiscard]] ZGraph setValues(const NodeId& node, std::span<const ValueText> values) &&;
    [[nodiscard]] ZGraph setValues(const EdgeId& edge, std::span<const ValueText> values) &&;

    /// Stores the value without a target check and without defining the attribute. ZError
    /// attributeNotFound, then unknownItem.
    [[nodiscard]] ZGraph update(const NodeId& node, const Attribute& attribute) const&;
    [[nodiscard]] ZGraph update(const NodeId& node, const Attribute& attribute) &&;
    [[nodiscard]] ZGraph update(const EdgeId& edge, const Attribute& attribute) const&;
    [[nodiscard]] ZGraph update(const EdgeId& edge, const Attribute& attribute) &&;

    /// Removes the element's own value; a missing value or element changes nothing. Only the
    /// value goes: a node stays in its group.
    [[nodiscard]] ZGraph delete_(const NodeId& node, const AttributeId& attribute) const&;
    [[nodiscard]] ZGraph delete_(const NodeId& node, const AttributeId& attribute) &&;
    [[nodiscard]] ZGraph delete_(const EdgeId& edge, const AttributeId& attribute) const&;
    [[nodiscard]] ZGraph delete_(const EdgeId& edge, const AttributeId& attribute) &&;
    [[nodiscard]] ZGraph delete_(const EdgeId& edge, const Attribute& attribute) const&;
    [[nodiscard]] ZGraph delete_(const EdgeId& edge, const Attribute& attribute) &&;
    [[nodiscard]] ZGraph delete_(const Group& group, const AttributeId& attribute) const&;
    [[nodiscard]] ZGraph delete_(const Group& group, const AttributeId& attribute) &&;

    /// ZError definitionAlreadyExists when a different definition has the id; an equal one
    /// changes nothing.
    [[nodiscard]] ZGraph define(const AttributeDefinition& attribute) const&;
    [[nodiscard]] ZGraph define(const AttributeDefinition& attribute) &&;
    template <AttributeType A> [[nodiscard]] ZGraph define(const TypedAttributeDefinition<A>& attribute) const& {
        return define(attribute.asDefinition());
    }
    template <AttributeType A> [[nodiscard]] ZGraph define(const TypedAttributeDefinition<A>& attribute) && {
        return std::move(*this).define(attribute.asDefinition());
    }
    /// Every definition of the module; one whose id is defined differently is skipped. Never fails.
    template <AttributeModule M> [[nodiscard]] ZGraph defineAll(const M& module) const& { return ZGraph(*this).defineAll(module); }
    template <AttributeModule M> [[nodiscard]] ZGraph defineAll(const M& module) && {
        ads_ = std::move(ads_.edit()).define(module);
        return std::move(*this);
    }
    /// The node, edge and group catalogues, in this order. Never fails.
    [[nodiscard]] ZGraph defineStandardAttributes() const&;
    [[nodiscard]] ZGraph defineStandardAttributes() &&;

    /// The definition of the target whose display name is the name (letter case aside), else whose
    /// ZGL key is, else whose display name contains it; definitions are tried in id order.
    [[nodiscard]] std::optional<AttributeDefinition> findAttributeByName(std::string_view name, AttributeTarget target) const;

    /// The graph's value read as `A`: the root group's value, else the default. ZError unknownItem,
    /// or `A`'s parse error.
    template <AttributeType A> [[nodiscard]] A getAttribute(const TypedAttributeDefinition<A>& attribute) const {
        return zgraph::fromString<A>(getGraphAttribute(attribute));
    }

    // ---- Node size, node messages and fonts (zgraph_nodes.cpp) ----
    // A node's problem messages: model/node_messages.hpp.

    /// The node's width and height: its type's "node.style" layout (a plain box when the type
    /// gives none that reads) around its "node.nodeTextSize" (0 by 0 when none reads). ZError
    /// unknownItem when the node has no item entry.
    [[nodiscard]] ZGraph calculateNodeSize(const NodeId& node) const&;
    [[nodiscard]] ZGraph calculateNodeSize(const NodeId& node) &&;
    /// Every node's, in node order; the first failure fails the whole.
    [[nodiscard]] ZGraph calculateNodeSizes() const&;
    [[nodiscard]] ZGraph calculateNodeSizes() &&;

    /// The effective "node.fontname" at "node.fontsize"; DM Sans at 11.0 when either fails.
    [[nodiscard]] ZFont getFont(const NodeId& node) const;
    /// Sets "node.fontname", then "node.fontsize". ZError unknownItem.
    [[nodiscard]] ZGraph setFont(const ZFont& font, const NodeId& node) const&;
    [[nodiscard]] ZGraph setFont(const ZFont& font, const NodeId& node) &&;

    // ---- Declared icons (zgraph_icons.cpp) ----
    // The artwork a document declares lives in the graph attribute "graph.icons" as an icon
    // registry's text; every read parses it again, every declaration rewrites it whole. A stored
    // text that does not read is reported, never taken for "no icons": a declaration on top of
    // it would erase them all.

    /// ZError conversionError(the stored text, "IconRegistry") when it does not read.
    [[nodiscard]] IconArtworkMap declaredIcons() const;
    /// Declares or replaces the icon. ZError conversionError(the stored text, "IconRegistry") as
    /// above; conversionError(the entry's line, "IconRegistry") for a name or artwork that would
    /// not read back (a name holding "|" or a line feed, artwork `IconArtwork::make` would not
    /// give); unknownItem without a root group entry.
    [[nodiscard]] ZGraph add(std::string_view icon, const IconArtwork& artwork) const&;
    [[nodiscard]] ZGraph add(std::string_view icon, const IconArtwork& artwork) &&;
    /// The declared artwork, else the built-in table's, else the maker table's. ZError as
    /// `declaredIcons`.
    [[nodiscard]] std::optional<IconArtwork> artwork(std::string_view icon) const;

    // ---- Invariants (zgraph_invariants.cpp) ----

    /// Throws std::logic_error naming the first broken rule of the graph or of a structure it
    /// holds: for the tests, after every edit.
    void checkInvariants() const;

    friend bool operator==(const ZGraph& a, const ZGraph& b);

private:
    /// ZError idCollision when the id has an item entry.
    void checkId(IdKey id) const;
    void checkId(std::string_view id) const { checkId(IdKey(id)); }
    /// The kinds of stamped elements, each a bit of `stampReady_`.
    enum StampKind : std::uint8_t { nodeStamp = 1, edgeStamp = 2, groupStamp = 4 };
    /// ZError attributeNotFound when the store lacks the item-order attribute, other when no
    /// number is left to stamp.
    void checkCanStamp(const AttributeDefinition& itemOrder, StampKind kind) const;
    /// An add's item entry, stamped with the next item order, and its kind's item-order definition
    /// marked used, both made ready by `prepareStamp` (`checkId` and `checkCanStamp` passed) and
    /// taken in by `commit`, which cannot fail.
    struct PreparedStamp {
        AttributeStore* store;
        ItemTable::PreparedEntry entry;
        std::set<AttributeId>::node_type used; // empty when the store has the mark already
        StampKind kind;
    };
    [[nodiscard]] PreparedStamp prepareStamp(IdKey id, const AttributeDefinition& itemOrder, StampKind kind);
    void commit(PreparedStamp&& stamp) noexcept;
    /// Adds the type, which the typed graph's checks passed, with its item entry (ZError
    /// idCollision); `key` is its id's.
    template <typename Type> void addType(const Type& type, IdKey key);
    /// A delete's erasure of the item entries of `keyAt(k)` for k below `count`, found in the
    /// unshared store (shared still when `count` is 0), and made by `commit`, which cannot fail.
    struct PreparedEntries {
        ItemTable* items = nullptr;
        ItemTable::PreparedErasure held;
        void commit() noexcept {
            if (items)
                (void)items->commit(held);
        }
    };
    template <typename KeyAt> [[nodiscard]] PreparedEntries prepareEntries(std::size_t count, KeyAt&& keyAt);
    /// `add(edge, edgeType)` once the ends are known to be no groups and their types are known;
    /// `ends` as the typed graph's `findEnds` found them.
    void addEdgeInPlace(const Edge& edge, const EdgeType& edgeType, const NodeTypeId& fromType,
                        const NodeTypeId& toType, const TypedGraph::FoundEnds& ends);
    /// ZError edgeEndpointIsGroup for the first end that is a group; given the ends' keys.
    void checkEndsAreNoGroups(const Edge& edge, IdKey from, IdKey to) const;

    // Lookup: the explicit values from the innermost group outward, then the type's (when given),
    // then the root group's, else the default.
    [[nodiscard]] std::string inherited(std::optional<Group> innermost, const text::SmallText* type,
                          const AttributeDefinition& attribute) const;
    // `inherited` for a node without a value of its own, given the type its mapping names.
    [[nodiscard]] std::string inheritedByNode(const NodeId& node, const NodeTypeId* mapped,
                                              const AttributeDefinition& attribute) const;
    // The target-filtered values of the group and its enclosing groups over the root group's.
    [[nodiscard]] ValueTable chainTable(const Group& group, AttributeTarget target) const;
    [[nodiscard]] ValueTable ownTable(std::string_view id) const;
    // Setting: ZError unknownItem when the id has no item entry, checked before the definition is
    // registered on first use and the value stored.
    void setInPlace(std::string_view id, const Attribute& attribute);
    // Without a target, none is checked.
    void setValuesInPlace(std::string_view id, std::optional<AttributeTarget> target,
                          std::span<const ValueText> values);
    // What storing values registers in the store, which the edit has unshared: the definitions it
    // lacks (a registered one stays, also when it differs) and the marks of use, made aside by
    // `prepareUse` and taken in by `commit`, which cannot fail and remembers the ids as settled.
    struct PreparedUse {
        AttributeStore* store;
        DefinitionTable defined;
        std::set<AttributeId> marked;
    };
    [[nodiscard]] PreparedUse prepareUse(AttributeStore& store, std::span<const ValueText> values) const;
    // The element's values with these set over them, made aside.
    [[nodiscard]] static ItemValues withValues(const ItemValues& values, std::span<const ValueText> set);
    void commit(PreparedUse&& use, std::span<const ValueText> values) noexcept;
    // Registers the group type with its item entry holding `own`, and lists it on the root group,
    // in one step. ZError as `add(groupType)`.
    void addGroupTypeInPlace(const GroupTypeId& type, std::span<const ValueText> own);
    // The group and its enclosing groups, outermost first, each with its folding state.
    [[nodiscard]] std::vector<std::pair<Group, FoldingState>> foldingStates(const Group& group) const;
    // The node's width and height as `calculateNodeSize` works them out.
    [[nodiscard]] ZSize nodeSize(const NodeId& node) const;
    [[nodiscard]] IconRegistry declaredIconRegistry() const;

    // Copies share the typed graph's collections, the store and the group structure; an edit
    // copies only what it changes, and only while another graph still shares it.
    TypedGraph graph_;
    CopyOnWrite<AttributeStore> ads_;
    CopyOnWrite<GroupStructure> groupStructure_;
    std::int64_t nextItemOrder_ = 1;
    // The kinds whose item-order definition the store is known to hold and to have marked used.
    // A store only gains definitions and marks while it is this graph's, so every add after the
    // first of a kind skips both searches; a store put in place of the graph's own clears it.
    std::uint8_t stampReady_ = 0;
    // Attribute ids the store is known to hold a definition of and to have marked used, under the
    // same rule: a set with one of them stores the value without searching either again. Plain
    // bytes, so that moving a graph stays a block copy.
    struct SettledIds {
        static constexpr std::size_t slots = 8;
        static constexpr std::size_t width = 15;
        char text[slots][width] = {};
        std::uint8_t size[slots] = {}; // 0: a free slot (no empty id is kept)
        std::uint8_t next = 0;

        [[nodiscard]] bool holds(std::string_view id) const noexcept;
        void add(std::string_view id) noexcept;
    };
    SettledIds settled_;
};

static_assert(GetElement<ZGraph> && SetAttribute<ZGraph> && AttributeRegistry<ZGraph>);

} // namespace zgraph

template <> struct std::hash<zgraph::ZGraph::Counts> {
    [[nodiscard]] std::size_t operator()(const zgraph::ZGraph::Counts& c) const noexcept {
        std::size_t h = std::hash<zgraph::TypedGraph::Counts>{}(c.graphCount);
        h = zgraph::hashCombine(h, std::hash<zgraph::AttributeStore::Counts>{}(c.adsCount));
        return zgraph::hashCombine(h, std::hash<zgraph::GroupStructure::Counts>{}(c.groupCount));
    }
};
