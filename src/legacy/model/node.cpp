/*
 * Gives the Node entity its links and derived behaviour on top of the attribute store: typed
 * access to its relationships, creation in a context with a uid from the document's counter, text
 * views built from label and annotation, checks of model edge counts against the type's
 * multiplicity bounds, and suggested neighbour types. Most derived values fall back to a default
 * when the node has no type. Suggestions pass through junctors, which answer with the intersection
 * of their neighbours' suggestions. That intersection is worked out on an explicit stack, so
 * cycles of junctors end.
 */
#include "legacy/model/node.hpp"

#include "legacy/model/attribute.hpp"
#include "legacy/model/basics_notation.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/date_text.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/node_type_selectable.hpp"
#include "legacy/model/suggestion_intersection.hpp"
#include "objectstore/object_store_error.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace ZembrelDataModel {

Database* Node::database() const { return entityCast<Database>(toOne("database")); }
void Node::setDatabase(Database* database) { setToOne("database", database); }
EntitySet<Edge> Node::incoming() const { return EntitySet<Edge>(toMany("incoming")); }
EntitySet<Edge> Node::outgoing() const { return EntitySet<Edge>(toMany("outgoing")); }
NodeType* Node::nodeType() const { return entityCast<NodeType>(toOne("nodeType")); }
void Node::setNodeType(NodeType* nodeType) { setToOne("nodeType", nodeType); }
Cluster* Node::cluster() const { return entityCast<Cluster>(toOne("cluster")); }
void Node::setCluster(Cluster* cluster) {
    // The early return skips both the write and the processing of pending changes when the cluster
    // stays the same.
    if (this->cluster() == cluster) return;
    setToOne("cluster", cluster);
    processPendingChanges();
}

Node& Node::insertIntoContext(objectstore::ManagedObjectContext& context, NodeType& nodeType) {
    Domain* domain = nodeType.domain();
    Database* database = domain ? domain->database() : nullptr;
    // The document comes from the type's notation, not from the context, and both checks run
    // before anything is inserted.
    if (!database) throw CoreDataStorageError::noDatabase();
    if (nodeType.managedObjectContext() != &context)
        throw objectstore::ObjectStoreError::invalidOperation("the type of a new node is in another context");
    // Numbered before the insertion, so that an exhausted counter leaves no object behind.
    const std::int64_t uid = database->nextNodeID();
    Node& node = insertObject<Node>(context);
    node.setNodeType(&nodeType);
    node.setDatabase(database);
    node.setUid(uid);
    node.setDrawingOrder(uid);
    const auto dummyText = nodeType.dummyText();
    // Only an absent dummyText gives the default, and an empty one is used as it is; for example,
    // uid 42 without a dummyText gives "Node42".
    node.setLabel(dummyText ? *dummyText : "Node" + std::to_string(uid));
    node.setAnnotation(std::string());
    node.setCreated(currentDate());
    return node;
}

void Node::awakeFromFetch() { liftIntoRange("uid", Database::firstCountNodes); }

std::size_t Node::nodeTextLength() const { return zgraph::text::characterCount(nodeText()); }

std::string Node::annotationText() const {
    if (auto own = annotation()) return *own;
    if (NodeType* type = nodeType()) return type->annotation().value_or(std::string());
    return std::string();
}

std::optional<std::string> Node::hooverText() const {
    if (auto own = annotation(); own && !own->empty()) return own;
    if (NodeType* type = nodeType()) return type->annotation();
    return std::nullopt;
}

std::string Node::nodeTextPlusAnnotation() const {
    const std::string text = label().value_or(std::string());
    // A note of only whitespace is left out, but a kept note is added untrimmed; for example,
    // label "A" and note " x" give "A\n( x)".
    if (auto note = annotation(); note && !zgraph::text::trimmingWhitespace(*note).empty())
        return text + "\n(" + *note + ")";
    return text;
}

std::string Node::debugDescription() const {
    return "Node" + std::to_string(uid()) + ":\u00b4" + label().value_or("<missing label>") + "\u00b4";
}

bool Node::isVisible() const {
    const Cluster* in = cluster();
    // Only the direct cluster is checked, not its parents; a node in a folded or hidden cluster is
    // not visible.
    return !in || in->foldingState() == Cluster::FoldingState::normal;
}

Cluster* Node::visibleClusterParent() const {
    // The seen set ends the walk up the parents when a cluster repeats, so a cycle in the parent
    // links yields none instead of looping.
    std::unordered_set<const Cluster*> seen;
    for (Cluster* current = cluster(); current && seen.insert(current).second; current = current->parent())
        if (current->foldingState() != Cluster::FoldingState::hidden) return current;
    return nullptr;
}

std::string Node::nodeTypeName() const {
    const NodeType* type = nodeType();
    return type ? type->label().value_or("[Unknown]") : "[Unknown]";
}

Identifier<NodeType> Node::nodeTypeID() const {
    const NodeType* type = nodeType();
    return type ? type->id() : genericNodeTypeID();
}

bool Node::hasNodeType(const Identifier<NodeType>& id) const {
    const NodeType* type = nodeType();
    return type && type->hasID(id);
}

Identifier<Domain> Node::belongingNotation() const {
    const Domain* notation = domain();
    return notation ? notation->id() : domainBasicsID();
}

Domain* Node::domain() const {
    const NodeType* type = nodeType();
    return type ? type->domain() : nullptr;
}

std::optional<objectstore::ArchivedFont> Node::contentFont() const {
    const NodeType* type = nodeType();
    return type ? type->font() : std::nullopt;
}

NodeUsability Node::usability() const {
    const NodeType* type = nodeType();
    return type ? type->usability() : NodeUsability::normal;
}

bool Node::expandsSelectionBeyondThis() const {
    const NodeType* type = nodeType();
    return type && type->expandsSelectionToNeighbors();
}

std::vector<Node*> outgoingNodes(const Node& node) {
    std::vector<Node*> found;
    for (const Edge* edge : node.outgoing())
        if (Node* to = edge->nodeTo()) found.push_back(to);
    return found;
}

std::vector<Node*> incomingNodes(const Node& node) {
    std::vector<Node*> found;
    for (const Edge* edge : node.incoming())
        if (Node* from = edge->nodeFrom()) found.push_back(from);
    return found;
}

bool isModelNode(const Node& node) {
    const NodeType* type = node.nodeType();
    return !type || type->partOfModel();
}

bool isModelEdge(const Edge& edge) {
    // A missing end counts as a model end, so an edge with neither end still counts.
    auto counts = [](const Node* end) { return !end || isModelNode(*end); };
    return counts(edge.nodeFrom()) && counts(edge.nodeTo());
}

std::vector<Edge*> onlyModelEdges(const EntitySet<Edge>& edges) {
    std::vector<Edge*> model;
    std::ranges::copy_if(edges, std::back_inserter(model), [](const Edge* edge) { return isModelEdge(*edge); });
    return model;
}

namespace {

struct Bounds {
    std::int64_t lower;
    std::int64_t upper;
};

Bounds incomingBounds(const NodeType& type) {
    return {type.incomingMultiplicityLower(), type.incomingMultiplicityUpper()};
}
Bounds outgoingBounds(const NodeType& type) {
    return {type.outgoingMultiplicityLower(), type.outgoingMultiplicityUpper()};
}

// An upper bound of -1 means no upper limit. For example, bounds 1..-1 break with 0 model edges
// but not with 5, and bounds 0..2 break with 3.
bool breaks(Bounds bounds, std::size_t modelEdges) {
    const auto count = static_cast<std::int64_t>(modelEdges);
    return count < bounds.lower || (bounds.upper != -1 && count > bounds.upper);
}

// One direction's part of the message: the problem, and a note on the edges that do not count.
std::string multiplicityProblem(std::string_view direction, Bounds bounds, const EntitySet<Edge>& edges) {
    const std::size_t all = edges.size();
    // Counts all edges and the model edges separately so that the note reports the difference; for
    // example, 5 edges of which 3 count add a note on 2.
    const std::size_t model = onlyModelEdges(edges).size();
    std::string text = "Multiplicity Problem. " + std::string(direction) + " model edges: " + std::to_string(model) +
                       ". " + multiplicityString(bounds.lower, bounds.upper) + "\n";
    if (all != model)
        text += "Please note that " + std::to_string(all - model) +
                " edges are not considered part of the model as note types aren't. See corresponding node types.\n";
    return text;
}

} // namespace

bool Node::outgoingMulitiplicityError() const {
    const NodeType* type = nodeType();
    return type && breaks(outgoingBounds(*type), onlyModelEdges(outgoing()).size());
}

bool Node::incomingMulitiplicityError() const {
    const NodeType* type = nodeType();
    return type && breaks(incomingBounds(*type), onlyModelEdges(incoming()).size());
}

bool Node::isBusinessRulesConform() const {
    // A node without a document is still checked; only a document that does not care makes every
    // node conform.
    if (const Database* document = database(); document && !document->careAboutMultiplicity()) return true;
    return !multiplicityError();
}

std::string Node::muliplicityErrorMessage() const {
    std::string message;
    // nodeType() is dereferenced only after the error check, which is false without a type.
    if (incomingMulitiplicityError())
        message += multiplicityProblem("Incoming", incomingBounds(*nodeType()), incoming());
    if (outgoingMulitiplicityError())
        message += multiplicityProblem("Outgoing", outgoingBounds(*nodeType()), outgoing());
    return message;
}

namespace {

using TypeList = std::vector<NodeType*>;

enum class Direction { outgoing, incoming };

// The neighbours whose suggestions a junctor passes on: predecessors for its successors, successors
// for its predecessors; edges without the other end are skipped.
std::vector<Node*> neighbours(const Node& node, Direction direction) {
    return direction == Direction::outgoing ? incomingNodes(node) : outgoingNodes(node);
}

TypeList storedSuggestions(const NodeType& type, Direction direction) {
    return direction == Direction::outgoing ? type.suggestedOutgoing().asArray() : type.suggestedIncoming().asArray();
}

// A node's suggestions under the junctor rule, on an explicit stack: a junctor reached again while
// its own answer is being worked out contributes the empty set, so junctor cycles end.
TypeList suggestions(const Node& start, Direction direction) {
    // A junctor whose answer is pending. It holds the neighbours to ask, the index of the next
    // one, and the running intersection, which stays absent until an answer arrives.
    struct Frame {
        const Node* node;
        std::vector<Node*> neighbours;
        std::size_t next = 0;
        std::optional<TypeList> running{};
    };
    // The stored set, or nothing when the node is a junctor with edges on the asking side: it asks
    // its neighbours there, and edges that lack the neighbour leave it with none to ask (the empty
    // set).
    auto direct = [&](const Node& node, std::vector<Node*>& asked) -> std::optional<TypeList> {
        const NodeType* type = node.nodeType();
        if (!type) return TypeList{};
        // The asking side is the incoming edges when successors are wanted and the outgoing edges
        // when predecessors are wanted.
        const bool hasEdges = direction == Direction::outgoing ? !node.incoming().empty() : !node.outgoing().empty();
        if (type->useSuggestionsFromNeigbors() && hasEdges) {
            asked = neighbours(node, direction);
            return std::nullopt;
        }
        return storedSuggestions(*type, direction);
    };

    std::vector<Node*> asked;
    // A node that is not an asking junctor answers at once, and no stack is built.
    if (auto answer = direct(start, asked)) return *answer;
    // open holds the junctors on the stack and done their finished answers, so each junctor is
    // worked out once per call.
    std::unordered_set<const Node*> open{&start};
    std::unordered_map<const Node*, TypeList> done;
    std::vector<Frame> stack;
    stack.push_back({&start, std::move(asked)});
    while (true) {
        Frame& top = stack.back();
        if (top.next == top.neighbours.size()) {
            // A frame with no answer yet asked no neighbour (its edges all lacked the other end)
            // and gives the empty set. Its answer is recorded and intersected into the frame
            // below.
            TypeList answer = top.running.value_or(TypeList{});
            open.erase(top.node);
            done[top.node] = answer;
            stack.pop_back();
            if (stack.empty()) return answer;
            intersect(stack.back().running, answer);
            continue;
        }
        const Node* neighbour = top.neighbours[top.next++];
        // A junctor still on the stack contributes the empty set. For example, if junctors J1 and
        // J2 are each other's only neighbour, J2 finds J1 open and gets the empty set, and so does
        // J1.
        if (open.contains(neighbour)) {
            intersect(top.running, TypeList{});
        } else if (auto found = done.find(neighbour); found != done.end()) {
            intersect(top.running, found->second);
        } else if (auto answer = direct(*neighbour, asked)) {
            intersect(top.running, *answer);
        } else {
            open.insert(neighbour);
            stack.push_back({neighbour, std::move(asked)});
        }
    }
}

// The intersection of the neighbours' suggestions towards this node; none without neighbours.
std::optional<TypeList> possibleTypes(const Node& node, Direction direction) {
    // For the outgoing direction the neighbours are the predecessors, so each predecessor is asked
    // for its suggested successors, and the answers are intersected.
    const std::vector<Node*> around = neighbours(node, direction);
    if (around.empty()) return std::nullopt;
    std::optional<TypeList> running;
    for (const Node* neighbour : around) intersect(running, suggestions(*neighbour, direction));
    return running;
}

} // namespace

TypeList Node::suggestedOutgoing() const { return suggestions(*this, Direction::outgoing); }
TypeList Node::suggestedIncoming() const { return suggestions(*this, Direction::incoming); }

std::optional<TypeList> Node::predecessorsPossibleSuccessorsTypes() const {
    return possibleTypes(*this, Direction::outgoing);
}

std::optional<TypeList> Node::successorsPossiblePredecessorTypes() const {
    return possibleTypes(*this, Direction::incoming);
}

std::shared_ptr<NodeTypeSelectable> Node::exchangeNodeTypeSelectable() {
    NodeType* type = nodeType();
    Domain* notation = type ? type->domain() : nullptr;
    Database* document = notation ? notation->database() : nullptr;
    if (!document) return nullptr;
    std::optional<TypeList> candidates;
    // A side without neighbours is skipped rather than emptying the candidates; with neither side
    // the list is empty.
    if (auto fromSuccessors = successorsPossiblePredecessorTypes()) intersect(candidates, *fromSuccessors);
    if (auto fromPredecessors = predecessorsPossibleSuccessorsTypes()) intersect(candidates, *fromPredecessors);
    TypeList recommended = candidates.value_or(TypeList{});
    // The current type is removed so that it is not offered as its own replacement.
    std::erase(recommended, type);
    // The selection callback captures this, so the node must still exist when a choice is made.
    return NodeTypeSelectable::make({.recommended = std::move(recommended),
                                     .domains = document->domains().asArray(),
                                     .startingDomain = notation,
                                     .careAboutRecommendations = document->careAboutRecommendations(),
                                     .logic = document->logic(),
                                     .onSelection = [this](NodeType& chosen) { setNodeType(&chosen); }});
}

std::optional<std::size_t> nodeIndex(const std::vector<Node*>& nodes, std::int64_t uid) {
    const auto found = std::ranges::find_if(nodes, [&](const Node* node) { return node->uid() == uid; });
    if (found == nodes.end()) return std::nullopt;
    return static_cast<std::size_t>(found - nodes.begin());
}

std::vector<Node*> filterFor(const std::vector<Node*>& nodes, const Identifier<NodeType>& nodeTypeID) {
    std::vector<Node*> found;
    // Compares nodeTypeID, so a node without a type matches the generic type's identifier.
    std::ranges::copy_if(nodes, std::back_inserter(found),
                         [&](const Node* node) { return node->nodeTypeID() == nodeTypeID; });
    return found;
}

std::vector<Node*> filterFor(const EntitySet<Node>& nodes, const Identifier<NodeType>& nodeTypeID) {
    return filterFor(nodes.asArray(), nodeTypeID);
}

std::unordered_set<Node*> findRelevantNodes(const std::vector<Node*>& startNodes,
                                            const std::function<std::vector<Node*>(Node&)>& how) {
    // The start nodes go in first and duplicates collapse in the set; how is not applied again to
    // the nodes it finds.
    std::unordered_set<Node*> relevant(startNodes.begin(), startNodes.end());
    for (Node* start : startNodes)
        for (Node* found : how(*start)) relevant.insert(found);
    return relevant;
}

} // namespace ZembrelDataModel
