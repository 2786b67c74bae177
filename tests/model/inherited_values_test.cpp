// The walk's cache of inherited values answers as the graph's own lookups do, whatever order the
// questions come in.
#include "model/inherited_values.hpp"

#include "model/zgraph.hpp"

#include "zgraph_checks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;

namespace {

// Under the root: G holding H (holding J) and K; U hangs under no group. A node in each group and
// one in none; edges within a group, across branches, up the nesting, into U and out of no group.
// Values on some groups of each target, on the root group, on the type and on some elements.
ZGraph fixture() {
    const EdgeType tt = edgeType("tt", "T", "T");
    ZGraph g = ZGraph().add(NT("T")).add(tt);
    g = std::move(g).add(G("G"), Group::root()).add(G("H"), G("G")).add(G("J"), G("H")).add(G("K"), G("G")).add(G("U"));
    for (const char* node : {"g", "h", "j", "k", "u", "m"}) g = std::move(g).add(N(node), NT("T"));
    g = std::move(g).addTo(G("G"), N("g")).addTo(G("H"), N("h")).addTo(G("J"), N("j")).addTo(G("K"), N("k"));
    g = std::move(g).addTo(G("U"), N("u"));
    g = std::move(g)
            .add(edge("e1", "j", "h"), tt)
            .add(edge("e2", "j", "k"), tt)
            .add(edge("e3", "g", "j"), tt)
            .add(edge("e4", "j", "u"), tt)
            .add(edge("e5", "m", "g"), tt)
            .add(edge("e6", "h", "h"), tt);
    for (const AttributeDefinition* d : {&nodeA(), &edgeA(), &graphA()}) g = std::move(g).define(*d);
    g = std::move(g)
            .setGraphAttribute(Attribute(graphA(), "root"))
            .setGraphAttribute(Attribute(nodeA(), "root node"))
            .set(G("H"), Attribute(graphA(), "on H"))
            .set(G("H"), Attribute(nodeA(), "H node"))
            .set(G("K"), Attribute(edgeA(), "K edge"))
            .set(G("G"), Attribute(edgeA(), "G edge"))
            .set(G("U"), Attribute(nodeA(), "U node"))
            .set(NT("T"), Attribute(nodeA(), "type"))
            .set(N("k"), Attribute(nodeA(), "own"))
            .set(E("e2"), Attribute(edgeA(), "own edge"));
    return g;
}

// Asks the groups of each order for every definition, on a fresh cache each time, and expects
// what the graph answers; `more` asks that cache further.
template <typename More>
void expectGroupValuesInOrders(const ZGraph& g, const std::vector<std::vector<const char*>>& orders, More more) {
    for (const auto& order : orders) {
        SCOPED_TRACE(order.front());
        InheritedValues inherited(g);
        for (const char* group : order)
            for (const AttributeDefinition* d : {&graphA(), &nodeA(), &edgeA()})
                EXPECT_EQ(inherited.get(G(group), *d), g.get(G(group), *d)) << group << " " << d->id.id;
        more(inherited);
    }
}

} // namespace

TEST(InheritedValues, AnswersAsTheGraphDoesInAnyOrder) {
    const ZGraph g = fixture();
    const std::vector<std::vector<const char*>> orders{
        {"J", "H", "G", "K", "U"}, {"G", "K", "H", "J", "U"}, {"U", "K", "J", "G", "H"}};
    expectGroupValuesInOrders(g, orders, [&g](InheritedValues& inherited) {
        EXPECT_EQ(inherited.get(Group::root(), graphA()), "root");
        // Nothing in U's chain: the default is the asking definition's own.
        AttributeDefinition otherDefault = edgeA();
        otherDefault.defaultValue = "other";
        EXPECT_EQ(inherited.get(G("U"), otherDefault), "other");
        for (const char* node : {"j", "h", "u", "m", "g", "k"})
            EXPECT_EQ(inherited.groupLayer(g.group(N(node)), AttributeTarget::node),
                      g.groupLayer(g.group(N(node)), AttributeTarget::node))
                << node;
        for (const Edge& e : g.edges()) {
            EXPECT_EQ(inherited.group(e), g.group(e.id)) << e.id.id;
            EXPECT_EQ(inherited.groupLayer(g.group(e.id), AttributeTarget::edge),
                      g.groupLayer(g.group(e.id), AttributeTarget::edge))
                << e.id.id;
            EXPECT_EQ(inherited.edgeLayer(e), g.groupLayer(g.group(e.id), AttributeTarget::edge)) << e.id.id;
        }
        // Asked edge by edge before any group layer is known, and again by the last source.
        InheritedValues fresh(g);
        for (const Edge& e : g.edges())
            for (int again = 0; again < 2; ++again)
                EXPECT_EQ(fresh.edgeLayer(e), g.groupLayer(g.group(e.id), AttributeTarget::edge)) << e.id.id;
    });
}

TEST(InheritedValues, EdgeLayerByTheEndsGroupPlaces) {
    const ZGraph g = fixture();
    InheritedValues inherited(g);
    // m sits in no group; u's group U stands apart from the root's tree.
    EXPECT_EQ(inherited.place(N("m")), std::nullopt);
    EXPECT_EQ(inherited.place(N("j")), g.groupStructure().position(G("J")));
    for (const Edge& e : g.edges()) {
        const auto from = inherited.place(e.from);
        const auto to = inherited.place(e.to);
        if (!from || !to) continue;
        EXPECT_EQ(inherited.edgeLayer(*from, *to), g.groupLayer(g.group(e.id), AttributeTarget::edge)) << e.id.id;
    }
}

TEST(InheritedValues, LayersStayValidWhileTheCacheLives) {
    const ZGraph full = fixture();
    // U keeps its values but leaves the structure: its layer is kept nowhere else.
    const ZGraph g = full.updatedSelfWith({.groupStructure = full.groupStructure().remove(G("U"))});
    InheritedValues inherited(g);
    const ValueTable& loose = inherited.groupLayer(G("U"), AttributeTarget::node);
    const ValueTable& nested = inherited.groupLayer(G("J"), AttributeTarget::node);
    (void)inherited.groupLayer(G("K"), AttributeTarget::node);
    EXPECT_EQ(loose, g.groupLayer(G("U"), AttributeTarget::node));
    EXPECT_EQ(nested, g.groupLayer(G("J"), AttributeTarget::node));
}

TEST(InheritedValues, GroupOutsideTheStructureNestedInOneItKnows) {
    // L, with values of its own, leaves the structure but is put back under H: its questions climb
    // by group to H and by place from there.
    ZGraph full = fixture().add(G("L"), G("H"));
    full = std::move(full).set(G("L"), Attribute(edgeA(), "L edge"));
    const GroupStructure structure = full.groupStructure().remove(G("L")).addTo(G("H"), G("L"));
    const ZGraph g = full.updatedSelfWith({.groupStructure = structure});
    ASSERT_FALSE(g.groupStructure().has(G("L")));
    expectGroupValuesInOrders(g, {{"L", "J"}, {"J", "L"}}, [&g](InheritedValues& inherited) {
        for (const AttributeTarget target : {AttributeTarget::node, AttributeTarget::edge})
            EXPECT_EQ(inherited.groupLayer(G("L"), target), g.groupLayer(G("L"), target));
    });
}

TEST(InheritedValues, ByPlaceAsAWalkEntersEachGroupFromItsParent) {
    const ZGraph g = fixture();
    // Entered parents first, as a walk enters them; asked deepest first, so that a question climbs
    // past groups not asked yet. The own values handed over or looked up.
    for (const bool handed : {true, false}) {
        SCOPED_TRACE(handed ? "own values handed over" : "own values looked up");
        InheritedValues inherited(g);
        for (const char* name : {"G", "H", "J", "K"})
            inherited.enter(*inherited.place(G(name)), *inherited.place(*g.parentGroup(G(name))));
        for (const char* name : {"J", "K", "H", "G"}) {
            const std::size_t at = *inherited.place(G(name));
            const ItemValues* own = handed ? &g.ads().itemValues(name) : nullptr;
            for (const AttributeDefinition* d : {&graphA(), &nodeA(), &edgeA()})
                EXPECT_EQ(inherited.get(at, own, *d), g.get(G(name), *d)) << name << " " << d->id.id;
            for (const AttributeTarget target : {AttributeTarget::node, AttributeTarget::edge})
                EXPECT_EQ(inherited.groupLayer(at, own, target), g.groupLayer(G(name), target)) << name;
        }
    }
}

TEST(InheritedValues, GroupsOfOneLayerShareItsNumber) {
    const ZGraph g = fixture();
    // By target, the groups whose layers are one: a group that adds nothing has the layer around it.
    struct Case {
        AttributeTarget target;
        std::vector<std::vector<const char*>> layers;
    };
    const std::vector<Case> cases{{AttributeTarget::node, {{"G", "K"}, {"H", "J"}, {"U"}}},
                                  {AttributeTarget::edge, {{"U"}, {"J", "G", "H"}, {"K"}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target == AttributeTarget::node ? "node" : "edge");
        InheritedValues inherited(g);
        std::vector<std::uint32_t> numbers;
        for (const auto& layer : c.layers) {
            const std::uint32_t number = inherited.layerNumber(*inherited.place(G(layer.front())), c.target);
            for (const char* group : layer) {
                const std::size_t at = *inherited.place(G(group));
                EXPECT_EQ(inherited.layerNumber(at, c.target), number) << group;
                EXPECT_EQ(inherited.groupLayer(at, nullptr, c.target), g.groupLayer(G(group), c.target)) << group;
            }
            EXPECT_EQ(std::count(numbers.begin(), numbers.end(), number), 0) << layer.front();
            numbers.push_back(number);
        }
    }
}
