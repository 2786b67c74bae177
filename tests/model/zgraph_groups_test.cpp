// Groups in the graph document.
#include "model/zgraph.hpp"

#include "model/attributes_group.hpp"
#include "zgraph_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;

namespace {

const Group& root() {
    return Group::root();
}

// Type T with edge type tt: T -> T. Root holds G; G holds H1 and H2 and node p; H1 holds q1 and
// q2; H2 holds r. Node loose sits in no group. Edges: across q1 -> r, inner q1 -> q2, out p -> loose.
ZGraph nested() {
    // The single edge type tt joins T to T, so every edge below is valid whatever groups its ends
    // sit in, and only group membership varies between the edges.
    const EdgeType tt = edgeType("tt", "T", "T");
    // Each group is added after the parent it names and each node after its group, because adding
    // under a group that does not exist yet fails with groupNotFound.
    return ZGraph()
        .add(NT("T"))
        .add(tt)
        .add(G("G"), root())
        .add(G("H1"), G("G"))
        .add(G("H2"), G("G"))
        .add(N("p"), NT("T"), G("G"))
        .add(N("q1"), NT("T"), G("H1"))
        .add(N("q2"), NT("T"), G("H1"))
        .add(N("r"), NT("T"), G("H2"))
        .add(N("loose"), NT("T"))
        .add(edge("across", "q1", "r"), tt)
        .add(edge("inner", "q1", "q2"), tt)
        .add(edge("out", "p", "loose"), tt);
}

} // namespace

// The root group counts as present although groups() lists nothing, and every count of the
// structure starts at zero.
TEST(ZGraphGroups, NewGraph) {
    const ZGraph g;
    EXPECT_TRUE(g.groups().empty());
    EXPECT_TRUE(g.has(root()));
    EXPECT_NO_THROW(g.ensureExists(root()));
    EXPECT_EQ(g.getRootContent(), GroupStructure::Content{});
    EXPECT_EQ(g.groupStructure().counts(), (GroupStructure::Counts{0, 0, 0}));
}

TEST(ZGraphGroups, RegistrationOrderAndContentOrder) {
    // A group added without a parent is registered but sits in no group, not under the root.
    const ZGraph g = ZGraph().add(G("b"), root()).add(G("a"), root()).add(G("detached"));
    // groups() keeps registration order, while the root's subgroups list a before b although b was
    // registered first.
    EXPECT_EQ(g.groups(), (std::vector<Group>{G("b"), G("a"), G("detached")}));
    EXPECT_EQ(g.getRootContent().subgroups, (std::vector<Group>{G("a"), G("b")}));
    EXPECT_TRUE(g.has(G("detached")));
    EXPECT_EQ(g.parentGroup(G("detached")), std::nullopt);
    // Item orders are handed out from 1 in registration order, and the detached group gets one
    // too.
    EXPECT_EQ(itemOrder(g, "b", "group.itemOrder"), "1");
    EXPECT_EQ(itemOrder(g, "a", "group.itemOrder"), "2");
    EXPECT_EQ(itemOrder(g, "detached", "group.itemOrder"), "3");
}

TEST(ZGraphGroups, AddingAGroupChecksInOrder) {
    // When several checks would fail, only the first one is reported, so these cases fix which
    // check comes first.
    const ZGraph g = nested();
    // The id is checked before the parent.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).add(G("p"), G("nowhere")); }, ZError::idCollision("p"));
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).add(G("new"), G("nowhere")); },
        ZError::groupNotFound(G("nowhere")));
    // A group as its own parent would be its own ancestor.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).add(G("new"), G("new")); },
        ZError::other("Group 'new' cannot be put into itself"));
    // Deeply nested parents are fine.
    const ZGraph deeper = g.add(G("K"), G("H1"));
    // K sits two levels below the root, under H1, which is under G.
    EXPECT_EQ(deeper.parentGroup(G("K")), G("H1"));
}

TEST(ZGraphGroups, MovingNodes) {
    const ZGraph g = nested();
    // The node is checked before the group.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).addTo(G("nowhere"), N("zz")); },
        ZError::nodeNotFound(N("zz")));
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).addTo(G("nowhere"), N("p")); },
        ZError::groupNotFound(G("nowhere")));

    // Into the group that holds it: unchanged, no failure (the structure alone would refuse).
    EXPECT_EQ(g.addTo(G("G"), N("p")), g);
    EXPECT_THROW((void)g.groupStructure().addTo(G("G"), N("p")), ZError);

    // Moving p to H2 empties G's own node list, and H2 then lists p before r.
    const ZGraph moved = g.addTo(G("H2"), N("p"));
    EXPECT_EQ(moved.group(N("p")), G("H2"));
    EXPECT_TRUE(moved.getDirectNodes(G("G")).empty());
    EXPECT_EQ(moved.getDirectNodes(G("H2")), (std::vector<NodeId>{N("p"), N("r")}));
    // Typed graph and attribute store are equal before and after, so a move touches only the group
    // structure.
    EXPECT_EQ(moved.typedGraph(), g.typedGraph());
    EXPECT_EQ(moved.ads(), g.ads());

    // Out of any group; for a node in no group, nothing changes.
    EXPECT_EQ(g.addTo(std::nullopt, N("p")).group(N("p")), std::nullopt);
    EXPECT_EQ(g.removeFromSubgraph(N("p")), g.addTo(std::nullopt, N("p")));
    EXPECT_EQ(g.addTo(std::nullopt, N("loose")), g);
    EXPECT_EQ(g.removeFromSubgraph(N("loose")), g);
    // An unknown node with a null target is no failure and no change, unlike an unknown node with
    // a real target.
    EXPECT_EQ(g.addTo(std::nullopt, N("zz")), g);
}

TEST(ZGraphGroups, MovingGroupsKeepsAForest) {
    const ZGraph g = nested();
    // H1 already sits in G, so the graph is returned unchanged.
    EXPECT_EQ(g.addTo(G("G"), G("H1")), g);
    // With both the target and the moved group unknown, the target is reported.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).addTo(G("nowhere"), G("zz")); },
        ZError::groupNotFound(G("nowhere")));
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).addTo(G("G"), G("zz")); },
        ZError::groupNotFound(G("zz")));
    // Putting G into H1 would make G its own ancestor, so it is refused with a message naming both
    // groups.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).addTo(G("H1"), G("G")); },
        ZError::other("Group 'G' cannot be put into group 'H1', which lies inside it"));
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).addTo(G("H1"), G("H1")); },
        ZError::other("Group 'H1' cannot be put into itself"));
    // The root group can never be moved into another group.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).addTo(G("H1"), root()); },
        ZError::other("The root group cannot be put into group 'H1'"));

    // H1 moved to the root keeps its own nodes q1 and q2, and the root then lists G and H1 as
    // subgroups.
    const ZGraph moved = g.addTo(root(), G("H1"));
    EXPECT_EQ(moved.getRootContent().subgroups, (std::vector<Group>{G("G"), G("H1")}));
    EXPECT_EQ(moved.getAllContent(G("H1")).nodes, (std::vector<NodeId>{N("q1"), N("q2")}));
    EXPECT_EQ(moved.groups(), g.groups()); // registration order is unaffected by moves

    // A detached H1 keeps its content, but that content no longer counts as inside the root: the
    // root's nodes shrink from p, q1, q2, r to p and r.
    const ZGraph detached = g.addTo(std::nullopt, G("H1"));
    EXPECT_EQ(detached.parentGroup(G("H1")), std::nullopt);
    EXPECT_EQ(detached, g.removeFromSubgraph(G("H1")));
    EXPECT_EQ(detached.getAllContent(root()).nodes, (std::vector<NodeId>{N("p"), N("r")}));
}

TEST(ZGraphGroups, DeletingAGroup) {
    // G under the root holds node n and subgroup H; H holds m.
    const ZGraph g = ZGraph()
                         .add(NT("T"))
                         .add(G("G"), root())
                         .add(G("H"), G("G"))
                         .add(N("n"), NT("T"), G("G"))
                         .add(N("m"), NT("T"), G("H"));
    // Deleting G removes it from the structure and from the attribute store, and it leaves n in no
    // group and H without a parent.
    const ZGraph d = g.delete_(G("G"));
    EXPECT_FALSE(d.has(G("G")));
    EXPECT_FALSE(d.ads().items.contains("G"));
    EXPECT_EQ(d.group(N("n")), std::nullopt);
    EXPECT_EQ(d.parentGroup(G("H")), std::nullopt);
    EXPECT_EQ(d.getDirectNodes(G("H")), std::vector<NodeId>{N("m")});
    EXPECT_EQ(d.getRootContent(), GroupStructure::Content{});
    // The counts fall by one group (G), one grouped node (n), and two group-in-group links (G
    // under root, H under G); m stays counted because H still holds it.
    const auto before = g.groupStructure().counts();
    const auto after = d.groupStructure().counts();
    EXPECT_EQ(before.groupCount - after.groupCount, 1);
    EXPECT_EQ(before.nodeCount - after.nodeCount, 1);
    EXPECT_EQ(before.groupsInGroupCount - after.groupsInGroupCount, 2);
    // Only group data changes: the typed graph and the next item order stay as they were.
    EXPECT_EQ(d.typedGraph(), g.typedGraph());
    EXPECT_EQ(d.nextItemOrder(), g.nextItemOrder());

    // The id is free for any element; a group registered again goes last with a new number.
    EXPECT_NO_THROW((void)d.add(N("G"), NT("T")));
    // Registered again, G goes after H and takes the next item order of the original graph,
    // because deletion did not move the counter back.
    const ZGraph again = d.add(G("G"), root());
    EXPECT_EQ(again.groups(), (std::vector<Group>{G("H"), G("G")}));
    EXPECT_EQ(itemOrder(again, "G", "group.itemOrder"), std::to_string(g.nextItemOrder()));

    // Deleting an unknown group fails, and so does deleting the root.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).delete_(G("zz")); }, ZError::groupNotFound(G("zz")));
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).delete_(root()); },
        ZError::other("The root group cannot be deleted"));
}

TEST(ZGraphGroups, DeletingSeveralGroupsIsDeletingThemInTurn) {
    // Random forests of groups holding nodes and groups, some groups with values of their own;
    // batches from one group to nearly all, outer groups before or after groups inside them, a
    // group listed twice.
    std::mt19937 random(29);
    const Attribute label = Attributes::Group::label().attribute("x");
    for (int round = 0; round < 80; ++round) {
        ZGraph g = ZGraph().add(NT("T"));
        // Each round builds between 1 and 30 groups.
        const int groups = 1 + static_cast<int>(random() % 30);
        std::vector<Group> all;
        for (int k = 0; k < groups; ++k) {
            const Group group("g" + std::to_string(k));
            // The first group, and about one in three after it, is added without a parent; the
            // rest go under a group registered earlier, so no cycle can form.
            const bool top = all.empty() || random() % 3 == 0;
            g = top ? std::move(g).add(group) : std::move(g).add(group, all[random() % all.size()]);
            // About half of the groups get a label value, so deletion also has to drop stored
            // values.
            if (random() % 2 == 0)
                g = std::move(g).set(group, label);
            ASSERT_TRUE(invariantsHold(g)) << "round " << round << ", group " << k;
            all.push_back(group);
        }
        // Three nodes per group, with about one in five placed in no group.
        for (int i = 0; i < 3 * groups; ++i) {
            const bool loose = random() % 5 == 0;
            g = std::move(g).add(NodeId("n" + std::to_string(i)), NT("T"),
                                 loose ? std::nullopt : std::optional<Group>(all[random() % all.size()]));
            ASSERT_TRUE(invariantsHold(g)) << "round " << round << ", node " << i;
        }
        std::vector<Group> batch;
        // share runs from 1 to 8, and each group joins the batch with chance share/8; at 8 every
        // group is taken.
        const auto share = 1 + random() % 8;
        for (const Group& group : all)
            if (random() % 8 < share)
                batch.push_back(group);
        // An empty draw falls back to the first group, so the batch is never empty.
        if (batch.empty())
            batch.push_back(all.front());
        // Shuffling lets outer groups come before or after the groups inside them.
        std::shuffle(batch.begin(), batch.end(), random);
        // Every fourth round lists its first group twice, so the batch call must accept
        // duplicates.
        if (round % 4 == 0)
            batch.push_back(batch.front());

        // The batch result must equal deleting the groups one by one, checked first as whole
        // graphs and then field by field so a mismatch shows where it lies.
        const ZGraph atOnce = g.delete_(batch);
        ASSERT_TRUE(invariantsHold(atOnce)) << "round " << round;
        const ZGraph inTurn = deletedInTurn(g, batch);
        ASSERT_EQ(atOnce, inTurn) << "round " << round;
        EXPECT_EQ(atOnce.groups(), inTurn.groups());
        EXPECT_EQ(atOnce.groupStructure().counts(), inTurn.groupStructure().counts());
        for (const Group& group : atOnce.groupStructure().subGroups())
            EXPECT_EQ(atOnce.getDirectContent(group), inTurn.getDirectContent(group)) << group.id.id;
        for (const NodeId& node : atOnce.nodes())
            EXPECT_EQ(atOnce.group(node), inTurn.group(node)) << node.id;
        // Deleting through an rvalue copy must give the same graph as the const call.
        ZGraph edited = std::move(ZGraph(g)).delete_(batch);
        EXPECT_TRUE(invariantsHold(edited)) << "round " << round;
        EXPECT_EQ(edited, inTurn) << "round " << round;
    }

    const ZGraph g = nested();
    // An empty batch leaves the graph unchanged.
    EXPECT_EQ(g.delete_(std::vector<Group>{}), g);
    // The first bad entry in list order is reported: here zz comes before root.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).delete_(std::vector<Group>{G("H1"), G("zz"), root()}); },
        ZError::groupNotFound(G("zz")));
    // Here root comes before zz, so the root error is reported.
    expectFailure(
        g, [](auto&& x) { return std::forward<decltype(x)>(x).delete_(std::vector<Group>{G("H2"), root(), G("zz")}); },
        ZError::other("The root group cannot be deleted"));
    // The list may be the graph's own; it holds the root group, so nothing changes.
    ZGraph own = g;
    // The list holds the root, so the call throws, and own still equals g afterwards even though
    // it was passed as an rvalue.
    EXPECT_THROW((void)std::move(own).delete_(own.groupStructure().subGroups()), ZError);
    EXPECT_EQ(own, g);
}

TEST(ZGraphGroups, AncestryAndCommonGroups) {
    const ZGraph g = nested();
    // Ancestry runs from the innermost group out to the root.
    EXPECT_EQ(g.groupAncestry(N("q1")), (std::vector<Group>{G("H1"), G("G"), root()}));
    // A node in no group, or an unknown node, has an empty ancestry and no failure.
    EXPECT_TRUE(g.groupAncestry(N("loose")).empty());
    EXPECT_TRUE(g.groupAncestry(N("zz")).empty());

    // An edge lies in the innermost group holding both ends: q1 in H1 and r in H2 meet in G.
    EXPECT_EQ(g.group(E("across")), G("G"));
    EXPECT_EQ(g.group(E("inner")), G("H1"));
    // out joins p to loose, which is in no group, so the edge has no group.
    EXPECT_EQ(g.group(E("out")), std::nullopt);
    EXPECT_EQ(g.group(E("zz")), std::nullopt);
    EXPECT_EQ(g.parentGroup(G("zz")), std::nullopt);

    EXPECT_EQ(g.getAllContent(G("G")).subgroups, (std::vector<Group>{G("H1"), G("H2")}));
    // getAllContent of the root gathers nodes through every level, not just the root's own.
    EXPECT_EQ(g.getAllContent(root()).nodes, (std::vector<NodeId>{N("p"), N("q1"), N("q2"), N("r")}));
    // Each query on an unknown group must throw groupNotFound; reaching ADD_FAILURE means the
    // query returned normally.
    for (const auto& query : {std::function<void()>([&] { (void)g.getDirectContent(G("zz")); }),
                              std::function<void()>([&] { (void)g.getDirectNodes(G("zz")); }),
                              std::function<void()>([&] { (void)g.getAllContent(G("zz")); }),
                              std::function<void()>([&] { g.ensureExists(G("zz")); })}) {
        try {
            query();
            ADD_FAILURE();
        } catch (const ZError& error) {
            EXPECT_EQ(error, ZError::groupNotFound(G("zz")));
        }
    }
}

TEST(ZGraphGroups, DeletingANodeTakesItOutOfItsGroup) {
    const ZGraph g = nested().delete_(N("p"));
    EXPECT_TRUE(g.getDirectNodes(G("G")).empty());
    // q1, q2 and r remain grouped, so three grouped nodes are left.
    EXPECT_EQ(g.groupStructure().counts().nodeCount, 3);
}
