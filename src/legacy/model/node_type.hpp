#pragma once
// NodeType: one kind of node within a notation: its identifier, name and explanation, the text of
// new nodes, its look (style, colours, font, icon), its multiplicity bounds and suggestions, and its
// flags. The node style and icon position carry their stored numbers unchecked.
#include "legacy/model/attribute_store.hpp"
#include "legacy/model/identifier.hpp"
#include "legacy/model/node_style.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZembrelDataModel {

class Attribute;
class Database;
class Domain;
class Node;

class NodeType : public UseAttributes {
public:
    static constexpr std::string_view entityName = "NodeType";

    std::optional<objectstore::ArchivedColor> color() const { return archivedColor("color"); }
    void setColor(const std::optional<objectstore::ArchivedColor>& value) { setArchivedColor("color", value); }
    std::optional<objectstore::ArchivedColor> fontColor() const { return archivedColor("fontColor"); }
    void setFontColor(const std::optional<objectstore::ArchivedColor>& value) { setArchivedColor("fontColor", value); }
    std::optional<std::string> label() const { return optionalText("label"); }
    void setLabel(std::optional<std::string> value) { setText("label", std::move(value)); }
    /// The label, or "unlabeled Node Type".
    std::string description() const override { return label().value_or("unlabeled Node Type"); }
    std::optional<std::string> annotation() const { return optionalText("annotation"); }
    void setAnnotation(std::optional<std::string> value) { setText("annotation", std::move(value)); }
    std::optional<std::string> dummyText() const { return optionalText("dummyText"); }
    void setDummyText(std::optional<std::string> value) { setText("dummyText", std::move(value)); }
    Domain* domain() const;
    void setDomain(Domain* domain);
    EntitySet<Node> nodes() const;
    /// The document while the type is one of its starting types.
    Database* startingPointMarker() const;
    void setStartingPointMarker(Database* database);
    EntitySet<NodeType> suggestedOutgoing() const;
    EntitySet<NodeType> suggestedIncoming() const;

    // Multiplicity bounds of model edges; -1 is no bound.
    std::int64_t outgoingMultiplicityLower() const { return integer("outgoingMultiplicityLower"); }
    void setOutgoingMultiplicityLower(std::int64_t value) { setInteger("outgoingMultiplicityLower", value); }
    std::int64_t incomingMultiplicityLower() const { return integer("incomingMultiplicityLower"); }
    void setIncomingMultiplicityLower(std::int64_t value) { setInteger("incomingMultiplicityLower", value); }
    std::int64_t outgoingMultiplicityUpper() const { return integer("outgoingMultiplicityUpper"); }
    void setOutgoingMultiplicityUpper(std::int64_t value) { setInteger("outgoingMultiplicityUpper", value); }
    std::int64_t incomingMultiplicityUpper() const { return integer("incomingMultiplicityUpper"); }
    void setIncomingMultiplicityUpper(std::int64_t value) { setInteger("incomingMultiplicityUpper", value); }

    NodeStyle nodeStyle() const { return static_cast<NodeStyle>(integer("nodeStyle")); }
    void setNodeStyle(NodeStyle value) { setInteger("nodeStyle", rawValue(value)); }
    bool showConnectors() const { return flag("showConnectors"); }
    void setShowConnectors(bool value) { setFlag("showConnectors", value); }
    bool userDefined() const { return flag("userDefined"); }
    void setUserDefined(bool value) { setFlag("userDefined", value); }
    bool iconBuildIn() const { return flag("iconBuildIn"); }
    void setIconBuildIn(bool value) { setFlag("iconBuildIn", value); }
    IconPosition iconPosition() const { return static_cast<IconPosition>(integer("iconPosition")); }
    void setIconPosition(IconPosition value) { setInteger("iconPosition", rawValue(value)); }
    std::optional<std::string> iconName() const { return optionalText("iconName"); }
    void setIconName(std::optional<std::string> value) { setText("iconName", std::move(value)); }
    std::optional<objectstore::ArchivedColor> iconColor() const { return archivedColor("iconColor"); }
    void setIconColor(const std::optional<objectstore::ArchivedColor>& value) { setArchivedColor("iconColor", value); }
    double iconSize() const { return number("iconSize"); }
    void setIconSize(double value) { setNumber("iconSize", value); }
    bool isEditable() const { return flag("isEditable"); }
    void setIsEditable(bool value) { setFlag("isEditable", value); }
    std::int64_t uid() const { return integer("uid"); }
    void setUid(std::int64_t value) { setInteger("uid", value); }
    std::optional<std::string> hotkey() const { return optionalText("hotkey"); }
    void setHotkey(std::optional<std::string> value) { setText("hotkey", std::move(value)); }
    bool sameHead() const { return flag("sameHead"); }
    void setSameHead(bool value) { setFlag("sameHead", value); }
    bool sameTail() const { return flag("sameTail"); }
    void setSameTail(bool value) { setFlag("sameTail", value); }
    std::optional<std::string> nodeTypeID() const { return optionalText("nodeTypeID"); }
    void setNodeTypeID(std::optional<std::string> value) { setText("nodeTypeID", std::move(value)); }
    std::int64_t nodeTypeVersion() const { return integer("nodeTypeVersion"); }
    void setNodeTypeVersion(std::int64_t value) { setInteger("nodeTypeVersion", value); }
    /// Raw 0, 1 or 2.
    std::int64_t contentType() const { return integer("contentType"); }
    void setContentType(std::int64_t value) { setInteger("contentType", value); }
    std::optional<objectstore::ArchivedFont> font() const { return archivedFont("font"); }
    void setFont(const std::optional<objectstore::ArchivedFont>& value) { setArchivedFont("font", value); }
    bool alwaysUsable() const { return flag("alwaysUsable"); }
    void setAlwaysUsable(bool value) { setFlag("alwaysUsable", value); }
    bool partOfModel() const { return flag("partOfModel"); }
    void setPartOfModel(bool value) { setFlag("partOfModel", value); }

    /// The type's identity, its stored nodeTypeID (the empty text when none is stored).
    Identifier<NodeType> id() const { return Identifier<NodeType>(text("nodeTypeID")); }
    /// Stores the text only when it differs from the stored one.
    void setId(const Identifier<NodeType>& id);

    /// Lifts a uid below the node type range into it.
    void awakeFromFetch() override;

    /// The image held in the rows under "image"; none without them.
    [[nodiscard]] std::optional<Image> image() const { return attributeReadImage("image", std::nullopt); }
    /// No image leaves the rows as they are.
    void setImage(const std::optional<Image>& value) { (void)attributeWriteImage("image", value); }
};

} // namespace ZembrelDataModel
