// The editing API's vocabulary: plain values compared field by field.
#include "commands/availability.hpp"
#include "commands/candidate.hpp"
#include "commands/command_option.hpp"
#include "commands/command_target.hpp"
#include "foundation/command_id.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace zgraph;

namespace {

// An option whose id and title are the same text and which is not a notation break.
ZCommandOption regular(const char* id) {
    return {.id = id, .title = id, .isBreak = false};
}
// The same as regular, but marked as a break.
ZCommandOption breaking(const char* id) {
    return {.id = id, .title = id, .isBreak = true};
}

} // namespace

TEST(CommandVocabulary, CommandIdsCompareExactly) {
    // Ids compare by exact text: the case of a letter makes them differ.
    EXPECT_EQ(ZCommandID("changeType"), ZCommandID::changeType());
    EXPECT_NE(ZCommandID("ChangeType"), ZCommandID::changeType());
}

TEST(CommandVocabulary, AvailabilityUnderEachNotationBreakRule) {
    struct Row {
        ZAvailability availability;
        bool forbidden, permitted;
    };
    // available is enabled under both rules, forbiddenByNotation only where breaks are permitted,
    // and notApplicable under neither.
    for (const Row& row : {Row{ZAvailability::available, true, true},
                           Row{ZAvailability::forbiddenByNotation, false, true},
                           Row{ZAvailability::notApplicable, false, false}}) {
        EXPECT_EQ(isEnabled(row.availability, ZNotationBreak::forbidden), row.forbidden);
        EXPECT_EQ(isEnabled(row.availability, ZNotationBreak::permitted), row.permitted);
    }
}

TEST(CommandVocabulary, SoleCandidateIsTheOneRegularOptionBesideBreakingOnes) {
    struct Row {
        std::vector<ZCommandOption> options;
        std::optional<ZCommandOption> expected;
    };
    // There is a candidate only when exactly one regular option is present and at least one
    // breaking option stands beside it. The position of the regular option does not matter.
    const std::vector<Row> rows = {
        {{}, std::nullopt},
        {{regular("r")}, std::nullopt},
        {{breaking("b")}, std::nullopt},
        {{regular("r1"), regular("r2"), breaking("b")}, std::nullopt},
        {{regular("r"), breaking("b")}, regular("r")},
        {{breaking("b"), regular("r")}, regular("r")},
        {{breaking("b1"), regular("r"), breaking("b2")}, regular("r")},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(ZCommandOption::soleCandidate(rows[i].options), rows[i].expected) << "row " << i;
}

TEST(CommandVocabulary, TargetsAreEqualByCaseAndIdText) {
    // Targets with the same id text but of different kinds are unequal.
    EXPECT_NE(ZCommandTarget::node(NodeId("x")), ZCommandTarget::group(Group("x")));
    EXPECT_EQ(ZCommandTarget::edge(EdgeId("e")), ZCommandTarget::edge(EdgeId("e")));
    EXPECT_NE(ZCommandTarget::edge(EdgeId("e")), ZCommandTarget::edge(EdgeId("f")));

    const ZCommandTarget group = ZCommandTarget::group(Group("g"));
    EXPECT_EQ(group.kind(), ZElementKind::group);
    EXPECT_EQ(group.elementId(), "g");
    EXPECT_EQ(ZCommandTarget::node(NodeId("n")).kind(), ZElementKind::node);
    EXPECT_EQ(ZCommandTarget::edge(EdgeId("e")).elementId(), "e");
}

TEST(CommandVocabulary, SplitCandidateNamesTheInsertedTypeAndBothEdgeTypes) {
    const ZSplitCandidate split{.incoming = EdgeType::withString("in", "A", "Middle"),
                                .outgoing = EdgeType::withString("out", "Other", "B"),
                                .title = "Split"};
    // The inserted node type is the incoming type's target, Middle, not the outgoing type's
    // source, Other.
    EXPECT_EQ(split.nodeType(), NodeTypeId("Middle"));
    // The id joins the incoming and outgoing edge type ids with ">".
    EXPECT_EQ(split.id(), "in>out");
}

TEST(CommandVocabulary, JoinedFindsTheFirstCandidateOfTheEdgeType) {
    const std::vector<ZCandidate> candidates = {
        {.edgeType = EdgeType::withString("x", "A", "B"), .nodeType = NodeTypeId("B"), .title = "first x"},
        {.edgeType = EdgeType::withString("y", "A", "C"), .nodeType = NodeTypeId("C"), .title = "y"},
        {.edgeType = EdgeType::withString("x", "A", "D"), .nodeType = NodeTypeId("D"), .title = "second x"},
    };
    // The assertion stops the test before the next line dereferences a missing result.
    ASSERT_TRUE(joined(candidates, EdgeTypeId("x")));
    // Two candidates share the edge type x, and the earlier one in the list is returned.
    EXPECT_EQ(joined(candidates, EdgeTypeId("x"))->title, "first x");
    EXPECT_FALSE(joined(candidates, EdgeTypeId("z")));
    EXPECT_FALSE(joined(std::vector<ZCandidate>{}, EdgeTypeId("x")));
}
