#pragma once
// Attribute: a key/value attribute row of a node, edge, node type or the document root, every value
// held as text with a type tag.
#include "legacy/model/identifier.hpp"
#include "legacy/model/xq_managed_object.hpp"
#include "objectstore/managed_object_context.hpp"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ZembrelDataModel {

class Database;
class Edge;
class Node;

/// The type tag of a row; the raw value is the stored text.
enum class AttributeType { bool_, int_, string, double_, cgFloat, date };

struct AttributeTypeCase {
    AttributeType case_;
    std::string_view rawValue;
};

inline constexpr std::array<AttributeTypeCase, 6> attributeTypeCases{{
    {AttributeType::bool_, "bool"},
    {AttributeType::int_, "int"},
    {AttributeType::string, "string"},
    {AttributeType::double_, "double"},
    {AttributeType::cgFloat, "cgFloat"},
    {AttributeType::date, "date"},
}};

[[nodiscard]] std::string_view rawValue(AttributeType type) noexcept;
/// Exact, case-sensitive match of the whole text; anything else is no type.
[[nodiscard]] std::optional<AttributeType> attributeTypeFromRawValue(std::string_view text) noexcept;

class Attribute;
/// The key of a row: its text is the row's name.
using AttributeKey = Identifier<Attribute>;

class Attribute : public XQManagedObject {
public:
    static constexpr std::string_view entityName = "Attribute";

    /// A request for every row, without filter, order or limit.
    [[nodiscard]] static objectstore::FetchRequest fetchRequest() { return {.entityName = std::string(entityName)}; }
    /// A new row in the context; fatal "Wrong object type: not Attribute" when the model binds the
    /// entity to another class.
    static Attribute& insertIntoContext(objectstore::ManagedObjectContext& context);

    /// The parsed tag; `string` when it is absent or no type.
    [[nodiscard]] AttributeType sureType() const;
    /// The name, or "[unknown]".
    [[nodiscard]] std::string sureName() const { return name().value_or("[unknown]"); }
    [[nodiscard]] std::string sureAnnotation() const { return "[no description]"; }

    // The row's `value` joins the managed object's value(key).
    using objectstore::ManagedObject::value;

    /// The key.
    std::optional<std::string> name() const { return optionalText("name"); }
    void setName(std::optional<std::string> text) { setText("name", std::move(text)); }
    /// The type tag.
    std::optional<std::string> type() const { return optionalText("type"); }
    void setType(std::optional<std::string> text) { setText("type", std::move(text)); }
    /// The value in the text form of its type.
    std::optional<std::string> value() const { return optionalText("value"); }
    void setValue(std::optional<std::string> text) { setText("value", std::move(text)); }
    using objectstore::ManagedObject::setValue;
    Node* node() const;
    void setNode(Node* node);
    Edge* edge() const;
    void setEdge(Edge* edge);
    Database* database() const;
    void setDatabase(Database* database);
};

} // namespace ZembrelDataModel
