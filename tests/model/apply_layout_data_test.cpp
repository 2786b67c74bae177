// Writing a host layout engine's result into a graph.
#include "model/apply_layout_data.hpp"

#include "foundation/zerror.hpp"
#include "model/attribute_access.hpp"
#include "model/attributes_group.hpp"

#include "zgraph_checks.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;

namespace {

// Keeps every logged message in order, so tests can compare the exact sequence of log lines.
struct Recorder final : ZForLogMessages {
    std::vector<std::string> lines;
    void log(std::string_view message) override { lines.emplace_back(message); }
};

// Nodes a, b, c of type T in group G (under the root) but c; edges ab and bc.
ZGraph sample() {
    const EdgeType tt = edgeType("tt", "T", "T");
    return ZGraph()
        .add(NT("T"))
        .add(tt)
        .add(G("G"), Group::root())
        .add(N("a"), NT("T"), G("G"))
        .add(N("b"), NT("T"), G("G"))
        .add(N("c"), NT("T"))
        .add(edge("ab", "a", "b"), tt)
        .add(edge("bc", "b", "c"), tt);
}

// Reads the text stored for `id` under the attribute, or nullopt when nothing is stored there.
std::optional<std::string> own(const ZGraph& graph, const std::string& id, const char* attribute) {
    return graph.ads().getAttribute(id, AttributeId(attribute));
}

// A two-point vertical path at `x`; different x values give edge layouts that can be told apart.
EdgeLayoutData path(double x) {
    return EdgeLayoutData{.splinePoints = {ZPoint{x, 0}, ZPoint{x, 10}}};
}

} // namespace

TEST(ApplyLayoutData, AnEmptyLayoutNamesEveryNodeThenEveryEdgeAndChangesNothing) {
    const ZGraph graph = sample();
    Recorder logger;
    // With no layout data, the result equals the input, and the log names the nodes first, then
    // the edges, in graph order.
    EXPECT_EQ(applyLayoutData(GraphLayoutData{}, graph, logger), graph);
    EXPECT_EQ(logger.lines, (std::vector<std::string>{
                                "[applyLayoutData] No position found for node a",
                                "[applyLayoutData] No position found for node b",
                                "[applyLayoutData] No position found for node c",
                                "[applyLayoutData] \u2717 No layout found for ab",
                                "[applyLayoutData] \u2717 No layout found for bc",
                            }));
}

TEST(ApplyLayoutData, WritesPositionsPathsAndGroupFramesAsTheirTextForms) {
    // Gives G a label size beforehand, so the test can show that a layout without a label size
    // leaves it in place.
    const ZGraph graph = set(sample(), std::optional<Group>(G("G")), Attributes::Group::labelLayoutedSize(), ZSize{1, 2});
    GraphLayoutData layout;
    // Ids such as "ghost" and "nowhere" that name no item are skipped silently, as the empty log
    // shows.
    layout.nodePositions = {{"a", ZPoint{10, 20}}, {"b", ZPoint{0, 0}}, {"c", ZPoint{1.5, -2}}, {"ghost", ZPoint{9, 9}}};
    layout.edgeLayouts = {{"ab", path(1)}, {"bc", path(2)}, {"nowhere", path(3)}};
    layout.rootLayout = GroupLayoutData{ZRect(0, 0, 100, 50)};
    layout.groupLayouts = {{"G", GroupLayoutData{ZRect(1, 2, 3, 4), ZPoint{5, 6}}}};
    Recorder logger;
    const ZGraph applied = applyLayoutData(layout, graph, logger);

    EXPECT_TRUE(logger.lines.empty());
    // Points are written as text with at least one decimal place, for example 10 becoming "10.0".
    EXPECT_EQ(own(applied, "a", "node.layoutedPos"), "10.0,20.0");
    EXPECT_EQ(own(applied, "c", "node.layoutedPos"), "1.5,-2.0");
    EXPECT_EQ(own(applied, "ab", "edge.layoutData"), path(1).asString());
    EXPECT_EQ(own(applied, "bc", "edge.layoutData"), path(2).asString());
    // The root's layout has no label: only its bounds are written.
    const std::string rootId(rootGroup);
    EXPECT_EQ(own(applied, rootId, "group.layoutedBounds"), "0.0,0.0,100.0,50.0");
    EXPECT_EQ(own(applied, rootId, "group.labelLayoutedPos"), std::nullopt);
    EXPECT_EQ(own(applied, rootId, "group.labelLayoutedSize"), std::nullopt);
    // A present label position is written; the absent size keeps the value the group had.
    EXPECT_EQ(own(applied, "G", "group.layoutedBounds"), "1.0,2.0,3.0,4.0");
    EXPECT_EQ(own(applied, "G", "group.labelLayoutedPos"), "5.0,6.0");
    EXPECT_EQ(own(applied, "G", "group.labelLayoutedSize"), "1.0,2.0");
    EXPECT_TRUE(applied.find(AttributeId("node.layoutedPos")).has_value());
    // The graph passed in keeps no layout attribute, so applying a layout builds a new graph.
    EXPECT_FALSE(graph.find(AttributeId("node.layoutedPos")).has_value()) << "the caller's graph changed";
}

TEST(ApplyLayoutData, AGroupKeyThatNamesNoGroupFailsBeforeAnythingIsWritten) {
    const ZGraph graph = sample();
    // "a" is a node: setting a group value would accept its item entry.
    for (const char* key : {"missing", "a", "ab", "T"}) {
        GraphLayoutData layout;
        layout.nodePositions = {{"a", ZPoint{1, 1}}};
        layout.rootLayout = GroupLayoutData{ZRect(0, 0, 1, 1)};
        // A valid entry for G comes before the bad key, yet nothing is logged, so the key check
        // runs before any writing.
        layout.groupLayouts = {{"G", GroupLayoutData{ZRect(0, 0, 2, 2)}}, {key, GroupLayoutData{ZRect(0, 0, 3, 3)}}};
        Recorder logger;
        try {
            (void)applyLayoutData(layout, graph, logger);
            ADD_FAILURE() << key << ": no error";
        } catch (const ZError& error) {
            EXPECT_EQ(error, ZError::unknownItem(key)) << error.description();
        }
        EXPECT_TRUE(logger.lines.empty()) << key;
    }
}

TEST(GraphLayoutData, EqualityAndHashingAreMemberwise) {
    GraphLayoutData a;
    a.nodePositions = {{"a", ZPoint{1, 2}}};
    a.groupLayouts = {{"G", GroupLayoutData{ZRect(0, 0, 1, 1), std::nullopt, ZSize{2, 3}}}};
    GraphLayoutData b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<GraphLayoutData>{}(a), std::hash<GraphLayoutData>{}(b));
    // Changing only the label size inside one group layout is enough to break equality.
    b.groupLayouts.at("G").labelSize = ZSize{2, 4};
    EXPECT_NE(a, b);
    b = a;
    // Assigning an empty root layout differs from the root layout that `a` was left with.
    b.rootLayout = GroupLayoutData{};
    EXPECT_NE(a, b);
}
