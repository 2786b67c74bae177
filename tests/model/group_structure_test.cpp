/*
 * Tests GroupStructure, a value that keeps registered groups in registration order, each node's
 * group and each group's parent. Edits come two ways: as rvalue calls that return the edited
 * structure, and as const calls that leave the original alone. The helpers check that a failing
 * edit throws the expected ZError and leaves the structure as it was. A randomized test runs the
 * same steps on the structure and on a plain map-based model, compares them after every step and,
 * every 100 steps, also against a structure rebuilt from the model. The last tests cover prepared
 * changes, which alter nothing until committed and may be committed only one at a time.
 */
#include "model/group_structure.hpp"

#include "foundation/zerror.hpp"
#include "support/invariants.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

using namespace zgraph;
using zgraph::test_support::invariantsHold;

namespace {

// Short builders so that fixtures can name groups and nodes by their id text.
Group G(const char* id) {
    return Group(id);
}
NodeId N(const char* id) {
    return NodeId(id);
}
const Group& root() {
    return Group::root();
}

// The edit must fail with exactly `expected` in place and leave the structure as it was.
void expectFailure(const GroupStructure& structure, const std::function<GroupStructure(GroupStructure&&)>& edit,
                   const ZError& expected) {
    // The edit gets this copy by rvalue reference, so anything it changes before throwing stays
    // visible in `inPlace`. The check at the end can then catch an edit that altered the structure
    // and then failed.
    GroupStructure inPlace = structure;
    try {
        (void)edit(std::move(inPlace));
        ADD_FAILURE() << "no error, expected: " << expected.description();
    } catch (const ZError& error) {
        EXPECT_EQ(error, expected) << error.description();
    }
    EXPECT_EQ(inPlace, structure) << "a failed in-place edit changed the structure";
}

// Root holds G; G holds H1, H2 (added in the order H2, H1) and node p; H1 holds K and q; K holds r;
// H2 holds s.
GroupStructure nested() {
    // H2 is registered and nested before H1, so registration order and id order differ;
    // ContentOrderAndAncestry relies on this to show that direct content is sorted by id.
    return GroupStructure()
        .add(G("G"))
        .add(G("H2"))
        .add(G("H1"))
        .add(G("K"))
        .addTo(root(), G("G"))
        .addTo(G("G"), G("H2"))
        .addTo(G("G"), G("H1"))
        .addTo(G("H1"), G("K"))
        .addTo(G("G"), N("p"))
        .addTo(G("H1"), N("q"))
        .addTo(G("K"), N("r"))
        .addTo(G("H2"), N("s"));
}

} // namespace

TEST(GroupStructure, NewStructureHoldsTheRootAlone) {
    const GroupStructure structure;
    EXPECT_TRUE(structure.has(root()));
    // subGroups lists every registered group, the root included, in registration order.
    EXPECT_EQ(structure.subGroups(), std::vector<Group>{root()});
    EXPECT_EQ(structure.getDirectContent(root()), GroupStructure::Content{});
    // The Counts fields are groupCount, nodeCount and groupsInGroupCount; the root is not counted
    // as a group, so a new structure gives all zeros.
    EXPECT_EQ(structure.counts(), (GroupStructure::Counts{0, 0, 0}));
    EXPECT_EQ(root().id.id, "zembrel.zgraph.rootGroup.only.for.internal.use");
    // Registering again changes nothing.
    EXPECT_EQ(structure.add(root()), structure);
}

TEST(GroupStructure, NodesSitInOneGroupAtMost) {
    const GroupStructure s = GroupStructure().add(G("A")).add(G("B")).addTo(G("A"), N("n"));
    EXPECT_EQ(s.group(N("n")), G("A"));

    // Putting a node into the group it is already in is an error, whereas putting it into another
    // group moves it (see `moved`).
    expectFailure(
        s, [](GroupStructure&& t) { return std::move(t).addTo(G("A"), N("n")); },
        ZError::nodeAlreadyInGroup(G("A"), N("n")));
    expectFailure(
        s, [](GroupStructure&& t) { return std::move(t).addTo(G("X"), N("n")); }, ZError::groupNotFound(G("X")));

    const GroupStructure moved = s.addTo(G("B"), N("n"));
    EXPECT_EQ(moved.group(N("n")), G("B"));
    EXPECT_TRUE(moved.getDirectContent(G("A")).nodes.empty());
    EXPECT_EQ(moved.getDirectContent(G("B")).nodes, std::vector<NodeId>{N("n")});
    // Two groups, one node, and no group nested in another.
    EXPECT_EQ(moved.counts(), (GroupStructure::Counts{2, 1, 0}));

    // Without a group, or by detaching, the node leaves its group; a node in no group is no failure.
    EXPECT_EQ(s.addTo(std::nullopt, N("n")).group(N("n")), std::nullopt);
    EXPECT_EQ(s.removeFromGroup(N("n")).counts(), (GroupStructure::Counts{2, 0, 0}));
    EXPECT_EQ(s.removeFromGroup(N("other")), s);
    EXPECT_EQ(s.addTo(std::nullopt, N("other")), s);
}

// A node and a group that share the id "x" are separate entries, each with its own lookup, so one
// can sit in A without the other.
TEST(GroupStructure, NodeAndSubgroupEntriesOfOneIdAreDistinct) {
    const GroupStructure base = GroupStructure().add(G("A")).add(G("x"));
    const GroupStructure withNode = base.addTo(G("A"), N("x"));
    const GroupStructure withGroup = base.addTo(G("A"), G("x"));
    EXPECT_NE(withNode, withGroup);
    EXPECT_EQ(withNode.group(N("x")), G("A"));
    EXPECT_EQ(withNode.parentGroup(G("x")), std::nullopt);
    EXPECT_EQ(withGroup.parentGroup(G("x")), G("A"));
    EXPECT_EQ(withGroup.group(N("x")), std::nullopt);
    // Both entries may sit in the group at once.
    EXPECT_EQ(withNode.addTo(G("A"), G("x")).counts(), (GroupStructure::Counts{2, 1, 1}));
}

TEST(GroupStructure, NestingMovesTheChildWithItsContent) {
    const GroupStructure s = nested().add(G("Z")).addTo(root(), G("Z"));
    // Under the parent it has already: unchanged, no failure.
    EXPECT_EQ(s.addTo(G("G"), G("H1")), s);
    // Only the parent is checked.
    expectFailure(
        s, [](GroupStructure&& t) { return std::move(t).addTo(G("X"), G("H1")); }, ZError::groupNotFound(G("X")));

    // Moving H1 takes K, q and r along, so Z's full content becomes q and r, and G keeps only H2.
    // Every count is unchanged because a move adds no entry.
    const GroupStructure moved = s.addTo(G("Z"), G("H1"));
    EXPECT_EQ(moved.parentGroup(G("H1")), G("Z"));
    EXPECT_EQ(moved.getDirectContent(G("G")).subgroups, std::vector<Group>{G("H2")});
    EXPECT_EQ(moved.getAllContent(G("Z")).nodes, (std::vector<NodeId>{N("q"), N("r")}));
    EXPECT_EQ(moved.counts(), s.counts());
}

TEST(GroupStructure, NestingStaysAForest) {
    const GroupStructure s = nested();
    // A group into itself, into its child, into a deeper descendant; the root into any group.
    const std::vector<std::pair<Group, Group>> refused = {
        {G("G"), G("G")}, {G("H1"), G("G")}, {G("K"), G("G")}, {G("K"), G("H1")}, {G("H2"), root()}};
    for (const auto& [parent, child] : refused) {
        GroupStructure inPlace = s;
        try {
            (void)std::move(inPlace).addTo(parent, child);
            ADD_FAILURE() << child.id.id << " into " << parent.id.id << " was accepted";
        } catch (const ZError& error) {
            EXPECT_EQ(error.case_(), ZError::Case::other) << error.description();
        }
        EXPECT_EQ(inPlace, s);
    }
    try {
        // ensureCanNest takes the parent first; the message names the child G first and then the
        // parent K, which lies inside it.
        s.ensureCanNest(G("K"), G("G"));
        ADD_FAILURE();
    } catch (const ZError& error) {
        EXPECT_EQ(error.description(), "Error: Group 'G' cannot be put into group 'K', which lies inside it");
    }
    // Sideways and upwards moves stay allowed.
    EXPECT_NO_THROW((void)s.addTo(G("H2"), G("K")));
    EXPECT_NO_THROW((void)s.addTo(root(), G("K")));
}

TEST(GroupStructure, RemovingAGroupLeavesItsMembersInNoGroup) {
    // G under the root holds node n and subgroup H; H holds m.
    const GroupStructure s = GroupStructure()
                                 .add(G("G"))
                                 .add(G("H"))
                                 .addTo(root(), G("G"))
                                 .addTo(G("G"), G("H"))
                                 .addTo(G("G"), N("n"))
                                 .addTo(G("H"), N("m"));
    // Removing G unregisters only G. Node n and subgroup H are left in no group, while H stays
    // registered and keeps m.
    const GroupStructure removed = s.remove(G("G"));
    EXPECT_FALSE(removed.has(G("G")));
    EXPECT_EQ(removed.subGroups(), (std::vector<Group>{root(), G("H")}));
    EXPECT_EQ(removed.group(N("n")), std::nullopt);
    EXPECT_EQ(removed.parentGroup(G("H")), std::nullopt);
    EXPECT_EQ(removed.getDirectContent(G("H")).nodes, std::vector<NodeId>{N("m")});
    EXPECT_EQ(removed.getDirectContent(root()), GroupStructure::Content{});
    const auto before = s.counts();
    const auto after = removed.counts();
    // groupCount falls by one for G, nodeCount by one for the detached n, and groupsInGroupCount
    // by two, since both G under the root and H under G are gone.
    EXPECT_EQ(before.groupCount - after.groupCount, 1);
    EXPECT_EQ(before.nodeCount - after.nodeCount, 1);
    EXPECT_EQ(before.groupsInGroupCount - after.groupsInGroupCount, 2);

    expectFailure(
        s, [](GroupStructure&& t) { return std::move(t).remove(G("X")); }, ZError::groupNotFound(G("X")));
}

TEST(GroupStructure, PlacesAllWhateverOrderTheEntriesCameIn) {
    // The nesting is added child-first (B under root before A under B), so placing does not depend
    // on the order in which links were made.
    const GroupStructure crossed =
        GroupStructure().add(G("A")).add(G("B")).addTo(root(), G("B")).addTo(G("B"), G("A")).addTo(G("A"), N("a"));
    struct Case {
        const char* name;
        GroupStructure structure;
        std::vector<NodeId> nodes;
        bool placed;
    };
    const std::vector<Case> cases{
        {"in order", nested(), {N("p"), N("q"), N("r"), N("s")}, true},
        {"nodes out of order", nested(), {N("s"), N("r"), N("q"), N("p")}, true},
        {"nesting out of order", crossed, {N("a")}, true},
        {"a group in none", nested().add(G("L")), {N("p")}, false},
        {"a node in none", nested(), {N("p"), N("t"), N("q"), N("r"), N("s")}, false},
        {"a node in none last", nested(), {N("p"), N("q"), N("r"), N("s"), N("t")}, false},
        {"entries of others besides", nested().addTo(G("K"), G("X")), {N("q"), N("r")}, true},
        {"no nodes", nested(), {}, true},
    };
    // The cases show placesAll failing when a listed node such as t is in no group, wherever it
    // stands in the list, or when a registered group such as L has no parent. X, nested under K
    // but never registered, does not stop it, and an empty list passes.
    for (const Case& c : cases)
        EXPECT_EQ(c.structure.placesAll(c.nodes), c.placed) << c.name;
}

TEST(GroupStructure, ContentOrderAndAncestry) {
    const GroupStructure s = nested();
    // Direct content by id text, not by registration or insertion.
    EXPECT_EQ(s.getDirectContent(G("G")).subgroups, (std::vector<Group>{G("H1"), G("H2")}));
    // The unordered entries are the same ones.
    GroupStructure::Content entries = s.getDirectEntries(G("G"));
    std::ranges::sort(entries.subgroups);
    std::ranges::sort(entries.nodes);
    EXPECT_EQ(entries, s.getDirectContent(G("G")));
    // Held where the structure keeps them: the same entries in the same order, none where a
    // group has none of a kind.
    auto listed = [](const auto* held) {
        using Entry = std::ranges::range_value_t<std::remove_cvref_t<decltype(*held)>>;
        return held ? std::vector<Entry>(held->begin(), held->end()) : std::vector<Entry>();
    };
    // G holds subgroups and a node, the root holds only G, and K holds only r, so both the set and
    // the null pointer of each kind are met.
    for (const Group& group : {G("G"), root(), G("K")}) {
        // heldEntries exposes the stored containers through pointers and gives null for a kind the
        // group holds none of, which the last two checks tie to an empty copied list.
        const GroupStructure::HeldEntries held = s.heldEntries(group);
        const GroupStructure::Content copied = s.getDirectEntries(group);
        EXPECT_EQ(listed(held.subgroups), copied.subgroups) << group.id.id;
        EXPECT_EQ(listed(held.nodes), copied.nodes) << group.id.id;
        EXPECT_EQ(held.subgroups == nullptr, copied.subgroups.empty()) << group.id.id;
        EXPECT_EQ(held.nodes == nullptr, copied.nodes.empty()) << group.id.id;
    }
    const GroupStructure::Content all = s.getAllContent(G("G"));
    // getAllContent gathers every level below G: H1, H2 and K, and the nodes of all of them, each
    // list in id order here.
    EXPECT_EQ(all.subgroups, (std::vector<Group>{G("H1"), G("H2"), G("K")}));
    EXPECT_EQ(all.nodes, (std::vector<NodeId>{N("p"), N("q"), N("r"), N("s")}));

    // isParent asks about ancestry, not only the direct parent: the root lies over K, and no group
    // lies over itself.
    EXPECT_TRUE(s.isParent(G("G"), G("K")));
    EXPECT_TRUE(s.isParent(root(), G("K")));
    EXPECT_FALSE(s.isParent(G("K"), G("G")));
    EXPECT_FALSE(s.isParent(G("G"), G("G")));
    EXPECT_FALSE(s.isParent(G("H2"), G("K")));

    EXPECT_EQ(s.group(N("r")), G("K"));
    ASSERT_NE(s.heldGroup(N("r")), nullptr);
    EXPECT_EQ(*s.heldGroup(N("r")), G("K"));
    EXPECT_EQ(s.heldGroup(N("none")), nullptr);
    EXPECT_EQ(s.parentGroup(G("K")), G("H1"));
    EXPECT_EQ(s.parentGroup(root()), std::nullopt);
    // Four groups (G, H2, H1, K), four nodes (p, q, r, s) and four nestings (G under root, H1 and
    // H2 under G, K under H1).
    EXPECT_EQ(s.counts(), (GroupStructure::Counts{4, 4, 4}));

    // Each of the three read paths throws groupNotFound for an unregistered group instead of
    // answering with empty content.
    try {
        (void)s.getDirectEntries(G("X"));
        ADD_FAILURE();
    } catch (const ZError& error) {
        EXPECT_EQ(error, ZError::groupNotFound(G("X")));
    }
    try {
        (void)s.heldEntries(G("X"));
        ADD_FAILURE();
    } catch (const ZError& error) {
        EXPECT_EQ(error, ZError::groupNotFound(G("X")));
    }
    try {
        (void)s.getAllContent(G("X"));
        ADD_FAILURE();
    } catch (const ZError& error) {
        EXPECT_EQ(error, ZError::groupNotFound(G("X")));
    }
}

TEST(GroupStructure, DeepNestingIsWalkedWithoutRecursion) {
    // Each new group takes the previous one in: a chain far deeper than any call stack allows.
    constexpr int depth = 100000;
    GroupStructure s;
    Group previous("g0");
    // Every edit consumes `s` and the result is assigned back, so the chain is built without
    // copying the growing structure.
    s = std::move(s).add(previous).addTo(previous, N("leaf"));
    for (int i = 1; i < depth; ++i) {
        Group next(std::string("g") + std::to_string(i));
        s = std::move(s).add(next).addTo(next, previous);
        previous = std::move(next);
    }
    const GroupStructure::Content all = s.getAllContent(previous);
    // The top group reaches every other group, which is depth - 1 subgroups, and only g0 holds a
    // node.
    EXPECT_EQ(all.subgroups.size(), static_cast<std::size_t>(depth - 1));
    EXPECT_EQ(all.nodes, std::vector<NodeId>{N("leaf")});
    EXPECT_TRUE(s.isParent(previous, G("g0")));
    EXPECT_FALSE(s.isParent(G("g0"), previous));
}

TEST(GroupStructure, EqualityAndHashFollowTheContent) {
    // Two structures built by the same steps are equal and hash alike.
    const GroupStructure a = nested();
    const GroupStructure b = nested();
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<GroupStructure>{}(a), std::hash<GroupStructure>{}(b));
    // Registration order counts.
    EXPECT_NE(GroupStructure().add(G("a")).add(G("b")), GroupStructure().add(G("b")).add(G("a")));
    EXPECT_NE(a, a.removeFromGroup(N("p")));
}

namespace {

// The plain model of a structure: groups in registration order and each entry's parent by id.
struct PlainStructure {
    // The model starts with the root registered, as a new GroupStructure does.
    std::vector<std::string> groups{std::string(rootGroup)};
    std::map<std::string, std::string> nodeParent;
    std::map<std::string, std::string> groupParent;

    [[nodiscard]] bool registered(const std::string& group) const {
        return std::find(groups.begin(), groups.end(), group) != groups.end();
    }
    // Whether `ancestor` lies above `group`.
    [[nodiscard]] bool above(const std::string& ancestor, std::string group) const {
        // Follows parent links upward from `group`. This relies on the model holding no cycle,
        // which randomStep keeps by refusing a cyclic nesting before it records one.
        for (auto up = groupParent.find(group); up != groupParent.end(); up = groupParent.find(up->second))
            if (up->second == ancestor)
                return true;
        return false;
    }
    // Callers remove only registered groups. The group's nodes lose their parent, and every link
    // where it is the parent or the child is dropped, matching what removal does to the structure.
    void remove(const std::string& group) {
        groups.erase(std::find(groups.begin(), groups.end(), group));
        std::erase_if(nodeParent, [&](const auto& entry) { return entry.second == group; });
        std::erase_if(groupParent, [&](const auto& entry) { return entry.second == group || entry.first == group; });
    }
};

// The edit of one random step on both, as the model answers it: the error it expects, if any.
struct Step {
    using Edit = std::function<GroupStructure(GroupStructure&&)>;
    // By default a step expects success; `r` gives the exact error expected, and `nest` expects
    // only the case `other`, whose message is not modelled.
    Step(Edit e, std::optional<ZError> r = std::nullopt, bool nest = false)
        : edit(std::move(e)), refusal(std::move(r)), nestingRefused(nest) {}

    Edit edit;
    std::optional<ZError> refusal; // the exact error, or
    bool nestingRefused;           // a refusal to nest (an error of case `other`)
};

Step randomStep(std::mt19937& random, PlainStructure& model) {
    // Few ids, so that steps meet earlier ones; "g1" also names a node, a distinct entry.
    const std::string group = random() % 8 == 0 ? std::string(rootGroup) : "g" + std::to_string(random() % 6);
    const std::string other = "g" + std::to_string(random() % 6);
    const std::string node = random() % 6 == 0 ? "g1" : "n" + std::to_string(random() % 10);
    // Weights out of eight: 2 register, 1 remove one, 1 remove a list, 2 place a node, 1 nest a
    // group, and 1 detach a node or group.
    switch (random() % 8) {
    case 0:
    case 1:
        // Registering again changes nothing, so the model appends only new groups.
        if (!model.registered(group))
            model.groups.push_back(group);
        return {[=](GroupStructure&& s) { return std::move(s).add(Group(group)); }};
    case 2:
        if (!model.registered(group))
            return {[=](GroupStructure&& s) { return std::move(s).remove(Group(group)); }, ZError::groupNotFound(Group(group))};
        model.remove(group);
        return {[=](GroupStructure&& s) { return std::move(s).remove(Group(group)); }};
    case 3: {
        // The list names `group` twice, and `other` may equal it. The first unregistered entry in
        // list order is the error expected, and on success each distinct group is removed once.
        const std::vector<Group> listed{Group(group), Group(other), Group(group)};
        for (const Group& g : listed)
            if (!model.registered(g.id.id))
                return {[=](GroupStructure&& s) { return s.remove(listed); }, ZError::groupNotFound(g)};
        model.remove(group);
        if (other != group)
            model.remove(other);
        return {[=](GroupStructure&& s) { return s.remove(listed); }};
    }
    case 4:
    case 5: {
        // One time in five the node is detached, which needs no registered group and always
        // succeeds.
        if (random() % 5 == 0) {
            model.nodeParent.erase(node);
            return {[=](GroupStructure&& s) { return std::move(s).addTo(std::nullopt, NodeId(node)); }};
        }
        auto edit = [=](GroupStructure&& s) { return std::move(s).addTo(Group(group), NodeId(node)); };
        if (!model.registered(group))
            return {edit, ZError::groupNotFound(Group(group))};
        // Only a repeat into the same group fails; a node held elsewhere is moved, so the model
        // just overwrites its parent.
        if (auto held = model.nodeParent.find(node); held != model.nodeParent.end() && held->second == group)
            return {edit, ZError::nodeAlreadyInGroup(Group(group), NodeId(node))};
        model.nodeParent[node] = group;
        return {edit};
    }
    case 6: {
        auto edit = [=](GroupStructure&& s) { return std::move(s).addTo(Group(group), Group(other)); };
        // Only the parent must be registered; `other` may be unregistered and still be nested.
        if (!model.registered(group))
            return {edit, ZError::groupNotFound(Group(group))};
        // Nesting a group under its current parent is accepted and changes nothing.
        if (auto held = model.groupParent.find(other); held != model.groupParent.end() && held->second == group)
            return {edit};
        // A group into itself, or into any group below it, would make a cycle.
        if (other == group || model.above(other, group))
            return {edit, std::nullopt, true};
        model.groupParent[other] = group;
        return {edit};
    }
    default:
        // Detaching a node or group that is in nothing is no failure, so the model just erases.
        if (random() % 2 == 0) {
            model.nodeParent.erase(node);
            return {[=](GroupStructure&& s) { return std::move(s).removeFromGroup(NodeId(node)); }};
        }
        model.groupParent.erase(other);
        return {[=](GroupStructure&& s) { return std::move(s).removeFromGroup(Group(other)); }};
    }
}

void expectSame(const GroupStructure& s, const PlainStructure& model, int step) {
    std::vector<Group> groups;
    for (const auto& g : model.groups)
        groups.emplace_back(g);
    // Registered groups must match in registration order; ASSERT stops the step early, since the
    // later checks would only repeat the same mismatch.
    ASSERT_EQ(s.subGroups(), groups) << step;
    // The root is in the group list but not in groupCount, hence the minus one.
    EXPECT_EQ(s.counts(), (GroupStructure::Counts{static_cast<std::int64_t>(groups.size()) - 1,
                                                   static_cast<std::int64_t>(model.nodeParent.size()),
                                                   static_cast<std::int64_t>(model.groupParent.size())}))
        << step;
    // std::map iterates its keys in order, so each model content list comes out sorted by id, the
    // same order getDirectContent uses.
    std::map<std::string, GroupStructure::Content> contents;
    for (const auto& [node, parent] : model.nodeParent)
        contents[parent].nodes.emplace_back(node);
    for (const auto& [child, parent] : model.groupParent)
        contents[parent].subgroups.emplace_back(child);
    for (const auto& g : model.groups)
        EXPECT_EQ(s.getDirectContent(Group(g)), contents[g]) << step << " " << g;
    // A fixed sample of ids, including g1 as a node, is enough to check the single-entry lookups.
    for (const std::string id : {"n0", "n1", "n5", "n9", "g1"}) {
        auto parent = model.nodeParent.find(id);
        EXPECT_EQ(s.group(NodeId(id)), parent == model.nodeParent.end() ? std::nullopt : std::optional<Group>(parent->second))
            << step << " " << id;
    }
    for (const std::string id : {"g0", "g1", "g2", "g3", "g4", "g5"}) {
        auto parent = model.groupParent.find(id);
        EXPECT_EQ(s.parentGroup(Group(id)), parent == model.groupParent.end() ? std::nullopt : std::optional<Group>(parent->second))
            << step << " " << id;
    }
}

// The structure the model describes, built afresh: entries added in another order than the steps'.
GroupStructure rebuilt(const PlainStructure& model) {
    // The root is removed first so that re-adding it from model.groups puts it back at its
    // modelled place in the registration order, even if the steps removed and re-registered it.
    GroupStructure s = GroupStructure().remove(Group::root()); // the root too is registered in turn
    for (const auto& g : model.groups)
        s = std::move(s).add(Group(g));
    // Links are added after all registrations and grouped by kind, an order unlike the steps', so
    // equality at the checkpoints shows the result does not depend on edit order.
    for (const auto& [child, parent] : model.groupParent)
        s = std::move(s).addTo(Group(parent), Group(child));
    for (const auto& [node, parent] : model.nodeParent)
        s = std::move(s).addTo(Group(parent), NodeId(node));
    return s;
}

} // namespace

TEST(GroupStructure, AgreesWithAPlainModelUnderRandomEdits) {
    // The fixed seed makes every run take the same 4000 steps, so a failing step number can be
    // replayed.
    std::mt19937 random(29);
    PlainStructure model;
    GroupStructure s;
    for (int step = 0; step < 4000; ++step) {
        const Step next = randomStep(random, model);
        const GroupStructure before = s;
        try {
            s = next.edit(std::move(s));
            EXPECT_FALSE(next.refusal || next.nestingRefused) << step << " accepted";
        } catch (const ZError& error) {
            if (next.refusal)
                EXPECT_EQ(error, *next.refusal) << step;
            else
                EXPECT_TRUE(next.nestingRefused && error.case_() == ZError::Case::other) << step << error.description();
            // After any refusal, whether the exact error or a nesting refusal, the structure must
            // equal its copy from before the step; ASSERT stops the test, since later steps would
            // compare against a drifted model.
            ASSERT_EQ(s, before) << step << " a failed edit changed the structure";
        }
        ASSERT_TRUE(invariantsHold(s)) << step;
        expectSame(s, model, step);
        // Every 100 steps, starting at step 0, a structure rebuilt from the model must satisfy the
        // invariants, equal `s` and hash alike.
        if (step % 100 == 0) {
            const GroupStructure fresh = rebuilt(model);
            ASSERT_TRUE(invariantsHold(fresh)) << step;
            ASSERT_EQ(fresh, s) << step;
            EXPECT_EQ(std::hash<GroupStructure>{}(fresh), std::hash<GroupStructure>{}(s)) << step;
        }
    }
}

TEST(GroupStructure, ThePreparedAddsChangeNothingUntilCommitted) {
    // Each prepared add, dropped, leaves the structure as it was; committed, it gives what the
    // one-step edit gives, the registration order included.
    const GroupStructure start = nested().add(G("Z"));
    struct Case {
        const char* name;
        std::function<GroupStructure(GroupStructure&&)> edit;
        std::function<void(GroupStructure&, bool)> prepare; // true: commits
    };
    // Dropping means just letting the prepared value go out of scope; only a commit applies it.
    const auto commitOrDrop = [](GroupStructure& s, auto&& prepared, bool commit) {
        if (commit)
            s.commit(std::move(prepared));
    };
    const std::vector<Case> cases = {
        {"new group", [](GroupStructure&& s) { return std::move(s).add(G("new")); },
         [&](GroupStructure& s, bool c) { commitOrDrop(s, s.prepareGroup(G("new")), c); }},
        {"group nested in an empty one", [](GroupStructure&& s) { return std::move(s).addTo(G("Z"), G("new")); },
         [&](GroupStructure& s, bool c) { commitOrDrop(s, s.prepareNesting(G("Z"), G("new")), c); }},
        {"group without a parent nested", [](GroupStructure&& s) { return std::move(s).addTo(G("K"), G("Z")); },
         [&](GroupStructure& s, bool c) { commitOrDrop(s, s.prepareNesting(G("K"), G("Z")), c); }},
        {"group moved to another parent", [](GroupStructure&& s) { return std::move(s).addTo(G("Z"), G("K")); },
         [&](GroupStructure& s, bool c) { commitOrDrop(s, s.prepareNesting(G("Z"), G("K")), c); }},
        {"node in no group", [](GroupStructure&& s) { return std::move(s).addTo(G("Z"), N("t")); },
         [&](GroupStructure& s, bool c) { commitOrDrop(s, s.preparePut(Key<Group>(G("Z")), Key<NodeId>(N("t"))), c); }},
        {"node in no group, into a group with nodes", [](GroupStructure&& s) { return std::move(s).addTo(G("G"), N("t")); },
         [&](GroupStructure& s, bool c) { commitOrDrop(s, s.preparePut(Key<Group>(G("G")), Key<NodeId>(N("t"))), c); }},
    };
    for (const Case& c : cases) {
        const GroupStructure expected = c.edit(GroupStructure(start));
        // Each case must make a real change, or the dropped-then-unchanged check would prove
        // nothing.
        ASSERT_NE(expected, start) << c.name;
        GroupStructure s = start;
        // The same `s` is prepared twice: first dropped, where it must still equal `start`, then
        // committed, where it must equal the one-step edit.
        c.prepare(s, false);
        EXPECT_TRUE(invariantsHold(s)) << c.name;
        EXPECT_EQ(s, start) << c.name;
        c.prepare(s, true);
        EXPECT_TRUE(invariantsHold(s)) << c.name;
        EXPECT_EQ(s, expected) << c.name;
        // Equality is checked again through subGroups so the registration order of a newly made
        // group is compared explicitly.
        EXPECT_EQ(s.subGroups(), expected.subGroups()) << c.name;
    }
}

// The check names the rule that an unchecked nesting breaks when its parent is not registered.
TEST(GroupStructure, CheckNamesAGroupThatHoldsEntriesUnregistered) {
    GroupStructure s;
    // The prepared nesting is committed although g was never registered, leaving a group that
    // holds a subgroup without being registered, which the invariant check must report by name.
    s.commit(s.prepareNesting(G("g"), G("c")));
    const ::testing::AssertionResult held = invariantsHold(s);
    EXPECT_FALSE(held);
    EXPECT_EQ(held.message(),
              std::string("GroupStructure: group g, which holds a subgroup, is not registered"));
}

// The group list takes one prepared change at a time, as every store of the graph core does.
TEST(GroupStructureDeathTest, RefusesAPreparedChangeCommittedAfterAnother) {
    // The threadsafe style runs the dying statement in a freshly started child process instead of
    // a fork of the current one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GroupStructure structure;
    GroupStructure::PreparedGroup first = structure.prepareGroup(Group("g"));
    // Both changes are prepared from the same state, so once `first` is committed, `second` is out
    // of date.
    GroupStructure::PreparedGroup second = structure.prepareGroup(Group("h"));
    structure.commit(std::move(first));
    EXPECT_DEATH(structure.commit(std::move(second)), "GroupStructure: a prepared change was committed after another");
    // Only the death-test child aborts; here `structure` holds just the committed `first` and must
    // still satisfy the invariants.
    EXPECT_TRUE(invariantsHold(structure));
}
