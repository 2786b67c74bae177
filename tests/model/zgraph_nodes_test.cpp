// A node's problem messages, its font and its size.
#include "model/attributes_node.hpp"
#include "model/node_messages.hpp"
#include "model/zgraph.hpp"
#include "style/node_style_layout.hpp"

#include "support/expect_error.hpp"
#include "zgraph_checks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using namespace zgraph::testing;
using zgraph::test_support::expectError;

namespace {

// Type T; node n in group G under the root; node m in no group.
ZGraph fixture() {
    return ZGraph()
        .defineStandardAttributes()
        .add(NT("T"))
        .add(G("G"), Group::root())
        .add(N("n"), NT("T"), G("G"))
        .add(N("m"), NT("T"));
}

std::string stored(const ZGraph& g, const NodeId& node, const AttributeId& id) {
    return g.getOwnAttributes(node).at(id);
}

MessageWithSeverity message(std::string text, Severity severity) {
    return MessageWithSeverity(std::move(text), severity, QualityTarget::graph());
}

} // namespace

TEST(NodeMessages, StoredAsAListOfFindings) {
    const ZGraph g = fixture();
    EXPECT_TRUE(getErrorMessages(g, N("n")).empty());
    EXPECT_EQ(g.get(N("n"), Attributes::Node::messages().asDefinition()), "[]");

    const ZGraph two = add(add(g, N("n"), "first", Severity::error), N("n"), "second", Severity::warning);
    EXPECT_EQ(stored(two, N("n"), Attributes::Node::messages().id), "[{error|first},{warning|second}]");
    EXPECT_EQ(getErrorMessages(two, N("n")),
              (std::vector<MessageWithSeverity>{message("first", Severity::error), message("second", Severity::warning)}));
    // Braces and bars are kept as they are.
    const ZGraph odd = addErrorMessage(two, N("n"), message("a|b {c}", Severity::info));
    EXPECT_EQ(getErrorMessages(odd, N("n")).back(), message("a|b {c}", Severity::info));
    EXPECT_TRUE(getErrorMessages(setErrorMessages(odd, N("n"), {}), N("n")).empty());

    // Messages are read through the node's chain: a group's list is the node's until it has one.
    const ZGraph inherited = set(g, G("G"), Attributes::Node::messages(), {message("group", Severity::info)});
    EXPECT_EQ(getErrorMessages(inherited, N("n")), (std::vector<MessageWithSeverity>{message("group", Severity::info)}));
    EXPECT_EQ(getErrorMessages(add(inherited, N("n"), "own", Severity::error), N("n")).size(), 2u);

    EXPECT_TRUE(getErrorMessages(g, N("none")).empty());
    expectError([&] { (void)setErrorMessages(g, N("none"), {}); }, ZError::unknownItem("none"));
    // A stored text that does not read counts as no messages.
    EXPECT_TRUE(getErrorMessages(set(g, N("n"), Attributes::Node::messages().asDefinition(), "[{fatal|x}]"), N("n")).empty());
}

TEST(NodeMessages, MessagesThatWouldNotReadBackAreRefused) {
    const ZGraph g = add(fixture(), N("n"), "kept", Severity::warning);
    struct Case {
        const char* text;
        const char* element;
    };
    for (const Case& c : {Case{"a, b", "{error|a, b}"}, Case{"", "{error|}"}, Case{",", "{error|,}"}}) {
        expectFailure(
            g, [&](auto&& graph) { return add(std::forward<decltype(graph)>(graph), N("n"), c.text, Severity::error); },
            ZError::conversionError(c.element, "[MessageWithSeverity]"));
        expectFailure(
            g,
            [&](auto&& graph) {
                return setErrorMessages(std::forward<decltype(graph)>(graph), N("n"), {message(c.text, Severity::error)});
            },
            ZError::conversionError(c.element, "[MessageWithSeverity]"));
    }
    // A comma that a combining mark joins is no separator: that message reads back.
    const std::string joined = "a,\u0301b";
    EXPECT_EQ(getErrorMessages(add(g, N("n"), joined, Severity::info), N("n")).back().message, joined);
}

TEST(NodeFonts, ReadAndWrittenAsOne) {
    const ZGraph g = fixture();
    EXPECT_EQ(g.getFont(N("n")), ZFont::default_());
    EXPECT_EQ(g.getFont(N("none")), ZFont::default_());
    const ZGraph courier = set(set(g, N("n"), Attributes::Node::fontname().asDefinition(), "Courier New"), N("n"),
                               Attributes::Node::fontsize().asDefinition(), "14.0");
    EXPECT_EQ(courier.getFont(N("n")), (ZFont{FontFamily::courierNew, 14.0}));
    // A family that does not read drops the size that did.
    const ZGraph comic = set(courier, N("n"), Attributes::Node::fontname().asDefinition(), "Comic");
    EXPECT_EQ(comic.getFont(N("n")), ZFont::default_());

    const ZGraph georgia = g.setFont(ZFont{FontFamily::georgia, 12.5}, N("n"));
    EXPECT_EQ(stored(georgia, N("n"), Attributes::Node::fontname().id), "Georgia");
    EXPECT_EQ(stored(georgia, N("n"), Attributes::Node::fontsize().id), "12.5");
    EXPECT_EQ(stored(ZGraph(g).setFont(ZFont{FontFamily::georgia, 12.3456}, N("n")), N("n"),
                     Attributes::Node::fontsize().id),
              "12.35");
    expectFailure(
        g,
        [](auto&& graph) { return std::forward<decltype(graph)>(graph).setFont(ZFont::default_(), N("none")); },
        ZError::unknownItem("none"));
}

TEST(NodeSizes, TheTypesLayoutAroundTheText) {
    const auto& width = Attributes::Node::width();
    const auto& height = Attributes::Node::height();
    const ZSize text{120.456, 16.004};
    const ZGraph g = set(fixture(), N("n"), Attributes::Node::nodeTextSize(), text);

    // No layout on the type: the default "empty" layout draws nothing.
    const ZGraph emptyLayout = g.calculateNodeSize(N("n"));
    EXPECT_EQ(get(emptyLayout, N("n"), width), 0.0);

    // A layout that does not read: the fallback box, as large as the text; rounded to two decimals.
    const ZGraph unreadable = set(g, NT("T"), Attributes::Node::style().asDefinition(), "no layout");
    const ZGraph boxed = unreadable.calculateNodeSize(N("n"));
    EXPECT_EQ(stored(boxed, N("n"), width.id), "120.46");
    EXPECT_EQ(stored(boxed, N("n"), height.id), "16.0");

    // The type's layout counts, the node's own does not; a node without a text size is sized for
    // an empty text.
    const NodeStyleLayout padded =
        NodeStyleLayout::padded(ZEdgeInsets{5, 5, 5, 5}, NodeStyleLayout::nodeText(SemanticColor::black()));
    const ZGraph styled = set(set(g, NT("T"), Attributes::Node::style(), padded), N("n"), Attributes::Node::style(),
                              NodeStyleLayout::empty());
    const ZGraph sized = styled.calculateNodeSizes();
    EXPECT_EQ(get(sized, N("n"), width), 130.46);
    EXPECT_EQ(get(sized, N("n"), height), 26.0);
    EXPECT_EQ(get(sized, N("m"), width), 10.0);
    EXPECT_EQ(get(sized, N("m"), height), 10.0);

    // A node whose type the metagraph lacks gets the fallback box.
    const ZGraph untyped = styled.updatedSelfWith(
        {.graph = styled.typedGraph().updatedSelfWith({.metagraph = WeightedGraph<NodeType_>()})});
    EXPECT_EQ(stored(untyped.calculateNodeSize(N("n")), N("n"), width.id), "120.46");
    EXPECT_EQ(ZGraph().calculateNodeSizes(), ZGraph());
}

TEST(NodeSizes, AFailureSizesNoNode) {
    const ZGraph g = fixture().add(N("last"), NT("T"));
    const ZGraph broken = g.updatedSelfWith({.ads = g.ads().deleteItem("last")});
    expectFailure(broken, [](auto&& graph) { return std::forward<decltype(graph)>(graph).calculateNodeSizes(); },
                  ZError::unknownItem("last"));
    expectFailure(g, [](auto&& graph) { return std::forward<decltype(graph)>(graph).calculateNodeSize(N("none")); },
                  ZError::unknownItem("none"));
}
