/*
 * Implements NodeType on top of the attribute store: each value and relationship is read and
 * written under a text key. Suggestion changes go through the store's to-many relationships, so
 * the inverse set follows. insertIntoContext numbers a new type from its document's counter and
 * gives it creation defaults. duplicate builds on insertIntoContext and then overwrites most of
 * those defaults with this type's values. The free functions read only the types passed in, their
 * labels, notations and suggestion sets.
 */
#include "legacy/model/node_type.hpp"

#include "legacy/model/attribute.hpp"
#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/suggestion_intersection.hpp"
#include "objectstore/object_store_error.hpp"
#include "objectstore/uuid.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

namespace ZembrelDataModel {

namespace {

// The first character of a stored text, which a damaged document may hold as ill-formed UTF-8.
std::optional<std::string> firstCharacter(std::string_view text) {
    // Empty text yields no character, so front() below runs only on non-empty text.
    if (text.empty()) return std::nullopt;
    return std::string(zgraph::text::charactersOfAnyBytes(text).front());
}

} // namespace

Domain* NodeType::domain() const { return entityCast<Domain>(toOne("domain")); }
void NodeType::setDomain(Domain* domain) { setToOne("domain", domain); }
EntitySet<Node> NodeType::nodes() const { return EntitySet<Node>(toMany("nodes")); }
Database* NodeType::startingPointMarker() const { return entityCast<Database>(toOne("startingPointMarker")); }
void NodeType::setStartingPointMarker(Database* database) { setToOne("startingPointMarker", database); }
EntitySet<NodeType> NodeType::suggestedOutgoing() const { return EntitySet<NodeType>(toMany("suggestedOutgoing")); }
EntitySet<NodeType> NodeType::suggestedIncoming() const { return EntitySet<NodeType>(toMany("suggestedIncoming")); }

void NodeType::setId(const Identifier<NodeType>& id) {
    // An equal identifier causes no store write, so nothing is marked changed.
    if (id != this->id()) setNodeTypeID(id.string());
}

Identifier<NodeType> NodeType::defaultNodeTypeID() const {
    const Domain* domain = this->domain();
    const auto label = this->label();
    // Both the notation and the label are needed to build the identifier. For example, the label
    // "Goal" becomes "goal" under the notation's id.
    if (!domain || !label) fatalError("cannot create defaultNodeTypeID");
    return Identifier<NodeType>::withDomainID(domain->id(), zgraph::text::lowercased(*label));
}

void NodeType::setUsability(NodeUsability usability) {
    setAlwaysUsable(ZembrelDataModel::alwaysSuggested(usability));
    setPartOfModel(ZembrelDataModel::partOfModel(usability));
}

std::string NodeType::nodeText() const {
    // An empty dummy text or label counts as absent. With dummyText "" and label "Task" the result
    // is "Task". With neither set and a uid of 7 it is "NodeType7".
    if (auto dummy = dummyText(); dummy && !dummy->empty()) return *dummy;
    if (auto label = this->label(); label && !label->empty()) return *label;
    return name();
}

std::string NodeType::debugDescription() const { return "NodeType " + text("label") + " (" + name() + ")"; }

std::string NodeType::fullname() const {
    const Domain* domain = this->domain();
    const auto domainLabel = domain ? domain->label() : std::nullopt;
    const auto label = this->label();
    if (!domainLabel || !label) return "unknown";
    return *domainLabel + "." + *label;
}

std::optional<std::string> NodeType::hotKey() const { return firstCharacter(text("hotkey")); }

void NodeType::setHotKey(const std::optional<std::string>& character) {
    // The given text goes through firstCharacter, so only its first character is stored. An empty
    // text clears the hot key, the same as passing none.
    setHotkey(character ? firstCharacter(*character) : std::nullopt);
}

KeyboardShortcut NodeType::shortCut() const {
    auto key = hotKey();
    // Without a hot key the label's first character is used, so the label "Goal" gives "G".
    if (!key) key = firstCharacter(text("label"));
    return KeyboardShortcut{.key = key.value_or("z"), .modifiers = {}};
}

void NodeType::setIsStartingNodeType(bool starting) {
    const Domain* domain = this->domain();
    // Clearing the marker removes the starting flag. A true request on a type without a notation
    // or document clears it too.
    setStartingPointMarker(starting && domain ? domain->database() : nullptr);
}

bool NodeType::expandsSelectionToNeighbors() const {
    const NodeStyle style = nodeStyle();
    return style == NodeStyle::junctor || style == NodeStyle::relationship;
}

void NodeType::addSuggestedIncomingType(NodeType& type) { addToMany("suggestedIncoming", type); }

bool NodeType::addSuggestedOutgoingType(NodeType& type) {
    // The check comes first so the result tells whether the type was suggested already.
    if (suggestedOutgoing().contains(&type)) return false;
    addToMany("suggestedOutgoing", type);
    return true;
}

void NodeType::addSuggestedIncomingTypes(const std::vector<NodeType*>& types) {
    for (NodeType* type : types) addSuggestedIncomingType(*type);
}

void NodeType::addSuggestedOutgoingTypes(const std::vector<NodeType*>& types) {
    // Types that are suggested already are skipped, and the result is dropped.
    for (NodeType* type : types) (void)addSuggestedOutgoingType(*type);
}

namespace {

std::vector<NodeType*> intersection(const EntitySet<NodeType>& around,
                                    EntitySet<NodeType> (NodeType::*suggested)() const) {
    // running stays empty-optional until the first neighbour's set is met, so a type without
    // neighbours gets an empty result rather than every type. For example, if predecessor A
    // suggests {X, Y} and predecessor B suggests {Y, Z}, the result is {Y}.
    std::optional<std::vector<NodeType*>> running;
    for (const NodeType* type : around) intersect(running, (type->*suggested)());
    return running.value_or(std::vector<NodeType*>{});
}

} // namespace

// Uses the outgoing sets of this type's suggested predecessors.
std::vector<NodeType*> NodeType::predecessorsPossibleSuccessorsTypes() const {
    return intersection(suggestedIncoming(), &NodeType::suggestedOutgoing);
}

std::vector<NodeType*> NodeType::successorsPossiblePredecessorTypes() const {
    // Uses the incoming sets of this type's suggested successors.
    return intersection(suggestedOutgoing(), &NodeType::suggestedIncoming);
}

void NodeType::removeSuggestedIncomingType(NodeType& type) { removeFromMany("suggestedIncoming", type); }
void NodeType::removeSuggestedOutgoingType(NodeType& type) { removeFromMany("suggestedOutgoing", type); }

void NodeType::addBidirectionalSuggestion(NodeType& type) {
    // Adding this type to the incoming set puts this type in the other type's outgoing set. The
    // second call covers the reverse direction.
    addSuggestedIncomingType(type);
    (void)addSuggestedOutgoingType(type);
}

void NodeType::setMultiplicities(std::int64_t incomingLower, std::int64_t incomingUpper, std::int64_t outgoingLower,
                                 std::int64_t outgoingUpper) {
    setIncomingMultiplicityLower(incomingLower);
    setIncomingMultiplicityUpper(incomingUpper);
    setOutgoingMultiplicityLower(outgoingLower);
    setOutgoingMultiplicityUpper(outgoingUpper);
}

void NodeType::setIncomingMultiplicity(std::int64_t bound) {
    setIncomingMultiplicityLower(bound);
    setIncomingMultiplicityUpper(bound);
}

void NodeType::setOutgoingMultiplicity(std::int64_t bound) {
    setOutgoingMultiplicityLower(bound);
    setOutgoingMultiplicityUpper(bound);
}

std::string NodeType::multiplicityStringPredecessors() const {
    return multiplicityString(incomingMultiplicityLower(), incomingMultiplicityUpper());
}

std::string NodeType::multiplicityStringSuccessors() const {
    return multiplicityString(outgoingMultiplicityLower(), outgoingMultiplicityUpper());
}

NodeType& NodeType::insertIntoContext(objectstore::ManagedObjectContext& context, Domain& domain) {
    Database* database = domain.database();
    // The checks run before the counter or the context is touched, so a failed call leaves nothing
    // behind.
    if (!database) throw CoreDataStorageError::noDatabase();
    if (domain.managedObjectContext() != &context)
        throw objectstore::ObjectStoreError::invalidOperation("the notation of a new node type is in another context");
    // Numbered before the insertion, so that an exhausted counter leaves no object behind.
    const std::int64_t uid = database->nextNodeTypeID();
    NodeType& type = insertObject<NodeType>(context);
    type.setDomain(&domain);
    type.setUid(uid);
    // The label starts as name(), which reads the uid set just above. For example, uid 42 gives
    // "NodeType42", so setUid has to come first.
    type.setLabel(type.name());
    // Creation defaults: a blue colour, empty texts, the "questionMark" icon at size 24, automatic
    // icon position and the Bare style.
    type.setColor(objectstore::ArchivedColor::calibratedRGB(0, 0, 1));
    type.setAnnotation(std::string());
    type.setDummyText(std::string());
    type.setIconName(std::string("questionMark"));
    type.setIconSize(24.0);
    type.setIconPosition(IconPosition::automatic);
    type.setIconColor(objectstore::ArchivedColor::calibratedWhite(0));
    type.setNodeStyle(NodeStyle::bare);
    return type;
}

Node& NodeType::createNewNode() {
    objectstore::ManagedObjectContext* context = managedObjectContext();
    if (!context) throw CoreDataStorageError::noCoreDataContext();
    return Node::insertIntoContext(*context, *this);
}

NodeType& NodeType::duplicate() {
    objectstore::ManagedObjectContext* context = managedObjectContext();
    if (!context) throw CoreDataStorageError::noDatabase();
    Domain* domain = this->domain();
    if (!domain) throw CoreDataStorageError::noDomain();
    return duplicate(*context, *domain);
}

NodeType& NodeType::duplicate(objectstore::ManagedObjectContext& targetContext, Domain& targetDomain) {
    // The copy shares this type's suggested types, which can only be related within their context.
    if (&targetContext != managedObjectContext())
        throw objectstore::ObjectStoreError::invalidOperation(
            "a node type is duplicated only within its own context");
    // insertIntoContext draws a fresh uid and sets the defaults. The lines below then overwrite
    // them. The icon colour keeps its creation default, and the hot key is not copied.
    NodeType& copy = insertIntoContext(targetContext, targetDomain);
    // Archived values are copied as stored, so that one the reader cannot decode is kept too.
    copy.setValue("color", value("color"));
    // Without a label this gives "Duplicate of " followed by nothing, because text() returns the
    // empty text.
    copy.setLabel("Duplicate of " + text("label"));
    copy.setAnnotation(text("annotation"));
    copy.setDummyText(text("dummyText"));
    // The copy is marked with its own notation's document only when this type is a starting type.
    copy.setIsStartingNodeType(isStartingNodeType());
    copy.setOutgoingMultiplicityLower(outgoingMultiplicityLower());
    copy.setOutgoingMultiplicityUpper(outgoingMultiplicityUpper());
    copy.setIncomingMultiplicityLower(incomingMultiplicityLower());
    copy.setIncomingMultiplicityUpper(incomingMultiplicityUpper());
    copy.setIsEditable(isEditable());
    copy.setNodeStyle(nodeStyle());
    copy.setIconSize(iconSize());
    copy.setIconName(iconName());
    copy.setIconPosition(iconPosition());
    copy.setIconBuildIn(iconBuildIn());
    // The identifier is copied as stored, so hasID gives the same answer for the original and the
    // copy.
    copy.setNodeTypeID(nodeTypeID());
    // Each suggested type is added to the copy's set through the store, so that type's inverse set
    // gains the copy.
    copy.addSuggestedIncomingTypes(suggestedIncoming().asArray());
    copy.addSuggestedOutgoingTypes(suggestedOutgoing().asArray());
    copy.setUserDefined(true);
    copy.setUsability(usability());
    copy.setContentType(contentType());
    copy.setImage(image());
    copy.setValue("fontColor", value("fontColor"));
    copy.setValue("font", value("font"));
    copy.setPartOfModel(partOfModel());
    copy.setAlwaysUsable(alwaysUsable());
    return copy;
}

void NodeType::awakeFromFetch() { liftIntoRange("uid", Database::firstCountNodeTypes); }

std::string multiplicityString(std::int64_t lowerInt, std::int64_t upperInt) {
    // Both bounds -1 gives "Not Restricted.". Bounds 0 and -1 give "Allowed is between 0 and ∞
    // predecessors.", and bounds 2 and 2 give "between 2 and 2".
    if (lowerInt == -1 && upperInt == -1) return "Not Restricted.";
    const auto bound = [](std::int64_t value) { return value == -1 ? std::string("\u221e") : std::to_string(value); };
    return "Allowed is between " + bound(lowerInt) + " and " + bound(upperInt) + " predecessors.";
}

std::vector<NodeType*> sortedByName(std::span<NodeType* const> types) {
    std::vector<NodeType*> sorted(types.begin(), types.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const NodeType* a, const NodeType* b) {
        const auto labelA = a->label();
        const auto labelB = b->label();
        // When a label is missing, a labelled type sorts before an unlabelled one. Two unlabelled
        // types compare equal, so stable_sort keeps their input order.
        if (!labelA || !labelB) return labelA.has_value() && !labelB.has_value();
        return zgraph::text::less(*labelA, *labelB);
    });
    return sorted;
}

std::vector<NodeType*> allReachableTypes(std::span<NodeType* const> types) {
    std::vector<NodeType*> reached;
    // seen makes each type appear once, even when suggestions form cycles or a type suggests
    // itself.
    std::unordered_set<const NodeType*> seen;
    const auto reach = [&](NodeType* type) {
        // insert reports whether the pointer is new, so a repeated input type is also listed only
        // once.
        if (seen.insert(type).second) reached.push_back(type);
    };
    for (NodeType* type : types) reach(type);
    // Each type is expanded once; what it suggests joins the end of the list.
    for (std::size_t i = 0; i < reached.size(); ++i) {
        // The loop indexes instead of using an iterator because reach appends to reached, which
        // can reallocate it during the loop.
        NodeType* type = reached[i];
        for (NodeType* before : type->suggestedIncoming()) reach(before);
        for (NodeType* after : type->suggestedOutgoing()) reach(after);
    }
    return reached;
}

std::vector<Domain*> domains(std::span<NodeType* const> types) {
    std::vector<Domain*> found;
    // A linear search keeps the first-met order. Types without a notation add nothing.
    for (const NodeType* type : types)
        if (Domain* domain = type->domain(); domain && std::find(found.begin(), found.end(), domain) == found.end())
            found.push_back(domain);
    return found;
}

std::string show(std::span<NodeType* const> types) {
    std::string text = "[";
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i > 0) text += ", ";
        // A type without a label shows its identifier text, which is empty when no nodeTypeID is
        // stored.
        text += types[i]->label().value_or(types[i]->id().string());
    }
    return text + "]";
}

// The types are ignored, and every call makes a new UUID text.
std::string id(std::span<NodeType* const>) { return objectstore::makeUUIDString(); }

} // namespace ZembrelDataModel
