// Group types, folding, visibility, the ownership order and group fonts.
#include "model/attributes_group.hpp"
#include "model/group_types.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"

#include "support/expect_error.hpp"
#include "zgraph_checks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;

namespace {

using Names = std::vector<std::string>;

ZGraph folded(ZGraph g, const char* group, bool value) {
    return std::move(g).set(G(group), Attributes::Group::isFolded().attribute(value));
}

// A under the root holds B, which holds C; node a sits in A, b in B, c in C; node loose in none.
ZGraph nested() {
    return ZGraph()
        .add(NT("T"))
        .add(G("A"), Group::root())
        .add(G("B"), G("A"))
        .add(G("C"), G("B"))
        .add(N("a"), NT("T"), G("A"))
        .add(N("b"), NT("T"), G("B"))
        .add(N("c"), NT("T"), G("C"))
        .add(N("loose"), NT("T"));
}

} // namespace

TEST(GroupTypes, Registry) {
    const ZGraph empty;
    EXPECT_TRUE(empty.groupTypeNames().empty());
    EXPECT_TRUE(empty.groupTypes().empty());
    EXPECT_FALSE(empty.hasGroupTypeName(""));

    const ZGraph g = ZGraph().add(GroupTypeId("SystemBoundary")).add(GroupTypeId("ContainerBoundary"));
    EXPECT_EQ(g.getGraphAttribute(Attributes::Group::groupTypes()), "[SystemBoundary,ContainerBoundary]");
    EXPECT_EQ(g.groupTypes(), (std::vector<GroupTypeId>{GroupTypeId("SystemBoundary"), GroupTypeId("ContainerBoundary")}));
    EXPECT_TRUE(g.hasGroupTypeName("ContainerBoundary"));
    EXPECT_FALSE(g.hasGroupTypeName("Container"));
    EXPECT_TRUE(g.ads().items.contains("SystemBoundary"));

    auto adding = [](const char* type) {
        return [type](auto&& graph) { return std::forward<decltype(graph)>(graph).add(GroupTypeId(type)); };
    };
    expectFailure(g, adding("SystemBoundary"), ZError::idCollision("SystemBoundary"));
    expectFailure(g.add(NT("T")).add(N("n"), NT("T")), adding("n"), ZError::idCollision("n"));
    expectFailure(g.add(NT("T")), adding("T"), ZError::idCollision("T"));

    // A list that does not read counts as empty.
    const ZGraph broken = setGraphAttribute(g, Attributes::Group::groupTypes().asDefinition(), "SystemBoundary");
    EXPECT_TRUE(broken.groupTypeNames().empty());
    EXPECT_FALSE(broken.hasGroupTypeName("SystemBoundary"));
    // Adding to it fails rather than overwrite the stored names.
    expectFailure(broken, adding("Other"), ZError::conversionError("SystemBoundary", "Array of String"));
}

TEST(GroupTypes, FallbackType) {
    const ZGraph g = ZGraph().ensureUnknownGroupType();
    EXPECT_EQ(g.groupTypeNames(), (Names{"__UNKNOWN_GROUP_TYPE__"}));
    EXPECT_EQ(g.explicitGroupTypeAttribute(unknownGroupType(), Attributes::Group::groupStyle().asDefinition()),
              "5:empty8.0|8,4|#d32f2fff|#00000000");
    EXPECT_EQ(g.ensureUnknownGroupType(), g);
    EXPECT_EQ(ZGraph(g).ensureUnknownGroupType(), g);
    expectFailure(
        ZGraph().add(NT("__UNKNOWN_GROUP_TYPE__")),
        [](auto&& graph) { return std::forward<decltype(graph)>(graph).ensureUnknownGroupType(); },
        ZError::idCollision("__UNKNOWN_GROUP_TYPE__"));
    // A group of the fallback type resolves to its boundary.
    const ZGraph typed = g.add(G("X"), Group::root())
                             .set(G("X"), Attributes::Group::groupType().attribute(unknownGroupType()));
    ASSERT_TRUE(typed.resolvedGroupStyle(G("X")));
    EXPECT_EQ(typed.resolvedGroupStyle(G("X"))->unfolded.borderDash, "8,4");
}

TEST(Folding, StatesAndVisibility) {
    // A folded holds B (explicitly not folded) holding C (no value): A folded, B and C hidden.
    const ZGraph g = folded(folded(nested(), "A", true), "B", false);
    EXPECT_EQ(g.foldingState(G("A")), FoldingState::folded);
    EXPECT_EQ(g.foldingState(G("B")), FoldingState::hidden);
    EXPECT_EQ(g.foldingState(G("C")), FoldingState::hidden);
    EXPECT_FALSE(g.isVisible(N("c")));
    EXPECT_EQ(g.getVisibleNode(N("c")), N("A"));
    EXPECT_EQ(g.getVisibleNode(N("a")), N("A"));
    EXPECT_TRUE(isFolded(G("A"), g));
    EXPECT_FALSE(isFolded(G("B"), g));
    EXPECT_FALSE(isFolded(G("C"), g)); // it inherits B's value
}

TEST(Folding, FoldedInsideNormal) {
    const ZGraph g = folded(nested(), "B", true);
    EXPECT_EQ(g.foldingState(G("A")), FoldingState::normal);
    EXPECT_EQ(g.foldingState(G("B")), FoldingState::folded);
    // C inherits B's value but is hidden below it.
    EXPECT_EQ(g.foldingState(G("C")), FoldingState::hidden);
    EXPECT_EQ(g.getVisibleNode(N("b")), N("B"));
    EXPECT_EQ(g.getVisibleNode(N("c")), N("B"));
    EXPECT_TRUE(g.isVisible(N("a")));
    EXPECT_EQ(g.getVisibleNode(N("a")), N("a"));
    EXPECT_TRUE(g.isVisible(N("loose")));
    EXPECT_EQ(g.getVisibleNode(N("loose")), N("loose"));
    // The graph's value folds the outermost groups under the root group.
    const ZGraph graphFolded = setGraphAttribute(nested(), Attributes::Group::isFolded(), true);
    EXPECT_EQ(graphFolded.foldingState(Group::root()), FoldingState::folded);
    EXPECT_EQ(graphFolded.foldingState(G("A")), FoldingState::hidden);
    EXPECT_EQ(graphFolded.getVisibleNode(N("c")), asNodeId(Group::root()));
    EXPECT_EQ(asNodeId(Group::root()).id, "zembrel.zgraph.rootGroup.only.for.internal.use");
}

TEST(Folding, GroupsWithoutAnEntry) {
    // A group without an item entry is normal, has no name and the default font; so do the
    // groups whose lookups pass through it.
    const ZGraph withRootValues =
        setGraphAttribute(setGraphAttribute(nested(), Attributes::Group::isFolded(), true), Attributes::Group::label(), "Graph");
    const ZGraph g = withRootValues.updatedSelfWith({.ads = withRootValues.ads().deleteItem("B")});
    EXPECT_EQ(g.foldingState(G("unregistered")), FoldingState::normal);
    EXPECT_EQ(g.foldingState(G("B")), FoldingState::hidden);            // under the folded root
    const ZGraph detached = g.removeFromSubgraph(G("A"));
    EXPECT_EQ(detached.foldingState(G("A")), FoldingState::folded);
    EXPECT_EQ(detached.foldingState(G("B")), FoldingState::hidden);
    const ZGraph detachedB = detached.removeFromSubgraph(G("B"));
    EXPECT_EQ(detachedB.foldingState(G("B")), FoldingState::normal);
    EXPECT_EQ(detachedB.foldingState(G("C")), FoldingState::normal);
    EXPECT_FALSE(isFolded(G("C"), detachedB));
    EXPECT_EQ(getName(G("C"), detachedB), "");
    EXPECT_EQ(getName(G("A"), detachedB), "Graph");
    EXPECT_EQ(detachedB.getFont(G("C")), (ZFont{FontFamily::helvetica, 14.0}));
}

TEST(GroupFonts, NamesAndFonts) {
    const ZGraph g = set(set(nested(), G("A"), Attributes::Group::label(), "Outer"), G("B"), Attributes::Group::fontsize(), 9.5);
    EXPECT_EQ(getName(G("B"), g), "Outer");
    EXPECT_EQ(getName(G("C"), g), "Outer");
    EXPECT_EQ(g.getFont(G("A")), (ZFont{FontFamily::helvetica, 14.0}));
    EXPECT_EQ(g.getFont(G("C")), (ZFont{FontFamily::helvetica, 9.5}));
    const ZGraph family = set(g, G("A"), Attributes::Group::fontname(), FontFamily::courierNew);
    EXPECT_EQ(family.getFont(G("C")), (ZFont{FontFamily::courierNew, 9.5}));
    // A family text or size text that does not read falls back, each on its own.
    const ZGraph odd = set(set(family, G("C"), Attributes::Group::fontname().asDefinition(), "Comic"), G("C"),
                           Attributes::Group::fontsize().asDefinition(), "big");
    EXPECT_EQ(odd.getFont(G("C")), (ZFont{FontFamily::helvetica, 14.0}));
    EXPECT_EQ(set(family, G("C"), Attributes::Group::fontsize().asDefinition(), "big").getFont(G("C")),
              (ZFont{FontFamily::courierNew, 14.0}));
}

TEST(GroupOrder, EveryGroupAfterTheGroupsHoldingIt) {
    // Registered inner before outer: B, C, A with A holding B; D holds C and lies in A.
    const ZGraph g = ZGraph()
                         .add(G("B"))
                         .add(G("C"))
                         .add(G("A"), Group::root())
                         .add(G("D"), G("A"))
                         .addTo(G("A"), G("B"))
                         .addTo(G("D"), G("C"))
                         .add(G("E"));
    const std::vector<Group> ordered = g.groupsOrderedByOwnership();
    EXPECT_EQ(ordered, (std::vector<Group>{G("A"), G("B"), G("D"), G("C"), G("E")}));
    for (std::size_t i = 0; i < ordered.size(); ++i)
        for (std::size_t j = i + 1; j < ordered.size(); ++j)
            EXPECT_FALSE(g.groupStructure().isParent(ordered[j], ordered[i])) << ordered[j].id.id;
    // Unrelated groups keep registration order.
    const ZGraph flat = ZGraph().add(G("x")).add(G("a"), Group::root()).add(G("m"));
    EXPECT_EQ(flat.groupsOrderedByOwnership(), flat.groups());
}
