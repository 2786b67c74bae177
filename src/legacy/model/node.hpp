#pragma once
// Node: one node of a legacy document: its text, notes and links, its type, the cluster that holds
// it and the edges that start and end at it.
#include "legacy/model/attribute_store.hpp"
#include "legacy/model/identifier.hpp"
#include "legacy/model/node_usability.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace ZembrelDataModel {

class Attribute;
class Cluster;
class Database;
class Domain;
class Edge;
class NodeType;
class NodeTypeSelectable;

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
    /// Names of stored attributes, for reads by description.
    struct Keys {
        static constexpr std::string_view label = "label", uid = "uid", drawingOrder = "drawingOrder",
                                          annotation = "annotation", url = "url";
    };

    std::optional<std::string> label() const { return optionalText(Keys::label); }
    void setLabel(std::optional<std::string> value) { setText(Keys::label, std::move(value)); }
    /// "´label´" ("´<missing label>´" without a label).
    std::string description() const override { return "\u00b4" + label().value_or("<missing label>") + "\u00b4"; }
    std::int64_t uid() const { return integer(Keys::uid); }
    void setUid(std::int64_t value) { setInteger(Keys::uid, value); }
    std::int64_t drawingOrder() const { return integer(Keys::drawingOrder); }
    void setDrawingOrder(std::int64_t value) { setInteger(Keys::drawingOrder, value); }
    std::optional<std::string> annotation() const { return optionalText(Keys::annotation); }
    void setAnnotation(std::optional<std::string> value) { setText(Keys::annotation, std::move(value)); }
    Database* database() const;
    void setDatabase(Database* database);
    /// The edges that end at the node.
    EntitySet<Edge> incoming() const;
    /// The edges that start at the node.
    EntitySet<Edge> outgoing() const;
    /// May be absent in a document.
    NodeType* nodeType() const;
    void setNodeType(NodeType* nodeType);
    std::optional<std::string> url() const { return optionalText(Keys::url); }
    void setUrl(std::optional<std::string> value) { setText(Keys::url, std::move(value)); }
    /// The cluster that holds the node directly; absent for a top-level node.
    Cluster* cluster() const;
    /// Puts the node into the cluster (none: the top level) and processes the context's pending
    /// changes at once; the same cluster does nothing.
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
    std::string nodeText() const { return text(Keys::label); }
    void setNodeText(std::string text) { setText(Keys::label, std::move(text)); }

    // Texts.
    /// The number of characters (grapheme clusters) of nodeText.
    [[nodiscard]] std::size_t nodeTextLength() const;
    /// The own annotation when stored (even empty), else the type's, else the empty text.
    [[nodiscard]] std::string annotationText() const;
    void setAnnotationText(std::string text) { setAnnotation(std::move(text)); }
    /// The own annotation when not empty, else the type's when stored (even empty), else none.
    [[nodiscard]] std::optional<std::string> hooverText() const;
    /// The label, and below it the annotation in parentheses when it is not blank.
    [[nodiscard]] std::string nodeTextPlusAnnotation() const;
    /// extReference, or the uid in decimal without it.
    [[nodiscard]] std::string externalReference() const { return extReference().value_or(std::to_string(uid())); }
    void setExternalReference(std::string text) { setExtReference(std::move(text)); }
    [[nodiscard]] bool hasURL() const { return !url().value_or("").empty(); }
    /// "Node" and the uid.
    [[nodiscard]] std::string name() const { return "Node" + std::to_string(uid()); }
    /// "Node<uid>:´label´".
    std::string debugDescription() const override;

    // Completeness.
    [[nodiscard]] bool isComplete() const { return completeness() >= 1.0; }
    void setIsComplete(bool complete) { setCompleteness(complete ? 1.0 : 0.0); }
    void toggleComplete() { setIsComplete(!isComplete()); }

    // Cluster membership.
    /// At the top level, or in a cluster whose content shows.
    [[nodiscard]] bool isVisible() const;
    /// The innermost cluster around the node that is not hidden (normal or folded); none when every
    /// one is hidden or the node is in none.
    [[nodiscard]] Cluster* visibleClusterParent() const;

    // Type and notation; a node without a type counts as Basics Generic.
    /// The type's label; "[Unknown]" without a type or label.
    [[nodiscard]] std::string nodeTypeName() const;
    [[nodiscard]] Identifier<NodeType> nodeTypeID() const;
    [[nodiscard]] bool hasNodeType(const Identifier<NodeType>& id) const;
    /// The notation of the type; Basics without a type or notation.
    [[nodiscard]] Identifier<Domain> belongingNotation() const;
    [[nodiscard]] bool belongsToNotation(const Identifier<Domain>& id) const { return belongingNotation() == id; }
    /// The type's notation; none without a type.
    [[nodiscard]] Domain* domain() const;
    [[nodiscard]] std::optional<objectstore::ArchivedFont> contentFont() const;
    /// normal without a type.
    [[nodiscard]] NodeUsability usability() const;
    [[nodiscard]] bool expandsSelectionBeyondThis() const;

    // Multiplicity of model edges against the type's bounds; never an error without a type.
    [[nodiscard]] bool outgoingMulitiplicityError() const;
    [[nodiscard]] bool incomingMulitiplicityError() const;
    [[nodiscard]] bool multiplicityError() const {
        return outgoingMulitiplicityError() || incomingMulitiplicityError();
    }
    /// True when the document does not care about multiplicity, else without multiplicity error.
    [[nodiscard]] bool isBusinessRulesConform() const;
    /// The incoming and then the outgoing problem, each with a note on edges that do not count;
    /// the empty text without a problem.
    [[nodiscard]] std::string muliplicityErrorMessage() const;

    // Suggestions. A junctor passes on those of its neighbours.
    /// The type's suggested successors; for a junctor with incoming edges, those all its
    /// predecessors suggest (none when no edge has a source).
    [[nodiscard]] std::vector<NodeType*> suggestedOutgoing() const;
    /// The type's suggested predecessors; for a junctor with outgoing edges, those all its
    /// successors suggest (none when no edge has a target).
    [[nodiscard]] std::vector<NodeType*> suggestedIncoming() const;
    /// The successor types all predecessors suggest; none without a predecessor.
    [[nodiscard]] std::optional<std::vector<NodeType*>> predecessorsPossibleSuccessorsTypes() const;
    /// The predecessor types all successors suggest; none without a successor.
    [[nodiscard]] std::optional<std::vector<NodeType*>> successorsPossiblePredecessorTypes() const;
    /// The types that may replace the node's type, offered first in a picker whose choice becomes
    /// the node's type; none without a type, notation or document.
    [[nodiscard]] std::shared_ptr<NodeTypeSelectable> exchangeNodeTypeSelectable();

    /// A type held in memory only, for the editor.
    [[nodiscard]] NodeType* referencedType() const { return referencedType_; }
    void setReferencedType(NodeType* type) { referencedType_ = type; }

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

private:
    NodeType* referencedType_ = nullptr;
};

/// The target of every outgoing edge that has one, one entry per edge.
[[nodiscard]] std::vector<Node*> outgoingNodes(const Node& node);
/// The source of every incoming edge that has one, one entry per edge.
[[nodiscard]] std::vector<Node*> incomingNodes(const Node& node);

/// Whether the node counts in the model: it has no type, or a type that is part of the model.
[[nodiscard]] bool isModelNode(const Node& node);
/// Whether both ends count in the model: no end is of a type outside it (missing ends and ends
/// without a type count).
[[nodiscard]] bool isModelEdge(const Edge& edge);
/// The model edges of the set, in its order.
[[nodiscard]] std::vector<Edge*> onlyModelEdges(const EntitySet<Edge>& edges);

/// The position of the first node with the uid.
[[nodiscard]] std::optional<std::size_t> nodeIndex(const std::vector<Node*>& nodes, std::int64_t uid);
/// The nodes of the type (Basics Generic also finds those without a type), in their order.
[[nodiscard]] std::vector<Node*> filterFor(const std::vector<Node*>& nodes, const Identifier<NodeType>& nodeTypeID);
[[nodiscard]] std::vector<Node*> filterFor(const EntitySet<Node>& nodes, const Identifier<NodeType>& nodeTypeID);
/// The start nodes and what `how` gives for each of them (applied once per start node only).
[[nodiscard]] std::unordered_set<Node*> findRelevantNodes(const std::vector<Node*>& startNodes,
                                                          const std::function<std::vector<Node*>(Node&)>& how);

} // namespace ZembrelDataModel
