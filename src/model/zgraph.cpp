// Construction and the element edits of the graph document.
#include "model/zgraph.hpp"

#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <set>
#include <utility>

namespace zgraph {

// ---- Construction ----

namespace {

// The store of the empty document, and that store with the standard catalogues: new graphs share
// them until their first edit, so that making a graph, as every read of a document does, builds
// neither again.
const CopyOnWrite<AttributeStore>& emptyDocumentStore() {
    static const CopyOnWrite<AttributeStore> store(AttributeStore()
                                                       .createItem(rootGroup)
                                                       .define(untypedDefinition<&Attributes::Node::itemOrder>())
                                                       .define(untypedDefinition<&Attributes::Edge::itemOrder>())
                                                       .define(untypedDefinition<&Attributes::Group::itemOrder>()));
    return store;
}

const Attributes::Node::Module& nodeCatalogue() {
    static const Attributes::Node::Module node;
    return node;
}
const Attributes::Edge::Module& edgeCatalogue() {
    static const Attributes::Edge::Module edge;
    return edge;
}
const Attributes::Group::Module& groupCatalogue() {
    static const Attributes::Group::Module group;
    return group;
}

// The three catalogues' definitions in one table, the node catalogue's first, then the edge's,
// then the group's: a store takes them in one change as it would take the catalogues in turn.
const DefinitionTable& standardDefinitions() {
    static const DefinitionTable table = [] {
        DefinitionTable all;
        for (const DefinitionTable* catalogue :
             {&nodeCatalogue().definitions, &edgeCatalogue().definitions, &groupCatalogue().definitions})
            for (const auto& [id, definition] : *catalogue)
                (void)all.try_emplace(definition.id, definition);
        return all;
    }();
    return table;
}

const CopyOnWrite<AttributeStore>& standardDocumentStore() {
    static const CopyOnWrite<AttributeStore> store(AttributeStore(*emptyDocumentStore()).define(standardDefinitions()));
    return store;
}

} // namespace

ZGraph::ZGraph() : ads_(emptyDocumentStore()) {}

ZGraph ZGraph::defineStandardAttributes() const& {
    return ZGraph(*this).defineStandardAttributes();
}
ZGraph ZGraph::defineStandardAttributes() && {
    if (ads_.shares(emptyDocumentStore())) {
        ads_ = standardDocumentStore();
        stampReady_ = 0;
        settled_ = {};
        return std::move(*this);
    }
    ads_ = std::move(ads_.edit()).define(standardDefinitions());
    return std::move(*this);
}

ZGraph::ZGraph(TypedGraph graph, AttributeStore ads, GroupStructure groupStructure, std::int64_t nextItemOrder)
    : graph_(std::move(graph)), ads_(std::move(ads)), groupStructure_(std::move(groupStructure)),
      nextItemOrder_(nextItemOrder) {}

ZGraph::ZGraph(const ZGraph& base, Replacements replacements)
    : graph_(replacements.graph ? std::move(*replacements.graph) : base.graph_),
      ads_(replacements.ads ? std::move(*replacements.ads) : base.ads_),
      groupStructure_(replacements.groupStructure ? std::move(*replacements.groupStructure)
                                                  : base.groupStructure_),
      nextItemOrder_(replacements.nextItemOrder.value_or(base.nextItemOrder_)),
      stampReady_(replacements.ads ? 0 : base.stampReady_),
      settled_(replacements.ads ? SettledIds{} : base.settled_) {}

ZGraph ZGraph::updatedSelfWith(Replacements replacements) const& {
    return ZGraph(*this, std::move(replacements));
}

ZGraph ZGraph::updatedSelfWith(Replacements replacements) && {
    // The new stores' holders are made first; taking their places then cannot fail.
    std::optional<CopyOnWrite<AttributeStore>> ads;
    std::optional<CopyOnWrite<GroupStructure>> groupStructure;
    if (replacements.ads)
        ads.emplace(std::move(*replacements.ads));
    if (replacements.groupStructure)
        groupStructure.emplace(std::move(*replacements.groupStructure));
    if (replacements.graph)
        graph_ = std::move(*replacements.graph);
    if (ads) {
        ads_ = std::move(*ads);
        stampReady_ = 0;
        settled_ = {};
    }
    if (groupStructure)
        groupStructure_ = std::move(*groupStructure);
    if (replacements.nextItemOrder)
        nextItemOrder_ = *replacements.nextItemOrder;
    return std::move(*this);
}

ZGraph ZGraph::withMetaGraphAndAttributesFrom(const ZGraph& other) {
    ZGraph result(TypedGraph::withMetagraphFrom(other.graph_), *other.ads_, GroupStructure(), 1);
    // The entries of elements the new graph does not hold would refuse their ids to later adds.
    // An entry that a kept type or the root group shares (possible only in a graph assembled
    // unchecked) stays.
    auto drop = [&result](const std::string& id) {
        if (id != rootGroup && !result.graph_.has(NodeTypeId(id)) && !result.graph_.has(EdgeTypeId(id)))
            result.ads_ = std::move(result.ads_.edit()).deleteItem(id);
    };
    for (const auto& node : other.nodes())
        drop(node.id);
    for (const auto& edge : other.edges())
        drop(edge.id.id);
    for (const auto& group : other.groupStructure_->subGroups())
        drop(group.id.id);
    return result;
}

// ---- Item order ----

void ZGraph::checkCanStamp(const AttributeDefinition& itemOrder, StampKind kind) const {
    if (!(stampReady_ & kind) && !ads_->definitions.contains(itemOrder.id))
        throw ZError::attributeNotFound(itemOrder.id);
    if (nextItemOrder_ == std::numeric_limits<std::int64_t>::max())
        throw ZError::other("No item order number is left for a new element");
}

void ZGraph::checkId(IdKey id) const {
    if (!ads_->items.isFree(id))
        throw ZError::idCollision(std::string(id.text()));
}

ZGraph::PreparedStamp ZGraph::prepareStamp(IdKey id, const AttributeDefinition& itemOrder, StampKind kind) {
    AttributeStore& store = ads_.edit();
    PreparedStamp stamp{&store, store.items.prepareNew(id, itemOrder.id, [this] { return zgraph::asString(nextItemOrder_); }),
                        {}, kind};
    if (!(stampReady_ & kind) && !store.used.contains(itemOrder.id)) {
        std::set<AttributeId> made{itemOrder.id};
        stamp.used = made.extract(made.begin());
    }
    return stamp;
}

[[gnu::flatten]] void ZGraph::commit(PreparedStamp&& stamp) noexcept {
    stamp.store->items.commit(std::move(stamp.entry));
    ++nextItemOrder_;
    if (stamp.used)
        stamp.store->used.insert(std::move(stamp.used)); // moves the made node in
    stampReady_ |= stamp.kind; // `checkCanStamp` found the definition
}

template <typename Type> void ZGraph::addType(const Type& type, IdKey key) {
    checkId(key);
    ItemTable& items = ads_.edit().items;
    ItemTable::PreparedEntry entry = items.prepareNew(key);
    auto added = graph_.prepareType(type);
    // Nothing below can fail.
    items.commit(std::move(entry));
    TypedGraph::commit(std::move(added));
}

namespace {

// The edge type, whose id has the key, is in the metagraph and goes from the one node type to
// the other; its record in the metagraph.
const WeightedGraph<NodeType_>::Record& ensureEdgeTypeJoins(const TypedGraph& graph, const EdgeType& edgeType,
                                                            IdKey id, const NodeTypeId& fromType,
                                                            const NodeTypeId& toType) {
    const WeightedGraph<NodeType_>::Record* record = graph.metagraph().findRecord(id);
    if (!record)
        throw ZError::edgeTypeNotFound(edgeType.id);
    if (edgeType.from != fromType || edgeType.to != toType)
        throw ZError::EdgeTypeWrong(edgeType.id, fromType, toType);
    return *record;
}

} // namespace

// ---- Element edits ----
// Arguments are copied first in the in-place forms: they may refer into the graph being changed.

ZGraph ZGraph::add(const NodeId& node, const NodeTypeId& type, const std::optional<Group>& group) const& {
    return ZGraph(*this).add(node, type, group);
}
ZGraph ZGraph::add(const NodeId& node, const NodeTypeId& type, const std::optional<Group>& group) && {
    // The arguments are read in place: an id from the vertex list names a node that is there,
    // which the first check refuses; the group entries and the item table cannot be reached from
    // outside, and the registered groups stay as they are.
    // Each id is hashed once for every table.
    const auto& order = untypedDefinition<&Attributes::Node::itemOrder>();
    const Key<NodeId> key(node);
    const Key<NodeTypeId> typeKey(type);
    graph_.checkAdd(key, typeKey);
    checkId(key);
    checkCanStamp(order, nodeStamp);
    std::optional<Key<Group>> groupKey;
    if (group && !groupStructure_->hasGroupWithId(groupKey.emplace(*group)))
        throw ZError::groupNotFound(*group);

    PreparedStamp stamp = prepareStamp(key, order, nodeStamp); // below only memory can run out
    // A leftover group entry of an earlier node of this id (only in a graph assembled unchecked)
    // is moved.
    GroupStructure* groups = group ? &groupStructure_.edit() : nullptr;
    std::optional<GroupStructure::PreparedNode> placed;
    if (groups)
        placed.emplace(groups->preparePut(*groupKey, key));
    TypedGraph::PreparedNode added = graph_.prepareNode(key, typeKey);
    // Nothing below can fail.
    commit(std::move(stamp));
    if (placed)
        groups->commit(std::move(*placed));
    TypedGraph::commit(std::move(added));
    return std::move(*this);
}

ZGraph ZGraph::add(const Edge& edge, const EdgeType& edgeType) const& {
    return ZGraph(*this).add(edge, edgeType);
}
ZGraph ZGraph::add(const Edge& edge, const EdgeType& edgeType) && {
    // The arguments are read in place: only the checks read them before the item entry is made,
    // and no edge or edge type can be an entry of the item table; the typed graph copies them in.
    // Each id is hashed once, and the edge type's record found once, for every table.
    const IdKey from(edge.from);
    const IdKey to(edge.to);
    checkEndsAreNoGroups(edge, from, to);
    // The ends' vertices are found first, as the add needs them, and lead to their types; a
    // missing end is reported after the checks of the types, as the typed graph's add does.
    const TypedGraph::FoundEnds ends = graph_.findEnds(from, to);
    auto typeOf = [this](IdKey end, std::optional<WeightedGraph<Node_>::Index> vertex) -> const NodeTypeId& {
        const NodeTypeId* type = graph_.heldNodeType(end, vertex);
        if (!type)
            throw ZError::nodeTypeNotFoundForNode(NodeId(end.text()));
        return *type;
    };
    const NodeTypeId& fromType = typeOf(from, ends.from);
    const NodeTypeId& toType = typeOf(to, ends.to);
    addEdgeInPlace(edge, edgeType, fromType, toType, ends);
    return std::move(*this);
}

void ZGraph::checkEndsAreNoGroups(const Edge& edge, IdKey from, IdKey to) const {
    if (groupStructure_->hasGroupWithId(from))
        throw ZError::edgeEndpointIsGroup(edge.id, Group(edge.from.id));
    if (groupStructure_->hasGroupWithId(to))
        throw ZError::edgeEndpointIsGroup(edge.id, Group(edge.to.id));
}

void ZGraph::addEdgeInPlace(const Edge& edge, const EdgeType& edgeType, const NodeTypeId& fromType,
                            const NodeTypeId& toType, const TypedGraph::FoundEnds& found) {
    // What `ensureEdgeTypeFits` checks but the ends' types, which `nodeType` gives only when the
    // metagraph holds them; then what the typed graph's add checks.
    const Key<EdgeTypeId> typeKey(edgeType.id);
    const WeightedGraph<NodeType_>::Record& record = ensureEdgeTypeJoins(graph_, edgeType, typeKey, fromType, toType);
    const TypedGraph::EdgeEnds ends = TypedGraph::endsOf(edge, found);
    graph_.checkEndTypes(edge, record, &fromType, &toType);
    const auto& order = untypedDefinition<&Attributes::Edge::itemOrder>();
    const Key<EdgeId> key(edge.id);
    checkId(key);
    checkCanStamp(order, edgeStamp);

    PreparedStamp stamp = prepareStamp(key, order, edgeStamp); // below only memory can run out
    TypedGraph::PreparedEdge added = graph_.prepareEdge(edge, key, typeKey, ends);
    // Nothing below can fail.
    commit(std::move(stamp));
    TypedGraph::commit(std::move(added));
}

ZGraph ZGraph::add(const NodeTypeId& nodeType) const& {
    return ZGraph(*this).add(nodeType);
}
ZGraph ZGraph::add(const NodeTypeId& nodeType) && {
    const NodeTypeId type = nodeType;
    graph_.checkAdd(type);
    addType(type, IdKey(type));
    return std::move(*this);
}

ZGraph ZGraph::addNodeType(std::string nodeType) const& {
    return add(NodeTypeId(std::move(nodeType)));
}
ZGraph ZGraph::addNodeType(std::string nodeType) && {
    return std::move(*this).add(NodeTypeId(std::move(nodeType)));
}

ZGraph ZGraph::add(const NodeTypeId& nodeType, const Notation&) const& {
    return add(nodeType);
}
ZGraph ZGraph::add(const NodeTypeId& nodeType, const Notation&) && {
    return std::move(*this).add(nodeType);
}

ZGraph ZGraph::add(const EdgeType& edgeType) const& {
    return ZGraph(*this).add(edgeType);
}
ZGraph ZGraph::add(const EdgeType& edgeType) && {
    const EdgeType type = edgeType;
    graph_.checkAdd(type);
    addType(type, IdKey(type.id));
    return std::move(*this);
}

ZGraph ZGraph::addEdgeType(std::string edgeType, std::string from, std::string to) const& {
    return add(EdgeType::withString(std::move(edgeType), std::move(from), std::move(to)));
}
ZGraph ZGraph::addEdgeType(std::string edgeType, std::string from, std::string to) && {
    return std::move(*this).add(EdgeType::withString(std::move(edgeType), std::move(from), std::move(to)));
}

ZGraph ZGraph::add(const Notation&) const& {
    return *this;
}
ZGraph ZGraph::add(const Notation&) && {
    return std::move(*this);
}

ZGraph ZGraph::delete_(const NodeId& node) const& {
    return ZGraph(*this).delete_(node);
}
ZGraph ZGraph::delete_(const NodeId& node) && {
    return std::move(*this).delete_(std::vector<NodeId>{node});
}

ZGraph ZGraph::delete_(const std::vector<NodeId>& nodes) const& {
    return ZGraph(*this).delete_(nodes);
}
ZGraph ZGraph::delete_(const std::vector<NodeId>& nodes) && {
    // The list may be the graph's own, which the removal changes; only then is it copied.
    std::vector<NodeId> own;
    const std::vector<NodeId>& ids = &nodes == &graph_.nodes() ? (own = nodes) : nodes;
    // The typed graph checks, then everything is prepared, then changed without failing.
    TypedGraph::PreparedRemoval removal = graph_.prepareDelete(ids);
    const std::vector<EdgeId>& edges = removal.graph.step.edges;
    // The nodes leave their groups; the group structure of ungrouped nodes stays shared.
    using NodeGroups = decltype(GroupStructure::nodes_);
    NodeGroups::PreparedRemoval leaving;
    NodeGroups* grouping = prepareRemovalFromOwners(
        groupStructure_->nodes_, [&]() -> NodeGroups& { return groupStructure_.edit().nodes_; }, ids.size(),
        [&](std::size_t k) -> const NodeId& { return ids[k]; }, leaving);
    // The item entries of the nodes, then of their edges, in one pass over the item table.
    PreparedEntries entries = prepareEntries(ids.empty() ? 0 : ids.size() + edges.size(),
                                             [&](std::size_t k) -> std::string_view {
                                                 return k < ids.size() ? ids[k].id : edges[k - ids.size()].id;
                                             });
    // Nothing below can fail.
    TypedGraph::commit(std::move(removal));
    if (grouping)
        grouping->commit(leaving);
    entries.commit();
    return std::move(*this);
}

ZGraph ZGraph::delete_(const EdgeId& edge) const& {
    return ZGraph(*this).delete_(edge);
}
ZGraph ZGraph::delete_(const EdgeId& edge) && {
    const EdgeId id = edge;
    TypedGraph::PreparedRemoval removal = graph_.prepareDelete(id);
    PreparedEntries entry = prepareEntries(1, [&](std::size_t) -> std::string_view { return id.id; });
    // Nothing below can fail.
    TypedGraph::commit(std::move(removal));
    entry.commit();
    return std::move(*this);
}

ZGraph ZGraph::delete_(const NodeTypeId& nodeType) const& {
    return ZGraph(*this).delete_(nodeType);
}
ZGraph ZGraph::delete_(const NodeTypeId& nodeType) && {
    const NodeTypeId type = nodeType;
    TypedGraph::PreparedTypeRemoval removal = graph_.prepareDelete(type);
    // The type's entry, then those of the edge types that go with it.
    const std::vector<EdgeTypeId>& edgeTypes = removal.step.edges;
    PreparedEntries entries = prepareEntries(1 + edgeTypes.size(), [&](std::size_t k) -> std::string_view {
        return k == 0 ? type.id : edgeTypes[k - 1].id;
    });
    // Nothing below can fail.
    TypedGraph::commit(std::move(removal));
    entries.commit();
    return std::move(*this);
}

ZGraph ZGraph::delete_(const EdgeTypeId& edgeType) const& {
    return ZGraph(*this).delete_(edgeType);
}
ZGraph ZGraph::delete_(const EdgeTypeId& edgeType) && {
    const EdgeTypeId type = edgeType;
    // The entry of an id the metagraph does not hold belongs to some other element.
    const bool held = graph_.has(type);
    TypedGraph::PreparedTypeRemoval removal = graph_.prepareDelete(type); // refuses a type in use, held or not
    PreparedEntries entry = prepareEntries(held ? 1 : 0, [&](std::size_t) -> std::string_view { return type.id; });
    // Nothing below can fail.
    TypedGraph::commit(std::move(removal));
    entry.commit();
    return std::move(*this);
}

template <typename KeyAt> ZGraph::PreparedEntries ZGraph::prepareEntries(std::size_t count, KeyAt&& keyAt) {
    if (count == 0)
        return PreparedEntries{};
    ItemTable& items = ads_.edit().items;
    return PreparedEntries{&items, items.prepareEraseEach(count, keyAt)};
}

ZGraph ZGraph::redirect(const Edge& edge) const& {
    return ZGraph(*this).redirect(edge);
}
ZGraph ZGraph::redirect(const Edge& edge) && {
    graph_ = std::move(graph_).redirect(edge);
    return std::move(*this);
}

ZGraph ZGraph::redirect(const std::vector<EdgeMove>& moves) const& {
    return ZGraph(*this).redirect(moves);
}
ZGraph ZGraph::redirect(const std::vector<EdgeMove>& moves) && {
    graph_ = std::move(graph_).redirect(moves);
    return std::move(*this);
}

ZGraph ZGraph::setNodeType(const NodeId& node, const NodeTypeId& type) const& {
    return ZGraph(*this).setNodeType(node, type);
}
ZGraph ZGraph::setNodeType(const NodeId& node, const NodeTypeId& type) && {
    graph_ = std::move(graph_).setNodeType(node, type);
    return std::move(*this);
}

ZGraph ZGraph::setEdgeType(const EdgeId& edge, const EdgeTypeId& type) const& {
    return ZGraph(*this).setEdgeType(edge, type);
}
ZGraph ZGraph::setEdgeType(const EdgeId& edge, const EdgeTypeId& type) && {
    graph_ = std::move(graph_).setEdgeType(edge, type);
    return std::move(*this);
}

// ---- Checks ----

void ZGraph::ensureExists(const NodeId& node) const {
    graph_.ensureExists(node);
}
void ZGraph::ensureExists(const EdgeId& edge) const {
    graph_.ensureExists(edge);
}
void ZGraph::ensureExists(const NodeTypeId& nodeType) const {
    graph_.ensureExists(nodeType);
}
void ZGraph::ensureExists(const EdgeTypeId& edgeType) const {
    graph_.ensureExists(edgeType);
}

void ZGraph::ensureEdgeTypeFits(const EdgeType& edgeType, const NodeTypeId& fromType,
                                const NodeTypeId& toType) const {
    graph_.ensureExists(fromType);
    graph_.ensureExists(toType);
    (void)ensureEdgeTypeJoins(graph_, edgeType, IdKey(edgeType.id), fromType, toType);
}

bool operator==(const ZGraph& a, const ZGraph& b) {
    return a.nextItemOrder_ == b.nextItemOrder_ && a.graph_ == b.graph_ && a.ads_ == b.ads_ &&
           a.groupStructure_ == b.groupStructure_;
}

} // namespace zgraph
