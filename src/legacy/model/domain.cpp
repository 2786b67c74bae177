/*
 * Implements the notation entity and the node type lookups over spans of notations; the header's
 * templates copy any other sequence into a vector and forward here. A new notation takes its uid
 * from its document's counter before it is inserted. Node types are made through
 * createNewNodeType, which needs the notation's context. Every lookup walks notations, then types,
 * in iteration order and returns the first match.
 */
#include "legacy/model/domain.hpp"

#include "legacy/model/basics_notation.hpp"
#include "legacy/model/core_data_storage_error.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node_type.hpp"
#include "legacy/model/node_type_selectable.hpp"
#include "legacy/model/unique_items.hpp"
#include "objectstore/object_store_error.hpp"

#include <algorithm>

namespace ZembrelDataModel {

Database* Domain::database() const { return entityCast<Database>(toOne("database")); }
void Domain::setDatabase(Database* database) { setToOne("database", database); }
EntitySet<NodeType> Domain::nodeTypes() const { return EntitySet<NodeType>(toMany("nodeTypes")); }

void Domain::setId(const Identifier<Domain>& id) {
    // id() reads a missing domainID as the empty text, so setting an empty identifier on a
    // notation that has none stores nothing.
    if (id != this->id()) setDomainID(id.string());
}

Domain& Domain::insertIntoContext(objectstore::ManagedObjectContext& context, Database& database) {
    // The context check comes before numbering, so a rejected call uses up no uid.
    if (database.managedObjectContext() != &context)
        throw objectstore::ObjectStoreError::invalidOperation("the document of a new notation is in another context");
    // Numbered before the insertion, so that an exhausted counter leaves no object behind.
    const std::int64_t uid = database.nextDomainID();
    Domain& domain = insertObject<Domain>(context);
    domain.setDatabase(&database);
    domain.setUid(uid);
    // name() reads the uid, so the uid must be set first; a uid of 42 gives the label "Domain42".
    domain.setLabel(domain.name());
    domain.setAnnotation(std::string());
    return domain;
}

NodeType& Domain::createNewNodeType() {
    objectstore::ManagedObjectContext* context = managedObjectContext();
    // Without a context there is nowhere to insert the type.
    if (!context) throw CoreDataStorageError::noCoreDataContext();
    return NodeType::insertIntoContext(*context, *this);
}

NodeType& Domain::addHiddenNodeType() {
    NodeType& type = createNewNodeType();
    type.setNodeStyle(NodeStyle::hidden);
    type.setLabel(std::string("Hidden"));
    type.setAnnotation(std::string("It's so small, you won't even see it. It will look like a line. So, use it for "
                                   "situations where you want to merge edges without a connector. "));
    type.setDummyText(std::string("no editor!"));
    type.setShowConnectors(false);
    type.setNodeTypeVersion(1);
    // The identifier is set last, after the type's other properties.
    type.setId(type.defaultNodeTypeID());
    return type;
}

NodeType* Domain::getNodeType(const Identifier<NodeType>& id) const {
    for (NodeType* type : nodeTypes())
        if (type->hasID(id)) return type;
    return nullptr;
}

std::int64_t Domain::countNodesInGraph() const {
    std::int64_t count = 0;
    // Each type's node count is widened to 64 bits before summing; a notation without types gives
    // 0.
    for (const NodeType* type : nodeTypes()) count += static_cast<std::int64_t>(type->nodes().size());
    return count;
}

bool Domain::isBasicDomain() const { return id() == domainBasicsID(); }

// Documents from before the uid ranges get their uid raised into the notation range, in step with
// the document's counter.
void Domain::awakeFromFetch() { liftIntoRange("uid", Database::firstCountNotations); }

std::vector<NodeType*> allNodeTypes(std::span<Domain* const> domains) {
    std::vector<NodeType*> types;
    for (const Domain* domain : domains)
        for (NodeType* type : domain->nodeTypes()) types.push_back(type);
    // A type met through more than one notation is kept only at its first position.
    return uniqueItemsArrayMaintainedOrder(types);
}

NodeType* getNodeType(std::span<Domain* const> domains, const Identifier<NodeType>& id) {
    // Notation order decides: with notations A and B both holding a type "x", A's type is
    // returned.
    for (const Domain* domain : domains)
        if (NodeType* type = domain->getNodeType(id)) return type;
    return nullptr;
}

bool hasNodeType(std::span<Domain* const> domains, const Identifier<NodeType>& id) {
    return getNodeType(domains, id) != nullptr;
}

std::vector<NodeType*> getNodesTypes(std::span<Domain* const> domains,
                                     std::span<const Identifier<NodeType>> nodeTypeIDs) {
    std::vector<NodeType*> types;
    for (const Identifier<NodeType>& id : nodeTypeIDs)
        if (NodeType* type = getNodeType(domains, id)) types.push_back(type);
    return types;
}

std::vector<NodeType*> alwaysUsableNodeTypes(std::span<Domain* const> domains) {
    std::vector<NodeType*> types;
    for (const Domain* domain : domains)
        for (NodeType* type : domain->nodeTypes())
            if (type->usability() != NodeUsability::normal) types.push_back(type);
    return sortedByName(types);
}

std::shared_ptr<NodeTypeSelectable> selectAnyNodeType(std::span<Domain* const> domains, GraphLogic logic) {
    // The initialiser appends the logic's junctor to the (empty) recommendations.
    return NodeTypeSelectable::make({.recommended = {},
                                     .dontShow = {},
                                     .domains = std::vector<Domain*>(domains.begin(), domains.end()),
                                     .startingDomain = nullptr,
                                     .careAboutRecommendations = false,
                                     .logic = logic,
                                     .onSelection = {}});
}

bool hasDomain(std::span<Domain* const> domains, const Identifier<Domain>& id) {
    return getDomain(domains, id) != nullptr;
}

Domain* getDomain(std::span<Domain* const> domains, const Identifier<Domain>& id) {
    // This is a linear scan with exact identifier comparison; an empty span gives nullptr.
    const auto found = std::find_if(domains.begin(), domains.end(), [&](const Domain* d) { return d->id() == id; });
    return found == domains.end() ? nullptr : *found;
}

} // namespace ZembrelDataModel
