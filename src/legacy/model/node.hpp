#pragma once
// Node: one node of a legacy document: its text, notes and links, its type, the cluster that holds
// it and the edges that start and end at it.
#include "legacy/model/attribute_store.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZembrelDataModel {

class Attribute;
class Cluster;
class Database;
class Edge;
class NodeType;

// Keys of a node's attribute rows; independent of the stored columns effortHours and extReference.
inline const AttributeKey attrEffort{"Effort"};
inline const AttributeKey attrReference{"externalReference"};
inline const AttributeKey attrSuggestedOpenQuestion{"suggestedOpenQuestion"};
inline const AttributeKey attrLanguageCorrection{"languageSuggestion"};
inline const AttributeKey attrTextSuggestion{"textSuggestion"};
inline const AttributeKey attrSuggestedOpenQuestionValidity{"suggestedOpenQuestionValidity"};

class Node : public UseAttributes {
public:
    static constexpr std::string_view entityName = "Node";

    std::optional<std::string> label() const { return optionalText("label"); }
    void setLabel(std::optional<std::string> value) { setText("label", std::move(value)); }
    /// "´label´" ("´<missing label>´" without a label).
    std::string description() const override { return "\u00b4" + label().value_or("<missing label>") + "\u00b4"; }
    std::int64_t uid() const { return integer("uid"); }
    void setUid(std::int64_t value) { setInteger("uid", value); }
    std::int64_t drawingOrder() const { return integer("drawingOrder"); }
    void setDrawingOrder(std::int64_t value) { setInteger("drawingOrder", value); }
    std::optional<std::string> annotation() const { return optionalText("annotation"); }
    void setAnnotation(std::optional<std::string> value) { setText("annotation", std::move(value)); }
    Database* database() const;
    void setDatabase(Database* database);
    /// The edges that end at the node.
    EntitySet<Edge> incoming() const;
    /// The edges that start at the node.
    EntitySet<Edge> outgoing() const;
    /// May be absent in a document.
    NodeType* nodeType() const;
    void setNodeType(NodeType* nodeType);
    std::optional<std::string> url() const { return optionalText("url"); }
    void setUrl(std::optional<std::string> value) { setText("url", std::move(value)); }
    /// The cluster that holds the node directly; absent for a top-level node.
    Cluster* cluster() const;
    void setCluster(Cluster* cluster);
    /// The empty text when none is stored.
    std::string rankGroup() const { return text("rankGroup"); }
    void setRankGroup(std::optional<std::string> value) { setText("rankGroup", std::move(value)); }
    std::optional<std::string> extReference() const { return optionalText("extReference"); }
    void setExtReference(std::optional<std::string> value) { setText("extReference", std::move(value)); }
    std::int64_t effortHours() const { return integer("effortHours"); }
    void setEffortHours(std::int64_t value) { setInteger("effortHours", value); }
    std::optional<objectstore::Date> created() const { return date("created"); }
    void setCreated(std::optional<objectstore::Date> value) { setDate("created", value); }
    std::optional<objectstore::Date> changed() const { return date("changed"); }
    void setChanged(std::optional<objectstore::Date> value) { setDate("changed", value); }
    double probability() const { return number("probability"); }
    void setProbability(double value) { setNumber("probability", value); }
    /// Stored with float precision; 1.0 or more means complete.
    double completeness() const { return number("completeness"); }
    void setCompleteness(double value) { setNumber("completeness", value); }

    /// The node's text: its label, or the empty text when it has none (nothing trimmed).
    std::string nodeText() const { return text("label"); }
    void setNodeText(std::string text) { setText("label", std::move(text)); }

    /// A new node of the type in the document of the type's notation, numbered from its counter
    /// (drawing order = uid), labelled with the type's dummyText (even an empty one) or else "Node"
    /// and the uid, with an empty annotation and created now. Throws CoreDataStorageError
    /// noDatabase, inserting nothing, when the type has no notation or the notation no document;
    /// std::overflow_error when the counter is exhausted.
    static Node& insertIntoContext(objectstore::ManagedObjectContext& context, NodeType& nodeType);

    /// Lifts a uid below the node range into it.
    void awakeFromFetch() override;

    // Settings held in attribute rows.
    /// The row "Effort"; 0 without it or when it holds no integer.
    [[nodiscard]] std::int64_t effort() const { return attributeReadInt(attrEffort, 0); }
    /// The row "externalReference"; the uid in decimal without it.
    [[nodiscard]] std::string reference() const { return attributeReadString(attrReference, std::to_string(uid())); }
};

} // namespace ZembrelDataModel
