// Resolving targets from ids, reading labels and links, storing links, and the link check.
#include "commands/command_targets.hpp"
#include "commands/zurl.hpp"

#include "foundation/zerror.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace zgraph;

namespace {

// Node types A, B; edge type ab; nodes a, b in group g; edge e: a -> b.
ZGraph demo() {
    // ab is kept in a variable because the same edge type value serves both to add the type and to
    // type e.
    const EdgeType ab = EdgeType::withString("ab", "A", "B");
    return ZGraph()
        .add(NodeTypeId("A"))
        .add(NodeTypeId("B"))
        .add(ab)
        .add(Group("g"))
        .add(NodeId("a"), NodeTypeId("A"), Group("g"))
        .add(NodeId("b"), NodeTypeId("B"), Group("g"))
        .add(Edge::withString("e", "a", "b"), ab);
}

} // namespace

// Each id resolves to the kind of element it names; an id that names nothing gives nullopt.
TEST(CommandTargets, IdsResolveToNodeGroupEdgeOrNothing) {
    const ZGraph g = demo();
    EXPECT_EQ(resolveCommandTarget(g, "a"), ZCommandTarget::node(NodeId("a")));
    EXPECT_EQ(resolveCommandTarget(g, "g"), ZCommandTarget::group(Group("g")));
    // rootGroup resolves to Group::root() though demo never adds it.
    EXPECT_EQ(resolveCommandTarget(g, rootGroup), ZCommandTarget::group(Group::root()));
    EXPECT_EQ(resolveCommandTarget(g, "e"), ZCommandTarget::edge(EdgeId("e")));
    EXPECT_EQ(resolveCommandTarget(g, "nothing"), std::nullopt);
}

TEST(CommandTargets, LabelsAreEffectiveValuesAndUnknownElementsAnswerNone) {
    ZGraph g = demo();
    // a has no label of its own and reads "Change Me"; the unlabelled edge and group read empty.
    EXPECT_EQ(label(g, ZCommandTarget::node(NodeId("a"))), "Change Me");
    EXPECT_EQ(label(g, ZCommandTarget::edge(EdgeId("e"))), "");
    EXPECT_EQ(label(g, ZCommandTarget::group(Group("g"))), "");
    // Unknown ids give nullopt, which is not the same as an empty label.
    EXPECT_EQ(label(g, ZCommandTarget::node(NodeId("zz"))), std::nullopt);
    EXPECT_EQ(label(g, ZCommandTarget::edge(EdgeId("zz"))), std::nullopt);
    EXPECT_EQ(label(g, ZCommandTarget::group(Group("zz"))), std::nullopt);

    // Inherited along the chain: the group's node label reaches its nodes.
    g = std::move(g).set(std::optional<Group>(Group("g")), Attributes::Node::label().attribute("From group"));
    // b has no label of its own, so it reads the node label set on its group g.
    EXPECT_EQ(label(g, ZCommandTarget::node(NodeId("b"))), "From group");
}

TEST(CommandTargets, LinksAreStoredUncheckedOnEveryKindAndEmptyReadsAsNone) {
    const ZGraph g = demo();
    // The text is not a link at all, and setURL stores it as given with no check.
    const std::string unsafe = "see this page";
    for (const ZCommandTarget& target : {ZCommandTarget::node(NodeId("a")), ZCommandTarget::edge(EdgeId("e")),
                                         ZCommandTarget::group(Group("g"))}) {
        EXPECT_EQ(url(g, target), std::nullopt) << target.elementId();
        const ZGraph linked = setURL(g, unsafe, target);
        EXPECT_EQ(url(linked, target), unsafe) << target.elementId();
        // Storing an empty link reads back as nullopt, not as an empty string.
        EXPECT_EQ(url(setURL(linked, "", target), target), std::nullopt) << target.elementId();
    }
    // An unknown element also reads as having no link.
    EXPECT_EQ(url(g, ZCommandTarget::node(NodeId("zz"))), std::nullopt);
}

TEST(CommandTargets, StoringALinkOnAMissingElementFailsAndKeepsTheGraph) {
    const ZGraph g = demo();
    // An unknown node makes setURL throw ZError. g is an immutable value, so the graph passed in
    // still has no link on a.
    EXPECT_THROW((void)setURL(g, "https://example.org", ZCommandTarget::node(NodeId("zz"))), ZError);
    EXPECT_EQ(url(g, ZCommandTarget::node(NodeId("a"))), std::nullopt);
}

TEST(ZURLTest, SafeLinks) {
    struct Row {
        const char* input;
        std::optional<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"https://example.org", "https://example.org"},
        {"  https://example.org \t\r\n", "https://example.org"},
        {"\r\nhttps://example.org\r\n", "https://example.org"},
        {"example.org", "https://example.org"},
        {"example.org:8080", "https://example.org:8080"},
        {"www.example.org/a?b#c", "https://www.example.org/a?b#c"},
        {"localhost", std::nullopt},
        {"localhost:8080", std::nullopt},
        {".example.org", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {"mailto:", std::nullopt},
        {"https://", std::nullopt},
        {"HTTPS://Example.org", "HTTPS://Example.org"},
        {"MailTo:someone@example.org", "MailTo:someone@example.org"},
        {"ftp://example.org", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"data:text/html,hi", std::nullopt},
        {":example.org", "https://:example.org"},
        {"", std::nullopt},
        {" \t\r\n", std::nullopt},
        {"https://exa mple.org", std::nullopt},
        {"https://example.org\r\n/path", std::nullopt},
        // A combining mark after the colon does not hide it: the scheme stays javascript.
        {"javascript:\u0301alert(1)", std::nullopt},
        {"https:\u0301//example.org", "https:\u0301//example.org"},
        // Control characters never pass.
        {"https://example.org/\x1b[2J", std::nullopt},
        {"https://example.org/\x0b", std::nullopt},
        {"https://example.org/\x0c", std::nullopt},
        {"https://example.org/\x7f", std::nullopt},
        {"https://example.org/\u0085", std::nullopt},
        {"example.org/\u009b", std::nullopt},
    };
    // Each failing row prints its input.
    for (const Row& row : rows)
        EXPECT_EQ(ZURL::safe(row.input), row.expected) << "input: " << row.input;
}

TEST(ZURLTest, EmbeddedNulIsRefused) {
    // The explicit length of 22 keeps the NUL and the 'x' after it inside the string.
    const std::string withNul("https://example.org/\0x", 22);
    EXPECT_EQ(ZURL::safe(withNul), std::nullopt);
}

TEST(ZURLTest, Blankness) {
    EXPECT_TRUE(ZURL::isBlank(""));
    EXPECT_TRUE(ZURL::isBlank(" \t\r\n "));
    EXPECT_FALSE(ZURL::isBlank(" x "));
    // A no-break space is not blank; only the ASCII whitespace shown above is.
    EXPECT_FALSE(ZURL::isBlank("\u00a0"));
}
