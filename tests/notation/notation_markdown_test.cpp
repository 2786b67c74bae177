// A notation's documentation as Markdown, byte for byte.
#include "notation/notation_markdown.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace zgraph;

namespace {

// Makes an entry whose notation is named after its id; every other field keeps its default.
NotationEntry named(const char* id) {
    NotationEntry entry;
    entry.id = NotationId(id);
    entry.notation = Notation(entry.id);
    return entry;
}

} // namespace

namespace zgraph::Notations {
// Documented in full, with a group type and no edge types.
struct Documented {
    struct NodeTypes {
        static std::vector<NodeTypeId> all() { return {NodeTypeId("Box")}; }
        // The pipe in the description must come out escaped as `\|` in the table cell.
        static std::vector<NodeTypeDefinition> allDefinitions() { return {{NodeTypeId("Box"), "A | box"}}; }
    };
    struct EdgeTypes {
        static std::vector<EdgeType> all() { return {}; }
    };
    struct GroupTypes {
        static std::vector<GroupTypeId> all() { return {GroupTypeId("Zone")}; }
        static std::vector<GroupTypeDefinition> allDefinitions() { return {{GroupTypeId("Zone"), "An area"}}; }
    };
    static NotationId id() { return NotationId("Documented"); }
    static std::string description() { return "Boxes in zones."; }
};
} // namespace zgraph::Notations

// Texts are trimmed before rendering, and a section whose trimmed content is empty is left out.
TEST(NotationMarkdown, SectionsAreLeftOutWhenTheirTrimmedContentIsEmpty) {
    struct Case {
        const char* name;
        NotationEntry entry;
        std::optional<std::string_view> title;
        std::string expected;
    };
    NotationEntry described = named("N");
    // Trimming turns "  One sentence. \n" into the blockquote line "> One sentence.".
    described.description = "  One sentence. \n";
    described.purpose = "What for.";
    NotationEntry blank = named("N");
    // Every text here is whitespace only, so only the heading remains.
    blank.description = " \n\r\n\t ";
    blank.purpose = "\n";
    blank.history = "  ";
    blank.whenToUse = {" ", "\n"};
    NotationEntry uses = named("N");
    // Items are trimmed one by one, and the empty item is dropped; "  first " becomes "- first".
    uses.whenToUse = {"  first ", "", "second\n"};
    NotationEntry multiLine = named("N");
    // Outside a table cell the line break stays as it is inside the blockquote.
    multiLine.description = "line one\nline two";
    const std::vector<Case> cases = {
        {"id only", named("Plain"), std::nullopt, "# Plain\n"},
        {"description and purpose", described, std::nullopt, "# N\n\n> One sentence.\n\n## Purpose\n\nWhat for.\n"},
        {"empty display title", named("Plain"), "", "# \n"},
        {"display title", named("Plain"), "Shown", "# Shown\n"},
        {"blank texts", blank, std::nullopt, "# N\n"},
        {"when to use trimmed", uses, std::nullopt, "# N\n\n## When to use\n\n- first\n- second\n"},
        {"line breaks stay outside cells", multiLine, std::nullopt, "# N\n\n> line one\nline two\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NotationMarkdown::render(c.entry, c.title), c.expected) << c.name;
}

TEST(NotationMarkdown, TablesEscapeCellsAndShowEdgeEnds) {
    NotationEntry entry = named("T");
    // In cells "\r\n", "\n" and "\r" each become one space, giving "one two three four".
    entry.nodeTypeDefinitions = {{NodeTypeId("A"), "a | b"}, {NodeTypeId("B"), "one\r\ntwo\nthree\rfour"}};
    // The table shows the edge's ends, not its id, and this description is not trimmed: "  leads
    // to  " appears with the cell's own padding.
    entry.edgeTypeDefinitions = {{EdgeType(EdgeTypeId("hidden_id"), NodeTypeId("A"), NodeTypeId("B")), "  leads to  "}};
    entry.history = "Old.";
    // An empty URL renders like a missing one, as plain text without a link.
    entry.references = {{"With link", "https://example.org"}, {"Empty link", ""}, {"No link"}};
    EXPECT_EQ(NotationMarkdown::render(entry),
              "# T\n\n"
              "## Node types\n\n| Type | Description |\n|------|-------------|\n"
              "| A | a \\| b |\n| B | one two three four |\n\n"
              "## Edge types\n\n| From \u2192 To | Meaning |\n|-----------|---------|\n"
              "| A \u2192 B |   leads to   |\n\n"
              "## History\n\nOld.\n\n"
              "## References\n\n- [With link](https://example.org)\n- Empty link\n- No link\n");
}

TEST(NotationMarkdown, ADeclarationRendersItsEntryWithGroupsAfterTheNodeTable) {
    // With no edge types there is no edge section, and groups come after the node table with a
    // syntax line.
    const std::string expected = "# Documented\n\n> Boxes in zones.\n\n"
                                 "## Node types\n\n| Type | Description |\n|------|-------------|\n| Box | A \\| box |\n\n"
                                 "## Group types\n\n"
                                 "Boundaries: `group <id>: <GroupType> \"<label>\" { \u2026 }`\n\n"
                                 "| Type | Description |\n|------|-------------|\n| Zone | An area |\n";
    EXPECT_EQ(renderMarkdown<Notations::Documented>(), expected);
    // With a title, the declaration renders the same as its entry.
    EXPECT_EQ(renderMarkdown<Notations::Documented>("Title"), NotationMarkdown::render(entry<Notations::Documented>(), "Title"));
}
