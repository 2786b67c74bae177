// Setting and defining attributes, the search by name and the typed layer.
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "model/type_definitions.hpp"
#include "model/zgraph.hpp"

#include "support/expect_error.hpp"
#include "zgraph_checks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;
using zgraph::test_support::expectError;

namespace {

// Type T with edge type tt: T -> T; group G under the root holds node n; edge e: n -> n.
ZGraph fixture() {
    const EdgeType tt = edgeType("tt", "T", "T");
    return ZGraph()
        .add(NT("T"))
        .add(tt)
        .add(G("G"), Group::root())
        .add(N("n"), NT("T"), G("G"))
        .add(edge("e", "n", "n"), tt);
}

} // namespace

TEST(AttributeSetting, NodeAndEdgeSettersCheckTheTargetFirst) {
    const ZGraph g = fixture();
    const Attribute edgeValue = textDefinition("edge.x", AttributeTarget::edge).attributeFromString("v");
    const Attribute nodeValue = textDefinition("node.x", AttributeTarget::node).attributeFromString("v");
    // No trace is left: the definition a failed setter would have registered is not there.
    expectFailure(g, [&](auto&& graph) { return std::forward<decltype(graph)>(graph).set(N("n"), edgeValue); },
                ZError::wrongTarget(AttributeTarget::edge, AttributeTarget::node));
    expectFailure(g, [&](auto&& graph) { return std::forward<decltype(graph)>(graph).set(E("e"), nodeValue); },
                ZError::wrongTarget(AttributeTarget::node, AttributeTarget::edge));
    // The target test comes before the element's.
    expectFailure(g, [&](auto&& graph) { return std::forward<decltype(graph)>(graph).set(N("none"), edgeValue); },
                ZError::wrongTarget(AttributeTarget::edge, AttributeTarget::node));
    expectFailure(g, [&](auto&& graph) { return std::forward<decltype(graph)>(graph).set(N("none"), nodeValue); },
                ZError::unknownItem("none"));
    EXPECT_EQ(g.set(edge("e", "n", "n"), edgeValue).get(E("e"), edgeValue.definition()), "v");

    // The other setters check no target: a node attribute serves as a default on types and groups.
    const ZGraph defaults = g.set(NT("T"), nodeValue)
                                .set(G("G"), nodeValue.updateValue("group"))
                                .setGraphAttribute(nodeValue.updateValue("graph"));
    EXPECT_EQ(defaults.getAllAttributes(NT("T")).at(nodeValue.id()), "v");
    EXPECT_EQ(defaults.getAttributes(G("G")).at(nodeValue.id()), "group");
    EXPECT_EQ(defaults.getGraphAttribute(nodeValue.definition()), "graph");
    EXPECT_EQ(defaults.set(edgeType("tt", "T", "T"), edgeValue).getAllAttributes(ET("tt")).at(edgeValue.id()), "v");
    // Without a group the graph's value is set.
    EXPECT_EQ(g.set(std::optional<Group>(), nodeValue).getGraphAttribute(nodeValue.definition()), "v");
    expectFailure(g, [&](auto&& graph) { return std::forward<decltype(graph)>(graph).set(G("none"), nodeValue); },
                ZError::unknownItem("none"));
    expectFailure(g, [&](auto&& graph) { return std::forward<decltype(graph)>(graph).set(GroupTypeId("none"), nodeValue); },
                ZError::unknownItem("none"));
}

TEST(AttributeSetting, SeveralValuesAtOnceAsOneSetAfterAnother) {
    // Settled and first-used definitions mixed, a key set twice (the later value stays), and more
    // definitions than the graph keeps as settled.
    std::vector<AttributeDefinition> nodeDefinitions, edgeDefinitions;
    for (const char* key : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}) {
        nodeDefinitions.push_back(textDefinition(("node." + std::string(key)).c_str(), AttributeTarget::node));
        edgeDefinitions.push_back(textDefinition(("edge." + std::string(key)).c_str(), AttributeTarget::edge));
    }
    const ZGraph settled = fixture()
                               .set(N("n"), nodeDefinitions[0].attributeFromString("before"))
                               .set(E("e"), edgeDefinitions[0].attributeFromString("before"));
    auto valuesOf = [](const std::vector<AttributeDefinition>& definitions) {
        std::vector<ZGraph::ValueText> values;
        for (const AttributeDefinition& definition : definitions)
            values.push_back({&definition, "value"});
        values.push_back({&definitions[1], "again"});
        return values;
    };
    const std::vector<ZGraph::ValueText> nodeValues = valuesOf(nodeDefinitions);
    const std::vector<ZGraph::ValueText> edgeValues = valuesOf(edgeDefinitions);

    ZGraph oneByOne = settled;
    for (const auto& [definition, text] : nodeValues)
        oneByOne = std::move(oneByOne).set(N("n"), definition->attributeFromString(std::string(text)));
    for (const auto& [definition, text] : edgeValues)
        oneByOne = std::move(oneByOne).set(E("e"), definition->attributeFromString(std::string(text)));
    const ZGraph atOnce = ZGraph(settled).setValues(N("n"), nodeValues).setValues(E("e"), edgeValues);
    EXPECT_EQ(atOnce, oneByOne);
    EXPECT_EQ(atOnce.getOwnAttributes(N("n")), oneByOne.getOwnAttributes(N("n")));
    EXPECT_EQ(atOnce.getOwnAttributes(E("e")), oneByOne.getOwnAttributes(E("e")));
    EXPECT_EQ(atOnce.getOwnAttributes(E("e")).at(edgeDefinitions[1].id), "again");
    EXPECT_EQ(atOnce.attributeDefinitions(), oneByOne.attributeDefinitions());
    EXPECT_EQ(atOnce.ads().used, oneByOne.ads().used);
    // The copy set from is left as it was.
    EXPECT_FALSE(settled.getOwnAttributes(N("n")).contains(nodeDefinitions[2].id));

    // Each value's target is checked before the element is sought; none at all sets nothing.
    struct Failure {
        const char* what;
        std::function<ZGraph()> edit;
        ZError expected;
    };
    const ZGraph::ValueText nodeValue{&nodeDefinitions[2], "v"};
    const ZGraph::ValueText edgeValue{&edgeDefinitions[2], "v"};
    const std::vector<ZGraph::ValueText> nodeThenEdge{nodeValue, edgeValue};
    const Failure failures[] = {
        {"edge value on a node", [&] { return ZGraph(settled).setValues(N("n"), nodeThenEdge); },
         ZError::wrongTarget(AttributeTarget::edge, AttributeTarget::node)},
        {"node value on an edge", [&] { return ZGraph(settled).setValues(E("e"), nodeThenEdge); },
         ZError::wrongTarget(AttributeTarget::node, AttributeTarget::edge)},
        {"unknown node", [&] { return ZGraph(settled).setValues(N("none"), nodeThenEdge); },
         ZError::unknownItem("none")},
        {"unknown edge", [&] { return ZGraph(settled).setValues(E("none"), {&edgeValue, 1}); },
         ZError::unknownItem("none")},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        expectError(failure.edit, failure.expected);
    }
    EXPECT_EQ(ZGraph(settled).setValues(N("none"), {}), settled);
}

TEST(AttributeSetting, DefinedOnFirstUseAndNeverReplaced) {
    const AttributeDefinition first = textDefinition("node.x", AttributeTarget::node, "X", "one");
    const AttributeDefinition second = textDefinition("node.x", AttributeTarget::node, "X", "two");
    const ZGraph g = fixture().set(N("n"), first.attributeFromString("a"));
    EXPECT_EQ(g.find(first.id), first);
    const ZGraph again = g.set(N("n"), second.attributeFromString("b"));
    EXPECT_EQ(again.find(first.id), first);
    EXPECT_EQ(again.getOwnAttributes(N("n")).at(first.id), "b");
    EXPECT_TRUE(again.ads().used.contains(first.id));

    // The catalogue entries outside the modules come in by their first value.
    const ZGraph catalogue = fixture().defineStandardAttributes();
    EXPECT_EQ(catalogue.find(Attributes::Edge::menuTitle().id), std::nullopt);
    EXPECT_EQ(catalogue.find(Attributes::Node::isJunctor().id), std::nullopt);
    const ZGraph used = set(set(catalogue, ET("tt"), Attributes::Edge::menuTitle(), "Connect"), NT("T"),
                            Attributes::Node::isJunctor(), true);
    EXPECT_EQ(used.find(AttributeId("edge.menutitle")), Attributes::Edge::menuTitle().asDefinition());
    EXPECT_EQ(used.find(AttributeId("zembrel.node.isJunctor")), Attributes::Node::isJunctor().asDefinition());
    EXPECT_EQ(used.get(ET("tt"), Attributes::Edge::menuTitle().asDefinition()), "Connect");
    EXPECT_TRUE(get(used, N("n"), Attributes::Node::isJunctor()));
}

TEST(AttributeSetting, AStorePutInPlaceIsSearchedAgain) {
    // A graph that has set a value stores the next value of that attribute without searching the
    // definitions again; a store put in place of its own may lack the definition or the mark,
    // which the next set then restores, whichever way the store came in.
    const AttributeDefinition x = textDefinition("node.x", AttributeTarget::node);
    const ZGraph g = fixture().set(N("n"), x.attributeFromString("a"));
    AttributeStore undefined = g.ads();
    undefined.definitions.erase(x.id);
    AttributeStore unmarked = g.ads();
    unmarked.used.erase(x.id);
    for (const AttributeStore& store : {undefined, unmarked}) {
        for (const ZGraph& replaced :
             {g.updatedSelfWith({.ads = store}), ZGraph(g).updatedSelfWith({.ads = store}), ZGraph(g, {.ads = store})}) {
            const ZGraph again = replaced.set(N("n"), x.attributeFromString("b"));
            EXPECT_EQ(again.find(x.id), x);
            EXPECT_TRUE(again.ads().used.contains(x.id));
            EXPECT_EQ(again.getOwnAttributes(N("n")).at(x.id), "b");
        }
    }
}

TEST(AttributeSetting, PlaceholderEdgeTypeReadsRedAtWidthThree) {
    auto [g, placeholder] = fixture().defineStandardAttributes().ensureUnknownEdgeType(NT("T"), NT("T"));
    const ZGraph withEdge = std::move(g).add(edge("odd", "n", "n"), placeholder);
    EXPECT_EQ(get(withEdge, E("odd"), Attributes::Edge::color()), ZColor::red());
    EXPECT_EQ(get(withEdge, E("odd"), Attributes::Edge::penwidth()), 3.0);
    EXPECT_EQ(withEdge.getAttributes(E("odd")).at(Attributes::Edge::penwidth().id), "3.0");
    // Edges of other types keep the defaults.
    EXPECT_EQ(get(withEdge, E("e"), Attributes::Edge::penwidth()), 1.0);
}

TEST(AttributeSetting, UpdatesAndDeletes) {
    const AttributeDefinition x = textDefinition("node.x", AttributeTarget::node);
    const ZGraph g = fixture();
    // An update neither defines nor checks the target.
    expectFailure(g, [&](auto&& graph) { return std::forward<decltype(graph)>(graph).update(N("n"), x.attributeFromString("v")); },
                ZError::attributeNotFound(x.id));
    const ZGraph defined = g.define(x);
    expectFailure(defined,
                [&](auto&& graph) { return std::forward<decltype(graph)>(graph).update(N("none"), x.attributeFromString("v")); },
                ZError::unknownItem("none"));
    EXPECT_EQ(defined.update(E("e"), x.attributeFromString("v")).getOwnAttributes(E("e")).at(x.id), "v");
    const ZGraph set = g.set(N("n"), x.attributeFromString("v")).set(E("e"), textDefinition("edge.y", AttributeTarget::edge).attributeFromString("w"));
    EXPECT_EQ(set.update(N("n"), x.attributeFromString("u")).get(N("n"), x), "u");

    // Deleting a value that was never set changes nothing.
    EXPECT_EQ(set.delete_(N("n"), AttributeId("node.never")), set);
    EXPECT_EQ(set.delete_(N("none"), x.id), set);
    // Only the value goes; the node stays in its group.
    const ZGraph deleted = set.delete_(N("n"), x.id);
    EXPECT_EQ(deleted.get(N("n"), x), "default");
    EXPECT_EQ(deleted.group(N("n")), G("G"));
    EXPECT_EQ(deleted.groupStructure(), set.groupStructure());
    EXPECT_FALSE(set.delete_(E("e"), AttributeId("edge.y")).getOwnAttributes(E("e")).contains(AttributeId("edge.y")));
    EXPECT_FALSE(set.delete_(E("e"), textDefinition("edge.y", AttributeTarget::edge).attributeFromString(""))
                     .getOwnAttributes(E("e"))
                     .contains(AttributeId("edge.y")));
    const ZGraph groupValue = set.set(G("G"), x.attributeFromString("g"));
    const ZGraph groupDeleted = groupValue.delete_(G("G"), x.id);
    EXPECT_FALSE(groupDeleted.getAttributes(G("G")).contains(x.id));
    EXPECT_EQ(groupDeleted.groupStructure(), groupValue.groupStructure());
    // The in-place forms do the same.
    EXPECT_EQ(ZGraph(set).delete_(N("n"), x.id), deleted);
}

TEST(AttributeSetting, Definitions) {
    const AttributeDefinition x = textDefinition("node.x", AttributeTarget::node, "X");
    const ZGraph g = fixture().define(x);
    EXPECT_EQ(g.define(x), g);
    expectFailure(
        g,
        [&](auto&& graph) {
            return std::forward<decltype(graph)>(graph).define(textDefinition("node.x", AttributeTarget::node, "Other"));
        },
        ZError::definitionAlreadyExists(x.id));
    EXPECT_EQ(fixture().define(Attributes::Node::width()).find(Attributes::Node::width().id),
              Attributes::Node::width().asDefinition());

    // A module entry whose id is defined differently is skipped, not failed.
    const ZGraph clashing = fixture().define(textDefinition("node.label", AttributeTarget::node, "Mine"));
    const ZGraph standard = clashing.defineStandardAttributes();
    EXPECT_EQ(standard.find(AttributeId("node.label"))->name, "Mine");
    EXPECT_EQ(standard.find(AttributeId("group.layoutDirection")), Attributes::Group::layoutDirection().asDefinition());
    EXPECT_EQ(standard.defineStandardAttributes(), standard);
    const ZGraph all = fixture().defineStandardAttributes();
    EXPECT_EQ(all.attributeDefinitions().size(), Attributes::Node::Module().definitions.size() +
                                                     Attributes::Edge::Module().definitions.size() +
                                                     Attributes::Group::Module().definitions.size());
}

// New graphs start from one store, with the catalogues or without: a new graph's catalogues are
// those an edited graph registers, and an edit of one new graph reaches no other.
TEST(AttributeSetting, NewGraphsStartAlikeAndEditApart) {
    const ZGraph empty;
    const ZGraph standard = ZGraph().defineStandardAttributes();
    const ZGraph registered = ZGraph().add(NT("T")).defineStandardAttributes().delete_(NT("T"));
    EXPECT_TRUE(standard.ads() == registered.ads());

    const AttributeDefinition custom = textDefinition("node.custom", AttributeTarget::node);
    const ZGraph edited = ZGraph().defineStandardAttributes().define(custom).add(NT("T"));
    const ZGraph bare = ZGraph().add(NT("T"));
    EXPECT_EQ(edited.find(custom.id), custom);
    EXPECT_EQ(bare.ads().items.size(), 2u);
    EXPECT_EQ(ZGraph(), empty);
    EXPECT_EQ(empty.ads().items.size(), 1u);
    EXPECT_EQ(ZGraph().defineStandardAttributes(), standard);
    EXPECT_EQ(standard.find(custom.id), std::nullopt);
    EXPECT_EQ(standard.ads().items.size(), 1u);
}

TEST(AttributeSetting, FindByName) {
    const ZGraph g = fixture()
                         .define(textDefinition("x.caption", AttributeTarget::node, "Label"))
                         .define(textDefinition("y.label", AttributeTarget::node, "Something"))
                         .define(textDefinition("z.title", AttributeTarget::node, "Headline"))
                         .define(textDefinition("w.edgeOnly", AttributeTarget::edge, "Weight"));
    struct Case {
        const char* name;
        AttributeTarget target;
        std::optional<const char*> found;
    };
    const Case cases[] = {
        {"Label", AttributeTarget::node, "x.caption"},    // the display name first
        {"LABEL", AttributeTarget::node, "x.caption"},    // letter case aside
        {"something", AttributeTarget::node, "y.label"},  //
        {"title", AttributeTarget::node, "z.title"},      // then the ZGL key
        {"abel", AttributeTarget::node, "x.caption"},     // then a part of the display name
        {"weight", AttributeTarget::node, std::nullopt},  // only of another target
        {"weight", AttributeTarget::edge, "w.edgeOnly"},  //
        {"Headlines", AttributeTarget::node, std::nullopt} // longer than every name
    };
    for (const Case& c : cases) {
        auto found = g.findAttributeByName(c.name, c.target);
        if (c.found)
            EXPECT_EQ(found ? found->id.id.str() : "none", *c.found) << c.name;
        else
            EXPECT_EQ(found, std::nullopt) << c.name;
    }
    EXPECT_NE(g.findAttributeByName("", AttributeTarget::edge), std::nullopt);
}

TEST(AttributeSetting, TypedAccess) {
    const ZGraph g = fixture().defineStandardAttributes();
    // Numbers are stored rounded to two decimals in their shortest form.
    const ZGraph sized = set(set(g, N("n"), Attributes::Node::width(), 1.234), N("n"), Attributes::Node::height(), 12);
    EXPECT_EQ(sized.getOwnAttributes(N("n")).at(Attributes::Node::width().id), "1.23");
    EXPECT_EQ(sized.getOwnAttributes(N("n")).at(Attributes::Node::height().id), "12.0");
    EXPECT_EQ(get(sized, N("n"), Attributes::Node::width()), 1.23);
    EXPECT_EQ(get(sized, N("n"), Attributes::Node::fontname()), FontFamily::dmSans);

    // The in-place typed forms, the untyped value form and the graph-level forms.
    ZGraph chained = set(ZGraph(g), NT("T"), Attributes::Node::fontsize(), 14.0);
    chained = set(std::move(chained), G("G"), Attributes::Group::isFolded().asDefinition(), "true");
    chained = setGraphAttribute(std::move(chained), Attributes::Group::notation(), "CRT");
    chained = setGraphAttribute(std::move(chained), Attributes::Group::label().asDefinition(), "Plan");
    EXPECT_EQ(get(chained, N("n"), Attributes::Node::fontsize()), 14.0);
    EXPECT_TRUE(get(chained, G("G"), Attributes::Group::isFolded()));
    EXPECT_EQ(chained.getAttribute(Attributes::Group::notation()), "CRT");
    EXPECT_EQ(chained.getGraphAttribute(Attributes::Group::label()), "Plan");
    EXPECT_EQ(get(chained, NT("T"), Attributes::Node::fontsize()), 14.0);
    EXPECT_EQ(get(chained, edgeType("tt", "T", "T").id, Attributes::Edge::penwidth()), 1.0);
    EXPECT_EQ(get(chained, E("e"), Attributes::Edge::penwidth()), 1.0);

    // A text that does not read fails the typed read with the value type's error.
    const ZGraph unreadable = set(g, N("n"), Attributes::Node::width().asDefinition(), "wide");
    expectError([&] { (void)get(unreadable, N("n"), Attributes::Node::width()); },
                ZError::conversionError("wide", "Double"));
    expectError([&] { (void)get(g, N("none"), Attributes::Node::width()); }, ZError::nodeNotFound(N("none")));
    expectError([&] { (void)get(g, NT("none"), Attributes::Node::width()); }, ZError::nodeTypeNotFound(NT("none")));
}
