/*
 * Makes the built-in Basics notation and its eight node types on demand. Each Database getter
 * looks the item up by its fixed identifier and, only when it is missing, inserts it into the
 * database's context and shapes it. Identifiers are function-local statics, built once on first
 * call. Every type getter goes through getBasicDomain, so asking for any type also creates the
 * notation, and addBasicDomain calls all eight getters to make the full set. Without a managed
 * context, a missing item throws instead of being made.
 */
#include "legacy/model/basics_notation.hpp"

#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/system_color.hpp"

#include <functional>

namespace ZembrelDataModel {

using objectstore::ArchivedColor;

const Identifier<Domain>& domainBasicsID() {
    // Each type identifier is derived from this one by withDomainID, so changing it moves every
    // Basics type identifier as well.
    static const Identifier<Domain> id = notationID("basics");
    return id;
}

namespace {

Identifier<NodeType> inBasics(const char* name) { return Identifier<NodeType>::withDomainID(domainBasicsID(), name); }

ArchivedColor white95() { return ArchivedColor::calibratedWhite(0.95); }

// The junctor look shared by URL, the two junctors and Small Circle: drawn as an icon alone.
void junctorLook(NodeType& type, const char* iconName, double iconSize) {
    type.setNodeStyle(NodeStyle::junctor);
    type.setIconName(std::string(iconName));
    type.setIconSize(iconSize);
    type.setIconColor(std::nullopt);
    type.setIconBuildIn(true);
    type.setIconPosition(IconPosition::center);
    type.setShowConnectors(false);
}

void texts(NodeType& type, const char* label, const char* annotation, const char* dummyText) {
    type.setLabel(std::string(label));
    type.setAnnotation(std::string(annotation));
    type.setDummyText(std::string(dummyText));
}

// The Basics type with the identifier, made in the Basics notation and shaped when missing.
NodeType& basicsNodeType(Database& database, const Identifier<NodeType>& id,
                         const std::function<void(NodeType&)>& shape) {
    Domain& basics = database.getBasicDomain();
    // An existing type is returned untouched, so shape runs only at creation; changing a shape
    // lambda alters types in new documents but not types already stored.
    if (NodeType* found = basics.containsNodeTypeID(id)) return *found;
    objectstore::ManagedObjectContext* context = basics.managedObjectContext();
    // The lookup comes before the context check, so an existing type is returned even without a
    // context; only creation needs one.
    if (!context) throw CoreDataStorageError::noCoreDataContext();
    NodeType& type = NodeType::insertIntoContext(*context, basics);
    shape(type);
    // The identifier is set after shape, so it overrides any id the shape lambda might set.
    type.setId(id);
    return type;
}

} // namespace

const Identifier<NodeType>& genericNodeTypeID() {
    static const Identifier<NodeType> id = inBasics("generic");
    return id;
}
const Identifier<NodeType>& noteNodeTypeID() {
    static const Identifier<NodeType> id = inBasics("note");
    return id;
}
const Identifier<NodeType>& problemNodeTypeID() {
    static const Identifier<NodeType> id = inBasics("problem");
    return id;
}
const Identifier<NodeType>& andJunctorNodeTypeID() {
    static const Identifier<NodeType> id = inBasics("andJunctor");
    return id;
}
const Identifier<NodeType>& orJunctorNodeTypeID() {
    static const Identifier<NodeType> id = inBasics("orJunctor");
    return id;
}
const Identifier<NodeType>& smallCircle() {
    static const Identifier<NodeType> id = inBasics("smallCircle");
    return id;
}
const Identifier<NodeType>& urlNodeTypeID() {
    static const Identifier<NodeType> id = inBasics("url");
    return id;
}
const Identifier<NodeType>& taskNodeTypeID() {
    static const Identifier<NodeType> id = inBasics("task");
    return id;
}

Domain& Database::getBasicDomain() {
    // Found by identifier first, so repeated calls return the same domain; only a missing notation
    // is inserted, labelled and given version 1.
    if (Domain* found = containsNotationID(domainBasicsID())) return *found;
    objectstore::ManagedObjectContext* context = managedObjectContext();
    if (!context) throw CoreDataStorageError::noCoreDataContext();
    Domain& basics = Domain::insertIntoContext(*context, *this);
    basics.setLabel(std::string("Basics"));
    basics.setShortName(std::string("BAS"));
    basics.setAnnotation(std::string("Basic Node Types"));
    basics.setId(domainBasicsID());
    basics.setDomainVersion(1);
    return basics;
}

NodeType& Database::getGenericNodeType() {
    return basicsNodeType(*this, genericNodeTypeID(), [](NodeType& type) {
        texts(type, "Generic", "For all purposes", "Please change me");
        type.setHotKey("g");
        type.setNodeStyle(NodeStyle::simpleRoundedBox);
        type.setColor(white95());
        type.setMultiplicities(-1, -1, -1, -1);
        type.setAlwaysUsable(true);
        type.setPartOfModel(true);
        type.setNodeTypeVersion(1);
        // Generic is the only Basics type marked as a starting node type; the other seven set it
        // to false.
        type.setIsStartingNodeType(true);
        type.canBeItsOwnPredecessorAndSuccessor();
    });
}

NodeType& Database::getNoteNodeType() {
    return basicsNodeType(*this, noteNodeTypeID(), [](NodeType& type) {
        texts(type, "Note", "Simple Note", "Nota bene:");
        type.setHotKey("n");
        type.setNodeStyle(NodeStyle::roundedBoxWithIcon);
        type.setColor(white95());
        type.setIconName(std::string("info"));
        type.setIconSize(30);
        type.setIconColor(systemColor("systemYellowColor", 255, 204, 0));
        type.setIconBuildIn(true);
        type.setIconPosition(IconPosition::left);
        type.setMultiplicities(0, -1, 0, -1);
        type.setAlwaysUsable(true);
        type.setPartOfModel(false);
        type.setNodeTypeVersion(1);
        type.setIsStartingNodeType(false);
    });
}

NodeType& Database::getProblemNodeType() {
    return basicsNodeType(*this, problemNodeTypeID(), [](NodeType& type) {
        texts(type, "Problem", "A note to highlight to yourself that you want to look at this again",
              "I should remember that");
        type.setHotKey("p");
        type.setNodeStyle(NodeStyle::roundedBoxWithIcon);
        type.setColor(white95());
        type.setFontColor(ArchivedColor::calibratedRGB(0.9, 0, 0));
        type.setIconName(std::string("warning"));
        type.setIconSize(30);
        type.setIconColor(systemColor("systemRedColor", 255, 59, 48));
        type.setIconBuildIn(true);
        type.setIconPosition(IconPosition::left);
        type.setMultiplicities(0, -1, 0, -1);
        type.setAlwaysUsable(true);
        type.setPartOfModel(false);
        type.setNodeTypeVersion(1);
        type.setIsStartingNodeType(false);
    });
}

NodeType& Database::getURL() {
    return basicsNodeType(*this, urlNodeTypeID(), [](NodeType& type) {
        texts(type, "A URL", "Just to highlight that there is a link", "https://");
        // URL uses the junctor look, an icon alone, but unlike the junctors it also sets usability
        // and model membership.
        junctorLook(type, "link", 32);
        type.setAlwaysUsable(true);
        type.setPartOfModel(false);
        type.setNodeTypeVersion(1);
        type.setIsStartingNodeType(false);
    });
}

NodeType& Database::getOrJunctorNodeType() {
    return basicsNodeType(*this, orJunctorNodeTypeID(), [](NodeType& type) {
        texts(type, "Logical 'Or'", "Only one of the predecessors has to be true",
              "no editor, no meaningful dummy text");
        // The or, and and small-circle types never set alwaysUsable or partOfModel, so those keep
        // whatever a newly inserted NodeType holds. They are the only types at version 2.
        junctorLook(type, "or", 32);
        type.setNodeTypeVersion(2);
        type.setIsStartingNodeType(false);
    });
}

NodeType& Database::getAndJunctorNodeType() {
    return basicsNodeType(*this, andJunctorNodeTypeID(), [](NodeType& type) {
        texts(type, "Logical 'And' ", "All predecessors need to be true", "no editor, no meaningful dummy text");
        junctorLook(type, "and", 32);
        type.setNodeTypeVersion(2);
        type.setIsStartingNodeType(false);
    });
}

NodeType& Database::getSmallCircle() {
    return basicsNodeType(*this, smallCircle(), [](NodeType& type) {
        texts(type, "Small Circle", "Just a dot", "no editor, no meaningful dummy text");
        // Small Circle reuses the or icon at half the junctor icon size, 16 against 32.
        junctorLook(type, "or", 16);
        type.setNodeTypeVersion(2);
        type.setIsStartingNodeType(false);
    });
}

NodeType& Database::getTask() {
    return basicsNodeType(*this, taskNodeTypeID(), [](NodeType& type) {
        texts(type, "Task",
              "A task should be: Specific, Measurable, Assignable, Realistic, Time-related (see "
              "https://en.wikipedia.org/wiki/SMART_criteria)",
              "Specific, Measurable, Assignable, Realistic, Time-related");
        // Task is the only type with the task style; unlike the junctor look, it keeps connectors
        // visible while still centring its icon.
        type.setNodeStyle(NodeStyle::task);
        type.setColor(systemColor("systemBlueColor", 0, 122, 255));
        type.setIconName(std::string("link"));
        type.setIconSize(32);
        type.setIconColor(std::nullopt);
        type.setIconBuildIn(true);
        type.setIconPosition(IconPosition::center);
        type.setShowConnectors(true);
        type.setAlwaysUsable(true);
        type.setPartOfModel(true);
        type.setNodeTypeVersion(1);
        type.setIsStartingNodeType(false);
    });
}

// Calling all eight getters makes every missing type, and the first call makes the notation if
// needed. The results are discarded because only creation matters here. Types already present are
// left as they are.
void Database::addBasicDomain() {
    (void)getGenericNodeType();
    (void)getNoteNodeType();
    (void)getProblemNodeType();
    (void)getURL();
    (void)getOrJunctorNodeType();
    (void)getAndJunctorNodeType();
    (void)getSmallCircle();
    (void)getTask();
}

} // namespace ZembrelDataModel
