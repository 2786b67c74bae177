// Grouping queries and edits: outermost elements, grouping targets, move destinations, and
// grouping, moving, ungrouping and deleting with contents.
#include "commands/grouping.hpp"

#include "foundation/command_id.hpp"
#include "foundation/zerror.hpp"
#include "model/attributes_group.hpp"

#include "support/expect_error.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace zgraph;
using zgraph::test_support::expectError;
using Ids = std::vector<std::string>;

namespace {

const std::string root(rootGroup);

// root ⊃ P ⊃ G ⊃ {a, b, H ⊃ {h, h2}}, P ⊃ S ⊃ {s, s2}; root ⊃ r. T ⊃ {t, t2} and the node x
// have no parent entry. Edges e1: a -> s, e2: h -> t, e3: x -> a.
ZGraph fixture() {
    const EdgeType k = EdgeType::withString("k", "K", "K");
    const NodeTypeId K("K");
    return ZGraph()
        .add(K)
        .add(k)
        .add(Group("P"), Group::root())
        .add(Group("G"), Group("P"))
        .add(Group("H"), Group("G"))
        .add(Group("S"), Group("P"))
        .add(Group("T"))
        .add(NodeId("a"), K, Group("G"))
        .add(NodeId("b"), K, Group("G"))
        .add(NodeId("h"), K, Group("H"))
        .add(NodeId("h2"), K, Group("H"))
        .add(NodeId("s"), K, Group("S"))
        .add(NodeId("s2"), K, Group("S"))
        .add(NodeId("t"), K, Group("T"))
        .add(NodeId("t2"), K, Group("T"))
        .add(NodeId("r"), K, Group::root())
        .add(NodeId("x"), K)
        .addEdge("e1", "k", "a", "s")
        .addEdge("e2", "k", "h", "t")
        .addEdge("e3", "k", "x", "a");
}

std::optional<std::string> holderOf(const ZGraph& graph, const std::string& id) {
    std::optional<Group> parent = parentOfElement(graph, id);
    return parent ? std::optional<std::string>(parent->id.id) : std::nullopt;
}

ZError unavailable(const ZCommandID& command, std::string target) {
    return ZError::commandUnavailable(command, std::move(target));
}

} // namespace

TEST(GroupingQueries, ParentsAndDirectChildren) {
    const ZGraph g = fixture();
    EXPECT_EQ(holderOf(g, "a"), "G");
    EXPECT_EQ(holderOf(g, "H"), "G");
    EXPECT_EQ(holderOf(g, "P"), root);
    EXPECT_EQ(holderOf(g, "x"), root); // no parent entry
    EXPECT_EQ(holderOf(g, "T"), root);
    EXPECT_EQ(holderOf(g, root), std::nullopt);
    EXPECT_EQ(holderOf(g, "e1"), std::nullopt);
    EXPECT_EQ(holderOf(g, "nothing"), std::nullopt);

    EXPECT_EQ(directChildIds(g, Group("G")), (Ids{"H", "a", "b"}));
    EXPECT_EQ(directChildIds(g, Group::root()), (Ids{"P", "r"}));
    EXPECT_EQ(directChildIds(g, Group("nothing")), Ids{});
}

TEST(GroupingQueries, OutermostElementsAndTheirGroupingTarget) {
    struct Row {
        const char* what;
        Ids selection;
        Ids outermost;
        std::optional<ZGroupingTarget> target;
    };
    const Row rows[] = {
        {"a group and one of its nodes", {"G", "a"}, {"G"}, ZGroupingTarget{"P", 0}},
        {"every direct member of a group", {"a", "b", "H"}, {"G"}, ZGroupingTarget{"P", 0}},
        {"whole groups close upwards over passes", {"b", "h2", "h", "a"}, {"G"}, ZGroupingTarget{"P", 0}},
        {"the root alone stands for its direct content", {root}, {root}, ZGroupingTarget{root, 0}},
        {"the root hides everything beneath it", {root, "a", "t", "x"}, {root}, ZGroupingTarget{root, 0}},
        {"two nodes of one group", {"b", "a", "b"}, {"a", "b"}, ZGroupingTarget{"G", 0}},
        {"a top-level group's node and a top-level node", {"t", "x"}, {"t", "x"}, ZGroupingTarget{root, 1}},
        {"nodes of sibling groups", {"s", "a"}, {"a", "s"}, ZGroupingTarget{"P", 2}},
        {"every subgroup of a group", {"G", "S"}, {"P"}, ZGroupingTarget{root, 0}},
        {"edges and unknown ids are dropped", {"e1", "nothing", "h"}, {"h"}, ZGroupingTarget{"H", 0}},
        {"an empty selection", {}, {}, std::nullopt},
        {"nothing left", {"e1", "nothing"}, {}, std::nullopt},
    };
    const ZGraph g = fixture();
    for (const Row& row : rows) {
        EXPECT_EQ(outermostElements(g, row.selection), row.outermost) << row.what;
        EXPECT_EQ(groupingTarget(g, row.selection), row.target) << row.what;
    }
}

TEST(GroupingQueries, MoveDestinationsAdmitEveryElement) {
    struct Row {
        Ids selection;
        Ids destinations;
    };
    const Row rows[] = {
        {{}, {}},
        {{"x"}, {"G", "H", "P", "S", "T", root}}, // no parent entry: the root is a destination
        {{"r"}, {"G", "H", "P", "S", "T"}},
        {{"G"}, {"S", "T", root}}, // neither itself, its subgroup H, nor its parent P
        {{"a", "t"}, {"H", "P", "S", root}},
        {{"e1"}, {}},
        {{root}, {}},
    };
    const ZGraph g = fixture();
    for (const Row& row : rows)
        EXPECT_EQ(moveDestinations(g, row.selection), row.destinations) << ::testing::PrintToString(row.selection);
}

TEST(AddingGroup, WrapsTheOutermostElementsWhereTheTargetSays) {
    const ZGraph g = fixture();
    // Five groups besides the root: the new one is group_6.
    const auto [same, sameGroup] = addingGroup(g, Ids{"a", "b"}, false);
    EXPECT_EQ(sameGroup, Group("group_6"));
    EXPECT_EQ(same.parentGroup(sameGroup), Group("G"));
    EXPECT_EQ(directChildIds(same, sameGroup), (Ids{"a", "b"}));
    EXPECT_EQ(directChildIds(same, Group("G")), (Ids{"H", "group_6"}));
    EXPECT_EQ(same.ads().getAttribute("group_6", Attributes::Group::label().id), "Change Me");

    // Elements taken out of their groups go into the common ancestor's new group.
    const auto [detached, detachedGroup] = addingGroup(g, Ids{"s", "a"}, true);
    EXPECT_EQ(detached.parentGroup(detachedGroup), Group("P"));
    EXPECT_EQ(directChildIds(detached, detachedGroup), (Ids{"a", "s"}));
    EXPECT_EQ(directChildIds(detached, Group("S")), Ids{"s2"});

    // Grouping the root groups its direct content.
    const auto [whole, wholeGroup] = addingGroup(g, Ids{root}, false);
    EXPECT_EQ(whole.parentGroup(wholeGroup), Group::root());
    EXPECT_EQ(directChildIds(whole, wholeGroup), (Ids{"P", "r"}));
}

TEST(AddingGroup, Refusals) {
    const ZGraph g = fixture();
    expectError([&] { (void)addingGroup(g, Ids{}, true); }, unavailable(ZCommandID::addGroup(), ""));
    expectError([&] { (void)addingGroup(g, Ids{"e1", "nothing"}, true); }, unavailable(ZCommandID::addGroup(), "e1"));
    expectError([&] { (void)addingGroup(g, Ids{"s", "a"}, false); }, unavailable(ZCommandID::addGroup(), "s"));
    expectError([&] { (void)addingGroup(g, Ids{"t", "x"}, false); }, unavailable(ZCommandID::addGroup(), "t"));
}

TEST(Moving, MovesNodesAndGroupsAndRemovesTheGroupsItEmptied) {
    const ZGraph g = fixture();
    const ZGraph moved = moving(g, Ids{"H", "s", "t", "s2"}, "P");
    EXPECT_EQ(directChildIds(moved, Group("P")), (Ids{"G", "H", "s", "s2", "t"}));
    EXPECT_EQ(directChildIds(moved, Group("H")), (Ids{"h", "h2"}));
    // S is emptied and goes; G keeps a and b, T keeps t2.
    EXPECT_FALSE(moved.has(Group("S")));
    EXPECT_EQ(directChildIds(moved, Group("G")), (Ids{"a", "b"}));
    EXPECT_EQ(directChildIds(moved, Group("T")), (Ids{"t2"}));

    // Emptied parents go one after the other, up to the root group, which stays.
    const ZGraph chain = ZGraph()
                             .add(NodeTypeId("K"))
                             .add(Group("A"), Group::root())
                             .add(Group("B"), Group("A"))
                             .add(NodeId("n"), NodeTypeId("K"), Group("B"));
    const ZGraph out = moving(chain, Ids{"n"}, root);
    EXPECT_EQ(out.groups(), std::vector<Group>{});
    EXPECT_EQ(directChildIds(out, Group::root()), (Ids{"n"}));
    EXPECT_EQ(removingEmptied(ZGraph(), Group::root()), ZGraph());
}

TEST(Moving, Refusals) {
    struct Row {
        Ids ids;
        std::string into;
        std::string refused;
    };
    const Row rows[] = {
        {{"a"}, "nothing", "nothing"}, // not a group
        {{"a"}, "b", "b"},             // a node, not a group
        {{}, "G", "G"},                // nothing to move
        {{"b", "a"}, "G", "b"},        // already there
        {{"x", "G"}, "G", "G"},        // into itself
        {{"P"}, "H", "P"},             // into its own descendant
        {{"e1"}, "G", "e1"},
        {{"nothing"}, "G", "nothing"},
        {{root}, "G", root},
    };
    const ZGraph g = fixture();
    for (const Row& row : rows)
        expectError([&] { (void)moving(g, row.ids, row.into); }, unavailable(ZCommandID::move(), row.refused));
}

TEST(Ungrouping, HandsTheContentToTheParent) {
    const ZGraph g = fixture().set(Group("G"), Attributes::Group::label().attribute("gone"));
    const ZGraph ungrouped = ungrouping(g, Group("G"));
    EXPECT_FALSE(ungrouped.has(Group("G")));
    EXPECT_EQ(directChildIds(ungrouped, Group("P")), (Ids{"H", "S", "a", "b"}));
    EXPECT_EQ(directChildIds(ungrouped, Group("H")), (Ids{"h", "h2"}));
    EXPECT_FALSE(ungrouped.ads().items.contains("G"));

    // A top-level group without a parent entry hands its content to the root group.
    EXPECT_EQ(directChildIds(ungrouping(g, Group("T")), Group::root()), (Ids{"P", "r", "t", "t2"}));

    // An empty group that was its parent's only content takes the parent with it.
    const ZGraph nested = g.add(Group("Q"), Group::root()).add(Group("E"), Group("Q"));
    const ZGraph without = ungrouping(nested, Group("E"));
    EXPECT_FALSE(without.has(Group("E")));
    EXPECT_FALSE(without.has(Group("Q")));
    EXPECT_TRUE(without.has(Group::root()));
}

TEST(DeletingWithContents, RemovesEverythingInsideAndTheEdgesAtItsNodes) {
    const ZGraph g = fixture();
    const ZGraph deleted = deletingWithContents(g, Group("G"));
    for (const char* node : {"a", "b", "h", "h2"})
        EXPECT_FALSE(deleted.has(NodeId(node))) << node;
    EXPECT_FALSE(deleted.has(Group("G")));
    EXPECT_FALSE(deleted.has(Group("H")));
    EXPECT_EQ(deleted.edges(), std::vector<Edge>{});
    EXPECT_EQ(directChildIds(deleted, Group("P")), (Ids{"S"}));
    // The ids of the nodes, groups and edges deleted are free again.
    const ZGraph reused = deleted.addEdge("e1", "k", "s", "t").addEdge("e2", "k", "t", "x").add(Group("H"));
    EXPECT_EQ(reused.edges().size(), 2u);

    // The emptied parent goes too.
    const ZGraph alone = deletingWithContents(deletingWithContents(g, Group("S")), Group("G"));
    EXPECT_FALSE(alone.has(Group("P")));
}

TEST(GroupingEdits, UnknownGroupsAndTheRootGroupAreRefused) {
    const ZGraph g = fixture();
    expectError([&] { (void)ungrouping(g, Group("nothing")); }, ZError::groupNotFound(Group("nothing")));
    expectError([&] { (void)deletingWithContents(g, Group("nothing")); }, ZError::groupNotFound(Group("nothing")));
    expectError([&] { (void)ungrouping(g, Group::root()); }, unavailable(ZCommandID::ungroup(), root));
    expectError([&] { (void)deletingWithContents(g, Group::root()); }, unavailable(ZCommandID::delete_(), root));
    EXPECT_EQ(removingEmptied(g, Group("nothing")), g);
    EXPECT_EQ(removingEmptied(g, std::nullopt), g);
}
