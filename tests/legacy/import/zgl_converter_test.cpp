/*
 * Tests the conversion of legacy documents into ZGL graphs and ZGL text. A fixture builds each
 * document in memory with a writer. It then runs either the converter's private graph step,
 * through a test-access struct, or the full conversion. The tests compare node, group and edge
 * ids, attribute tables, report notes and the written text with expected values. The graph step
 * appends notes to a ConversionReport as it goes, so tests read the notes after building. Some
 * tests write stores to disk, spawn child processes or run on a small stack to check reloading,
 * repeatable bytes and conversion without deep recursion.
 */
#include "legacy/import/zgl_converter.hpp"

#include "legacy/import/legacy_document.hpp"

#include "foundation/zerror.hpp"
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "support/files.hpp"
#include "support/legacy_document_writer.hpp"
#include "support/small_stack.hpp"
#include "zgl/lexer.hpp"
#include "zgl/parser.hpp"
#include "zgl/zgl_exporter.hpp"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ZembrelLegacyImport {

// The converter's private steps, for the tests that look at the graph before it is written.
struct ZGLConverterTestAccess {
    // Forwards to the converter's private graph step, so a test can inspect the ZGraph and the
    // notes added to report before any ZGL text is produced.
    static zgraph::ZGraph buildGraph(const ZembrelDataModel::Database& database, const std::string& name,
                                     ConversionReport& report) {
        return ZGLConverter::buildGraph(database, name, report);
    }
    // Returns the comment text the converter would put above the graph, or nullopt when there is
    // none. DocumentHeader expects nullopt when no document property is set and the report holds
    // no notes.
    static std::optional<std::string> documentHeader(const ZembrelDataModel::Database& database,
                                                     const ConversionReport& report) {
        return ZGLConverter::documentHeader(database, report);
    }
};

} // namespace ZembrelLegacyImport

using namespace ZembrelLegacyImport;
using Note = ConversionReport::Note;
using objectstore::ManagedObject;
using zgraph::EdgeId;
using zgraph::Group;
using zgraph::NodeId;
using zgraph::ZGraph;
namespace Attributes = zgraph::Attributes;
using Notes = std::vector<Note>;
using Texts = std::vector<std::string>;

namespace {

// Documents written in memory. Notation labels give their ids ("com.zembrel.domains." + the
// lower-cased label: "IBIS", "Causal Loop Diagram", "Basics" are known, anything else is the
// document's own); the writer numbers objects from the counters' bases, drawing order = uid.
class ConverterTest : public ::testing::Test {
protected:
    // Owns the document under test. Every helper below adds objects to it, and uids come from the
    // writer's counters in creation order unless a test sets them.
    zgtest::LegacyDocumentWriter doc;
    // Filled by graph(). Tests read its notes after the build. zgl() runs its own converter and
    // leaves this report untouched.
    ConversionReport report;

    // A dynamic_cast to a reference throws std::bad_cast if the writer's database is not a
    // ZembrelDataModel::Database.
    ZembrelDataModel::Database& database() {
        return dynamic_cast<ZembrelDataModel::Database&>(doc.database());
    }

    // Reuses a registered Domain whose label equals notation, so every node of one notation shares
    // one domain object. A new domain is created only when none matches.
    ManagedObject& type(const std::string& notation, const std::string& label) {
        for (ManagedObject* domain : doc.context().registeredObjects())
            if (domain->entity().name() == "Domain" && domain->stringValue("label") == notation)
                return doc.nodeType(*domain, label);
        return doc.nodeType(doc.domain(notation), label);
    }
    // A null cluster puts the node at the top level of the document.
    ManagedObject& node(const std::string& notation, const std::string& typeLabel, const std::string& label,
                        ManagedObject* cluster = nullptr) {
        return doc.node(type(notation, typeLabel), label, cluster);
    }
    // Creates the node through an IBIS Question type and then clears its type. As a side effect,
    // the document gains an IBIS domain and a Question type even though no typed node uses them.
    ManagedObject& typeless(const std::string& label) {
        ManagedObject& n = doc.node(type("IBIS", "Question"), label);
        n.setToOne("nodeType", nullptr);
        return n;
    }

    // Builds through the access struct with this fixture's report. The default name "Plan" becomes
    // the graph's label and the source of its id.
    ZGraph graph(const std::string& name = "Plan") {
        return ZGLConverterTestAccess::buildGraph(database(), name, report);
    }
    // Runs the whole conversion, including the export, with a fresh converter, and returns only
    // the text.
    std::string zgl(const std::string& name = "Plan") {
        return ZGLConverter().convert(database(), name).zgl();
    }

    // Missing values come back as the text "<unset>", so a test can compare an absent graph
    // attribute as a plain string.
    static std::string graphValue(const ZGraph& g, const zgraph::AttributeDefinition& definition) {
        auto values = g.getGraphAttributes();
        auto found = values.find(definition.id);
        return found == values.end() ? "<unset>" : found->second;
    }
    // Unwraps a typed definition and reuses the untyped lookup above.
    template <class T>
    static std::string graphValue(const ZGraph& g, const zgraph::TypedAttributeDefinition<T>& definition) {
        return graphValue(g, definition.asDefinition());
    }
    /// The element's own values without its item order.
    template <class Id> static zgraph::ValueTable own(const ZGraph& g, const Id& id) {
        zgraph::ValueTable values;
        if constexpr (std::is_same_v<Id, Group>)
            values = g.getAttributes(id);
        else
            values = g.getOwnAttributes(id);
        std::erase_if(values, [](const auto& entry) { return entry.first.id.ends_with(".itemOrder"); });
        return values;
    }
    // Node ids in the order the graph returns them, which the tests treat as the written order.
    static Texts nodeIds(const ZGraph& g) {
        Texts ids;
        for (const NodeId& id : g.nodes())
            ids.push_back(id.id);
        return ids;
    }
    static Texts groupIds(const ZGraph& g) {
        Texts ids;
        for (const Group& group : g.groups())
            ids.push_back(group.id.id);
        return ids;
    }
    static Texts edgeIds(const ZGraph& g) {
        Texts ids;
        for (const zgraph::Edge& edge : g.edges())
            ids.push_back(edge.id.id + ":" + edge.from.id + ">" + edge.to.id + ":" + g.edgeType(edge).id.id);
        return ids;
    }
};

} // namespace

// Both factories prefix the cause's own description, and what() gives the same text as
// description().
TEST_F(ConverterTest, ErrorTexts) {
    const zgraph::ZError cause = zgraph::ZError::idCollision("e4444400007");
    EXPECT_EQ(ConversionError::graphConstructionFailed(cause).description(),
              "Could not build the graph: " + cause.description());
    EXPECT_EQ(ConversionError::exportFailed(cause).description(),
              "Could not write ZGL: " + cause.description());
    EXPECT_EQ(ConversionError::exportFailed(cause).case_(), ConversionError::Case::exportFailed);
    EXPECT_STREQ(ConversionError::exportFailed(cause).what(),
                 ("Could not write ZGL: " + cause.description()).c_str());
}

// Ids share one space with the installed notation's types and the edges' ids, which are not
// minted: a group or node named like one of them takes the next free suffix.
TEST_F(ConverterTest, MintedIdsKeepClearOfTheGraphsOtherIds) {
    // A node labelled exactly like the id the edge below gets ("e" plus its uid).
    ManagedObject& a = node("IBIS", "Question", "e4444400007");
    ManagedObject& b = node("IBIS", "Idea", "Yes");
    // The edge takes "e4444400007" unchanged, so the node minted from that label moves on to the
    // "_2" suffix.
    doc.edge(a, b).setValue("uid", std::int64_t{4444400007});
    // The cluster's label matches the IBIS edge type answered_by, so its group id becomes
    // "answered_by_2".
    node("IBIS", "Question", "Why?", &doc.cluster("answered_by"));
    const ZGraph g = graph();
    EXPECT_EQ(groupIds(g), Texts{"answered_by_2"});
    // "Why?" is lower-cased and loses its punctuation, giving "why"; "Yes" becomes "yes".
    EXPECT_EQ(nodeIds(g), (Texts{"e4444400007_2", "yes", "why"}));
    EXPECT_EQ(edgeIds(g), Texts{"e4444400007:e4444400007_2>yes:answered_by"});
    // The export must accept the suffixed ids as well.
    EXPECT_NO_THROW((void)zgl());
}

// A document the graph cannot take fails whole, with the error that stopped it: here two edges
// of one uid.
TEST_F(ConverterTest, AFailedDocumentCarriesTheErrorThatStoppedIt) {
    ManagedObject& a = node("IBIS", "Question", "Why?");
    ManagedObject& b = node("IBIS", "Idea", "Yes");
    // Two edges of one uid: the second would take the id the first already holds.
    doc.edge(a, b).setValue("uid", std::int64_t{4444400007});
    doc.edge(a, b).setValue("uid", std::int64_t{4444400007});
    // Conversion must throw. Reaching FAIL means it returned a result instead.
    try {
        (void)ZGLConverter().convert(database(), "Plan");
        FAIL() << "converted";
    } catch (const ConversionError& error) {
        // The case, the wrapped ZError and the combined description are all checked, so the cause
        // survives the wrap.
        EXPECT_EQ(error.case_(), ConversionError::Case::graphConstructionFailed);
        EXPECT_EQ(error.error(), zgraph::ZError::idCollision("e4444400007"));
        EXPECT_EQ(error.description(),
                  "Could not build the graph: " + zgraph::ZError::idCollision("e4444400007").description());
    }
}

// A carried-over name keeps clear of the installed notation's types and of the Annotation
// extension's when the document takes it on, which happens after the carried-over types.
TEST(ConverterCarriedOverNames, KeepClearOfEveryTypeTheGraphHoldsOrWillHold) {
    // One node to create: its notation label, its type label and its own label.
    struct Typed {
        std::string notation, type, label;
    };
    // nodes are created in order. types holds each node's expected type id in the graph's node
    // order.
    struct Case {
        std::vector<Typed> nodes;
        Texts types; // of the nodes, in order
    } const cases[] = {
        // IBIS is primary; its Answer is installed although no Idea is used.
        {{{"IBIS", "Question", "Why?"}, {"IBIS", "Question", "How?"}, {"Gadgets", "Answer", "Yes"}},
         {"Question", "Question", "Answer_"}},
        // The document's own notation; a Basics note takes on the extension after the own types.
        {{{"Gadgets", "Warning", "Careful"}, {"Basics", "Note", "See"}}, {"Warning_", "Annotation"}},
        {{{"Gadgets", "Annotation", "Aside"}, {"Basics", "Note", "See"}}, {"Annotation_", "Annotation"}},
        // Without the extension the names are free.
        {{{"Gadgets", "Warning", "Careful"}}, {"Warning"}},
    };
    // Each case gets its own writer, so uids and domains start afresh.
    for (const Case& c : cases) {
        zgtest::LegacyDocumentWriter doc;
        std::map<std::string, ManagedObject*> notations;
        for (const Typed& typed : c.nodes) {
            // A reference into the map lets the first node of a notation create the domain, and
            // later nodes reuse it.
            ManagedObject*& notation = notations[typed.notation];
            if (!notation)
                notation = &doc.domain(typed.notation);
            doc.node(doc.nodeType(*notation, typed.type), typed.label);
        }
        const auto& database = dynamic_cast<ZembrelDataModel::Database&>(doc.database());
        ConversionReport report;
        ZGraph g;
        // A ZError from the build is reported under the case's last expected type, and the case is
        // skipped instead of aborting the loop.
        try {
            g = ZGLConverterTestAccess::buildGraph(database, "Plan", report);
        } catch (const zgraph::ZError& error) {
            ADD_FAILURE() << c.types.back() << ": " << error.description();
            continue;
        }
        Texts types;
        for (const NodeId& id : g.nodes())
            types.push_back(g.nodeType(id).id.str());
        EXPECT_EQ(types, c.types);
        EXPECT_NO_THROW((void)ZGLConverter().convert(database, "Plan")) << c.types.back();
    }
}

TEST_F(ConverterTest, DocumentWithoutTypedNodes) {
    // The explicit uids put "a" before "b" in the notes, although "a" was created second: the
    // drops are noted in uid order.
    typeless("b").setValue("uid", std::int64_t{2222200009});
    typeless("a").setValue("uid", std::int64_t{2222200003});
    // Stored logic 2 maps to "Necessary Condition", the same mapping
    // StoredLogicAndDirectionOutsideTheirTables checks.
    database().setValue("logic", std::int64_t{2});
    // The name "My Plan" gives the notation "MyPlan", with the space removed, and the graph id
    // "myPlan", which starts lower case.
    const ZGraph g = graph("My Plan");
    EXPECT_EQ(report.notes, (Notes{Note::dropped("node 2222200003", "it has no node type"),
                                   Note::dropped("node 2222200009", "it has no node type"),
                                   Note::notationReconstructed("unknown", "MyPlan")}));
    EXPECT_EQ(graphValue(g, Attributes::Group::notation()), "MyPlan");
    EXPECT_EQ(graphValue(g, Attributes::Group::diagramLogic()), "Necessary Condition");
    // A reconstructed notation of this kind extends nothing.
    EXPECT_EQ(graphValue(g, Attributes::Group::extendsNotation()), "<unset>");
    EXPECT_EQ(graphValue(g, Attributes::Group::Id()), "myPlan");
    EXPECT_EQ(graphValue(g, Attributes::Group::label()), "My Plan");
    // Both nodes were untyped, so the graph ends up with no nodes at all.
    EXPECT_TRUE(g.nodes().empty());
}

TEST_F(ConverterTest, PrimaryNotationByCountThenIdAndLabel) {
    // Two notations of 5 nodes each without labels: the id decides.
    for (const char* notation : {"b", "a"})
        for (int i = 0; i < 5; ++i)
            node(notation, "Thing", "t");
    // Clearing every domain label leaves two notations tied on node count with no labels. Only the
    // id "com.zembrel.domains.a" < "...b" makes "a" primary.
    for (ManagedObject* object : doc.context().registeredObjects())
        if (object->entity().name() == "Domain")
            object->setValue("label", std::monostate{});
    (void)graph();
    // Only the first note is checked. Later notes about carried-over types are not part of this
    // case.
    ASSERT_GE(report.notes.size(), 1u);
    EXPECT_EQ(report.notes[0], Note::secondaryNotation("com.zembrel.domains.b", 5));
}

// Zulu's 7 nodes outweigh Alpha's 3 even though its id sorts later. Basics becomes the Annotation
// extension instead of a secondary notation.
TEST_F(ConverterTest, PrimaryNotationWithMoreNodesWhateverItsId) {
    for (int i = 0; i < 3; ++i)
        node("Alpha", "Thing", "t");
    for (int i = 0; i < 7; ++i)
        node("Zulu", "Thing", "t");
    for (int i = 0; i < 4; ++i)
        node("Basics", "Note", "n");
    const ZGraph g = graph();
    ASSERT_GE(report.notes.size(), 1u);
    EXPECT_EQ(report.notes[0], Note::secondaryNotation("Alpha", 3));
    EXPECT_EQ(graphValue(g, Attributes::Group::notation()), "Zulu");
    EXPECT_EQ(graphValue(g, Attributes::Group::extensions()), "Annotation");
}

TEST_F(ConverterTest, FullTiesBetweenNotationsEndInUidOrder) {
    // Two domains with the same label, and therefore the same id, tie on count, label and id.
    ManagedObject& first = doc.domain("Same");
    ManagedObject& second = doc.domain("Same");
    // The lower uid makes the second domain come first, so it is primary, and the first is noted
    // as secondary with its 1 node.
    second.setValue("uid", std::int64_t{6666600000}); // below the first
    doc.node(doc.nodeType(first, "Thing"), "x");
    doc.node(doc.nodeType(second, "Other"), "y");
    const ZGraph g = graph();
    ASSERT_GE(report.notes.size(), 1u);
    EXPECT_EQ(report.notes[0], Note::secondaryNotation("Same", 1));
    // The primary one is the second notation: its type resolves first, the other's too.
    EXPECT_EQ(report.notes[1], Note::nodeTypeCarriedOver("Thing", "Thing"));
}

// Nodes sort by drawingOrder, then by uid: a (1, …03), b (1, …09), c (2, …07).
TEST_F(ConverterTest, NodesByDrawingOrderThenUid) {
    struct Row {
        const char* label;
        std::int64_t drawingOrder, uid;
    };
    for (const Row& row : {Row{"c", 2, 2222200007}, Row{"b", 1, 2222200009}, Row{"a", 1, 2222200003}}) {
        ManagedObject& n = node("IBIS", "Question", row.label);
        n.setValue("drawingOrder", row.drawingOrder);
        n.setValue("uid", row.uid);
    }
    EXPECT_EQ(nodeIds(graph()), (Texts{"a", "b", "c"}));
}

TEST_F(ConverterTest, EdgesWithMissingEndsOrUntypedEnds) {
    ManagedObject& question = node("IBIS", "Question", "Q");
    ManagedObject& idea = node("IBIS", "Idea", "I");
    // The typeless node is dropped. The edge to it gets no note of its own, because only the
    // node's drop is reported.
    ManagedObject& loose = typeless("L");
    ManagedObject& kept = doc.edge(question, idea);
    // The second edge in creation order. Its uid is 4444400002, and clearing nodeTo drops it.
    ManagedObject& toNothing = doc.edge(question, idea);
    toNothing.setToOne("nodeTo", nullptr);
    ManagedObject& fromNothing = doc.edge(question, idea);
    fromNothing.setToOne("nodeFrom", nullptr);
    // The new uid puts this edge's note before the other missing-end note: the drops appear in uid
    // order.
    fromNothing.setValue("uid", std::int64_t{4444400000});
    doc.edge(question, loose);
    const ZGraph g = graph();
    EXPECT_EQ(report.notes,
              (Notes{Note::dropped("node " + std::to_string(*loose.int64Value("uid")), "it has no node type"),
                     Note::dropped("edge 4444400000", "one of its ends is missing"),
                     Note::dropped("edge 4444400002", "one of its ends is missing")}));
    // Only the first edge survives, keeping "e" plus its uid and the IBIS type answered_by.
    EXPECT_EQ(edgeIds(g), (Texts{"e" + std::to_string(*kept.int64Value("uid")) + ":q>i:answered_by"}));
}

TEST_F(ConverterTest, EdgeTypeDecisions) {
    ManagedObject& q = node("IBIS", "Question", "Q");
    ManagedObject& a = node("IBIS", "Idea", "A");
    ManagedObject& pro = node("IBIS", "Pro", "P");
    ManagedObject& con = node("IBIS", "Con", "C");
    // Reversed is the first edge, with uid 4444400001. Its head and tail labels should swap when
    // it is turned round.
    ManagedObject& reversed = doc.edge(pro, a); // only Answer → Pro exists: turned round
    reversed.setValue("headLabel", std::string("h"));
    reversed.setValue("tailLabel", std::string("t"));
    doc.edge(pro, a);
    doc.edge(pro, a);
    doc.edge(con, a);   // turned round, noted first: "ConAnswer" before "ProAnswer"
    doc.edge(a, q);     // both directions exist: the forward type
    doc.edge(pro, con); // neither direction: one type for both edges
    doc.edge(pro, con);
    const ZGraph g = graph();
    // The synthesised type is noted first. Reversals follow with their counts: Con with 1 edge,
    // then Pro with 3.
    EXPECT_EQ(report.notes,
              (Notes{Note::edgeTypeSynthesised("Pro", "Con", "proToCon"),
                     Note::edgeReversed("Con", "Answer", 1), Note::edgeReversed("Pro", "Answer", 3)}));
    // Turned-round edges keep their uids but run from the Idea to the Pro or Con. Both pro→con
    // edges share the one synthesised type.
    EXPECT_EQ(edgeIds(g),
              (Texts{"e4444400001:a>p:supports", "e4444400002:a>p:supports", "e4444400003:a>p:supports",
                     "e4444400004:a>c:objects_to", "e4444400005:a>q:answer_questions_question",
                     "e4444400006:p>c:proToCon", "e4444400007:p>c:proToCon"}));
    // The stored head label "h" comes out as the tail label and "t" as the head label, because the
    // ends swapped. penwidth 1.0 appears as well.
    EXPECT_EQ(
        own(g, EdgeId("e4444400001")),
        (zgraph::ValueTable{{"edge.headlabel", "t"}, {"edge.penwidth", "1.0"}, {"edge.taillabel", "h"}}));
    // The synthesised type has no values of its own.
    EXPECT_EQ(g.getAllAttributes(zgraph::EdgeTypeId("proToCon")), zgraph::ValueTable{});
    // The document's own notation extends IBIS; its name would be the key "IBIS".
    EXPECT_EQ(graphValue(g, Attributes::Group::notation()), "IBIS_");
    EXPECT_EQ(graphValue(g, Attributes::Group::extendsNotation()), "IBIS");
}

TEST_F(ConverterTest, BuiltInNotationAloneIsNotExtended) {
    // Only built-in IBIS types are used, so the reversal alone does not create a notation of the
    // document's own.
    ManagedObject& a = node("IBIS", "Idea", "A");
    doc.edge(node("IBIS", "Pro", "P"), a); // turned round, but nothing of the document's own
    const ZGraph g = graph();
    EXPECT_EQ(report.notes, (Notes{Note::edgeReversed("Pro", "Answer", 1)}));
    EXPECT_EQ(graphValue(g, Attributes::Group::notation()), "IBIS");
    EXPECT_EQ(graphValue(g, Attributes::Group::extendsNotation()), "<unset>");
    EXPECT_EQ(graphValue(g, Attributes::Group::extensions()), "<unset>");
}

TEST_F(ConverterTest, CarriedOverTypesMakeANotationOfTheDocumentsOwn) {
    node("IBIS", "Question", "Q");
    // Gadget is not among IBIS's installed types, so it is carried over. The carried-over type
    // makes the notation "IBIS_", which extends IBIS.
    node("IBIS", "Gadget", "G");
    const ZGraph g = graph();
    EXPECT_EQ(report.notes, (Notes{Note::nodeTypeCarriedOver("Gadget", "Gadget")}));
    EXPECT_EQ(graphValue(g, Attributes::Group::notation()), "IBIS_");
    EXPECT_EQ(graphValue(g, Attributes::Group::extendsNotation()), "IBIS");
}

// Labels that would clash with a registry key take a "_" suffix after spaces are removed, for
// example "Concept Map" → "ConceptMap_". "Gadgets" clashes with none and stays as it is.
TEST_F(ConverterTest, ReconstructedNamesStayClearOfRegistryKeys) {
    const struct {
        const char* label;
        const char* name;
    } cases[] = {{"Concept Map", "ConceptMap_"},
                 {"Timeline", "Timeline_"},
                 {"C4", "C4_"},
                 {"ADTree", "ADTree_"},
                 {"Gadgets", "Gadgets"}};
    for (const auto& c : cases) {
        zgtest::LegacyDocumentWriter own;
        own.node(own.nodeType(own.domain(c.label), "Thing"), "t");
        ConversionReport notes;
        const ZGraph g = ZGLConverterTestAccess::buildGraph(
            dynamic_cast<ZembrelDataModel::Database&>(own.database()), "Plan", notes);
        EXPECT_EQ(graphValue(g, Attributes::Group::notation()), c.name) << c.label;
        // The reconstruction note is the last one and names both the label and the chosen name.
        EXPECT_EQ(notes.notes.back(), Note::notationReconstructed(c.label, c.name)) << c.label;
        // Written with its own notation block, so its type reads back.
        const std::string written =
            ZGLConverter().convert(dynamic_cast<ZembrelDataModel::Database&>(own.database()), "Plan").zgl();
        // The text opens with the notation block, so the reconstructed type can be resolved when
        // read back.
        EXPECT_TRUE(written.starts_with("znotation " + std::string(c.name))) << written;
    }
}

TEST_F(ConverterTest, StoredLogicAndDirectionOutsideTheirTables) {
    const struct {
        std::int64_t logic, direction;
        const char* logicText;
        const char* directionText;
        Notes notes;
    } cases[] = {
        {0, 0, "None", "Right to Left", {}},
        {1, 1, "Sufficient Cause", "Left to Right", {}},
        {2, 2, "Necessary Condition", "Bottom to Top", {}},
        {0, 3, "None", "Top to Bottom", {}},
        {7,
         4,
         "<unset>",
         "<unset>",
         {Note::dropped("diagram logic 7", "it has no ZGL counterpart"),
          Note::dropped("layout direction 4", "it has no ZGL counterpart")}},
        {-1,
         -1,
         "<unset>",
         "<unset>",
         {Note::dropped("diagram logic -1", "it has no ZGL counterpart"),
          Note::dropped("layout direction -1", "it has no ZGL counterpart")}},
    };
    for (const auto& c : cases) {
        zgtest::LegacyDocumentWriter own;
        own.node(own.nodeType(own.domain("Gadgets"), "Thing"), "t");
        own.database().setValue("logic", c.logic);
        // The layout direction is read from the canvas, the logic from the database.
        own.canvas().setValue("direction", c.direction);
        ConversionReport notes;
        const auto& db = dynamic_cast<ZembrelDataModel::Database&>(own.database());
        const ZGraph g = ZGLConverterTestAccess::buildGraph(db, "Plan", notes);
        EXPECT_EQ(graphValue(g, Attributes::Group::diagramLogic()), c.logicText) << c.logic;
        EXPECT_EQ(graphValue(g, Attributes::Group::layoutDirection()), c.directionText) << c.direction;
        // Every case first notes the carried-over Thing and the reconstructed Gadgets notation;
        // any dropped values follow them.
        Notes expected{Note::nodeTypeCarriedOver("Thing", "Thing"),
                       Note::notationReconstructed("Gadgets", "Gadgets")};
        expected.insert(expected.end(), c.notes.begin(), c.notes.end());
        EXPECT_EQ(notes.notes, expected) << c.logic;
        // Values that were dropped must not keep the export from running.
        EXPECT_NO_THROW((void)ZGLConverter().convert(db, "Plan"));
    }
}

TEST_F(ConverterTest, GraphIdAndLabelFromTheDocumentName) {
    node("IBIS", "Question", "Q");
    const ZGraph named = graph("Quarterly plan");
    EXPECT_EQ(graphValue(named, Attributes::Group::Id()), "quarterlyPlan");
    // A name with no usable letters or digits falls back to the id "zembrelDocument", while the
    // label keeps the name exactly as given.
    const ZGraph unnamed = graph("?? — !!");
    EXPECT_EQ(graphValue(unnamed, Attributes::Group::Id()), "zembrelDocument");
    EXPECT_EQ(graphValue(unnamed, Attributes::Group::label()), "?? — !!");
    // "Graph" would give the id "graph", which is suffixed to "graph_".
    EXPECT_EQ(graphValue(graph("Graph"), Attributes::Group::Id()), "graph_");
    // A clean document without properties has no header.
    EXPECT_EQ(graphValue(named, Attributes::Group::comment()), "<unset>");
}

TEST_F(ConverterTest, ClustersNestDepthFirstInUidOrder) {
    // Clusters with chosen uids, each labelled "c" plus its uid, so the ids show the order
    // directly.
    auto cluster = [&](std::int64_t uid, ManagedObject* parent = nullptr) -> ManagedObject& {
        ManagedObject& c = doc.cluster("c" + std::to_string(uid), parent);
        c.setValue("uid", uid);
        return c;
    };
    cluster(30);
    ManagedObject& ten = cluster(10);
    cluster(20);
    cluster(12, &ten);
    cluster(11, &ten);
    const ZGraph g = graph();
    // Top-level clusters in uid order 10, 20, 30, each followed by its children in uid order (11,
    // 12 under 10): depth first.
    EXPECT_EQ(groupIds(g), (Texts{"c10", "c11", "c12", "c20", "c30"}));
    EXPECT_EQ(g.parentGroup(Group("c11")), Group("c10"));
    EXPECT_EQ(g.parentGroup(Group("c10")), Group::root());
}

TEST_F(ConverterTest, GroupsAndNodesShareOneMinter) {
    // Group and node ids come from one pool: a duplicate group label gets "_2", and a node named
    // like a group moves aside.
    ManagedObject& risks = doc.cluster("Risks");
    ManagedObject& again = doc.cluster("Risks");
    // With no label, the cluster's id falls back to "group" plus its uid.
    ManagedObject& unlabelled = doc.cluster("x");
    unlabelled.setValue("label", std::monostate{});
    // An empty label also falls back to "group" plus its uid. As the tables below show, the id
    // becomes the label of the unlabelled group but not of this one, which keeps "".
    ManagedObject& empty = doc.cluster("");
    ManagedObject& idea = doc.cluster("Idea");
    node("IBIS", "Idea", "Idea", &risks);
    ManagedObject& bare = node("IBIS", "Question", "x", &again);
    bare.setValue("label", std::monostate{});
    node("IBIS", "Question", "Node");
    const ZGraph g = graph();
    // Groups come out in uid order: risks, risks_2, group…03, group…04, idea.
    EXPECT_EQ(groupIds(g), (Texts{"risks", "risks_2", "group1111100003", "group1111100004", "idea"}));
    EXPECT_EQ(own(g, Group("risks")), (zgraph::ValueTable{{"group.id", "risks"}, {"group.label", "Risks"}}));
    EXPECT_EQ(own(g, Group("group1111100003")),
              (zgraph::ValueTable{{"group.id", "group1111100003"}, {"group.label", "group1111100003"}}));
    EXPECT_EQ(own(g, Group("group1111100004")),
              (zgraph::ValueTable{{"group.id", "group1111100004"}, {"group.label", ""}}));
    // The node "Idea" finds "idea" taken by the group and gets "idea_2". The unlabelled node falls
    // back to "n" plus its uid. "Node" takes the "_" suffix.
    EXPECT_EQ(nodeIds(g), (Texts{"idea_2", "n2222200002", "node_"}));
    EXPECT_EQ(g.group(NodeId("idea_2")), Group("risks"));
    EXPECT_EQ(g.group(NodeId("n2222200002")), Group("risks_2"));
    EXPECT_EQ(g.group(NodeId("node_")), Group::root());
    // The unlabelled node keeps an empty label instead of repeating its minted id.
    EXPECT_EQ(own(g, NodeId("n2222200002")), (zgraph::ValueTable{{"node.label", ""}}));
    (void)empty;
    (void)idea;
}

TEST_F(ConverterTest, NodesOfUnreachableClustersGoToTheRoot) {
    // A cluster below one that is not the document's: no top-level cluster leads to it.
    ManagedObject& outside = doc.cluster("Outside");
    // Detached from the database, this cluster is no longer a top-level cluster of the document,
    // so nothing leads down to B.
    outside.setToOne("database", nullptr);
    node("IBIS", "Question", "Q", &doc.cluster("B", &outside));
    const ZGraph g = graph();
    EXPECT_TRUE(g.groups().empty());
    EXPECT_EQ(g.group(NodeId("q")), Group::root());
    // Unreachable clusters vanish without a note, and their nodes move to the root.
    EXPECT_TRUE(report.notes.empty());
}

// Walking up from each cluster in uid order, the first cluster met twice is where a cycle of
// parents closes: it is written at the top level, in its uid's place, with everything below it.
TEST_F(ConverterTest, ClusterCyclesBreakWhereTheyClose) {
    // The uids follow creation order: Tail 01, X 02, Y 03, Top 04, Self 05.
    ManagedObject& tail = doc.cluster("Tail"); // 1111100001, below X
    ManagedObject& x = doc.cluster("X");       // 1111100002
    ManagedObject& y = doc.cluster("Y", &x);   // 1111100003
    // X and Y are now each other's parent. Walking up from Tail meets X, Y, then X again, so the
    // cycle closes at X.
    x.setToOne("parent", &y);
    tail.setToOne("parent", &x);
    doc.cluster("Top");                        // 1111100004
    ManagedObject& self = doc.cluster("Self"); // 1111100005, its own parent
    self.setToOne("parent", &self);
    node("IBIS", "Question", "Q", &y);
    node("IBIS", "Question", "R", &self);
    const ZGraph g = graph();
    // X is written at the top level, first, because Tail (the lowest uid) leads to it. Tail and Y
    // sit under X, then come Top and Self.
    EXPECT_EQ(groupIds(g), (Texts{"x", "tail", "y", "top", "self"}));
    EXPECT_EQ(g.parentGroup(Group("x")), Group::root());
    EXPECT_EQ(g.parentGroup(Group("tail")), Group("x"));
    EXPECT_EQ(g.parentGroup(Group("y")), Group("x"));
    EXPECT_EQ(g.parentGroup(Group("self")), Group::root());
    EXPECT_EQ(g.group(NodeId("q")), Group("y"));
    EXPECT_EQ(g.group(NodeId("r")), Group("self"));
    // One note per broken cycle, naming the cluster's uid and the top-level group id it was
    // written as.
    EXPECT_EQ(report.notes,
              (Notes{Note::dropped("parent of cluster 1111100002",
                                   "its parents lead back to it; written as the top-level group 'x'"),
                     Note::dropped("parent of cluster 1111100005",
                                   "its parents lead back to it; written as the top-level group 'self'")}));
}

// Stored cycles load: the document converts with the cycle broken.
TEST(ConverterDocument, ClusterCyclesInAStoreConvert) {
    // The process id in the directory name keeps concurrent test runs from sharing files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zg-converter-cycles-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The same cyclic document is stored in both store formats, and each must load and convert.
    for (const std::string_view storeType : {objectstore::SQLiteStoreType, objectstore::BinaryStoreType}) {
        const std::filesystem::path url = dir / (std::string(storeType) + ".zembrel");
        {
            zgtest::LegacyDocumentWriter doc;
            ManagedObject& a = doc.cluster("A");
            ManagedObject& b = doc.cluster("B", &a);
            a.setToOne("parent", &b);
            doc.node(doc.nodeType(doc.domain("IBIS"), "Question"), "Q", &b);
            doc.write(url, storeType);
        }
        const LegacyDocument document(url);
        const ConversionResult result = ZGLConverter().convert(document);
        // Both groups must appear, opened as blocks, with their labels quoted.
        for (const std::string group : {"group a \"A\" {", "group b \"B\" {"})
            EXPECT_NE(result.zgl().find(group), std::string::npos) << storeType << ":\n" << result.zgl();
        EXPECT_EQ(result.report().notes,
                  Notes{Note::dropped("parent of cluster 1111100001",
                                      "its parents lead back to it; written as the top-level group 'a'")})
            << storeType;
    }
    // The directory is removed only if no ASSERT ended the test earlier.
    std::filesystem::remove_all(dir);
}

TEST_F(ConverterTest, ClusterValues) {
    ManagedObject& outer = doc.cluster("Outer");
    outer.setValue("isFolded", true);
    ManagedObject& inner = doc.cluster("Inner", &outer);
    inner.setValue("isFolded", true);
    doc.cluster("Open", &outer);
    auto& coloured = dynamic_cast<ZembrelDataModel::Cluster&>(doc.cluster("Coloured"));
    coloured.setColor(objectstore::ArchivedColor::sRGB(1, 0, 0));
    coloured.setAnnotation("why\nthis");
    const ZGraph g = graph();
    // Folding is written as "true" for nested and outer groups alike. An unfolded group gets no
    // isFolded value at all.
    EXPECT_EQ(own(g, Group("inner")).at("group.isFolded"), "true");
    EXPECT_EQ(own(g, Group("outer")).at("group.isFolded"), "true");
    EXPECT_FALSE(own(g, Group("open")).contains("group.isFolded"));
    // sRGB(1,0,0) is written as "#ff0000ff", with alpha last. The annotation becomes the group
    // comment with its line break kept.
    EXPECT_EQ(own(g, Group("coloured")), (zgraph::ValueTable{{"group.color", "#ff0000ff"},
                                                             {"group.comment", "why\nthis"},
                                                             {"group.id", "coloured"},
                                                             {"group.label", "Coloured"}}));
}

TEST_F(ConverterTest, EdgeTypeChoiceByPolarity) {
    ManagedObject& a = node("Causal Loop Diagram", "Stock", "A");
    ManagedObject& b = node("Causal Loop Diagram", "Stock", "B");
    // Stored kinds, including values far outside the usual range. The expected list below fixes
    // which ones map to "same" and which to "opposite".
    const std::int64_t kinds[] = {7, 0, 6, 1023, 1024, 99};
    for (std::int64_t kind : kinds)
        doc.edge(a, b).setValue("edgeType", kind);
    const ZGraph g = graph();
    EXPECT_EQ(edgeIds(g),
              (Texts{"e4444400001:a>b:opposite", "e4444400002:a>b:same", "e4444400003:a>b:same",
                     "e4444400004:a>b:same", "e4444400005:a>b:opposite", "e4444400006:a>b:same"}));
}

TEST_F(ConverterTest, EdgeKindsNumbersAndTexts) {
    ManagedObject& q = node("IBIS", "Question", "Q");
    ManagedObject& a = node("IBIS", "Idea", "A");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        std::int64_t kind, weight;
        double width;
        zgraph::ValueTable values;
    } cases[] = {
        {0, 1, 1.5, {}},
        {1, 0, 0, {{"edge.dir", "none"}}},
        {2, 2, -1, {{"edge.dir", "both"}, {"edge.weight", "2.0"}}},
        {3, 3, 1.0, {{"edge.dir", "back"}, {"edge.penwidth", "1.0"}, {"edge.weight", "3.0"}}},
        {4, -5, 2.25, {{"edge.dir", "none"}, {"edge.penwidth", "2.25"}}},
        {5, 1, 0.125, {{"edge.dir", "none"}, {"edge.penwidth", "0.13"}, {"edge.style", "invis"}}},
        {99, 1, 1.5, {}},
        {0, std::numeric_limits<std::int64_t>::max(), nan, {{"edge.weight", "9.223372036854776e+18"}}},
        {0, 1, inf, {}},
        {0, 1, -inf, {}},
    };
    // Edges are created in case order, so case i has uid 4444400001 + i.
    for (const auto& c : cases) {
        ManagedObject& e = doc.edge(q, a);
        e.setValue("edgeType", c.kind);
        e.setValue("weight", c.weight);
        e.setValue("width", c.width);
    }
    const ZGraph g = graph();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(own(g, EdgeId("e" + std::to_string(4444400001 + i))), cases[i].values) << i;
    // Only the non-finite widths of cases 7–9 produce notes, in uid order. The negative width of
    // case 2 is left out without one.
    EXPECT_EQ(report.notes,
              (Notes{Note::dropped("pen width of edge 4444400008", "it is not a finite number"),
                     Note::dropped("pen width of edge 4444400009", "it is not a finite number"),
                     Note::dropped("pen width of edge 4444400010", "it is not a finite number")}));
    EXPECT_NO_THROW((void)zgl());
}

TEST_F(ConverterTest, EdgeAndNodeTexts) {
    ManagedObject& q = node("IBIS", "Question", "Q");
    ManagedObject& a = node("IBIS", "Idea", "A");
    // A node's annotation becomes node.comment. The empty url and annotation on "A" below give no
    // entries.
    q.setValue("url", std::string("https://example.org/q"));
    q.setValue("annotation", std::string("asked twice"));
    a.setValue("url", std::string(""));
    a.setValue("annotation", std::string(""));
    // The third argument becomes the edge's label ("because").
    ManagedObject& full = doc.edge(q, a, "because");
    for (const char* key : {"headLabel", "tailLabel", "url", "annotation"})
        full.setValue(key, std::string(key) + " text");
    ManagedObject& emptyTexts = doc.edge(q, a);
    // An edge whose texts are all empty keeps only its penwidth.
    for (const char* key : {"label", "headLabel", "tailLabel", "url", "annotation"})
        emptyTexts.setValue(key, std::string());
    const ZGraph g = graph();
    EXPECT_EQ(own(g, NodeId("q")), (zgraph::ValueTable{{"node.comment", "asked twice"},
                                                       {"node.label", "Q"},
                                                       {"node.url", "https://example.org/q"}}));
    EXPECT_EQ(own(g, NodeId("a")), (zgraph::ValueTable{{"node.label", "A"}}));
    EXPECT_EQ(own(g, EdgeId("e4444400001")), (zgraph::ValueTable{{"edge.comment", "annotation text"},
                                                                 {"edge.headlabel", "headLabel text"},
                                                                 {"edge.label", "because"},
                                                                 {"edge.penwidth", "1.0"},
                                                                 {"edge.taillabel", "tailLabel text"},
                                                                 {"edge.url", "url text"}}));
    EXPECT_EQ(own(g, EdgeId("e4444400002")), (zgraph::ValueTable{{"edge.penwidth", "1.0"}}));
}

TEST_F(ConverterTest, SynthesisedIdsSpelledAlike) {
    // Each node gets a type of the same name in the document's own Gadgets notation, so each of
    // the 9 types is carried over and noted first.
    auto t = [&](const char* label) -> ManagedObject& { return node("Gadgets", label, label); };
    ManagedObject& x = t("X");
    ManagedObject& yToZ = t("YToZ");
    ManagedObject& xToY = t("XToY");
    ManagedObject& z = t("Z");
    ManagedObject& ab = t("AB");
    ManagedObject& c = t("C");
    ManagedObject& a = t("A");
    ManagedObject& bc = t("BC");
    ManagedObject& goal = t("Goal");
    doc.edge(x, yToZ);
    // Its synthesised id would be xToYToZ, the same as for X→YToZ, so this pair gets no type and
    // the edge is dropped with a note.
    doc.edge(xToY, z); // spells xToYToZ too: no type, the edge is left out
    doc.edge(ab, c);
    doc.edge(a, bc);
    doc.edge(goal, goal);
    const ZGraph g = graph();
    // The 9 carried-over type notes are skipped so that only the later notes are compared.
    const Notes synthesised(report.notes.begin() + 9, report.notes.end());
    EXPECT_EQ(synthesised, (Notes{Note::edgeTypeSynthesised("X", "YToZ", "xToYToZ"),
                                  Note::edgeTypeSynthesised("AB", "C", "aBToC"),
                                  Note::edgeTypeSynthesised("A", "BC", "aToBC"),
                                  Note::edgeTypeSynthesised("Goal", "Goal", "goalToGoal"),
                                  Note::notationReconstructed("Gadgets", "Gadgets"),
                                  Note::dropped("edge 4444400002", "no edge type connects XToY to Z")}));
    // Of the five edges, only the one between XToY and Z is left out.
    EXPECT_EQ(g.edges().size(), 4u);
}

TEST_F(ConverterTest, APairLeftWithoutATypeIsTurnedRoundOnceTheOtherWayHasOne) {
    std::map<std::string, ManagedObject*> typed;
    for (const char* label : {"X", "YToZ", "XToY", "Z"})
        typed[label] = &node("Gadgets", label, label);
    doc.edge(*typed["X"], *typed["YToZ"]);
    // At first this pair has no type, because xToYToZ is already taken.
    doc.edge(*typed["XToY"], *typed["Z"]); // spells xToYToZ too: no type for now
    // Z→XToY synthesises zToXToY, so the XToY→Z edges can be turned round onto it.
    doc.edge(*typed["Z"], *typed["XToY"]);
    doc.edge(*typed["XToY"], *typed["Z"]); // the other way has a type now: turned round, as is the second edge
    const ZGraph g = graph();
    // Only the presence of these notes is checked, not their order or position.
    for (const Note& note : {Note::edgeTypeSynthesised("X", "YToZ", "xToYToZ"),
                             Note::edgeTypeSynthesised("Z", "XToY", "zToXToY"), Note::edgeReversed("XToY", "Z", 1)})
        EXPECT_NE(std::ranges::find(report.notes, note), report.notes.end()) << note.description();
    // All four edges stay, because the ones without a type were turned round.
    EXPECT_EQ(g.edges().size(), 4u);
}

TEST_F(ConverterTest, DocumentHeader) {
    const struct {
        const char* name;
        std::optional<std::string> author, version, keywords, comments;
        Notes notes;
        std::optional<std::string> header;
    } cases[] = {
        {"nothing", std::nullopt, std::nullopt, std::nullopt, std::nullopt, {}, std::nullopt},
        {"trimmed", "  Ann  ", "\n1.2\r\n", std::nullopt, std::nullopt, {}, "Author: Ann\nVersion: 1.2"},
        {"blank keywords", std::nullopt, std::nullopt, " \n\t\u3000", std::nullopt, {}, std::nullopt},
        {"notes only",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {Note::dropped("node 2222200001", "it has no node type"), Note::edgeReversed("Pro", "Answer", 2)},
         "Converted from a legacy Zembrel document. Notes:\n  - dropped node 2222200001: it has no node "
         "type\n  - " +
             Note::edgeReversed("Pro", "Answer", 2).description()},
        {"property and note",
         std::nullopt,
         std::nullopt,
         "plans",
         std::nullopt,
         {Note::dropped("node 2222200001", "it has no node type")},
         "Keywords: plans\n\nConverted from a legacy Zembrel document. Notes:\n  - dropped node 2222200001: "
         "it has no "
         "node type"},
        {"multi-line comments",
         std::nullopt,
         std::nullopt,
         std::nullopt,
         "first\nsecond\r\nthird\rfourth",
         {},
         "Comments: first\nsecond\r\nthird\nfourth"},
        {"every property", "A", "V", "K", "C", {}, "Author: A\nVersion: V\nKeywords: K\nComments: C"},
    };
    for (const auto& c : cases) {
        zgtest::LegacyDocumentWriter own;
        auto& db = dynamic_cast<ZembrelDataModel::Database&>(own.database());
        db.setDocAuthor(c.author);
        db.setDocVersion(c.version);
        db.setDocKeywords(c.keywords);
        db.setDocComments(c.comments);
        ConversionReport notes;
        // The notes are set directly, so the header is tested without building a graph.
        notes.notes = c.notes;
        EXPECT_EQ(ZGLConverterTestAccess::documentHeader(db, notes), c.header) << c.name;
    }
}

namespace {

ZembrelDataModel::NodeType& carriedType(zgtest::LegacyDocumentWriter& doc, ManagedObject& notation,
                                        const std::string& label, std::int64_t style,
                                        const std::string& icon) {
    // A type of the given notation with style, icon, size and colour set, so carried-over types
    // bring their look into the notation.
    auto& t = dynamic_cast<ZembrelDataModel::NodeType&>(doc.nodeType(notation, label));
    t.setNodeStyle(static_cast<ZembrelDataModel::NodeStyle>(style));
    t.setIconName(icon);
    t.setIconSize(20);
    t.setColor(objectstore::ArchivedColor::sRGB(0.2, 0.4, 0.6));
    return t;
}

// A document that takes every road of the converter.
void writeEveryPath(zgtest::LegacyDocumentWriter& doc) {
    auto& db = dynamic_cast<ZembrelDataModel::Database&>(doc.database());
    db.setDocAuthor("  Ann Example ");
    db.setDocVersion("2.1");
    db.setDocKeywords("travel, plans");
    db.setDocComments("First line\nSecond line");
    doc.canvas().setValue("direction", std::int64_t{1});

    ManagedObject& ibis = doc.domain("IBIS");
    ManagedObject& basics = doc.domain("Basics");
    ManagedObject& question = doc.nodeType(ibis, "Question");
    ManagedObject& idea = doc.nodeType(ibis, "Idea");
    ManagedObject& pro = doc.nodeType(ibis, "Pro");
    ManagedObject& con = doc.nodeType(ibis, "Con");
    ManagedObject& decision = doc.nodeType(ibis, "Decision");
    ManagedObject& note = doc.nodeType(basics, "Note");
    // Gadget and Landmark are not IBIS's installed types, so they are carried over into a notation
    // of the document's own.
    ManagedObject& gadget = carriedType(doc, ibis, "Gadget", 1, "checkmark");
    ManagedObject& landmark = carriedType(doc, ibis, "Landmark", 4, "globe");

    auto& options = dynamic_cast<ZembrelDataModel::Cluster&>(doc.cluster("Options"));
    options.setColor(objectstore::ArchivedColor::sRGB(0, 0, 1));
    options.setAnnotation("Ideas we weigh");
    ManagedObject& rejected = doc.cluster("Rejected", &options);
    rejected.setValue("isFolded", true);
    ManagedObject& risks = doc.cluster("Risks");
    risks.setValue("isFolded", true);
    ManagedObject& minor = doc.cluster("Minor", &risks);

    ManagedObject& route = doc.node(question, "Which route?");
    route.setValue("url", std::string("https://example.org/route"));
    route.setValue("annotation", std::string("Asked at the kick-off"));
    ManagedObject& train = doc.node(idea, "Take the train", &options);
    ManagedObject& drive = doc.node(idea, "Drive", &rejected);
    ManagedObject& cheaper = doc.node(pro, "Cheaper");
    ManagedObject& slow = doc.node(con, "Slow", &minor);
    doc.node(decision, "Train it is");
    ManagedObject& timetable = doc.node(note, "Check the timetable");
    ManagedObject& ticket = doc.node(gadget, "Ticket app");
    ManagedObject& station = doc.node(landmark, "Central station");
    // The node is dropped for having no type. Its edge below is left out with it.
    ManagedObject& lost = doc.node(question, "Lost");
    lost.setToOne("nodeType", nullptr);

    ManagedObject& answer = doc.edge(route, train, "answer");
    answer.setValue("weight", std::int64_t{3});
    answer.setValue("width", 2.5);
    answer.setValue("annotation", std::string("the obvious one"));
    ManagedObject& support = doc.edge(cheaper, train); // turned round
    support.setValue("headLabel", std::string("head"));
    support.setValue("tailLabel", std::string("tail"));
    doc.edge(slow, train);                                           // turned round
    doc.edge(cheaper, slow);                                         // synthesised
    doc.edge(route, timetable);                                      // the Annotation extension
    doc.edge(route, drive).setValue("edgeType", std::int64_t{5});    // invisible
    doc.edge(ticket, station).setValue("edgeType", std::int64_t{2}); // bi-directional, synthesised
    doc.edge(ticket, station).setValue("url", std::string("https://example.org/ticket"));
    doc.edge(route, lost);                              // an end without type: left out
    // This edge loses its target and is noted as having a missing end.
    doc.edge(route, train).setToOne("nodeTo", nullptr); // a missing end: noted
}

// A fresh writer on each call means the uids, and so the text, are the same each time. The golden,
// process and document tests all rely on that.
std::string everyPathZGL() {
    zgtest::LegacyDocumentWriter doc;
    writeEveryPath(doc);
    return ZGLConverter()
        .convert(dynamic_cast<ZembrelDataModel::Database&>(doc.database()), "Route planning")
        .zgl();
}

} // namespace

TEST(ConverterGolden, EveryPath) {
    const std::filesystem::path golden = std::filesystem::path(ZG_IMPORT_TEST_DATA) / "every_path.zgl";
    const std::string written = everyPathZGL();
    const std::string expected = zgtest::fileBytes(golden);
    // On a mismatch, the actual text is saved next to the temp files so it can be diffed against
    // the golden file.
    if (written != expected) {
        const std::filesystem::path actual = std::filesystem::temp_directory_path() / "every_path.actual.zgl";
        zgtest::writeFileBytes(actual, written);
        ADD_FAILURE() << "differs from " << golden << "; written to " << actual << ":\n" << written;
    }
    // The text must also lex and parse, whether or not it matches the golden file.
    zgraph::Lexer lexer(written);
    zgraph::Parser parser(lexer.scanTokens(), lexer.comments());
    EXPECT_NO_THROW((void)parser.parse());
}

namespace {

// Where quoted texts stand in the written document, by character.
std::vector<bool> insideQuotedText(const std::vector<zgraph::Token>& tokens, std::size_t characters) {
    std::vector<bool> inside(characters, false);
    for (const zgraph::Token& token : tokens)
        if (token.type == zgraph::TokenType::label)
            for (std::size_t i = token.start; i < token.end && i < characters; ++i)
                inside[i] = true;
    return inside;
}

} // namespace

TEST(ConverterInjection, DocumentTextsStayInsideCommentsAndQuotedTexts) {
    std::vector<std::string> payloads;
    // Each payload uses one of the three line-break kinds and carries text shaped like ZGL
    // statements, comments, quotes and backslashes.
    for (const std::string breaker : {"\r", "\r\n", "\n"})
        payloads.push_back("a" + breaker + "zgraph evil: IBIS \"x\" {" + breaker +
                           "node bad: Question \"b\"" + breaker + "edge bad -> bad" + breaker +
                           "group g \"g\" {" + breaker + "}" + breaker + "// \"quoted\" \\ back" + breaker +
                           "\\\"" + breaker + "folded group h {");
    // Opens with a quote, trying to end a quoted text early.
    payloads.push_back("\" node q2: Question \"x\" // \\ edge");
    for (const std::string& payload : payloads) {
        zgtest::LegacyDocumentWriter doc;
        auto& db = dynamic_cast<ZembrelDataModel::Database&>(doc.database());
        db.setDocAuthor(payload);
        db.setDocVersion(payload);
        db.setDocKeywords(payload);
        db.setDocComments(payload);
        ManagedObject& ibis = doc.domain("IBIS");
        ManagedObject& cluster = doc.cluster(payload);
        cluster.setValue("annotation", payload);
        ManagedObject& q = doc.node(doc.nodeType(ibis, "Question"), payload, &cluster);
        ManagedObject& a = doc.node(doc.nodeType(ibis, "Idea"), payload);
        ManagedObject& n = doc.node(doc.nodeType(doc.domain("Basics"), "Note"), payload);
        for (ManagedObject* node : {&q, &a, &n}) {
            node->setValue("url", payload);
            node->setValue("annotation", payload);
        }
        // The typeless node adds a note, so the header has both a properties part and a notes
        // part, with one empty line between them.
        doc.node(doc.nodeType(ibis, "Pro"), payload).setToOne("nodeType", nullptr); // a note
        for (ManagedObject* edge : {&doc.edge(q, a, payload), &doc.edge(q, n, payload)})
            for (const char* key : {"headLabel", "tailLabel", "url", "annotation"})
                edge->setValue(key, payload);

        ConversionReport notes;
        // Built separately so the expected counts of nodes, edges and groups come from the graph
        // itself.
        const ZGraph g = ZGLConverterTestAccess::buildGraph(db, payload, notes);
        const std::string written = ZGLConverter().convert(db, payload).zgl();
        zgraph::Lexer lexer(written);
        const std::vector<zgraph::Token> tokens = lexer.scanTokens();

        std::map<zgraph::TokenType, std::size_t> keywords;
        std::size_t zgraphLine = 0;
        for (const zgraph::Token& token : tokens) {
            // Any unknown token means part of a payload escaped into the text.
            EXPECT_NE(token.type, zgraph::TokenType::unknown) << token.lexeme << " in\n" << written;
            ++keywords[token.type];
            if (token.type == zgraph::TokenType::zgraph)
                zgraphLine = token.line;
        }
        EXPECT_EQ(keywords[zgraph::TokenType::zgraph], 1u);
        // IBIS is installed and Basics is only the Annotation extension, so no notation block is
        // written.
        EXPECT_EQ(keywords[zgraph::TokenType::znotation], 0u);
        EXPECT_EQ(keywords[zgraph::TokenType::node], g.nodes().size());
        EXPECT_EQ(keywords[zgraph::TokenType::edge], g.edges().size());
        EXPECT_EQ(keywords[zgraph::TokenType::group], g.groups().size());
        // Three typed nodes remain; the untyped Pro is dropped.
        EXPECT_EQ(g.nodes().size(), 3u);
        EXPECT_EQ(g.edges().size(), 2u);

        // Above the graph only comment lines, and the one empty line between properties and notes.
        const auto lines = zgraph::text::components(written, "\n");
        // zgraphLine is the 1-based line of the zgraph keyword, so lines[zgraphLine - 1] holds it.
        ASSERT_GE(lines.size(), zgraphLine);
        std::size_t empty = 0;
        // Scans every line above the zgraph line.
        for (std::size_t i = 0; i + 1 < zgraphLine; ++i) {
            if (lines[i].empty())
                ++empty;
            else
                EXPECT_TRUE(lines[i].starts_with("//")) << lines[i];
        }
        EXPECT_EQ(empty, 1u);
        EXPECT_TRUE(lines[zgraphLine - 1].starts_with("zgraph ")) << lines[zgraphLine - 1];

        const auto characters = zgraph::text::charactersOfAnyBytes(written);
        const std::vector<bool> quoted = insideQuotedText(tokens, characters.size());
        // A carriage return may appear only inside a quoted label, never in comments or in the
        // text between tokens.
        for (std::size_t i = 0; i < characters.size(); ++i)
            EXPECT_TRUE(quoted[i] || characters[i].find('\r') == std::string_view::npos)
                << "CR at character " << i;

        zgraph::Parser parser(tokens, lexer.comments());
        EXPECT_NO_THROW((void)parser.parse()) << written;
    }
}

TEST(ConverterNesting, DeeplyNestedClustersConvertWithoutRecursion) {
    // Each cluster is nested in the previous one, 20000 levels deep, with folding alternating by
    // level.
    constexpr int depth = 20000;
    zgtest::LegacyDocumentWriter doc;
    ManagedObject* parent = nullptr;
    for (int i = 0; i < depth; ++i) {
        parent = &doc.cluster("level " + std::to_string(i), parent);
        parent->setValue("isFolded", i % 2 == 0);
    }
    doc.node(doc.nodeType(doc.domain("IBIS"), "Question"), "Deepest", parent);
    const auto& database = dynamic_cast<ZembrelDataModel::Database&>(doc.database());
    std::string written;
    // Runs the conversion on a small stack, so a recursive walk of this depth would overflow it.
    zgtest::onSmallStack([&] { written = ZGLConverter().convert(database, "Deep").zgl(); });
    // Indentation stops at 32 levels: the text grows with the clusters, not with their depth.
    EXPECT_EQ(written.find(std::string(33, '\t')), std::string::npos);
    EXPECT_NE(written.find(std::string(32, '\t')), std::string::npos);
    zgraph::Lexer lexer(written);
    std::size_t groups = 0;
    for (const zgraph::Token& token : lexer.scanTokens())
        groups += token.type == zgraph::TokenType::group;
    // Every one of the nested clusters is written as a group.
    EXPECT_EQ(groups, static_cast<std::size_t>(depth));
    zgraph::Parser parser(lexer.scanTokens(), lexer.comments());
    EXPECT_NO_THROW((void)parser.parse());
    EXPECT_NE(written.find("node deepest: Question \"Deepest\""), std::string::npos);
}

TEST(ConverterProcesses, SameDocumentSameBytesInTwoProcesses) {
    // In a child: write this process's conversion where the parent asked.
    if (const char* output = std::getenv("ZG_CONVERTER_CHILD_OUTPUT")) {
        zgtest::writeFileBytes(output, everyPathZGL());
        return;
    }
    // The process id in the path keeps runs from colliding.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zg-converter-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> written;
    for (int child = 0; child < 2; ++child) {
        const std::string output = (dir / (std::to_string(child) + ".zgl")).string();
        // The child's environment is the parent's, minus any earlier output variable, plus the new
        // output path.
        std::vector<std::string> environment{"ZG_CONVERTER_CHILD_OUTPUT=" + output};
        for (char** entry = environ; *entry; ++entry)
            if (!std::string_view(*entry).starts_with("ZG_CONVERTER_CHILD_OUTPUT="))
                environment.emplace_back(*entry);
        std::vector<char*> envp;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        // The child re-runs this test binary through /proc/self/exe, which is available on Linux.
        // The filter limits it to this one test.
        std::string program = "/proc/self/exe";
        std::string filter = "--gtest_filter=ConverterProcesses.SameDocumentSameBytesInTwoProcesses";
        char* argv[] = {program.data(), filter.data(), nullptr};
        pid_t pid = 0;
        // posix_spawn returns 0 on success and reports its error as the return value.
        ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Any failure in the child shows up as a nonzero exit status.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        written.push_back(zgtest::fileBytes(output));
    }
    std::filesystem::remove_all(dir);
    ASSERT_FALSE(written[0].empty());
    // Two separate processes and this one must write identical bytes, so the text cannot depend on
    // anything that differs between runs.
    EXPECT_EQ(written[0], written[1]);
    EXPECT_EQ(written[0], everyPathZGL());
}

TEST(ConverterDocument, AnOpenedDocumentConvertsUnderItsName) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zg-converter-document-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        zgtest::LegacyDocumentWriter doc;
        writeEveryPath(doc);
        // The file name, without its extension, is the name the opened document converts under,
        // matching "Route planning" in everyPathZGL.
        doc.write(dir / "Route planning.zembrel");
    }
    {
        const LegacyDocument document(dir / "Route planning.zembrel");
        const ConversionResult result = ZGLConverter().convert(document);
        // Read back from the store, the document converts as it was written.
        EXPECT_EQ(result.zgl(), everyPathZGL());
        // Notes made while converting everyPathZGL's document.
        EXPECT_EQ(result.report().notes.size(), 9u);

        // Handed over, the document is closed on the way and converts the same.
        auto handedOver = std::make_unique<const LegacyDocument>(dir / "Route planning.zembrel");
        const std::filesystem::path scratch = handedOver->scratchStore();
        EXPECT_EQ(ZGLConverter().convert(std::move(handedOver)), result);
        // After converting a document it owns, the converter has closed it and removed its scratch
        // store's directory.
        EXPECT_FALSE(std::filesystem::exists(scratch.parent_path()));
    }
    std::filesystem::remove_all(dir);
}
