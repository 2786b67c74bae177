/*
 * Tests the summary of a legacy document. It shows counts of nodes, edges and clusters, then one
 * block per notation with its id, its built-in ZGL counterpart and its node types with usage
 * counts. A summary built from an opened LegacyDocument equals one built from the same database
 * plus a name. Notations and types are sorted by id. The stored list keeps every type, while the
 * text shows only types that are in use or marked user-defined.
 */
#include "legacy/import/legacy_document_summary.hpp"

#include "legacy/import/legacy_document.hpp"
#include "legacy/model/database.hpp"
#include "objectstore/managed_object_context.hpp"
#include "objectstore/temporary_directory.hpp"
#include "document_writer/legacy_document_writer.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace ZembrelLegacyImport;
using objectstore::ManagedObject;
using zgtest::LegacyDocumentWriter;

namespace {

const ZembrelDataModel::Database& databaseOf(LegacyDocumentWriter& doc) {
    return dynamic_cast<const ZembrelDataModel::Database&>(doc.database());
}

ManagedObject& domain(LegacyDocumentWriter& doc, std::optional<std::string> id, std::optional<std::string> label) {
    ManagedObject& d = doc.domain("x");
    // A missing value is stored as an empty AttributeValue, so a domain's id and label can each be
    // left unset instead of set.
    d.setValue("domainID", id ? objectstore::AttributeValue(*id) : objectstore::AttributeValue());
    d.setValue("label", label ? objectstore::AttributeValue(*label) : objectstore::AttributeValue());
    return d;
}

} // namespace

TEST(LegacyDocumentSummary, TheSmallPlanOfTheExample) {
    objectstore::TemporaryDirectory dir("summary-test");
    // The document is written to disk and read back through LegacyDocument, which names the
    // summary after the file name without its extension.
    const auto url = dir.path() / "Plan.zembrel";
    {
        LegacyDocumentWriter doc;
        auto& ibis = doc.domain("IBIS");
        auto& question = doc.nodeType(ibis, "Question");
        auto& idea = doc.nodeType(ibis, "Idea");
        auto& why = doc.node(question, "Why?");
        doc.node(question, "How?");
        doc.edge(why, doc.node(idea, "Because."));
        doc.write(url);
    }
    const LegacyDocument document(url);
    const LegacyDocumentSummary summary(document);
    EXPECT_EQ(summary, LegacyDocumentSummary(document.database(), "Plan"));
    // Types appear as "count× label — id". Idea comes before Question because "…ibis.Idea" sorts
    // before "…ibis.Question".
    EXPECT_EQ(summary.description(), "Plan: 3 node(s), 1 edge(s), 0 cluster(s)\n"
                                      "\n"
                                      "  IBIS \u2014 3 node(s) \u2192 IBIS\n"
                                      "    id: com.zembrel.domains.ibis\n"
                                      "    1\u00d7 Idea  \u2014  com.zembrel.domains.ibis.Idea\n"
                                      "    2\u00d7 Question  \u2014  com.zembrel.domains.ibis.Question");
    std::ostringstream out;
    out << summary;
    EXPECT_EQ(out.str(), summary.description());
}

TEST(LegacyDocumentSummary, ADocumentWithoutNotationsIsOneLine) {
    LegacyDocumentWriter doc;
    // With no notations there is no blank line and no block after the counts line.
    EXPECT_EQ(LegacyDocumentSummary(databaseOf(doc), "Empty").description(), "Empty: 0 node(s), 0 edge(s), 0 cluster(s)");
}

TEST(LegacyDocumentSummary, NotationsByIdTypesByIdAndOnlyTypesInUseOrUserDefined) {
    LegacyDocumentWriter doc;
    // Made out of order: the summary sorts notations and types by id.
    auto& unknown = domain(doc, "org.example.unknown", std::nullopt);
    doc.nodeType(unknown, "Unused");
    domain(doc, "org.example.mine", "Current Reality Tree");
    auto& ibis = doc.domain("IBIS");
    auto& question = doc.nodeType(ibis, "Question");
    doc.nodeType(ibis, "Idea");                                    // unused: left out
    doc.nodeType(ibis, "Decision").setValue("userDefined", true);  // unused but user-defined
    auto& zeta = doc.nodeType(ibis, "Zeta");
    // Zeta's id is overridden to "…ibis.Alpha", so it sorts first among the IBIS types although
    // its label sorts last. Ids, not labels, decide the order.
    zeta.setValue("nodeTypeID", std::string("com.zembrel.domains.ibis.Alpha"));
    auto& basics = doc.domain("Basics");
    auto& note = doc.nodeType(basics, "Note");
    domain(doc, std::nullopt, "My Own");

    auto& cluster = doc.cluster("Group");
    auto& q1 = doc.node(question, "Why?", &cluster);
    doc.edge(q1, doc.node(question, "How?"));
    doc.node(zeta, "Last");
    doc.node(note, "Remember");
    // A node with no type counts towards the total of five but towards no notation: IBIS has 3 and
    // Basics 1.
    doc.context().insertNewObject("Node").setToOne("database", &doc.database()); // no node type

    const LegacyDocumentSummary summary(databaseOf(doc), "Mixed");
    EXPECT_EQ(summary.nodeCount(), 5);
    ASSERT_EQ(summary.notations().size(), 5u);
    EXPECT_EQ(summary.notations()[2].nodeTypes.size(), 4u); // every type is kept; the text filters
    EXPECT_EQ(summary.notations()[2].zglNotation, "IBIS");
    // After sorting, the notation with no id comes first, then basics, ibis, mine and unknown. "My
    // Own" has no built-in counterpart, so its zglNotation is empty.
    EXPECT_EQ(summary.notations()[0].zglNotation, std::nullopt);
    // Only Idea is missing from the IBIS block, since it is unused and not user-defined. A
    // notation line shows the label when set, else the id. The "id:" line appears only when there
    // is an id. "Current Reality Tree" finds CRT through its label.
    EXPECT_EQ(summary.description(),
              "Mixed: 5 node(s), 1 edge(s), 1 cluster(s)\n"
              "\n"
              "  My Own \u2014 0 node(s) \u2192 no built-in counterpart\n"
              "\n"
              "  Basics \u2014 1 node(s) \u2192 no built-in counterpart\n"
              "    id: com.zembrel.domains.basics\n"
              "    1\u00d7 Note  \u2014  com.zembrel.domains.basics.Note\n"
              "\n"
              "  IBIS \u2014 3 node(s) \u2192 IBIS\n"
              "    id: com.zembrel.domains.ibis\n"
              "    1\u00d7 Zeta  \u2014  com.zembrel.domains.ibis.Alpha\n"
              "    0\u00d7 Decision [user-defined]  \u2014  com.zembrel.domains.ibis.Decision\n"
              "    2\u00d7 Question  \u2014  com.zembrel.domains.ibis.Question\n"
              "\n"
              "  Current Reality Tree \u2014 0 node(s) \u2192 CRT\n"
              "    id: org.example.mine\n"
              "\n"
              "  org.example.unknown \u2014 0 node(s) \u2192 no built-in counterpart\n"
              "    id: org.example.unknown");
}

TEST(LegacyDocumentSummary, ANotationWithNeitherIdNorLabel) {
    LegacyDocumentWriter doc;
    // With neither label nor id, the notation line starts with an empty name. The type id is the
    // empty domain id, a dot and the type's label, giving ".Thing".
    doc.node(doc.nodeType(domain(doc, std::nullopt, std::nullopt), "Thing"), "It");
    // The short name still finds the built-in notation; the label counts as unset, not as empty.
    domain(doc, "org.example.c", std::nullopt).setValue("shortName", std::string("C.L.D."));
    // The short name "C.L.D." finds CLD even without a label.
    EXPECT_EQ(LegacyDocumentSummary(databaseOf(doc), "Bare").description(),
              "Bare: 1 node(s), 0 edge(s), 0 cluster(s)\n"
              "\n"
              "   \u2014 1 node(s) \u2192 no built-in counterpart\n"
              "    1\u00d7 Thing  \u2014  .Thing\n"
              "\n"
              "  org.example.c \u2014 0 node(s) \u2192 CLD\n"
              "    id: org.example.c");
}
