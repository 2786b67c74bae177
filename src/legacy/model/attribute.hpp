#pragma once
// Attribute: a key/value attribute row of a node, edge, node type or the document root, every value
// held as text with a type tag.
#include "legacy/model/xq_managed_object.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace ZembrelDataModel {

class Database;
class Edge;
class Node;

class Attribute : public XQManagedObject {
public:
    static constexpr std::string_view entityName = "Attribute";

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
