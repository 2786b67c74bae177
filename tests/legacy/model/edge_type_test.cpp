/*
 * Tests the legacy edge type enumeration and some read accessors of the legacy model. The first
 * two tests fix which raw numbers are cases, their readable names, exact name lookup and
 * direction, and how edges loaded by LoadedDocument hand back whatever number LegacyDocumentWriter
 * stored, even one that is no case. The accessor tests check identities and node text on node
 * types, domains and nodes. They also check that writing an identity an object already has leaves
 * the context without changes. The last test shows direction and graph type being read from the
 * first canvas, with fixed defaults when there is none.
 */
#include "legacy/model/canvas.hpp"
#include "legacy/model/coding_error.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/edge_type.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "loaded_document.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ZembrelDataModel;
using zgtest::LegacyDocumentWriter;
using zgtest::LoadedDocument;

TEST(LegacyEdgeType, RawValuesNamesAndDirection) {
    std::vector<std::int64_t> cases;
    // Scanning from -2 to 1030 covers negatives, the gap after 7 and a little past 1024, so any
    // extra or missing case changes the vector.
    for (std::int64_t raw = -2; raw <= 1030; ++raw)
        if (fromRawValue<EdgeType>(raw)) cases.push_back(raw);
    // The cases are not contiguous: 0 to 7, then 1023 and 1024; every number from 8 to 1022 is no
    // case.
    EXPECT_EQ(cases, (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6, 7, 1023, 1024}));

    const auto& names = readableNames<EdgeType>();
    // Names come in raw-value order, and the last two cases share "don't use", so names do not
    // identify a case uniquely.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"Directed", "Identity", "Bi-directional", "Back Link", "Line Only", "Invisible",
                                        "System Thinking - Same", "System Thinking - Opposite", "don't use",
                                        "don't use"}));
    EXPECT_EQ(readableName(EdgeType::dontUseOpposite), "don't use");
    EXPECT_EQ(description(EdgeType::backLink), "Back Link");
    EXPECT_EQ(debugDescription(EdgeType::systemThinkingSame), "System Thinking - Same");

    // The shared name resolves to dontUseSame, never to dontUseOpposite, so a lookup of a name
    // cannot be relied on to return the case it came from.
    EXPECT_EQ(edgeTypeForName("don't use"), EdgeType::dontUseSame);
    EXPECT_EQ(edgeTypeForName("Line Only"), EdgeType::lineOnly);
    // Lookup matches the whole string exactly: letter case and a trailing space both make it fail,
    // and the empty string matches nothing.
    EXPECT_EQ(edgeTypeForName("directed"), std::nullopt);
    EXPECT_EQ(edgeTypeForName("Directed "), std::nullopt);
    EXPECT_EQ(edgeTypeForName(""), std::nullopt);

    std::vector<std::int64_t> undirected;
    for (EdgeType t : allCases<EdgeType>())
        if (!isDirected(t)) undirected.push_back(rawValue(t));
    // Only Identity, Bi-directional, Line Only and Invisible are undirected; Back Link, both
    // System Thinking cases and both "don't use" cases count as directed.
    EXPECT_EQ(undirected, (std::vector<std::int64_t>{1, 2, 4, 5}));

    EXPECT_EQ(decodeRawValue<EdgeType>(encodeRawValue(EdgeType::dontUseOpposite)), EdgeType::dontUseOpposite);
    // Decoding is stricter than loading an edge: 8, the first number after the low cases, throws
    // DecodingError instead of yielding a value that is no case.
    EXPECT_THROW(decodeRawValue<EdgeType>(objectstore::PropertyList(std::int64_t{8})), DecodingError);
}

// An edge keeps the number its document stores, case or not; a number that is no case has no name
// and no direction, and nothing stops over it.
TEST(LegacyEdgeType, EdgesPassOnTheirStoredNumbers) {
    LegacyDocumentWriter doc;
    auto& type = doc.nodeType(doc.domain("CLD"), "Stock");
    auto& a = doc.node(type, "a");
    auto& b = doc.node(type, "b");
    // Five edges a to b: 6, 1023 and 1024 are cases, while 9 and -1 are not, covering a gap value
    // and a negative one.
    for (std::int64_t raw : {6, 1023, 1024, 9, -1}) doc.edge(a, b).setValue("edgeType", raw);
    LoadedDocument loaded(doc);
    std::vector<std::int64_t> stored;
    std::vector<std::string> names;
    // all<Edge>() returns the edges in the order they were written, which the comparison with the
    // stored list below relies on.
    for (const Edge* e : loaded.all<Edge>()) {
        stored.push_back(rawValue(e->edgeType()));
        names.emplace_back(readableName(e->edgeType()));
        if (!isCase(e->edgeType())) {
            EXPECT_FALSE(isDirected(e->edgeType()));
        }
    }
    EXPECT_EQ(stored, (std::vector<std::int64_t>{6, 1023, 1024, 9, -1}));
    // Numbers that are no case read with an empty name rather than failing.
    EXPECT_EQ(names,
              (std::vector<std::string>{"System Thinking - Same", "don't use", "don't use", "", ""}));
}

TEST(LegacyReadAccessors, IdentitiesAndNodeText) {
    LegacyDocumentWriter doc;
    auto& domain = doc.domain("IBIS");
    auto& named = doc.nodeType(domain, "Question");
    auto& unnamed = doc.nodeType(domain, "Idea");
    // Storing monostate clears the stored identity, so id() below reads as an empty string rather
    // than failing.
    unnamed.setValue("nodeTypeID", std::monostate{});
    auto& bare = doc.domain("Bare");
    bare.setValue("domainID", std::monostate{});
    // Leading and trailing spaces show that nodeText returns the label untrimmed.
    auto& labelled = doc.node(named, "  Why? ");
    doc.node(named, "x").setValue("label", std::monostate{});
    (void)labelled;

    LoadedDocument loaded(doc);
    const auto types = loaded.all<NodeType>();
    EXPECT_EQ(types.at(0)->id(), Identifier<NodeType>("com.zembrel.domains.ibis.Question"));
    EXPECT_EQ(types.at(1)->id().string(), "");
    const auto domains = loaded.all<Domain>();
    EXPECT_EQ(domains.at(0)->id().string(), "com.zembrel.domains.ibis");
    EXPECT_EQ(domains.at(1)->id().string(), "");
    const auto nodes = loaded.all<Node>();
    EXPECT_EQ(nodes.at(0)->nodeText(), "  Why? ");
    EXPECT_EQ(nodes.at(1)->nodeText(), "");
    // With the label cleared, nodeText reads "" while label reports nullopt, so only label tells
    // an absent label from an empty one.
    EXPECT_EQ(nodes.at(1)->label(), std::nullopt);

    // Writing the identity an object already has leaves it untouched.
    types.at(0)->setId(Identifier<NodeType>("com.zembrel.domains.ibis.Question"));
    domains.at(0)->setId(Identifier<Domain>("com.zembrel.domains.ibis"));
    // An empty identity on an object that has none counts as no change as well: nodeTypeID stays
    // nullopt instead of becoming an empty string.
    types.at(1)->setId(Identifier<NodeType>(""));
    EXPECT_FALSE(loaded.context().hasChanges());
    EXPECT_EQ(types.at(1)->nodeTypeID(), std::nullopt);

    // A new, non-empty identity is stored as nodeTypeID and marks the object updated.
    types.at(1)->setId(Identifier<NodeType>("com.zembrel.domains.ibis.Idea"));
    EXPECT_EQ(types.at(1)->nodeTypeID(), "com.zembrel.domains.ibis.Idea");
    EXPECT_TRUE(types.at(1)->isUpdated());
    // setNodeText writes through to the label property.
    nodes.at(1)->setNodeText("Because");
    EXPECT_EQ(nodes.at(1)->label(), "Because");
}

TEST(LegacyReadAccessors, DirectionComesFromTheFirstCanvas) {
    {
        LegacyDocumentWriter doc;
        // Deleting the writer's only canvas yields a document with no canvas, so direction and
        // graph type fall back to topToBottom and strictDirected.
        doc.context().deleteObject(doc.canvas());
        LoadedDocument loaded(doc);
        EXPECT_TRUE(loaded.database().canvas().empty());
        EXPECT_EQ(loaded.database().direction(), ModelDirection::topToBottom);
        EXPECT_EQ(loaded.database().graphType(), GraphType::strictDirected);
    }
    for (std::int64_t raw : {0, 2, 4}) {
        LegacyDocumentWriter doc;
        doc.canvas().setValue("direction", raw);
        LoadedDocument loaded(doc);
        // Each stored direction number comes back unchanged through the database, not through the
        // canvas object.
        EXPECT_EQ(rawValue(loaded.database().direction()), raw);
    }
}
