/*
 * Exercises clusters, groups of nodes that nest through a parent link: folding state, depth,
 * membership, ancestry, numbering, moving with undo, and deletion of empty chains. The Clusters
 * fixture writes parents straight through the stored relationship, so setup bypasses setParent.
 * Only tests that call setParent see its undo grouping. The last two tests repeat the walks on a
 * parent cycle and on a 100,000-deep chain, to show that they stop and do not exhaust the stack.
 */
#include "legacy/model/cluster.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/node.hpp"
#include "in_memory_document.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace ZembrelDataModel;
using State = Cluster::FoldingState;

namespace {

// A document with clusters and nodes linked directly, without the sweep that moving runs.
class Clusters : public zgtest::InMemoryDocument {
public:
    // The cluster is numbered by the database counter; the folded flag is set after linking.
    Cluster& cluster(Cluster* parent = nullptr, bool folded = false) {
        Cluster& c = Cluster::insertIntoContext(context(), database());
        link(c, parent);
        c.setIsFolded(folded);
        return c;
    }
    Node& node(Cluster* in = nullptr) {
        Node& n = insertObject<Node>(context());
        n.setUid(database().nextNodeID());
        n.setCluster(in);
        return n;
    }
    // Writes the parent relationship on the managed-object base directly, outside Cluster's own
    // setter.
    static void link(Cluster& child, Cluster* parent) {
        static_cast<objectstore::ManagedObject&>(child).setToOne("parent", parent);
    }
};

// Sorting pointers by address makes comparisons independent of the order in which the walks return
// members.
template <class T> std::vector<T*> sorted(std::vector<T*> items) {
    std::ranges::sort(items);
    return items;
}

} // namespace

// Folding follows the flags above: hidden as soon as any ancestor is folded.
TEST(Cluster, FoldingStateOverThreeLevels) {
    struct Case {
        bool top, middle, bottom;
        State topState, middleState, bottomState;
    };
    const Case cases[] = {
        {false, false, false, State::normal, State::normal, State::normal},
        {true, false, false, State::folded, State::hidden, State::hidden},
        {true, true, true, State::folded, State::hidden, State::hidden},
        {false, true, false, State::normal, State::folded, State::hidden},
        {false, false, true, State::normal, State::normal, State::folded},
    };
    // For example, when only the top is folded, the top reports folded and both clusters below are
    // hidden; a folded cluster under a folded one is still hidden, as the third case shows.
    for (const Case& c : cases) {
        Clusters doc;
        Cluster& top = doc.cluster(nullptr, c.top);
        Cluster& middle = doc.cluster(&top, c.middle);
        Cluster& bottom = doc.cluster(&middle, c.bottom);
        SCOPED_TRACE(std::to_string(c.top) + std::to_string(c.middle) + std::to_string(c.bottom));
        EXPECT_EQ(top.foldingState(), c.topState);
        EXPECT_EQ(middle.foldingState(), c.middleState);
        EXPECT_EQ(bottom.foldingState(), c.bottomState);
    }
    // Only the normal state shows content.
    EXPECT_TRUE(contentVisible(State::normal));
    EXPECT_FALSE(contentVisible(State::folded));
    EXPECT_FALSE(contentVisible(State::hidden));
    EXPECT_EQ(zgraph::readableName(State::hidden), "hidden");
}

TEST(Cluster, LayersBelowFollowTheDeepestBranch) {
    Clusters doc;
    Cluster& root = doc.cluster();
    EXPECT_EQ(root.layersBelow(), 0);
    Cluster& shallow = doc.cluster(&root);
    EXPECT_EQ(root.layersBelow(), 1);
    Cluster& deep = doc.cluster(&root);
    Cluster& deeper = doc.cluster(&deep);
    doc.cluster(&deeper);
    // layersBelow is the length of the longest chain of descendants: root to deep to deeper to its
    // child gives 3, while the shallow branch alone would give 1.
    EXPECT_EQ(root.layersBelow(), 3);
    EXPECT_EQ(shallow.layersBelow(), 0);
    EXPECT_EQ(deep.layersBelow(), 2);
}

TEST(Cluster, MemberSetsIncludeNestedClustersAndCountsDoNot) {
    Clusters doc;
    Cluster& root = doc.cluster();
    Cluster& child = doc.cluster(&root);
    Cluster& grandchild = doc.cluster(&child);
    Node& a = doc.node(&child);
    Node& b = doc.node(&child);
    Node& c = doc.node(&grandchild);
    Node& outside = doc.node();
    // nodeCount and clusterCount count direct members only: root holds no node directly and one
    // cluster.
    EXPECT_EQ(root.nodeCount(), 0u);
    EXPECT_EQ(root.clusterCount(), 1u);
    EXPECT_EQ(child.nodeCount(), 2u);
    // allNodes and allClusters gather every level below, but never the cluster itself.
    EXPECT_EQ(sorted(root.allNodes()), sorted(std::vector<Node*>{&a, &b, &c}));
    EXPECT_EQ(sorted(root.allClusters()), sorted(std::vector<Cluster*>{&child, &grandchild}));
    EXPECT_TRUE(grandchild.allClusters().empty());

    EXPECT_TRUE(root.contains(c));
    EXPECT_FALSE(root.contains(outside));
    EXPECT_TRUE(root.contains(grandchild));
    EXPECT_FALSE(root.contains(root)) << "a cluster does not contain itself";
    EXPECT_FALSE(grandchild.contains(root));
    // Empty sets are contained trivially.
    EXPECT_TRUE(root.contains({}, {}));
    EXPECT_TRUE(root.contains({&a, &c}, {&child, &grandchild}));
    EXPECT_FALSE(root.contains({&a, &outside}, {&child, &grandchild})) << "one missing node";
    // This fails because the root is not inside itself.
    EXPECT_FALSE(root.contains({&a}, {&root}));
}

TEST(Cluster, Ancestry) {
    Clusters doc;
    Cluster& root = doc.cluster();
    Cluster& child = doc.cluster(&root);
    Cluster& grandchild = doc.cluster(&child);
    struct Case {
        const Cluster* of;
        bool ancestor;
    };
    for (const Case& c : {Case{nullptr, false}, Case{&root, false}, Case{&child, true}, Case{&grandchild, true}}) {
        // isAncestor(x) asks whether this cluster lies above x; null and the cluster itself give
        // false.
        EXPECT_EQ(root.isAncestor(c.of), c.ancestor);
        // canBeChildCluster gives the opposite in every case here, so it returns false for each
        // descendant of root.
        EXPECT_EQ(root.canBeChildCluster(c.of), !c.ancestor);
    }
    EXPECT_FALSE(grandchild.isAncestor(&root));
    EXPECT_TRUE(root.canBeChildCluster(&root)) << "the cluster itself is not refused";
}

TEST(Cluster, CreationNumbersFromTheCounterInOneUndoStep) {
    Clusters doc;
    Cluster& first = Cluster::insertIntoContext(doc.context(), doc.database());
    Cluster& second = Cluster::insertIntoContext(doc.context(), doc.database());
    // Uids come from the database counter: the first is firstCountCluster + 1, each next one is
    // one higher, and the counter is left at the last uid.
    EXPECT_EQ(second.uid(), first.uid() + 1);
    EXPECT_EQ(first.uid(), Database::firstCountCluster + 1);
    EXPECT_EQ(doc.database().countClusters(), second.uid());
    EXPECT_EQ(first.label(), "Cluster");
    EXPECT_EQ(second.label(), "Cluster");
    EXPECT_EQ(second.database(), &doc.database());
    EXPECT_EQ(second.parent(), nullptr);
    // The name is the entity name followed by the uid.
    EXPECT_EQ(second.name(), "Cluster" + std::to_string(second.uid()));

    // One undo removes only the latest insertion and winds the counter back to the first uid, so
    // numbering and insertion form a single undo step.
    doc.context().undo();
    EXPECT_TRUE(second.isReallyDeleted());
    EXPECT_FALSE(first.isReallyDeleted());
    EXPECT_EQ(doc.database().countClusters(), first.uid());

    zgtest::InMemoryDocument other;
    // A database from another document's context is refused with an ObjectStoreError.
    EXPECT_THROW((void)Cluster::insertIntoContext(other.context(), doc.database()), objectstore::ObjectStoreError);
}

TEST(Cluster, MovingIsOneUndoStepAndLeavesTheOldParent) {
    Clusters doc;
    Cluster& oldParent = doc.cluster();
    Cluster& newParent = doc.cluster();
    doc.node(&newParent);
    Cluster& moved = doc.cluster(&oldParent);
    // Flushes the setup before the moves are tested.
    doc.context().processPendingChanges();

    auto* undo = doc.context().undoManager();
    ASSERT_NE(undo, nullptr);
    // Setting the current parent changes nothing and leaves no undo group open.
    moved.setParent(&oldParent);
    EXPECT_EQ(moved.parent(), &oldParent);
    EXPECT_EQ(moved.undoGroupLevel(), 0);

    moved.setParent(&newParent);
    doc.context().processPendingChanges();
    EXPECT_EQ(moved.parent(), &newParent);
    EXPECT_TRUE(newParent.clusters().contains(&moved));
    EXPECT_FALSE(oldParent.isReallyDeleted()) << "the emptied parent stays until a sweep";
    EXPECT_EQ(oldParent.clusterCount(), 0u);

    // One undo restores the old parent on both sides of the relationship.
    doc.context().undo();
    EXPECT_EQ(moved.parent(), &oldParent);
    EXPECT_TRUE(oldParent.clusters().contains(&moved));

    // Moving to no parent makes the cluster a top-level one.
    moved.setParent(nullptr);
    EXPECT_EQ(moved.parent(), nullptr);
}

TEST(Cluster, SameParentOpensNoUndoGroup) {
    Clusters doc;
    Cluster& parent = doc.cluster();
    Cluster& child = doc.cluster(&parent);
    Cluster& top = doc.cluster();
    doc.context().processPendingChanges();
    // Clearing the undo stack after setup leaves only what the two unchanged moves might record,
    // which is nothing.
    doc.context().undoManager()->removeAllActions();
    child.setParent(&parent);
    top.setParent(nullptr);
    EXPECT_FALSE(doc.context().canUndo());
}

TEST(Cluster, SweepDeletesAWholeEmptyChainAndExaminesParentsOfNonEmptyOnes) {
    Clusters doc;
    Cluster& top = doc.cluster();
    Cluster& middle = doc.cluster(&top);
    Cluster& bottom = doc.cluster(&middle);
    // The sweep starts at the empty bottom and climbs, deleting each parent that is left empty in
    // turn, up to the top.
    bottom.deleteIfEmpty();
    EXPECT_TRUE(bottom.isReallyDeleted());
    EXPECT_TRUE(middle.isReallyDeleted());
    EXPECT_TRUE(top.isReallyDeleted());

    Cluster& holder = doc.cluster();
    Cluster& full = doc.cluster(&holder);
    doc.node(&full);
    Cluster& emptySibling = doc.cluster(&holder);
    // A cluster holding a node stays, and its parent is examined but kept because it still holds
    // that cluster.
    full.deleteIfEmpty();
    EXPECT_FALSE(full.isReallyDeleted());
    EXPECT_FALSE(holder.isReallyDeleted()) << "examined, but holds a cluster";
    // The empty sibling goes, while holder keeps full.
    emptySibling.deleteIfEmpty();
    EXPECT_TRUE(emptySibling.isReallyDeleted());
    EXPECT_FALSE(holder.isReallyDeleted());

    // The parent of a cluster that stays is still examined.
    Cluster& emptyTop = doc.cluster();
    Cluster& stays = doc.cluster();
    doc.node(&stays);
    // The parent link is committed and then cut again, so the sweep sees only the current parent,
    // which is none.
    Clusters::link(stays, &emptyTop);
    doc.context().processPendingChanges();
    Clusters::link(stays, nullptr);
    stays.deleteIfEmpty();
    EXPECT_FALSE(stays.isReallyDeleted());
    EXPECT_FALSE(emptyTop.isReallyDeleted()) << "no longer its parent";
}

TEST(Cluster, DescriptionsAndLifting) {
    Clusters doc;
    // The parent is folded, so c reports hidden in its description.
    Cluster& parent = doc.cluster(nullptr, true);
    Cluster& c = doc.cluster(&parent);
    doc.node(&c);
    doc.cluster(&c);
    const std::string uid = std::to_string(c.uid());
    // The description gives the name, label and folding state, then the direct node and cluster
    // counts.
    EXPECT_EQ(c.debugDescription(),
              "Cluster" + uid + ", label: Cluster, foldingState: hidden, nodes: 1, clusters: 1");
    Cluster& unlabelled = insertObject<Cluster>(doc.context());
    unlabelled.setUid(7);
    // Without a label, the description shows "-".
    EXPECT_EQ(unlabelled.description(), "Cluster7, label: -, foldingState: normal, nodes: 0, clusters: 0");

    // Loading lifts a small stored uid, so 5 becomes 1'111'100'005, while a uid already at that
    // value is kept as it is.
    for (const auto& [stored, lifted] : {std::pair<std::int64_t, std::int64_t>{5, 1'111'100'005},
                                         {1'111'100'005, 1'111'100'005}}) {
        c.setUid(stored);
        c.awakeFromFetch();
        EXPECT_EQ(c.uid(), lifted);
    }
    EXPECT_EQ(Cluster::fetchRequest().entityName, "Cluster");
}

TEST(Cluster, SequenceOperations) {
    Clusters doc;
    Cluster& a = doc.cluster();
    Cluster& b = doc.cluster(&a);
    Cluster& c = doc.cluster(&b);
    Cluster& d = doc.cluster();
    a.setUid(3);
    b.setUid(1);
    c.setUid(2);
    const std::vector<Cluster*> unsorted{&a, &b, &c};
    // Sorted by ascending uid: b (1), c (2), a (3).
    EXPECT_EQ(sortedByUID(unsorted), (std::vector<Cluster*>{&b, &c, &a}));
    EXPECT_EQ(sorted(allChildren(std::vector<Cluster*>{&a, &b})), sorted(std::vector<Cluster*>{&b, &c}))
        << "the child is in as a descendant of the parent, each once";
    // d has no child clusters.
    EXPECT_TRUE(allChildren(std::vector<Cluster*>{&d}).empty());
    Node& n1 = doc.node(&c);
    Node& n2 = doc.node(&d);
    // allNodes takes the nodes of each listed cluster and of its descendants: n1 sits in c below
    // both a and b, n2 directly in d, and n1 appears once.
    EXPECT_EQ(sorted(allNodes(std::vector<Cluster*>{&a, &b, &d})), sorted(std::vector<Node*>{&n1, &n2}));
    EXPECT_TRUE(allNodes(std::vector<Cluster*>{}).empty());
}

// Moving a cluster under its own child makes a cycle in memory; every walk still ends.
TEST(Cluster, EveryWalkEndsOnAParentCycle) {
    Clusters doc;
    Cluster& a = doc.cluster(nullptr, true);
    Cluster& b = doc.cluster(&a);
    Node& n = doc.node(&b);
    // setParent is allowed here to close the cycle a → b → a.
    a.setParent(&b);
    ASSERT_EQ(a.parent(), &b);
    ASSERT_EQ(b.parent(), &a);
    // a's own flag makes it folded, and b, under folded a, is hidden.
    EXPECT_EQ(a.foldingState(), State::folded);
    EXPECT_EQ(b.foldingState(), State::hidden);
    EXPECT_EQ(a.layersBelow(), 1);
    EXPECT_EQ(a.allNodes(), std::vector<Node*>{&n});
    EXPECT_EQ(a.allClusters(), std::vector<Cluster*>{&b});
    EXPECT_TRUE(a.contains(n));
    EXPECT_FALSE(a.contains(a));
    EXPECT_TRUE(a.isAncestor(&b));
    // a holds b, so it is not empty and stays.
    a.deleteIfEmpty();
    EXPECT_FALSE(a.isReallyDeleted());
    (void)a.debugDescription();
}

// Nesting of any depth answers without running out of stack.
TEST(Cluster, DeepNestingAnswers) {
    Clusters doc;
    constexpr int depth = 100'000;
    Cluster& top = doc.cluster(nullptr, true);
    Cluster* bottom = &top;
    // Each nested cluster is inserted bare and linked directly, taking no uid from the counter.
    for (int i = 1; i < depth; ++i) {
        Cluster& nested = insertObject<Cluster>(doc.context());
        Clusters::link(nested, bottom);
        bottom = &nested;
    }
    Node& n = doc.node(bottom);
    // The folded top hides a cluster 99,999 levels below it.
    EXPECT_EQ(bottom->foldingState(), State::hidden);
    // depth - 1 gives 99,999 layers under the top.
    EXPECT_EQ(top.layersBelow(), depth - 1);
    EXPECT_EQ(top.allNodes(), std::vector<Node*>{&n});
    EXPECT_TRUE(top.isAncestor(bottom));
    EXPECT_TRUE(top.contains(n));
}
