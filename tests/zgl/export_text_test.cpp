// Texts as the exporter writes them: escaped labels, bare or quoted values, comment lines; and that
// the lexer reads each back as exactly what was written.
#include "text/text.hpp"
#include "zgl/comment_attributes.hpp"
#include "zgl/lexing_support.hpp"
#include "zgl/string_escaping.hpp"
#include "zgl/value_rule.hpp"
#include "zgl/zgl_export_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace zgraph;
using test_support::commentsOf;
using test_support::lex;

namespace {

const std::string nul(1, '\0');
const std::string combiningAcute = "\xCC\x81"; // U+0301
const std::string zwj = "\xE2\x80\x8D";        // U+200D
const std::string vs16 = "\xEF\xB8\x8F";       // U+FE0F
const std::string lastBeforeMarks = "\xCB\xBF"; // U+02FF, the last scalar below the marks
const std::string prepend = "\xD8\x80";        // U+0600, fuses with the character after it
const std::string lineSeparator = "\xE2\x80\xA8";
const std::string rightToLeftOverride = "\xE2\x80\xAE";

struct TextCase {
    std::string in;
    std::string out;
};

} // namespace

TEST(StringEscaping, Escape) {
    const TextCase cases[] = {
        {"", ""},
        {"plain", "plain"},
        {R"(a"b\c)", R"(a\"b\\c)"},
        {"line\nfeed\ttab\r\n", "line\nfeed\ttab\r\n"},
        {"\\\\", R"(\\\\)"},
        // A quote fused with a prepended mark would close the text: it is escaped as one character.
        {"x" + prepend + "\"", "x\\" + prepend + "\""},
        // A quote carrying a combining mark closes nothing and stays.
        {"\"" + combiningAcute, "\"" + combiningAcute},
        // Beside text above ASCII: a quote or backslash between ASCII bytes is a character of its
        // own, one next to a byte above ASCII is judged with its neighbours.
        {"\xC3\xA9 \"x\" \\ \xC3\xA9", "\xC3\xA9 \\\"x\\\" \\\\ \xC3\xA9"},
        {"\xC3\xA9\"\\\xC3\xA9", "\xC3\xA9\\\"\\\\\xC3\xA9"},
        {"\"" + combiningAcute + " \"", "\"" + combiningAcute + " \\\""},
        {"\\" + combiningAcute + "\\", "\\" + combiningAcute + "\\\\"},
        {"x" + prepend + "\" \"", "x\\" + prepend + "\" \\\""},
        // Neither byte: the text as it is, ill-formed bytes and all.
        {"a\xff" + combiningAcute + prepend + "b", "a\xff" + combiningAcute + prepend + "b"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringEscaping::escape(c.in), c.out) << c.in;
    EXPECT_EQ(StringEscaping::quoted("say \"hi\""), R"("say \"hi\"")");
}

TEST(StringEscaping, Unescape) {
    const TextCase cases[] = {
        {"", ""},
        {R"(a\"b\\c)", R"(a"b\c)"},
        {R"(a\\)", R"(a\)"},
        {R"(a\)", R"(a\)"},      // a lone backslash at the end stays
        {R"(\\\)", R"(\\)"},     // a pair, then a lone one
        {R"(\n\t)", "nt"},       // no named escapes
        {"\\\r\n", "\r\n"},      // the escaped character is a whole character
        {"\\" + prepend + "\"", prepend + "\""},
        {"a\xff\"" + combiningAcute, "a\xff\"" + combiningAcute}, // no backslash: as it is
    };
    for (const auto& c : cases) EXPECT_EQ(StringEscaping::unescape(c.in), c.out) << c.in;
}

TEST(ValueRule, NeedsQuoting) {
    const char* bare[] = {"true", "20.0", "-", "-5", "a.b-c_d", "_", "x1", "Question", "-x"};
    for (const char* v : bare) EXPECT_FALSE(needsQuoting(v)) << v;
    const std::string quoted[] = {
        "", "node", "group", "zgraph", "a b", " a", "a\n", "#ff0000", "a//b", "//", "->", "a->b", "1.", ".5",
        "1e5", "12-3", "\"", "a,b", "\xC3\xA9", "a" + nul, "a\r\n", "\xFF", "e" + combiningAcute,
    };
    for (const auto& v : quoted) EXPECT_TRUE(needsQuoting(v)) << v;
    EXPECT_EQ(writtenValue("20.0"), "20.0");
    EXPECT_EQ(writtenValue("a \"b\""), R"("a \"b\"")");
}

// The word test takes shortcuts (ASCII text; a character outside words that stands alone); every
// short text of bytes the rules single out
// (word bytes, minus, point, arrow head, blank, slash, quote, a keyword's start, bytes above ASCII,
// with characters that join a neighbour and the last below them) must get the answer the lexer
// gives.
TEST(ValueRule, SoleWordTokenAgreesWithTheLexer) {
    const std::vector<std::string> pieces = {"a", "0", "_", ".", "-", ">", " ", "/", "\"", "\r\n", "node",
                                             "\xC3\xA9", combiningAcute, "\xFF", prepend, lastBeforeMarks};
    std::vector<std::string> texts = {""};
    for (std::size_t from = 0, length = 1; length <= 4; ++length) {
        const std::size_t to = texts.size();
        for (std::size_t i = from; i < to; ++i)
            for (const auto& piece : pieces) texts.push_back(texts[i] + piece);
        from = to;
    }
    for (const auto& text : texts) {
        const std::vector<Token> tokens = lex(text);
        std::optional<TokenType> lexed;
        if (tokens.size() == 2 && tokens[0].start == 0 && tokens[0].end == tokens[1].start &&
            (tokens[0].type == TokenType::identifier || tokens[0].type == TokenType::number))
            lexed = tokens[0].type;
        ASSERT_EQ(soleWordToken(text), lexed) << text;
    }
}

TEST(CommentAttributes, Sets) {
    EXPECT_EQ(CommentAttributes::node(), (std::set<AttributeId>{"node.comment", "node.trailingComment"}));
    EXPECT_EQ(CommentAttributes::edge(), (std::set<AttributeId>{"edge.comment", "edge.trailingComment"}));
    EXPECT_EQ(CommentAttributes::group(), (std::set<AttributeId>{"group.comment", "group.trailingComment"}));
}

TEST(CommentAttributes, Canonical) {
    const TextCase cases[] = {
        {"", ""},
        {"note", "// note"},
        {"a\n\nb", "// a\n\n// b"},
        {"// a\n// b", "// a\n// b"},
        {"//a", "//a"},
        {"  // a", "//   // a"},
        {"/a", "// /a"},
        {"a\n", "// a\n"},
        {"\n", "\n"},
        // A lone CR stays inside its line; the line feed of a CR LF splits like any other.
        {"a\rb", "// a\rb"},
        {"a\r\nb", "// a\r\n// b"},
        // "/" with a combining mark is no slash: the line gets its own.
        {"/" + std::string("/") + combiningAcute + "x", "// //" + combiningAcute + "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(CommentAttributes::canonical(c.in), c.out) << c.in;
}

TEST(ExportText, CommentLinesAboveAndAfterAnElement) {
    // The canonical lines of the text with each CR LF a line feed: indented above, joined after.
    const struct {
        std::string in;
        std::string above;
        std::string after;
    } cases[] = {
        {"", "", ""},
        {"note", "\t// note\n", "  // note"},
        {"a\r\nb", "\t// a\n\t// b\n", "  // a\n// b"},
        {"a\r\r\nb\r", "\t// a\r\n\t// b\r\n", "  // a\r\n// b\r"},
        {"//a\n\n/b", "\t//a\n\n\t// /b\n", "  //a\n\n// /b"},
        {"\r\n", "\n\n", "  \n"},
        {"bad \xFF", "\t// bad \xEF\xBF\xBD\n", "  // bad \xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        std::string above = "x";
        ZGLExportText::appendLeadingComment(above, c.in, "\t");
        EXPECT_EQ(above, "x" + c.above) << c.in;
        std::string after = "x";
        ZGLExportText::appendTrailingComment(after, c.in);
        EXPECT_EQ(after, "x" + c.after) << c.in;
    }
}

TEST(CommentAttributes, WrittenCommentsReadBackAsCommentsOnly) {
    const std::string texts[] = {
        "first\rzgraph x {\r\nzgraph y {\nnode z",
        "a" + nul + "b\vc\fd\x7F" "e" + lineSeparator + "f" + rightToLeftOverride + "g",
        "\"unclosed\n\\",
        "ends with CR\r",
    };
    for (const auto& text : texts) {
        // As the exporter writes a comment: its canonical lines, each ended by a line feed.
        const std::string canonical = CommentAttributes::canonical(text);
        const std::string written = canonical + "\n";
        auto tokens = lex(written);
        ASSERT_EQ(tokens.size(), 1u) << text;
        EXPECT_EQ(tokens[0].type, TokenType::eof);
        std::vector<std::string> expected;
        for (auto line : text::components(canonical, "\n"))
            if (!line.empty()) expected.emplace_back(text::trimmingWhitespace(line));
        std::vector<std::string> read;
        for (const auto& c : commentsOf(written)) read.push_back(c.text);
        EXPECT_EQ(read, expected) << text;
    }
}

namespace {

// Fragments that are hard to carry in a quoted text: quotes, backslashes, line breaks, controls,
// and marks that fuse with their neighbours.
const std::vector<std::string>& fragments() {
    static const std::vector<std::string> all = {
        "\"", "\\", "\r\n", "\r", "\n", "a", " ", "//", "\xC3\xA9", combiningAcute, zwj, vs16, prepend,
        "\xF0\x9F\x91\xA9" + zwj + "\xF0\x9F\x92\xBB", // woman technologist, a ZWJ sequence
        nul, "\v", "\f", "\x7F", lineSeparator, rightToLeftOverride, "\xFF", "node", "1.5",
    };
    return all;
}

void expectReadsBack(const std::string& t) {
    // Always quoted: labels.
    const std::string source = StringEscaping::quoted(t);
    auto tokens = lex(source);
    ASSERT_EQ(tokens.size(), 2u) << "label of '" << t << "'";
    EXPECT_EQ(tokens[0].type, TokenType::label) << t;
    EXPECT_EQ(tokens[0].start, 0u);
    EXPECT_EQ(tokens[0].end, tokens[1].start) << t;
    EXPECT_EQ(StringEscaping::unescape(stringLiteralBody(tokens[0].lexeme)), t);
    EXPECT_EQ(StringEscaping::unescape(StringEscaping::escape(t)), t);

    // Attribute values: bare or quoted by the value rule.
    const std::string value = writtenValue(t);
    auto valueTokens = lex(value);
    ASSERT_EQ(valueTokens.size(), 2u) << "value '" << t << "'";
    const Token& token = valueTokens[0];
    EXPECT_EQ(token.start, 0u);
    EXPECT_EQ(token.end, valueTokens[1].start) << t;
    if (token.type == TokenType::label)
        EXPECT_EQ(StringEscaping::unescape(stringLiteralBody(token.lexeme)), t);
    else
        EXPECT_EQ(token.lexeme, t);
}

} // namespace

TEST(QuotedText, EveryCombinationOfUpToThreeFragmentsReadsBack) {
    expectReadsBack("");
    const auto& parts = fragments();
    // Stops at the first text that fails, which is the one to look at.
    for (const auto& a : parts) {
        expectReadsBack(a);
        for (const auto& b : parts) {
            expectReadsBack(a + b);
            for (const auto& c : parts) {
                expectReadsBack(a + b + c);
                if (HasFailure()) return;
            }
        }
    }
}
