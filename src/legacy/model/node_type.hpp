#pragma once
// NodeType: one kind of node within a notation: its identifier, name and explanation, the text of
// new nodes, its look (style, colours, font, icon), its multiplicity bounds and suggestions, and its
// flags. The node style, icon position and content type carry their stored numbers unchecked.
//
// Suggestion sets: suggestedIncoming and suggestedOutgoing are each other's other side, so a type
// suggested as predecessor of B suggests B as successor, and a type in its own incoming set is in
// its own outgoing set too.
#include "legacy/model/attribute_store.hpp"
#include "legacy/model/identifier.hpp"
#include "legacy/model/keyboard_shortcut.hpp"
#include "legacy/model/node_style.hpp"
#include "legacy/model/node_usability.hpp"

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
    NodeTypeContentType contentType() const { return static_cast<NodeTypeContentType>(integer("contentType")); }
    void setContentType(NodeTypeContentType value) { setInteger("contentType", rawValue(value)); }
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
    /// The notation's identifier, "." and the label lower-cased. Asked only of a type with notation
    /// and label; without either the process stops ("cannot create defaultNodeTypeID").
    [[nodiscard]] Identifier<NodeType> defaultNodeTypeID() const;
    /// No identifier stored, or the empty text.
    [[nodiscard]] bool idIsEmpty() const { return text("nodeTypeID").empty(); }
    [[nodiscard]] bool hasID(const Identifier<NodeType>& id) const { return id == this->id(); }

    /// Meta when the type is not part of the model, else always or normal after alwaysUsable.
    [[nodiscard]] NodeUsability usability() const { return fromSpecs(alwaysUsable(), partOfModel()); }
    void setUsability(NodeUsability usability);

    // Texts.
    /// The text of a new node: a non-empty dummyText, else a non-empty label, else `name`.
    [[nodiscard]] std::string nodeText() const;
    /// The label; "[unnamed]" without one.
    [[nodiscard]] std::string typeName() const { return label().value_or("[unnamed]"); }
    /// "NodeType" and the uid.
    [[nodiscard]] std::string name() const { return "NodeType" + std::to_string(uid()); }
    /// "NodeType <label> (<name>)"; the label part is empty without a label.
    std::string debugDescription() const override;
    /// "<notation label>.<label>"; "unknown" when the notation or either label is missing.
    [[nodiscard]] std::string fullname() const;

    // Hot key.
    /// The first character of the stored hot key; none when it is absent or empty.
    [[nodiscard]] std::optional<std::string> hotKey() const;
    /// Stores the character (its first one, should a longer text be given); none clears the key.
    void setHotKey(const std::optional<std::string>& character);
    /// The hot key, else the label's first character, else "z"; never with modifiers.
    [[nodiscard]] KeyboardShortcut shortCut() const;

    // Flags.
    [[nodiscard]] bool isStartingNodeType() const { return startingPointMarker() != nullptr; }
    /// True marks the type with its notation's document (none without notation or document).
    void setIsStartingNodeType(bool starting);
    /// Junctor and Relationship styles.
    [[nodiscard]] bool expandsSelectionToNeighbors() const;
    /// Junctor style.
    [[nodiscard]] bool useSuggestionsFromNeigbors() const { return nodeStyle() == NodeStyle::junctor; }

    // Suggestion sets. Each change goes through the store's relationship, so the other side follows.
    void addSuggestedIncomingType(NodeType& type);
    /// False when the type was suggested already.
    bool addSuggestedOutgoingType(NodeType& type);
    void addSuggestedIncomingTypes(const std::vector<NodeType*>& types);
    void addSuggestedOutgoingTypes(const std::vector<NodeType*>& types);
    void removeSuggestedIncomingType(NodeType& type);
    void removeSuggestedOutgoingType(NodeType& type);
    /// Suggests the type both before and after this one.
    void addBidirectionalSuggestion(NodeType& type);
    /// Suggests the type before itself, and so after itself too.
    void canBeItsOwnPredecessorAndSuccessor() { addSuggestedIncomingType(*this); }
    /// The successor types that every suggested predecessor suggests too; empty without suggested
    /// predecessors.
    [[nodiscard]] std::vector<NodeType*> predecessorsPossibleSuccessorsTypes() const;
    /// The predecessor types that every suggested successor suggests too; empty without suggested
    /// successors.
    [[nodiscard]] std::vector<NodeType*> successorsPossiblePredecessorTypes() const;

    // Multiplicity bounds.
    void setMultiplicities(std::int64_t incomingLower, std::int64_t incomingUpper, std::int64_t outgoingLower,
                           std::int64_t outgoingUpper);
    void setIncomingMultiplicity(std::int64_t bound);
    void setOutgoingMultiplicity(std::int64_t bound);
    [[nodiscard]] std::string multiplicityStringPredecessors() const;
    /// Worded as the incoming text, "predecessors" included.
    [[nodiscard]] std::string multiplicityStringSuccessors() const;

    // Creation.
    /// A new type of the notation in the context, numbered from the notation's document, with the
    /// creation defaults and no identifier. Throws, inserting nothing: CoreDataStorageError
    /// noDatabase when the notation belongs to no document, objectstore::ObjectStoreError
    /// invalidOperation when it is in another context, std::overflow_error when its counter is
    /// exhausted.
    static NodeType& insertIntoContext(objectstore::ManagedObjectContext& context, Domain& domain);
    /// A new node of this type in the type's context (Node::insertIntoContext). Throws
    /// CoreDataStorageError noCoreDataContext when the type is in no context.
    Node& createNewNode();
    /// A copy in the type's own context and notation. Throws CoreDataStorageError noDatabase without
    /// context, noDomain without notation.
    NodeType& duplicate();
    /// A copy in the context under the notation: the look, texts, flags, bounds, suggestions,
    /// identifier and image of this type, labelled "Duplicate of " and the label; not its hot key,
    /// icon colour, nodes or other rows. A type that suggests itself gets a copy that does too. The
    /// copy shares this type's suggested types, so the context must be this type's and the
    /// notation of it: otherwise throws objectstore::ObjectStoreError invalidOperation, making
    /// nothing.
    NodeType& duplicate(objectstore::ManagedObjectContext& targetContext, Domain& targetDomain);

    /// Lifts a uid below the node type range into it.
    void awakeFromFetch() override;

    /// The image held in the rows under "image"; none without them.
    [[nodiscard]] std::optional<Image> image() const { return attributeReadImage("image", std::nullopt); }
    /// No image leaves the rows as they are.
    void setImage(const std::optional<Image>& value) { (void)attributeWriteImage("image", value); }

    // Object identity: an arbitrary total order, fixed while both objects live.
    friend bool operator==(const NodeType& a, const NodeType& b) noexcept { return &a == &b; }
    friend std::strong_ordering operator<=>(const NodeType& a, const NodeType& b) noexcept {
        return std::compare_three_way()(&a, &b);
    }
};

/// "Not Restricted." when both bounds are -1, else "Allowed is between <lower> and <upper>
/// predecessors." with "∞" for a bound of -1.
[[nodiscard]] std::string multiplicityString(std::int64_t lowerInt, std::int64_t upperInt);

// Over sequences of node types.
/// Sorted by label (code points of the NFC texts), stable; types without a label last.
[[nodiscard]] std::vector<NodeType*> sortedByName(std::span<NodeType* const> types);
/// The types and every type reached from them through suggestions either way, each once, in the
/// order reached.
[[nodiscard]] std::vector<NodeType*> allReachableTypes(std::span<NodeType* const> types);
/// The notations of the types, each once, in the order met.
[[nodiscard]] std::vector<Domain*> domains(std::span<NodeType* const> types);
/// "[a, b]": each type's label, or its identifier text without one.
[[nodiscard]] std::string show(std::span<NodeType* const> types);
/// A sequence's identity: a new UUID text at every call, so no two are equal.
[[nodiscard]] std::string id(std::span<NodeType* const> types);

} // namespace ZembrelDataModel
