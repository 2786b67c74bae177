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
#include <filesystem>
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

    /// A new document root with its canvas (edge style Splines); the counters at their bases,
    /// countDomains 0.
    static Database& insertIntoContext(objectstore::ManagedObjectContext& context);

    EntitySet<Edge> edges() const override;
    /// A set of which only the first member counts.
    EntitySet<Canvas> canvas() const;
    EntitySet<Domain> domains() const;
    EntitySet<Node> nodes() const override;
    EntitySet<NodeType> startingNodeTypes() const;
    /// Every cluster of the document, nested or not.
    EntitySet<Cluster> clusters() const override;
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
    bool careAboutMultiplicity() const override { return flag("careAboutMultiplicity"); }
    void setCareAboutMultiplicity(bool value) override { setFlag("careAboutMultiplicity", value); }
    bool careAboutRecommendations() const override { return flag("careAboutRecommendations"); }
    void setCareAboutRecommendations(bool value) override { setFlag("careAboutRecommendations", value); }
    bool ignoreRecommendations() const override { return !careAboutRecommendations(); }
    [[nodiscard]] bool ignoreMulitiplicity() const { return !careAboutMultiplicity(); }

    // The document texts; the empty text when none is stored.
    std::string docName() const override { return text("docName"); }
    void setDocName(std::optional<std::string> value) override { setText("docName", std::move(value)); }
    std::string docVersion() const override { return text("docVersion"); }
    void setDocVersion(std::optional<std::string> value) override { setText("docVersion", std::move(value)); }
    std::string docAuthor() const override { return text("docAuthor"); }
    void setDocAuthor(std::optional<std::string> value) override { setText("docAuthor", std::move(value)); }
    std::string docComments() const override { return text("docComments"); }
    void setDocComments(std::optional<std::string> value) override { setText("docComments", std::move(value)); }
    std::string docKeywords() const { return text("docKeywords"); }
    void setDocKeywords(std::optional<std::string> value) { setText("docKeywords", std::move(value)); }

    /// The stored logic, its number unchecked.
    GraphLogic logic() const override { return static_cast<GraphLogic>(integer("logic")); }
    void setLogic(GraphLogic logic) override { setInteger("logic", rawValue(logic)); }

    std::optional<std::string> name() const { return optionalText("name"); }
    void setName(std::optional<std::string> value) { setText("name", std::move(value)); }

    /// In memory only; "unnamed" until set.
    const std::filesystem::path& fileName() const { return fileName_; }
    void setFileName(std::filesystem::path fileName) { fileName_ = std::move(fileName); }
    /// The last component of fileName without its extension.
    std::string graphName() const override;
    /// Stores the name in `name`; graphName keeps reading fileName.
    void setGraphName(std::string name) override { setName(std::move(name)); }
    /// `name` when stored, else graphName.
    std::string debugDescription() const override;

    // The layout settings, read from the first canvas, numbers of enumerations unchecked; the
    // defaults below without a canvas. A write without a canvas, or of the current value, does
    // nothing; a changing write processes the context's pending changes.
    /// The canvas that counts; without one, a new one when the document is in a context.
    Canvas* theCanvas();
    /// Top to Bottom without a canvas.
    ModelDirection direction() const;
    void setDirection(ModelDirection value);
    /// Strict Directed without a canvas.
    GraphType graphType() const override;
    void setGraphType(GraphType value) override;
    /// 200 without a canvas.
    double maxNodeWidth() const;
    void setMaxNodeWidth(double value);
    /// 200 without a canvas.
    double maxNodeHeight() const;
    void setMaxNodeHeight(double value);
    /// 10 without a canvas.
    double nodeSep() const;
    void setNodeSep(double value);
    /// 10 without a canvas.
    double rankSep() const;
    void setRankSep(double value);
    /// Splines without a canvas.
    EdgeStyle edgeStyle() const;
    void setEdgeStyle(EdgeStyle value);
    /// Layered without a canvas.
    Layouter layoutEngine() const;
    void setLayoutEngine(Layouter value);
    /// Source Model Direction without a canvas.
    ZGraphBias bias() const;
    void setBias(ZGraphBias value);

    // The graph view.
    /// The clusters whose own flag is folded, nesting not considered.
    EntitySet<Cluster> foldedClusters() const override;
    /// The types of every notation.
    EntitySet<NodeType> nodeTypes() const override;
    /// The document itself.
    MutableGraph& parentGraph() const override { return const_cast<Database&>(*this); }
    void processPendingChanges() override { XQManagedObject::processPendingChanges(); }
    void beginUndoGrouping() override { XQManagedObject::beginUndoGrouping(); }
    void endUndoGrouping() override { XQManagedObject::endUndoGrouping(); }
    std::optional<bool> withinUndoGroup() const override { return XQManagedObject::withinUndoGroup(); }
    objectstore::UndoManager* undoManager() const override;
    /// Directed.
    [[nodiscard]] static EdgeType defaultEdgeType() { return EdgeType::directed; }

    // Creation; each throws CoreDataStorageError noCoreDataContext without a context to create in.
    /// A node of the type, in the document of the type's notation.
    Node& createNewNode(NodeType& nodeType) override;
    /// A node of the first notation's type with that identifier; none when no notation knows it.
    Node* createNewNode(const Identifier<NodeType>& nodeTypeID);
    /// A new cluster, placed under the parent when one is given.
    Cluster& createNewCluster(Cluster* parentCluster) override;
    /// The edge already leading from the first node to the second, or a new one of the kind the
    /// module-wide rule gives; no undo group of its own.
    Edge& createNewEdge(Node& from, Node& to) override;
    Domain& createNewDomain() override;
    /// Nothing to do: a node belongs to the document through its own link.
    void addNode(Node&) override {}
    /// Nothing to do: a cluster belongs to the document through its own link.
    void addCluster(Cluster&) override {}
    /// Gives every node without a type the Basics generic type; when that type cannot be had,
    /// nothing changes.
    void anchorTypelessNodes() override;
    /// Removes every cluster that holds neither nodes nor clusters.
    void deleteEmptyClusters();

    void removeAllStartingNodeType();
    /// The notation "com.zembrel.domains.basics"; none without it.
    [[nodiscard]] Domain* basicsDomain() const;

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
    /// Reads a layout setting of the canvas that counts, or the fallback when there is none.
    template <class Value> Value readSetting(Value (Canvas::*read)() const, Value fallback) const;
    /// Writes a layout setting of the canvas that counts, when there is one and the value changes.
    template <class Value> void writeSetting(Value (Canvas::*read)() const, void (Canvas::*write)(Value), Value value);

    std::filesystem::path fileName_ = "unnamed";
};

} // namespace ZembrelDataModel
