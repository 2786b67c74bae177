/*
 * Maps attribute type tags to and from their stored text by walking the six-entry case table. It
 * also gives an attribute row its insertion into a context and its to-one links to node, edge and
 * database.
 */
#include "legacy/model/attribute.hpp"

#include "legacy/model/database.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/managed.hpp"
#include "legacy/model/node.hpp"

namespace ZembrelDataModel {

std::string_view rawValue(AttributeType type) noexcept {
    for (const auto& c : attributeTypeCases)
        if (c.case_ == type) return c.rawValue;
    return {};
}

std::optional<AttributeType> attributeTypeFromRawValue(std::string_view text) noexcept {
    for (const auto& c : attributeTypeCases)
        if (c.rawValue == text) return c.case_;
    return std::nullopt;
}

Attribute& Attribute::insertIntoContext(objectstore::ManagedObjectContext& context) {
    return insertObject<Attribute>(context);
}

AttributeType Attribute::sureType() const {
    const auto tag = type();
    if (!tag) return AttributeType::string;
    // An absent tag and a text outside the case table both fall back to string, so callers always
    // get a usable type; e.g. a tag "Int" (wrong case) reads as string.
    return attributeTypeFromRawValue(*tag).value_or(AttributeType::string);
}

Node* Attribute::node() const { return entityCast<Node>(toOne("node")); }
void Attribute::setNode(Node* node) { setToOne("node", node); }
Edge* Attribute::edge() const { return entityCast<Edge>(toOne("edge")); }
void Attribute::setEdge(Edge* edge) { setToOne("edge", edge); }
Database* Attribute::database() const { return entityCast<Database>(toOne("database")); }
void Attribute::setDatabase(Database* database) { setToOne("database", database); }

} // namespace ZembrelDataModel
