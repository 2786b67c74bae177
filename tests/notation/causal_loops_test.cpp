/*
 * Checks how a causal loop gets its style and turning direction from edge attributes and layout.
 * The helpers below build small graphs that carry loop-style texts on edges or on their type, node
 * positions and edge splines. Loops, whether found by cycle analysis or built by hand from edge
 * lists, are then read for polarity and direction. The style tests also pin the texts of both
 * enumerations and the single attribute definition the loop module registers. Each test builds its
 * own graphs, so none depends on another's order.
 */
#include "notation/causal_loops.hpp"
#include "notation/cycle_analysis.hpp"
#include "notation/loop_style.hpp"

#include "notation_test_graphs.hpp"
#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::notation_test;
using zgraph::test_support::expectReads;

namespace {

// Binds the accessor function itself, so each use calls it to get the attribute.
const auto& loopStyleAttribute = Attributes::Loop::loopStyle;

// Nodes a, b, c and the ring ab, bc, ca.
ZGraph triangle() {
    return linkGraph({"a", "b", "c"}, {edge("ab", "a", "b"), edge("bc", "b", "c"), edge("ca", "c", "a")});
}

// Writes the style as raw text through the attribute's definition, so texts that read as no style,
// such as a wrong casing, can be stored too.
ZGraph withStyle(ZGraph g, const char* edgeId, const char* text) {
    return set(std::move(g), EdgeId(edgeId), loopStyleAttribute().asDefinition(), text);
}

ZGraph at(ZGraph g, const char* node, double x, double y) {
    return set(std::move(g), NodeId(node), Attributes::Node::layoutedPos(), ZPoint{x, y});
}

// Stores spline points only; the direction test weighs these against node positions.
ZGraph laidOut(ZGraph g, const char* edgeId, std::vector<ZPoint> spline) {
    return set(std::move(g), EdgeId(edgeId), Attributes::Edge::layoutData(), EdgeLayoutData{.splinePoints = std::move(spline)});
}

// Takes each edge's source as the loop's node, in edge order, so ab, bc, ca gives a, b, c, and an
// empty edge list gives no nodes.
TLoop loopOf(const ZGraph& g, std::vector<Edge> edges) {
    std::vector<NodeId> nodes;
    for (const Edge& e : edges)
        nodes.push_back(e.from);
    return TLoop(std::move(edges), std::move(nodes), g);
}

} // namespace

TEST(LoopStyle, TextsAndDefinition) {
    for (LoopStyle style : allCases<LoopStyle>()) {
        // Every text form of a style equals its value, so one word serves for reading, showing and
        // tooltips.
        const std::string_view word = value(style);
        EXPECT_EQ(readableName(style), word);
        EXPECT_EQ(alias(style), word);
        EXPECT_EQ(toolTip(style), word);
        EXPECT_EQ(asString(style), word);
    }
    EXPECT_EQ(allCases<LoopStyle>(), (std::array{LoopStyle::none, LoopStyle::balancing, LoopStyle::reinforcing}));
    // Reading is exact: a capitalised word or one with a leading space gives no style.
    expectReads<LoopStyle>("balancing", LoopStyle::balancing);
    expectReads<LoopStyle>("Balancing", std::nullopt);
    expectReads<LoopStyle>(" none", std::nullopt);

    EXPECT_EQ(allCases<LoopDirection>(),
              (std::array{LoopDirection::clockwise, LoopDirection::counterClockwise, LoopDirection::error}));
    // Unlike styles, direction names are capitalised, while the stored value keeps camel case with
    // a lowercase start.
    EXPECT_EQ(readableName(LoopDirection::counterClockwise), "CounterClockwise");
    EXPECT_EQ(value(LoopDirection::counterClockwise), "counterClockwise");
    EXPECT_EQ(asString(LoopDirection::clockwise), "Clockwise");
    EXPECT_EQ(toolTip(LoopDirection::error), "Error");
    expectReads<LoopDirection>("clockwise", LoopDirection::clockwise);
    expectReads<LoopDirection>("Error", LoopDirection::error);
    // Casing counts here too: lowercase counterclockwise matches no text.
    expectReads<LoopDirection>("counterclockwise", std::nullopt);

    const AttributeDefinition expected{AttributeId("systemsThinking.loopStyle"),
                                       "Loop Style",
                                       "In Causal Loop Diagram, the connections are either balanced or reinforcing.",
                                       "none",
                                       AttributeKind::computed,
                                       AttributeTarget::edge,
                                       "LoopStyle"};
    EXPECT_EQ(loopStyleAttribute().asDefinition(), expected);
    // The module registers just this one definition, under its own id.
    const Attributes::Loop::Module module;
    ASSERT_EQ(module.definitions.size(), 1u);
    EXPECT_EQ(module.definitions.at(expected.id), expected);
}

TEST(LoopStyle, OfAnEdge) {
    // Own value, the edge type's value, the default, and what cannot be read.
    ZGraph g = withStyle(triangle(), "ab", "balancing");
    g = set(std::move(g), EdgeTypeId("link"), loopStyleAttribute(), LoopStyle::reinforcing);
    // This text cannot be read, so ca gets none rather than falling back to the type's
    // reinforcing.
    g = withStyle(std::move(g), "ca", "opposite");
    EXPECT_EQ(loopStyle(edge("ab", "a", "b"), g), LoopStyle::balancing);
    EXPECT_EQ(loopStyle(edge("bc", "b", "c"), g), LoopStyle::reinforcing);
    EXPECT_EQ(loopStyle(edge("ca", "c", "a"), g), LoopStyle::none);
    // An edge the graph lacks gets the default, even though its ends exist and the link type has a
    // value.
    EXPECT_EQ(loopStyle(edge("zz", "a", "b"), g), LoopStyle::none);
    EXPECT_EQ(loopStyle(edge("bc", "b", "c"), triangle()), LoopStyle::none);
}

TEST(CausalLoops, Polarity) {
    struct Case {
        std::vector<const char*> styles; // of ab, bc, ca in turn; nullptr leaves the edge unset
        LoopStyle expected;
    };
    // A loop is balancing when an odd number of its edges are balancing and reinforcing when the
    // count is even; any edge with none, no value or unreadable text makes the whole loop none.
    // For example, reinforcing, balancing, balancing holds two balancing edges, an even count, so
    // the loop is reinforcing.
    const Case cases[] = {
        {{"reinforcing", "balancing", "balancing"}, LoopStyle::reinforcing},
        {{"reinforcing", "reinforcing", "balancing"}, LoopStyle::balancing},
        {{"balancing", "balancing", "balancing"}, LoopStyle::balancing},
        {{"balancing", "none", "balancing"}, LoopStyle::none},
        {{"balancing", nullptr, "balancing"}, LoopStyle::none},
        {{"balancing", "Balancing", "balancing"}, LoopStyle::none},
    };
    const char* ids[] = {"ab", "bc", "ca"};
    for (const Case& c : cases) {
        ZGraph g = triangle();
        for (std::size_t k = 0; k < c.styles.size(); ++k)
            if (c.styles[k])
                g = withStyle(std::move(g), ids[k], c.styles[k]);
        // The triangle holds exactly one cycle, so exactly one loop.
        const auto loops = TLoop::fromCycles(CycleAnalysis::analyze(g).cycles, g);
        ASSERT_EQ(loops.size(), 1u);
        EXPECT_EQ(loops[0].loopStyle, c.expected) << c.styles[1];
    }

    // Two edges: reinforcing then balancing.
    const ZGraph pair = withStyle(withStyle(linkGraph({"a", "b"}, {edge("ab", "a", "b"), edge("ba", "b", "a")}), "ab",
                                            "reinforcing"),
                                  "ba", "balancing");
    EXPECT_EQ(loopOf(pair, {edge("ab", "a", "b"), edge("ba", "b", "a")}).loopStyle, LoopStyle::balancing);
    // With no edges there are zero balancing edges, an even count, so the loop is reinforcing.
    EXPECT_EQ(loopOf(pair, {}).loopStyle, LoopStyle::reinforcing);
}

TEST(CausalLoops, FromCyclesTakesEachEdgesSource) {
    const ZGraph g = withStyle(withStyle(withStyle(triangle(), "ab", "balancing"), "bc", "balancing"), "ca", "reinforcing");
    const auto loops = TLoop::fromCycles(CycleAnalysis::analyze(g).cycles, g);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].edges, (std::vector<Edge>{edge("ab", "a", "b"), edge("bc", "b", "c"), edge("ca", "c", "a")}));
    EXPECT_EQ(loops[0].nodes, (std::vector<NodeId>{"a", "b", "c"}));
    EXPECT_EQ(loops[0].loopStyle, LoopStyle::reinforcing);
    // Equality and hash agree with a loop built by hand from the same edges on the same graph.
    EXPECT_EQ(loops[0], loopOf(g, loops[0].edges));
    EXPECT_EQ(std::hash<TLoop>{}(loops[0]), std::hash<TLoop>{}(loopOf(g, loops[0].edges)));
    // The same edges on an unstyled graph give style none, and that difference alone makes the
    // loops unequal.
    EXPECT_NE(loops[0], loopOf(triangle(), loops[0].edges)); // style none
}

TEST(CausalLoops, Direction) {
    const std::vector<Edge> ring{edge("ab", "a", "b"), edge("bc", "b", "c"), edge("ca", "c", "a")};
    const std::vector<Edge> reversedRing{edge("ac", "a", "c"), edge("cb", "c", "b"), edge("ba", "b", "a")};
    // With a at (0,0), b at (1,0) and c at (0,1), the path a, b, c runs right and then down-left,
    // a right turn on screen when y grows downward.
    const ZGraph placed = at(at(at(triangle(), "a", 0, 0), "b", 1, 0), "c", 0, 1);
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // The pinned triangle, read as stored with y growing downward.
    EXPECT_EQ(loopOf(placed, ring).loopDirection(placed), LoopDirection::clockwise);
    // Visiting the same nodes as a, c, b turns the other way.
    EXPECT_EQ(loopOf(placed, reversedRing).loopDirection(placed), LoopDirection::counterClockwise);
    // A self-loop has no turn.
    EXPECT_EQ(loopOf(placed, {edge("aa", "a", "a")}).loopDirection(placed), LoopDirection::error);

    // Spline ends come before node positions: these edges run the other way round.
    const ZGraph splines = laidOut(laidOut(placed, "ab", {{0, 0}, {0.2, 0.5}, {0, 1}}), "bc", {{0, 1}, {1, 0}});
    // The ends of ab's spline, (0,0) to (0,1), and of bc's, (0,1) to (1,0), run down and then
    // up-right, a left turn, so the result flips while the nodes stay where they were.
    EXPECT_EQ(loopOf(splines, ring).loopDirection(splines), LoopDirection::counterClockwise);
    // One laid-out edge gives two points, too few: the nodes decide.
    const ZGraph oneSpline = laidOut(placed, "ab", {{0, 0}, {0, 1}});
    EXPECT_EQ(loopOf(oneSpline, ring).loopDirection(oneSpline), LoopDirection::clockwise);

    // A node position that cannot be read, a node the graph lacks, too few nodes, nodes on a line.
    const ZGraph unreadable = set(placed, NodeId("b"), Attributes::Node::layoutedPos().asDefinition(), "1;0");
    // The text 1;0 does not read as a point, and the result is error rather than a fallback.
    EXPECT_EQ(loopOf(unreadable, ring).loopDirection(unreadable), LoopDirection::error);
    // Built by hand because z is not in the graph; a node without a position gives error.
    const TLoop elsewhere({edge("ab", "a", "b"), edge("bz", "b", "z"), edge("za", "z", "a")}, {"a", "b", "z"}, placed);
    EXPECT_EQ(elsewhere.loopDirection(placed), LoopDirection::error);
    const ZGraph pairOneSpline =
        laidOut(linkGraph({"a", "b"}, {edge("ab", "a", "b"), edge("ba", "b", "a")}), "ab", {{0, 0}, {1, 1}});
    // This two-edge loop's one spline gives two points, so the nodes decide, and two nodes are too
    // few to make a turn.
    EXPECT_EQ(loopOf(pairOneSpline, {edge("ab", "a", "b"), edge("ba", "b", "a")}).loopDirection(pairOneSpline),
              LoopDirection::error);
    const ZGraph line = at(at(at(triangle(), "a", 0, 0), "b", 1, 1), "c", 2, 2);
    // Nodes on one line make no turn.
    EXPECT_EQ(loopOf(line, ring).loopDirection(line), LoopDirection::error);
    // A sum that is not a number.
    const ZGraph notANumber = laidOut(laidOut(placed, "ab", {{nan, 0}, {1, 0}}), "bc", {{1, 0}, {0, 1}});
    // A NaN spline coordinate makes the sum not a number, which gives error instead of either
    // turn.
    EXPECT_EQ(loopOf(notANumber, ring).loopDirection(notANumber), LoopDirection::error);
}
