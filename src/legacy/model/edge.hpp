#pragma once
// Edge: a directed connection from a source node to a target node of a legacy document, with its
// kind, labels, weight and width. The kind carries its stored number unchecked: a damaged or
// foreign document may hold a number that is no edge type.
#include "legacy/model/attribute_store.hpp"
#include "legacy/model/edge_type.hpp"
#include "legacy/model/node_usability.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZembrelDataModel {

class Attribute;
class Database;
class Domain;
class Node;
class NodeType;

// Keys of an edge's attribute rows; these rows are independent of the stored columns of similar
// names (cldIsDelayed).
inline const AttributeKey attrCldIsDelayed{"cld_isDelayed"};
inline const AttributeKey attrLabelTextSize{"LabelTextSize"};
inline const AttributeKey attrHeadLabelTextSize{"HeadLabelTextSize"};
inline const AttributeKey attrTailLabelTextSize{"TailLabelTextSize"};

class Edge : public UseAttributes {
public:
    static constexpr std::string_view entityName = "Edge";
    /// Names of stored attributes, for reads by description.
    struct Keys {
        static constexpr std::string_view edgeType = "edgeType", label = "label", headLabel = "headLabel",
                                          tailLabel = "tailLabel", url = "url", uid = "uid",
                                          drawingOrder = "drawingOrder", annotation = "annotation",
                                          weight = "weight", width = "width";
    };

    /// The edge already leading from the source to the target (its kind left as it is), or a new
    /// one of the kind, numbered from the document's counter and drawn in that order; no undo
    /// group. Throws objectstore::ObjectStoreError when the document is in another context,
    /// std::overflow_error when the counter is exhausted (inserting nothing).
    static Edge& insertIntoContext(objectstore::ManagedObjectContext& context, Database& database, Node& from,
                                   Node& to, EdgeType type);
    /// An edge from the source to the target; an edge the other way does not count.
    [[nodiscard]] static Edge* existing(const Node& from, const Node& to);

    EdgeType edgeType() const { return static_cast<EdgeType>(integer(Keys::edgeType)); }
    void setEdgeType(EdgeType value) { setInteger(Keys::edgeType, rawValue(value)); }
    Database* database() const;
    void setDatabase(Database* database);
    /// The source node; may be absent in a document.
    Node* nodeFrom() const;
    void setNodeFrom(Node* node);
    /// The target node; may be absent in a document.
    Node* nodeTo() const;
    void setNodeTo(Node* node);
    std::optional<std::string> label() const { return optionalText(Keys::label); }
    void setLabel(std::optional<std::string> value) { setText(Keys::label, std::move(value)); }
    std::optional<std::string> headLabel() const { return optionalText(Keys::headLabel); }
    void setHeadLabel(std::optional<std::string> value) { setText(Keys::headLabel, std::move(value)); }
    std::optional<std::string> tailLabel() const { return optionalText(Keys::tailLabel); }
    void setTailLabel(std::optional<std::string> value) { setText(Keys::tailLabel, std::move(value)); }
    std::optional<std::string> url() const { return optionalText(Keys::url); }
    void setUrl(std::optional<std::string> value) { setText(Keys::url, std::move(value)); }
    std::int64_t uid() const { return integer(Keys::uid); }
    void setUid(std::int64_t value) { setInteger(Keys::uid, value); }
    std::int64_t drawingOrder() const { return integer(Keys::drawingOrder); }
    void setDrawingOrder(std::int64_t value) { setInteger(Keys::drawingOrder, value); }
    std::optional<std::string> annotation() const { return optionalText(Keys::annotation); }
    void setAnnotation(std::optional<std::string> value) { setText(Keys::annotation, std::move(value)); }
    bool usedForRanking() const { return flag("usedForRanking"); }
    void setUsedForRanking(bool value) { setFlag("usedForRanking", value); }
    /// The layout weight, an integer.
    std::int64_t weight() const { return integer(Keys::weight); }
    void setWeight(std::int64_t value) { setInteger(Keys::weight, value); }
    double width() const { return number(Keys::width); }
    void setWidth(double value) { setNumber(Keys::width, value); }
    bool cldIsDelayed() const { return flag("cldIsDelayed"); }
    void setCldIsDelayed(bool value) { setFlag("cldIsDelayed", value); }
    std::optional<objectstore::Date> created() const { return date("created"); }
    void setCreated(std::optional<objectstore::Date> value) { setDate("created", value); }
    std::optional<objectstore::Date> changed() const { return date("changed"); }
    void setChanged(std::optional<objectstore::Date> value) { setDate("changed", value); }
    /// Stored with float precision.
    double probability() const { return number("probability"); }
    void setProbability(double value) { setNumber("probability", value); }

    /// Lifts a uid below the edge range into it.
    void awakeFromFetch() override;

    /// Re-attaches the edge in one undo group, the target first, writing only an end that changes;
    /// false, changing nothing, without a document or when the document refuses the pair
    /// (isStrictConform, in which this edge itself counts).
    bool set(Node& from, Node& to);
    /// Swaps the ends, missing ones included; no rule, no undo group, the kind stays.
    void changeDirection();
    /// Suggests the target's type as successor of the source's; false when it was suggested
    /// already, and with a warning when an end or its type is missing.
    bool makeSuggestion();

    /// The notation of both end types when it is the same object; none otherwise.
    [[nodiscard]] Domain* domain() const;
    [[nodiscard]] NodeType* fromType() const;
    [[nodiscard]] NodeType* toType() const;
    /// Whether an end's type is the Basics Or- or And-junctor, by identifier only.
    [[nodiscard]] bool partOfJunctor() const;
    /// Both end types' usability combined; a missing end or type counts as normal.
    [[nodiscard]] NodeUsability usability() const;
    /// Whether an end's type widens a selection to its neighbours.
    [[nodiscard]] bool isPartOfExpandsSelectionToNeighbors() const;
    /// "Edge" and the uid.
    [[nodiscard]] std::string name() const { return "Edge" + std::to_string(uid()); }
    [[nodiscard]] std::int64_t id() const { return uid(); }
    /// "Edge<uid>: <source> -> <target>", the arrow "<->" for a Bi-directional edge; a missing end
    /// shows as the empty text.
    std::string description() const override;
    std::string debugDescription() const override { return description(); }

    // Settings held in attribute rows.
    /// The row "cld_isDelayed"; false without it.
    [[nodiscard]] bool cld_isDelayed() const { return attributeReadBool(attrCldIsDelayed, false); }
    /// Label text sizes; 11 without a row.
    [[nodiscard]] double labelTextSize() const { return attributeReadFloat(attrLabelTextSize, 11); }
    void setLabelTextSize(double value) { (void)attributeWriteFloat(attrLabelTextSize, value); }
    [[nodiscard]] double headLabelTextSize() const { return attributeReadFloat(attrHeadLabelTextSize, 11); }
    void setHeadLabelTextSize(double value) { (void)attributeWriteFloat(attrHeadLabelTextSize, value); }
    [[nodiscard]] double tailLabelTextSize() const { return attributeReadFloat(attrTailLabelTextSize, 11); }
    void setTailLabelTextSize(double value) { (void)attributeWriteFloat(attrTailLabelTextSize, value); }

private:
    friend class Database;
    /// A new edge without looking for an existing one.
    static Edge& insertNew(objectstore::ManagedObjectContext& context, Database& database, Node& from, Node& to,
                           EdgeType type);
};

} // namespace ZembrelDataModel
