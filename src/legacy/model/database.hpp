#pragma once
// Database: the root object of a legacy document. It owns the document's notations, nodes, edges,
// clusters and layout settings (through its canvas), its descriptive texts, its graph logic and the
// five uid counters: every cluster, node, edge, notation and node type has a uid in a range of its
// own, taken from its kind's counter. Documents written before the ranges existed are lifted into
// them when they are loaded, counters and uids by the same amount, so their numbering holds.
#include "legacy/model/graph.hpp"
#include "legacy/model/identifier.hpp"
#include "legacy/model/layout_enumerations.hpp"
#include "legacy/model/xq_managed_object.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZembrelDataModel {

class Attribute;
class Canvas;
class Cluster;
class Domain;
class Edge;
class Node;
class NodeType;
class NodeTypeSelectable;

class Database : public XQManagedObject, public MutableGraph {
public:
    static constexpr std::string_view entityName = "Database";

    // The lower ends of the uid ranges.
    static constexpr std::int64_t firstCountCluster = 1'111'100'000;
    static constexpr std::int64_t firstCountNodes = 2'222'200'000;
    static constexpr std::int64_t firstCountEdges = 4'444'400'000;
    static constexpr std::int64_t firstCountNotations = 6'666'600'000;
    static constexpr std::int64_t firstCountNodeTypes = 7'777'700'000;

    EntitySet<Edge> edges() const;
    /// A set of which only the first member counts.
    EntitySet<Canvas> canvas() const;
    EntitySet<Domain> domains() const;
    EntitySet<Node> nodes() const;
    EntitySet<NodeType> startingNodeTypes() const;
    /// Every cluster of the document, nested or not.
    EntitySet<Cluster> clusters() const;
    EntitySet<Attribute> attributes() const;

    // The uid counters: the last uid handed out (the base while none has been).
    std::int64_t countNodes() const { return integer("countNodes"); }
    void setCountNodes(std::int64_t value) { setInteger("countNodes", value); }
    std::int64_t countNodeTypes() const { return integer("countNodeTypes"); }
    void setCountNodeTypes(std::int64_t value) { setInteger("countNodeTypes", value); }
    std::int64_t countDomains() const { return integer("countDomains"); }
    void setCountDomains(std::int64_t value) { setInteger("countDomains", value); }
    std::int64_t countEdges() const { return integer("countEdges"); }
    void setCountEdges(std::int64_t value) { setInteger("countEdges", value); }
    std::int64_t countClusters() const { return integer("countClusters"); }
    void setCountClusters(std::int64_t value) { setInteger("countClusters", value); }

    bool showNodeTypeInfo() const { return flag("showNodeTypeInfo"); }
    void setShowNodeTypeInfo(bool value) { setFlag("showNodeTypeInfo", value); }
    bool careAboutMultiplicity() const { return flag("careAboutMultiplicity"); }
    void setCareAboutMultiplicity(bool value) { setFlag("careAboutMultiplicity", value); }
    bool careAboutRecommendations() const { return flag("careAboutRecommendations"); }
    void setCareAboutRecommendations(bool value) { setFlag("careAboutRecommendations", value); }

    // The document texts; the empty text when none is stored.
    std::string docName() const { return text("docName"); }
    void setDocName(std::optional<std::string> value) { setText("docName", std::move(value)); }
    std::string docVersion() const { return text("docVersion"); }
    void setDocVersion(std::optional<std::string> value) { setText("docVersion", std::move(value)); }
    std::string docAuthor() const { return text("docAuthor"); }
    void setDocAuthor(std::optional<std::string> value) { setText("docAuthor", std::move(value)); }
    std::string docComments() const { return text("docComments"); }
    void setDocComments(std::optional<std::string> value) { setText("docComments", std::move(value)); }
    std::string docKeywords() const { return text("docKeywords"); }
    void setDocKeywords(std::optional<std::string> value) { setText("docKeywords", std::move(value)); }

    /// The stored logic, its number unchecked.
    GraphLogic logic() const override { return static_cast<GraphLogic>(integer("logic")); }
    void setLogic(GraphLogic logic) { setInteger("logic", rawValue(logic)); }

    std::optional<std::string> name() const { return optionalText("name"); }
    void setName(std::optional<std::string> value) { setText("name", std::move(value)); }

    /// The first canvas's direction, its number unchecked; Top to Bottom without a canvas.
    ModelDirection direction() const;
    /// The first canvas's graph kind, its number unchecked; Strict Directed without a canvas.
    GraphType graphType() const override;

    // The notations (lookups over domains(), domain.hpp).
    [[nodiscard]] std::vector<NodeType*> allNodeTypes() const;
    [[nodiscard]] NodeType* getNodeType(const Identifier<NodeType>& id) const;
    [[nodiscard]] bool hasNodeType(const Identifier<NodeType>& id) const;
    [[nodiscard]] std::vector<NodeType*> getNodesTypes(std::span<const Identifier<NodeType>> nodeTypeIDs) const;
    [[nodiscard]] std::vector<NodeType*> alwaysUsableNodeTypes() const;
    [[nodiscard]] std::shared_ptr<NodeTypeSelectable> selectAnyNodeType(GraphLogic logic) const;
    [[nodiscard]] bool hasNotation(const Identifier<Domain>& id) const;
    [[nodiscard]] Domain* getNotation(const Identifier<Domain>& id) const;
    [[nodiscard]] Domain* containsNotationID(const Identifier<Domain>& id) const { return getNotation(id); }
    /// The first notation's type with that identifier, asking notation after notation (as
    /// getNodeType walks them).
    [[nodiscard]] NodeType* containsNodeTypeID(const Identifier<NodeType>& id) const { return getNodeType(id); }
    /// Whether that very notation is one of the document's.
    [[nodiscard]] bool containsNotation(const Domain& notation) const;
    /// Whether the type's notation is one of the document's; false for a type without notation.
    [[nodiscard]] bool containsNodeType(const NodeType& nodeType) const;
    /// The number of notations.
    [[nodiscard]] std::size_t count() const;
    /// Some notation of the document (the first of the set); none without notations.
    [[nodiscard]] Domain* first() const;

    // The Basics notation and its eight types, each made when missing and otherwise returned as it
    // is (never repaired). Throw CoreDataStorageError noCoreDataContext when something has to be
    // made and the document (for the notation) or the Basics notation (for a type) is in no context.
    Domain& getBasicDomain();
    NodeType& getGenericNodeType();
    NodeType& getNoteNodeType();
    NodeType& getProblemNodeType();
    NodeType& getURL();
    NodeType& getOrJunctorNodeType();
    NodeType& getAndJunctorNodeType();
    NodeType& getSmallCircle();
    NodeType& getTask();
    /// Makes sure the notation and all eight types exist, asking for them in the getters' order
    /// (Generic, Note, Problem, URL, Or, And, Small Circle, Task); stops at the first failure,
    /// keeping what was made before it.
    void addBasicDomain();

    // Each adds 1 to its counter and returns the new value. Throws std::overflow_error when the
    // counter is already at the largest 64-bit value (only a damaged document gets there).
    std::int64_t nextClusterID();
    std::int64_t nextNodeID();
    std::int64_t nextEdgeID();
    std::int64_t nextDomainID();
    std::int64_t nextNodeTypeID();

    /// Sets the counters of a new document to their bases.
    void awakeFromInsert() override;
    /// Lifts counters below their bases into their ranges.
    void awakeFromFetch() override;

private:
    std::int64_t nextID(std::string_view counter);
};

} // namespace ZembrelDataModel
