/*
 * Round-trip tests for the legacy entity classes. Objects are built by LegacyDocumentWriter, set
 * through the typed setters, loaded into a LoadedDocument and read back through the typed getters.
 * Relationships are checked from both ends. A second test pins down how absent or unreadable
 * stored values read. A death test shows that a relationship holding an object of the wrong class
 * stops the process with a message.
 */
#include "legacy/model/attribute.hpp"
#include "legacy/model/canvas.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "loaded_document.hpp"
#include "objectstore/managed_object_context.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace ZembrelDataModel;
using objectstore::ArchivedColor;
using objectstore::ArchivedFont;
using objectstore::Date;
using zgtest::LegacyDocumentWriter;
using zgtest::LoadedDocument;

namespace {

// The writer hands out plain ManagedObject references; a reference dynamic_cast throws
// std::bad_cast on a mismatch, so a wrong class fails the test instead of reading garbage.
template <class T> T& as(objectstore::ManagedObject& object) { return dynamic_cast<T&>(object); }

// Labels in the set's own order, with "-" for a missing label, so order comparisons also catch
// members that have no label.
template <class T> std::vector<std::string> labelsOf(const EntitySet<T>& set) {
    std::vector<std::string> labels;
    for (T* object : set) labels.push_back(object->label().value_or("-"));
    return labels;
}

} // namespace

// Every stored property written through the entity classes reads back through them.
TEST(LegacyEntities, EveryPropertyRoundTripsThroughADocument) {
    LegacyDocumentWriter doc;
    // Each database flag gets a distinct value, with careAboutRecommendations set false, so a
    // getter reading the wrong property would show.
    auto& db = as<Database>(doc.database());
    db.setShowNodeTypeInfo(true);
    db.setCareAboutMultiplicity(true);
    db.setCareAboutRecommendations(false);
    db.setDocName("Plan");
    db.setDocVersion("2");
    db.setDocAuthor("Ann");
    db.setDocComments("Notes");
    db.setDocKeywords("a, b");
    db.setLogic(GraphLogic::necessaryCondition);
    db.setName("plan");

    auto& canvas = as<Canvas>(doc.canvas());
    // Direction and graph type are set on the canvas but are read back below through the database.
    canvas.setDirection(ModelDirection::leftToRight);
    canvas.setMaxNodeWidth(150.5);
    canvas.setMaxNodeHeight(90);
    canvas.setNodeSep(12);
    canvas.setRankSep(14);
    canvas.setEdgeStyle(EdgeStyle::orthogonal);
    canvas.setLayoutEngine(Layouter::twopi);
    canvas.setGraphType(GraphType::nonStrictNonDirected);
    canvas.setBias(ZGraphBias::targetModelDirection);

    auto& domain = as<Domain>(doc.domain("IBIS"));
    domain.setAnnotation("Issues");
    domain.setShortName("IBS");
    domain.setDomainVersion(3);
    domain.setUrl("https://example.org/ibis");

    auto& type = as<NodeType>(doc.nodeType(domain, "Question"));
    auto& other = as<NodeType>(doc.nodeType(domain, "Idea"));
    type.setColor(ArchivedColor::sRGB(1, 0.5, 0));
    type.setFontColor(ArchivedColor::calibratedWhite(0.2));
    type.setAnnotation("Asks");
    type.setDummyText("?");
    // Marking the type with the database makes it appear in the database's startingNodeTypes,
    // checked after loading.
    type.setStartingPointMarker(&db);
    // Only the outgoing side is written; after loading, the other type's suggestedIncoming must
    // hold this type, which tests the inverse relationship.
    type.addToMany("suggestedOutgoing", other);
    // The four multiplicity bounds get 1 to 4 so that any two swapped getters would be caught.
    type.setOutgoingMultiplicityLower(1);
    type.setIncomingMultiplicityLower(2);
    type.setOutgoingMultiplicityUpper(3);
    type.setIncomingMultiplicityUpper(4);
    type.setNodeStyle(NodeStyle::task);
    type.setShowConnectors(true);
    type.setUserDefined(true);
    type.setIconBuildIn(true);
    type.setIconPosition(IconPosition::center);
    type.setIconName("question");
    type.setIconColor(ArchivedColor::deviceRGB(0, 0, 1));
    type.setIconSize(32);
    type.setIsEditable(true);
    type.setHotkey("q");
    type.setSameHead(true);
    type.setSameTail(true);
    type.setNodeTypeVersion(5);
    type.setContentType(NodeTypeContentType::verbatim);
    type.setFont(ArchivedFont{.name = "Helvetica", .size = 13});
    type.setAlwaysUsable(true);
    type.setPartOfModel(true);
    // An attribute row owned by the node type, read back as its first attribute's value.
    doc.attribute(type, "image.content", "string", "abc");

    auto& outer = as<Cluster>(doc.cluster("Outer"));
    // Passing outer as the parent nests inner in it; outer itself stays top-level.
    auto& inner = as<Cluster>(doc.cluster("Inner", &outer));
    inner.setAnnotation("nested");
    inner.setIsFolded(true);
    // The fourth component is an alpha of 0.5, checked so that alpha survives the archive.
    inner.setColor(ArchivedColor::sRGB(0, 1, 0, 0.5));
    inner.setFont(ArchivedFont{.name = "Menlo-Regular", .size = 11});

    // Node A is placed in the inner cluster, while B belongs to no cluster, so both cases of
    // cluster() are covered.
    auto& a = as<Node>(doc.node(type, "A", &inner));
    auto& b = as<Node>(doc.node(other, "B"));
    a.setAnnotation("first");
    a.setUrl("https://example.org/a");
    a.setRankGroup("r1");
    a.setExtReference("ext");
    a.setEffortHours(8);
    a.setCreated(Date{1000});
    a.setChanged(Date{2000});
    a.setProbability(0.25);
    a.setCompleteness(0.75);
    doc.attribute(a, "effort", "int", "8");

    auto& e = as<Edge>(doc.edge(a, b, "leads to"));
    e.setEdgeType(EdgeType::systemThinkingOpposite);
    e.setHeadLabel("head");
    e.setTailLabel("tail");
    e.setUrl("https://example.org/e");
    e.setAnnotation("why");
    e.setUsedForRanking(true);
    e.setWeight(3);
    e.setWidth(2.5);
    e.setCldIsDelayed(true);
    e.setCreated(Date{3000});
    e.setProbability(0.5);
    // Rows hang off the node type, node A, the edge and the database; the database's own
    // attributes set counts only the last.
    doc.attribute(e, "delayed", "bool", "true");
    doc.attribute(db, "misc", "string", "x");

    LoadedDocument loaded(doc);
    const Database& d = loaded.database();
    EXPECT_TRUE(d.showNodeTypeInfo());
    EXPECT_TRUE(d.careAboutMultiplicity());
    EXPECT_FALSE(d.careAboutRecommendations());
    EXPECT_EQ(d.docName(), "Plan");
    EXPECT_EQ(d.docVersion(), "2");
    EXPECT_EQ(d.docAuthor(), "Ann");
    EXPECT_EQ(d.docComments(), "Notes");
    EXPECT_EQ(d.docKeywords(), "a, b");
    EXPECT_EQ(d.logic(), GraphLogic::necessaryCondition);
    EXPECT_EQ(d.name(), "plan");
    EXPECT_EQ(d.direction(), ModelDirection::leftToRight);
    EXPECT_EQ(d.graphType(), GraphType::nonStrictNonDirected);
    // Exactly one domain, two nodes and one edge were written; any extra object made while loading
    // would change these counts.
    EXPECT_EQ(d.domains().size(), 1u);
    EXPECT_EQ(d.nodes().size(), 2u);
    EXPECT_EQ(d.edges().size(), 1u);
    // Clusters are listed in creation order, outer before inner, even though inner is the nested
    // one.
    EXPECT_EQ(labelsOf(d.clusters()), (std::vector<std::string>{"Outer", "Inner"}));
    EXPECT_EQ(d.attributes().size(), 1u);

    const Canvas* c = d.canvas().first();
    ASSERT_NE(c, nullptr);
    // The canvas name is never set here; "Canvas" is what the writer's canvas reads as after
    // loading.
    EXPECT_EQ(c->name(), "Canvas");
    EXPECT_EQ(c->database(), &d);
    EXPECT_EQ(c->maxNodeWidth(), 150.5);
    EXPECT_EQ(c->maxNodeHeight(), 90);
    EXPECT_EQ(c->nodeSep(), 12);
    EXPECT_EQ(c->rankSep(), 14);
    EXPECT_EQ(c->edgeStyle(), EdgeStyle::orthogonal);
    EXPECT_EQ(c->layoutEngine(), Layouter::twopi);
    EXPECT_EQ(c->bias(), ZGraphBias::targetModelDirection);

    const Domain* dom = *d.domains().begin();
    EXPECT_EQ(dom->label(), "IBIS");
    EXPECT_EQ(dom->annotation(), "Issues");
    EXPECT_EQ(dom->shortName(), "IBS");
    EXPECT_EQ(dom->database(), &d);
    EXPECT_EQ(dom->uid(), 6'666'600'001);
    EXPECT_EQ(dom->domainID(), "com.zembrel.domains.ibis");
    EXPECT_EQ(dom->domainVersion(), 3);
    EXPECT_EQ(dom->url(), "https://example.org/ibis");
    EXPECT_EQ(labelsOf(dom->nodeTypes()), (std::vector<std::string>{"Question", "Idea"}));

    const NodeType* t = dom->nodeTypes().first();
    // asArray exposes the set's order, so index 1 is the second type written, "Idea".
    const NodeType* idea = dom->nodeTypes().asArray().at(1);
    EXPECT_EQ(t->color(), ArchivedColor::sRGB(1, 0.5, 0));
    EXPECT_EQ(t->fontColor(), ArchivedColor::calibratedWhite(0.2));
    EXPECT_EQ(t->annotation(), "Asks");
    EXPECT_EQ(t->dummyText(), "?");
    EXPECT_EQ(t->domain(), dom);
    EXPECT_EQ(t->startingPointMarker(), &d);
    EXPECT_EQ(d.startingNodeTypes().first(), t);
    EXPECT_TRUE(t->suggestedOutgoing().contains(idea));
    EXPECT_TRUE(idea->suggestedIncoming().contains(t));
    EXPECT_EQ(t->outgoingMultiplicityLower(), 1);
    EXPECT_EQ(t->incomingMultiplicityLower(), 2);
    EXPECT_EQ(t->outgoingMultiplicityUpper(), 3);
    EXPECT_EQ(t->incomingMultiplicityUpper(), 4);
    // Idea's upper bound was never set and reads -1.
    EXPECT_EQ(idea->outgoingMultiplicityUpper(), -1);
    EXPECT_EQ(t->nodeStyle(), NodeStyle::task);
    EXPECT_TRUE(t->showConnectors() && t->userDefined() && t->iconBuildIn() && t->isEditable());
    EXPECT_TRUE(t->sameHead() && t->sameTail() && t->alwaysUsable() && t->partOfModel());
    EXPECT_FALSE(idea->userDefined());
    EXPECT_TRUE(idea->partOfModel()); // the model's default
    EXPECT_EQ(t->iconPosition(), IconPosition::center);
    EXPECT_EQ(t->iconName(), "question");
    EXPECT_EQ(t->iconColor(), ArchivedColor::deviceRGB(0, 0, 1));
    EXPECT_EQ(t->iconSize(), 32);
    EXPECT_EQ(t->uid(), 7'777'700'001);
    EXPECT_EQ(t->hotkey(), "q");
    EXPECT_EQ(t->nodeTypeID(), "com.zembrel.domains.ibis.Question");
    EXPECT_EQ(t->nodeTypeVersion(), 5);
    EXPECT_EQ(t->contentType(), NodeTypeContentType::verbatim);
    EXPECT_EQ(t->font(), (ArchivedFont{.name = "Helvetica", .size = 13}));
    EXPECT_EQ(t->attributes().first()->value(), "abc");
    EXPECT_EQ(labelsOf(t->nodes()), std::vector<std::string>{"A"});

    // Index 1 is the second cluster written, "Inner", whose parent must be "Outer".
    const Cluster* in = loaded.all<Cluster>().at(1);
    const Cluster* out = in->parent();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->parent(), nullptr);
    EXPECT_EQ(out->clusters().first(), in);
    EXPECT_EQ(in->annotation(), "nested");
    EXPECT_EQ(in->uid(), 1'111'100'002);
    EXPECT_EQ(in->database(), &d);
    EXPECT_TRUE(in->isFolded());
    EXPECT_FALSE(out->isFolded());
    EXPECT_EQ(in->color(), ArchivedColor::sRGB(0, 1, 0, 0.5));
    EXPECT_EQ(in->font(), (ArchivedFont{.name = "Menlo-Regular", .size = 11}));
    // A colour that was never set reads nullopt, not a default colour.
    EXPECT_EQ(out->color(), std::nullopt);
    EXPECT_EQ(labelsOf(in->nodes()), std::vector<std::string>{"A"});

    const auto nodes = loaded.all<Node>();
    const Node* na = nodes.at(0);
    const Node* nb = nodes.at(1);
    EXPECT_EQ(na->label(), "A");
    EXPECT_EQ(na->uid(), 2'222'200'001);
    // drawingOrder reads the same number as uid here, for the node and later for the edge.
    EXPECT_EQ(na->drawingOrder(), 2'222'200'001);
    EXPECT_EQ(na->annotation(), "first");
    EXPECT_EQ(na->database(), &d);
    EXPECT_EQ(na->nodeType(), t);
    EXPECT_EQ(na->cluster(), in);
    EXPECT_EQ(nb->cluster(), nullptr);
    EXPECT_EQ(na->url(), "https://example.org/a");
    EXPECT_EQ(na->rankGroup(), "r1");
    // Getters differ on absent values: rankGroup reads "" while created reads nullopt.
    EXPECT_EQ(nb->rankGroup(), "");
    EXPECT_EQ(na->extReference(), "ext");
    EXPECT_EQ(na->effortHours(), 8);
    EXPECT_EQ(na->created(), Date{1000});
    EXPECT_EQ(na->changed(), Date{2000});
    EXPECT_EQ(nb->created(), std::nullopt);
    EXPECT_EQ(na->probability(), 0.25);
    EXPECT_EQ(na->completeness(), 0.75);
    EXPECT_EQ(na->attributes().first()->name(), "effort");
    EXPECT_EQ(na->attributes().first()->node(), na);

    // The single edge a to b must be the first of a's outgoing and b's incoming, and a has nothing
    // incoming.
    const Edge* edge = na->outgoing().first();
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(nb->incoming().first(), edge);
    EXPECT_TRUE(na->incoming().empty());
    EXPECT_EQ(edge->edgeType(), EdgeType::systemThinkingOpposite);
    EXPECT_EQ(edge->database(), &d);
    EXPECT_EQ(edge->nodeFrom(), na);
    EXPECT_EQ(edge->nodeTo(), nb);
    EXPECT_EQ(edge->label(), "leads to");
    EXPECT_EQ(edge->headLabel(), "head");
    EXPECT_EQ(edge->tailLabel(), "tail");
    EXPECT_EQ(edge->url(), "https://example.org/e");
    EXPECT_EQ(edge->uid(), 4'444'400'001);
    EXPECT_EQ(edge->drawingOrder(), 4'444'400'001);
    EXPECT_EQ(edge->annotation(), "why");
    EXPECT_TRUE(edge->usedForRanking());
    EXPECT_EQ(edge->weight(), 3);
    EXPECT_EQ(edge->width(), 2.5);
    EXPECT_TRUE(edge->cldIsDelayed());
    EXPECT_EQ(edge->created(), Date{3000});
    EXPECT_EQ(edge->changed(), std::nullopt);
    EXPECT_EQ(edge->probability(), 0.5);
    const Attribute* row = edge->attributes().first();
    EXPECT_EQ(row->name(), "delayed");
    EXPECT_EQ(row->type(), "bool");
    EXPECT_EQ(row->value(), "true");
    EXPECT_EQ(row->edge(), edge);
    // A row attached to an edge reports no node, so an attribute belongs to one owner.
    EXPECT_EQ(row->node(), nullptr);
    EXPECT_EQ(d.attributes().first()->database(), &d);
}

TEST(LegacyEntities, AbsentValuesReadAsTheFrameworkReadsThem) {
    LegacyDocumentWriter doc;
    auto& type = doc.nodeType(doc.domain("IBIS"), "Question");
    doc.node(type, "A");
    // Bytes that are no colour archive make color() read nullopt rather than fail.
    type.setValue("color", objectstore::Bytes{1, 2, 3}); // damaged archive
    // A valid font archive stored under a colour property also reads as nullopt, so an archive of
    // the wrong kind counts as absent.
    type.setValue("iconColor", objectstore::encodeArchivedFont({.name = "Helvetica", .size = 1}).value());
    LoadedDocument loaded(doc);
    const Database& d = loaded.database();
    EXPECT_EQ(d.docName(), "");
    EXPECT_EQ(d.docKeywords(), "");
    // name distinguishes absence with nullopt, while docName and docKeywords read absent as "".
    EXPECT_EQ(d.name(), std::nullopt);
    EXPECT_FALSE(d.careAboutMultiplicity());
    EXPECT_EQ(d.logic(), GraphLogic::noLogic);
    const NodeType* t = loaded.all<NodeType>().at(0);
    EXPECT_EQ(t->color(), std::nullopt);
    EXPECT_EQ(t->iconColor(), std::nullopt);
    EXPECT_EQ(t->font(), std::nullopt);
    EXPECT_EQ(t->annotation(), std::nullopt);
    EXPECT_FALSE(t->alwaysUsable());
    const Node* n = loaded.all<Node>().at(0);
    EXPECT_EQ(n->url(), std::nullopt);
    // Unset numbers and flags read as 0.0 and false.
    EXPECT_EQ(n->completeness(), 0.0);
    EXPECT_TRUE(n->attributes().empty());
}

TEST(LegacyEntitiesDeathTest, AnObjectOfAnotherClassStops) {
    // The threadsafe style runs the statement in a freshly started child, so registering "Node"
    // below does not affect the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Registering "Node" with an empty second argument makes the inserted object not a Node
    // entity; reading it through the typed nodeFrom() then stops with the given message.
    EXPECT_DEATH(
        {
            ZPersistentContainer container("wrong");
            objectstore::registerManagedObjectClass("Node", {});
            auto& node = container.viewContext().insertNewObject("Node");
            auto& edge = dynamic_cast<Edge&>(container.viewContext().insertNewObject("Edge"));
            edge.setToOne("nodeFrom", &node);
            (void)edge.nodeFrom();
        },
        "Wrong object type: not Node");
}
