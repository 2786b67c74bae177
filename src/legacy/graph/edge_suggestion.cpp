/*
 * Implements the editor's checks by pairing each public query with one of two Side descriptors,
 * whose member pointers select the incoming or outgoing edge set, upper bound and recommendation
 * lists, so one canAdd serves both directions. Checks read the document's two switches through
 * multiplicityIgnored and recommendationsIgnored; a null document yields false, so both stay
 * enforced. Edge checks go through endsOf, which gives up when an end or its type is missing. The
 * split offer's callback runs split, which adds a node and an edge inside one undo group on the
 * edge.
 */
#include "legacy/graph/edge_suggestion.hpp"

#include "legacy/graph/undo_group.hpp"
#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/graph.hpp"
#include "legacy/model/suggestion_intersection.hpp"

#include <cstdint>
#include <exception>
#include <optional>

namespace ZembrelDataModel {

namespace {

bool multiplicityIgnored(const Database* document) { return document && !document->careAboutMultiplicity(); }
bool recommendationsIgnored(const Database* document) { return document && !document->careAboutRecommendations(); }

// What the checks read on one side of a node.
struct Side {
    EntitySet<Edge> (Node::*edges)() const;
    std::int64_t (NodeType::*upperBound)() const;
    EntitySet<NodeType> (NodeType::*stored)() const;
    // stored is the type's own recommendation list, used when a partner type is given; passedOn is
    // the node's list, used only by the one-argument canAdd.
    std::vector<NodeType*> (Node::*passedOn)() const;
};
constexpr Side incomingSide{&Node::incoming, &NodeType::incomingMultiplicityUpper, &NodeType::suggestedIncoming,
                            &Node::suggestedIncoming};
constexpr Side outgoingSide{&Node::outgoing, &NodeType::outgoingMultiplicityUpper, &NodeType::suggestedOutgoing,
                            &Node::suggestedOutgoing};

// Whether the node's type leaves room for one more edge on the side (-1: no bound).
bool boundLeavesRoom(const Node& node, const NodeType& type, const Side& side) {
    if (multiplicityIgnored(node.database())) return true;
    const std::int64_t upper = (type.*side.upperBound)();
    // With two existing edges on the side and a bound of 2, 2 < 2 fails and there is no room; a
    // bound of 3 leaves room. The size is cast so the comparison stays signed.
    return upper == -1 || static_cast<std::int64_t>((node.*side.edges)().size()) < upper;
}

bool canAdd(const Node& node, const NodeType& other, const Side& side) {
    const NodeType* type = node.nodeType();
    if (!type) return false;
    // For canAddIncoming(node, from), this asks whether `from` is in the node type's
    // suggestedIncoming.
    return boundLeavesRoom(node, *type, side) &&
           (recommendationsIgnored(node.database()) || (type->*side.stored)().contains(&other));
}

bool canAdd(const Node& node, const Side& side) {
    const NodeType* type = node.nodeType();
    if (!type) return false;
    if (!boundLeavesRoom(node, *type, side)) return false;
    // Without a partner type, any non-empty passed-on list counts as a recommendation.
    return recommendationsIgnored(node.database()) || !(node.*side.passedOn)().empty();
}

// The two ends of an edge and their types, when all four are there.
struct Ends {
    Node& from;
    Node& to;
    NodeType& fromType;
    NodeType& toType;
};
std::optional<Ends> endsOf(const Edge& edge) {
    Node* from = edge.nodeFrom();
    Node* to = edge.nodeTo();
    NodeType* fromType = from ? from->nodeType() : nullptr;
    NodeType* toType = to ? to->nodeType() : nullptr;
    // A missing end also leaves its type null, so this one test covers all four.
    if (!fromType || !toType) return std::nullopt;
    return Ends{*from, *to, *fromType, *toType};
}

bool isBasics(const NodeType& type) {
    const Domain* domain = type.domain();
    return domain && domain->isBasicDomain();
}

std::string typeLabel(const Node* end) {
    const NodeType* type = end ? end->nodeType() : nullptr;
    return type ? type->label().value_or(std::string()) : std::string();
}

// Puts a new node of the type into the edge: the new edge from the source to the node, then the
// edge itself from the node to the target, in one undo group on the edge. The edge is re-attached
// only once the new edge is there, so the source never loses its connection to the target.
void split(Edge& edge, NodeType& type) {
    Node* from = edge.nodeFrom();
    Node* to = edge.nodeTo();
    // An edge lacking an end is left untouched, before any undo group opens.
    if (!from || !to) return;
    const UndoGroup group(edge);
    objectstore::ManagedObjectContext* context = type.managedObjectContext();
    // Without a context on the type, no node is made and the edge keeps its ends.
    if (!context) return;
    Node* node = nullptr;
    try {
        node = &Node::insertIntoContext(*context, type);
    } catch (const CoreDataStorageError&) {
        return; // a type of no document makes no node
    }
    // Without a document, no edge to the new node is made, so the node stays unconnected and the
    // edge is not moved.
    Database* document = edge.database();
    Edge* toNode = nullptr;
    if (document) {
        try {
            toNode = &document->createNewEdge(*from, *node);
        } catch (const std::exception&) {
            // The new node stays, unconnected, inside the same undo group.
        }
    }
    // The edge now runs from the new node to the old target; the result of set is dropped.
    if (toNode) (void)edge.set(*node, *to);
}

} // namespace

bool canAddIncoming(const Node& node, const NodeType& from) { return canAdd(node, from, incomingSide); }
bool canAddOutgoing(const Node& node, const NodeType& to) { return canAdd(node, to, outgoingSide); }
bool canAddIncoming(const Node& node) { return canAdd(node, incomingSide); }
bool canAddOutgoing(const Node& node) { return canAdd(node, outgoingSide); }

bool canAddEdgeToSelf(const Node& node) {
    const NodeType* type = node.nodeType();
    // Room and some recommendation are needed both ways. The type must also be in the node's
    // passed-on incoming list, tested even when recommendations are ignored.
    if (!type || !canAddIncoming(node) || !canAddOutgoing(node)) return false;
    const std::vector<NodeType*> before = node.suggestedIncoming();
    return std::ranges::find(before, type) != before.end();
}

bool canChangeNodeType(Node& node) {
    const auto offer = node.exchangeNodeTypeSelectable();
    // No offer means no change, even when the document ignores recommendations.
    if (!offer) return false;
    return !offer->recommended().empty() || recommendationsIgnored(node.database());
}

bool changeNodeType(Node& node, NodeType& nt) {
    // nt itself is not checked against the offer's recommended list; only its label is required.
    if (!canChangeNodeType(node) || !nt.label()) return false;
    node.setNodeType(&nt);
    return true;
}

bool canSuggest(const Node& from, const Node& to) {
    Database* document = from.database();
    // Nodes of different documents are refused before the uid test; two nodes without a document
    // pass it.
    if (document != to.database()) return false;
    if (from.uid() == to.uid()) return false;
    // With recommendations off, distinct nodes in one document are enough: existing edges and
    // strictness go unchecked.
    if (recommendationsIgnored(document)) return true;
    if (Edge::existing(from, to)) return false;
    if (document && !isStrictConform(*document, from, to)) return false;
    const NodeType* fromType = from.nodeType();
    const NodeType* toType = to.nodeType();
    if (!fromType || !toType) return false;
    // A Basics type at either end skips the bounds and the recommendation lists.
    if (isBasics(*toType) || isBasics(*fromType)) return true;
    return canAddIncoming(to, *fromType) && canAddOutgoing(from, *toType);
}

bool isSuggested(const Edge& edge) {
    const Database* document = edge.database();
    // A missing document or ignored recommendations accept every edge, bounds included.
    if (!document || !document->careAboutRecommendations()) return true;
    const auto ends = endsOf(edge);
    if (!ends) return false;
    const bool recommended =
        ends->fromType.suggestedOutgoing().contains(&ends->toType) || edge.usability() != NodeUsability::normal;
    return recommended && !ends->from.outgoingMulitiplicityError() && !ends->to.incomingMulitiplicityError();
}

bool canChangeDirection(const Edge& edge) {
    const Database* document = edge.database();
    const auto ends = endsOf(edge);
    // The test is posed for the reversed edge. The current source must take one more incoming edge
    // from the target's type, and the target one more outgoing edge to the source's type. Missing
    // ends fail unless bounds are ignored.
    const bool multiplicity = multiplicityIgnored(document) ||
                              (ends && canAddIncoming(ends->from, ends->toType) &&
                               canAddOutgoing(ends->to, ends->fromType));
    if (!multiplicity) return false;
    // The reversed pair needs the target's type to list the source's type among its outgoing
    // recommendations.
    return recommendationsIgnored(document) || (ends && ends->toType.suggestedOutgoing().contains(&ends->fromType));
}

std::vector<NodeType*> potentialSplitNodeTypes(const Edge& edge) {
    const auto ends = endsOf(edge);
    if (!ends) return {};
    std::optional<std::vector<NodeType*>> types;
    // For example, a source type recommending A and B after it and a target type recommending B
    // and C before it give B.
    intersect(types, ends->fromType.suggestedOutgoing());
    intersect(types, ends->toType.suggestedIncoming());
    return *types;
}

std::shared_ptr<NodeTypeSelectable> potentialSplitSelectable(Edge& edge) {
    const Database* document = edge.database();
    if (!document) return nullptr;
    // The callback holds a raw pointer to the edge, so the edge must still exist when a type is
    // chosen.
    return NodeTypeSelectable::make(potentialSplitNodeTypes(edge), document->domains().asArray(), nullptr,
                                    document->careAboutRecommendations(), document->logic(),
                                    [held = &edge](NodeType& type) { split(*held, type); });
}

std::vector<Node*> connectedNodes(const Edge& edge) {
    std::vector<Node*> ends;
    if (Node* from = edge.nodeFrom()) ends.push_back(from);
    if (Node* to = edge.nodeTo()) ends.push_back(to);
    return ends;
}

std::string fromNodeTypeName(const Edge& edge) { return typeLabel(edge.nodeFrom()); }
std::string toNodeTypeName(const Edge& edge) { return typeLabel(edge.nodeTo()); }

std::shared_ptr<NodeTypeSelectable> potentialSplitSelectable(const std::vector<Edge*>& edges) {
    // Returning early keeps front() off an empty vector.
    if (edges.empty()) return nullptr;
    std::optional<std::vector<NodeType*>> types;
    // Each edge's split types narrow the running set, so one edge with no split types empties the
    // result.
    for (const Edge* edge : edges) intersect(types, potentialSplitNodeTypes(*edge));
    const Edge& first = *edges.front();
    const Database* document = first.database();
    // Only the first edge's document and domain shape the offer, wherever the other edges lie.
    return NodeTypeSelectable::make(*types, document ? document->domains().asArray() : std::vector<Domain*>{},
                                    first.domain(), document ? document->careAboutRecommendations() : true,
                                    document ? document->logic() : GraphLogic::noLogic);
}

} // namespace ZembrelDataModel
