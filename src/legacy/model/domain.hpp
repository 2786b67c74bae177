#pragma once
// Domain: a notation used by a legacy document, owning its node types. Its identifier text tells
// notations apart across documents. Beside it, the lookups of node types and notations over any
// sequence of notations, walked in the sequence's order; where identifiers repeat, the first match
// in that order is found.
#include "legacy/model/identifier.hpp"
#include "legacy/model/layout_enumerations.hpp"
#include "legacy/model/xq_managed_object.hpp"

#include <compare>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZembrelDataModel {

class Database;
class NodeType;
class NodeTypeSelectable;

class Domain : public XQManagedObject {
public:
    static constexpr std::string_view entityName = "Domain";

    std::optional<std::string> label() const { return optionalText("label"); }
    void setLabel(std::optional<std::string> value) { setText("label", std::move(value)); }
    std::optional<std::string> annotation() const { return optionalText("annotation"); }
    void setAnnotation(std::optional<std::string> value) { setText("annotation", std::move(value)); }
    std::optional<std::string> shortName() const { return optionalText("shortName"); }
    void setShortName(std::optional<std::string> value) { setText("shortName", std::move(value)); }
    Database* database() const;
    void setDatabase(Database* database);
    EntitySet<NodeType> nodeTypes() const;
    std::int64_t uid() const { return integer("uid"); }
    void setUid(std::int64_t value) { setInteger("uid", value); }
    std::optional<std::string> domainID() const { return optionalText("domainID"); }
    void setDomainID(std::optional<std::string> value) { setText("domainID", std::move(value)); }
    std::int64_t domainVersion() const { return integer("domainVersion"); }
    void setDomainVersion(std::int64_t value) { setInteger("domainVersion", value); }
    std::optional<std::string> url() const { return optionalText("url"); }
    void setUrl(std::optional<std::string> value) { setText("url", std::move(value)); }

    /// The notation's identity, its stored domainID (the empty text when none is stored).
    Identifier<Domain> id() const { return Identifier<Domain>(text("domainID")); }
    /// Stores the text only when it differs from the stored one.
    void setId(const Identifier<Domain>& id);

    /// A new notation of the document in the context, numbered from the document's counter,
    /// labelled "Domain" and its uid, with an empty annotation and no identifier (whoever makes one
    /// gives it its identity). Throws, inserting nothing: objectstore::ObjectStoreError
    /// invalidOperation when the document is in another context, std::overflow_error when its
    /// counter is exhausted.
    static Domain& insertIntoContext(objectstore::ManagedObjectContext& context, Database& database);

    /// "Domain" and the uid.
    [[nodiscard]] std::string name() const { return "Domain" + std::to_string(uid()); }

    /// A new node type of this notation (NodeType::insertIntoContext). Throws CoreDataStorageError
    /// noCoreDataContext when the notation is in no context.
    NodeType& createNewNodeType();
    /// A new "Hidden" node type (drawn as a mere line, to merge edges without a connector),
    /// identified by this notation's identifier and ".hidden". Each call makes another one. Throws
    /// as createNewNodeType.
    NodeType& addHiddenNodeType();

    /// This notation's node type with that identifier; none when no type has it.
    [[nodiscard]] NodeType* getNodeType(const Identifier<NodeType>& id) const;
    [[nodiscard]] NodeType* containsNodeTypeID(const Identifier<NodeType>& id) const { return getNodeType(id); }
    /// The nodes of all of this notation's types.
    [[nodiscard]] std::int64_t countNodesInGraph() const;
    /// Whether this is the built-in Basics notation (its identifier, case and all).
    [[nodiscard]] bool isBasicDomain() const;

    /// Lifts a uid below the notation range into it.
    void awakeFromFetch() override;

    // Object identity: an arbitrary total order, fixed while both objects live.
    friend bool operator==(const Domain& a, const Domain& b) noexcept { return &a == &b; }
    friend std::strong_ordering operator<=>(const Domain& a, const Domain& b) noexcept {
        return std::compare_three_way()(&a, &b);
    }
};

// Over sequences of notations.
/// The node types of all the notations, each once, in the order met.
[[nodiscard]] std::vector<NodeType*> allNodeTypes(std::span<Domain* const> domains);
/// The first type of any of the notations with that identifier; none when there is none.
[[nodiscard]] NodeType* getNodeType(std::span<Domain* const> domains, const Identifier<NodeType>& id);
[[nodiscard]] bool hasNodeType(std::span<Domain* const> domains, const Identifier<NodeType>& id);
/// The types found for the identifiers, in the identifiers' order: one not found is skipped, one
/// given twice gives its type twice.
[[nodiscard]] std::vector<NodeType*> getNodesTypes(std::span<Domain* const> domains,
                                                   std::span<const Identifier<NodeType>> nodeTypeIDs);
/// The types offered everywhere (usability always or meta), sorted by label, unlabelled ones last.
[[nodiscard]] std::vector<NodeType*> alwaysUsableNodeTypes(std::span<Domain* const> domains);
/// A choice over all types of the notations: nothing recommended but the Basics junctor of the
/// logic (when one of the notations has it), no starting notation, recommendations not cared for.
[[nodiscard]] std::shared_ptr<NodeTypeSelectable> selectAnyNodeType(std::span<Domain* const> domains,
                                                                    GraphLogic logic);
[[nodiscard]] bool hasDomain(std::span<Domain* const> domains, const Identifier<Domain>& id);
/// The first notation with that identifier; none when there is none.
[[nodiscard]] Domain* getDomain(std::span<Domain* const> domains, const Identifier<Domain>& id);

/// Any other sequence of notations (a document's set of them, say).
template <class R>
concept DomainSequence = std::ranges::input_range<R> &&
                         std::convertible_to<std::ranges::range_reference_t<R>, Domain*> &&
                         !std::convertible_to<const R&, std::span<Domain* const>>;

template <DomainSequence R> [[nodiscard]] std::vector<Domain*> domainList(const R& domains) {
    return std::vector<Domain*>(std::ranges::begin(domains), std::ranges::end(domains));
}
template <DomainSequence R> [[nodiscard]] std::vector<NodeType*> allNodeTypes(const R& domains) {
    return allNodeTypes(domainList(domains));
}
template <DomainSequence R> [[nodiscard]] NodeType* getNodeType(const R& domains, const Identifier<NodeType>& id) {
    return getNodeType(domainList(domains), id);
}
template <DomainSequence R> [[nodiscard]] bool hasNodeType(const R& domains, const Identifier<NodeType>& id) {
    return hasNodeType(domainList(domains), id);
}
template <DomainSequence R>
[[nodiscard]] std::vector<NodeType*> getNodesTypes(const R& domains, std::span<const Identifier<NodeType>> ids) {
    return getNodesTypes(domainList(domains), ids);
}
template <DomainSequence R> [[nodiscard]] std::vector<NodeType*> alwaysUsableNodeTypes(const R& domains) {
    return alwaysUsableNodeTypes(domainList(domains));
}
template <DomainSequence R>
[[nodiscard]] std::shared_ptr<NodeTypeSelectable> selectAnyNodeType(const R& domains, GraphLogic logic) {
    return selectAnyNodeType(domainList(domains), logic);
}
template <DomainSequence R> [[nodiscard]] bool hasDomain(const R& domains, const Identifier<Domain>& id) {
    return hasDomain(domainList(domains), id);
}
template <DomainSequence R> [[nodiscard]] Domain* getDomain(const R& domains, const Identifier<Domain>& id) {
    return getDomain(domainList(domains), id);
}

} // namespace ZembrelDataModel
