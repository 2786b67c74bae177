// The HTML highlighter: class names, escaping, how tokens, comments and markers become spans, both
// entry points on small documents, and that the builder's own state survives highlighting.
#include "zgl/zgl_highlighter.hpp"

#include "zgl/graph_building_support.hpp"
#include "zgl/highlight_support.hpp"
#include "zgl/lexer.hpp"
#include "zgl/parser.hpp"
#include "zgl/zgraph_parser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zgraph;
using namespace zgraph::test_support;
using R = ZGLTokenRole;

namespace {

// Builds the exact markup expected for one role span: the class and the inner text are joined as
// given, so the inner text must already be escaped, as in "-&gt;" or "&lt;".
std::string span(std::string_view cls, std::string_view inner) {
    return "<span class=\"" + std::string(cls) + "\">" + std::string(inner) + "</span>";
}

// A token with no title, as the tokenizer and semantic pass produce them; only markers carry a
// title.
ZGLSemanticToken token(std::size_t start, std::size_t length, R role) {
    return {.start = start, .length = length, .role = role};
}

// A diagnostic marker: the title becomes the span's title attribute, so a reader sees it as the
// tooltip text.
ZGLSemanticToken marker(std::size_t start, std::size_t length, R role, std::string title) {
    return {.start = start, .length = length, .role = role, .title = std::move(title)};
}

} // namespace

// Several roles share one class, as the three kinds of type share zg-type. The plain role maps to
// the empty class, so a plain token still makes a span, with class="".
TEST(ZGLHighlighter, EveryRoleHasItsClass) {
    const std::vector<std::pair<R, std::string_view>> classes{
        {R::keyword, "zg-kw"},          {R::string, "zg-str"},       {R::comment, "zg-comment"},
        {R::number, "zg-num"},          {R::punctuation, "zg-punct"}, {R::notation, "zg-notation"},
        {R::nodeType, "zg-type"},       {R::unknownType, "zg-error"}, {R::edgeType, "zg-type"},
        {R::groupType, "zg-type"},      {R::nodeId, "zg-id"},         {R::attrKey, "zg-attr"},
        {R::attrValue, "zg-val"},       {R::syntaxError, "zg-syntax-error"},
        {R::diagError, "zg-diag-error"}, {R::diagWarning, "zg-diag-warn"}, {R::plain, ""},
    };
    // Ties the table to the full role list: a role added to zglTokenRoles without a row here fails
    // at once, before the loop checks the rows.
    ASSERT_EQ(classes.size(), zglTokenRoles.size());
    // The role's name goes into the failure message, so a wrong row names its role.
    for (const auto& [role, cls] : classes) EXPECT_EQ(cssClass(role), cls) << name(role);
}

// Text escaping replaces only <, > and &. Attribute escaping also replaces the double quote. Line
// feeds pass through both unchanged.
TEST(ZGLHighlighter, EscapingAddsOnlyTheFourEntities) {
    EXPECT_EQ(htmlEscape("a<b>&\"c\"\n"), "a&lt;b&gt;&amp;\"c\"\n");
    EXPECT_EQ(htmlAttrEscape("a<b>&\"c\"\n"), "a&lt;b&gt;&amp;&quot;c&quot;\n");
    // A "<" or a quote fused with a combining accent is one character but still markup to a reader.
    EXPECT_EQ(htmlEscape("<\u0301x"), "&lt;\u0301x");
    EXPECT_EQ(htmlAttrEscape("\"\u0301"), "&quot;\u0301");
}

// Each case gives the source, the tokens and markers in any order, and the exact markup. Offsets
// and lengths count grapheme clusters, not bytes.
TEST(ZGLHighlighter, BuildingHtmlFromTokensAndMarkers) {
    struct Case {
        const char* what;
        std::string source;
        std::vector<ZGLSemanticToken> tokens;
        std::vector<ZGLSemanticToken> markers;
        std::string html;
    };
    const std::vector<Case> cases{
        {"empty source", "", {token(0, 3, R::keyword)}, {marker(0, 1, R::diagError, "e")}, ""},
        {"no tokens: escaped text, comments wrapped, line feed outside",
         "a < b // c&d\nx",
         {},
         {},
         "a &lt; b " + span("zg-comment", "// c&amp;d") + "\nx"},
        {"a comment ends before a carriage return and line feed", "// c\r\nx", {}, {},
         span("zg-comment", "// c") + "\r\nx"},
        {"a lone slash starts no comment", "a / b", {}, {}, "a / b"},
        {"comments only in gaps: not inside a token",
         "\"a//b\" //c",
         {token(0, 6, R::string)},
         {},
         span("zg-str", "\"a//b\"") + " " + span("zg-comment", "//c")},
        {"a comment is cut by the next token", "x//yz", {token(4, 1, R::nodeId)}, {},
         "x" + span("zg-comment", "//y") + span("zg-id", "z")},
        {"tokens sorted by start; a zero-length token is an empty span",
         "ab cd",
         {token(3, 2, R::nodeId), token(0, 2, R::keyword), token(2, 0, R::plain)},
         {},
         span("zg-kw", "ab") + "<span class=\"\"></span> " + span("zg-id", "cd")},
        {"overlapping markers: the earlier stays, tokens nest inside it",
         "ab cd ef",
         {token(0, 2, R::keyword), token(3, 2, R::nodeId)},
         {marker(3, 4, R::diagError, "second"), marker(0, 5, R::diagWarning, "first")},
         "<span class=\"zg-diag-warn\" title=\"first\">" + span("zg-kw", "ab") + " " + span("zg-id", "cd") +
             "</span> ef"},
        {"equal starts: the first given survives",
         "abc",
         {},
         {marker(0, 1, R::diagWarning, "w"), marker(0, 3, R::diagError, "e")},
         "<span class=\"zg-diag-warn\" title=\"w\">a</span>bc"},
        {"a token reaching into a marker is cut at its start",
         "abcdef",
         {token(0, 4, R::string)},
         {marker(2, 3, R::diagError, "x")},
         span("zg-str", "ab") + "<span class=\"zg-diag-error\" title=\"x\">cde</span>f"},
        {"a token reaching out of a marker is cut at its end",
         "abcdef",
         {token(1, 4, R::string)},
         {marker(0, 2, R::diagError, "x")},
         "<span class=\"zg-diag-error\" title=\"x\">a" + span("zg-str", "b") + "</span>cdef"},
        {"titles are attribute-escaped, lines kept",
         "ab",
         {},
         {marker(0, 2, R::diagError, "a \"b\" <c>\n&d")},
         "<span class=\"zg-diag-error\" title=\"a &quot;b&quot; &lt;c&gt;\n&amp;d\">ab</span>"},
        {"empty markers are dropped", "ab", {}, {marker(1, 0, R::diagError, "x")}, "ab"},
        {"spans past the end are clipped",
         "ab\u00e9",
         {token(1, 10, R::string)},
         {marker(2, 100, R::diagWarning, "w"), marker(7, 1, R::diagError, "gone")},
         "a" + span("zg-str", "b") + "<span class=\"zg-diag-warn\" title=\"w\">\u00e9</span>"},
        {"characters are grapheme clusters",
         "e\u0301x",
         {token(1, 1, R::nodeId)},
         {},
         "e\u0301" + span("zg-id", "x")},
    };
    // Every case is also read back. Stripping the tags and undoing the entities must give the
    // source again, so no cut or clip may lose or repeat a character.
    for (const Case& c : cases) {
        const std::string html = buildHighlightHTML(c.source, c.tokens, c.markers);
        EXPECT_EQ(html, c.html) << c.what;
        EXPECT_EQ(highlightedText(html), c.source) << c.what;
    }
}

// The lexical pass knows keywords, punctuation, numbers, strings, comments and the names of
// built-in notations. The declared name X and the plain identifiers e, A, B and x get no span,
// because the pass has no graph to look them up in.
TEST(ZGLHighlighter, LexicalHighlighting) {
    ZGraphParser<> parser;
    // Empty input gives empty output, with no stray spans.
    EXPECT_EQ(parser.lexicalHighlightHTML(""), "");
    EXPECT_EQ(parser.lexicalHighlightHTML("znotation X extends IBIS { edge type: e from: A to: B layout: x }"),
              span("zg-kw", "znotation") + " X " + span("zg-kw", "extends") + " " + span("zg-notation", "IBIS") +
                  " " + span("zg-punct", "{") + " " + span("zg-kw", "edge") + " " + span("zg-kw", "type") +
                  span("zg-punct", ":") + " e " + span("zg-kw", "from") + span("zg-punct", ":") + " A " +
                  span("zg-kw", "to") + span("zg-punct", ":") + " B " + span("zg-kw", "layout") +
                  span("zg-punct", ":") + " x " + span("zg-punct", "}"));
    // The string's contents are escaped inside its span. The comment span stops before the line
    // feed, which stays outside as plain text.
    EXPECT_EQ(parser.lexicalHighlightHTML("node a [w: 1.5, l: \"<&>\"] // c\n"),
              span("zg-kw", "node") + " a " + span("zg-punct", "[") + "w" + span("zg-punct", ":") + " " +
                  span("zg-num", "1.5") + span("zg-punct", ",") + " l" + span("zg-punct", ":") + " " +
                  span("zg-str", "\"&lt;&amp;&gt;\"") + span("zg-punct", "]") + " " + span("zg-comment", "// c") +
                  "\n");
    // "->" is a single punctuation token, escaped as one span.
    EXPECT_EQ(parser.lexicalHighlightHTML("a -> Annotation"),
              "a " + span("zg-punct", "-&gt;") + " " + span("zg-notation", "Annotation"));
}

namespace {

// Question is a node type of IBIS and Nope is not. The tests below rely on that difference.
const std::string typoDocument = "zgraph g: IBIS {\n"
                                 "  node a: Question \"Why <now>?\"\n"
                                 "  node b: Nope\n"
                                 "}";

// The expected markup up to node a's id. Head, id and tail are split so that one test can wrap a
// marker around the id alone.
std::string typoHead() {
    return span("zg-kw", "zgraph") + " " + span("zg-id", "g") + span("zg-punct", ":") + " " +
           span("zg-notation", "IBIS") + " " + span("zg-punct", "{") + "\n  " + span("zg-kw", "node") + " ";
}

std::string typoNodeA() { return span("zg-id", "a"); }

// Nope gets zg-error, the class of an unknown type, while Question keeps zg-type. The string's
// angle brackets are escaped inside its span.
std::string typoTail() {
    return span("zg-punct", ":") + " " + span("zg-type", "Question") + " " + span("zg-str", "\"Why &lt;now&gt;?\"") +
           "\n  " + span("zg-kw", "node") + " " + span("zg-id", "b") + span("zg-punct", ":") + " " +
           span("zg-error", "Nope") + "\n" + span("zg-punct", "}");
}

} // namespace

// The semantic pass adds ids, attribute keys and checked types on top of the lexical roles. With
// no report, no diagnostic markers appear.
TEST(ZGLHighlighter, SemanticHighlightingMarksTypesTheGraphDoesNotDefine) {
    RecordingParser parser;
    // Node a's id stays a plain zg-id span, because there is no report to mark it.
    EXPECT_EQ(parser.semanticHighlightHTML(typoDocument, std::nullopt), typoHead() + typoNodeA() + typoTail());
    // A graph that cannot be built (an unknown attribute key) checks no names.
    EXPECT_EQ(parser.semanticHighlightHTML("zgraph g: IBIS { node a: Nope [bogus: 1] }", std::nullopt),
              span("zg-kw", "zgraph") + " " + span("zg-id", "g") + span("zg-punct", ":") + " " +
                  span("zg-notation", "IBIS") + " " + span("zg-punct", "{") + " " + span("zg-kw", "node") + " " + span("zg-id", "a") + span("zg-punct", ":") + " " +
                  span("zg-type", "Nope") + " " + span("zg-punct", "[") + span("zg-attr", "bogus") +
                  span("zg-punct", ":") + " " + span("zg-num", "1") + span("zg-punct", "]") + " " + span("zg-punct", "}"));
}

// The colon after g is missing, so the parse fails at IBIS. IBIS gets zg-syntax-error, and every
// other token keeps its lexical role, so g is plain rather than zg-id. The report's error on node
// g is not shown.
TEST(ZGLHighlighter, ASyntaxErrorFallsBackToLexicalHighlightingAndIgnoresTheReport) {
    ZGraphParser<> parser;
    const QualityReport report("IBIS", {MessageWithSeverity("lost", Severity::error, QualityTarget::node("g"))});
    EXPECT_EQ(parser.semanticHighlightHTML("zgraph g IBIS {}", report),
              span("zg-kw", "zgraph") + " g " + span("zg-syntax-error", "IBIS") + " " + span("zg-punct", "{") +
                  span("zg-punct", "}"));
    // At the end of the input there is no token to mark.
    EXPECT_EQ(parser.semanticHighlightHTML("zgraph g: IBIS {", std::nullopt),
              span("zg-kw", "zgraph") + " g" + span("zg-punct", ":") + " " + span("zg-notation", "IBIS") + " " +
                  span("zg-punct", "{"));
}

// The warning and the error on node a merge into one marker. Its class follows the error, and its
// title joins both messages with a line feed, in report order. The info finding, the graph-wide
// finding and the finding on the absent node zz add no marker.
TEST(ZGLHighlighter, FindingsBecomeMarkersAroundWhatTheyName) {
    ZGraphParser<> parser;
    const QualityReport report("IBIS", {
                                           MessageWithSeverity("Only a \"warning\"", Severity::warning,
                                                               QualityTarget::node("a")),
                                           MessageWithSeverity("info", Severity::info, QualityTarget::node("a")),
                                           MessageWithSeverity("graph", Severity::error, QualityTarget::graph()),
                                           MessageWithSeverity("absent", Severity::error, QualityTarget::node("zz")),
                                           MessageWithSeverity("<error>", Severity::error, QualityTarget::node("a")),
                                       });
    EXPECT_EQ(parser.semanticHighlightHTML(typoDocument, report),
              typoHead() + "<span class=\"zg-diag-error\" title=\"Only a &quot;warning&quot;\n&lt;error&gt;\">" +
                  typoNodeA() + "</span>" + typoTail());
}

// Markers are built straight from the spans a parser recorded. The two findings on edge a -> b
// merge into one error marker titled "e1\ne2". Edge b -> a has no span and gives no marker. The
// edge marker is expected first, ahead of node b's, though node b comes earlier in the source.
TEST(ZGLHighlighter, MarkersByNodeAndEdge) {
    const std::string source = "zgraph g: IBIS {\n node a: Question\n node b: Idea\n edge a -> b\n}";
    Lexer lexer(source);
    // The parse result is discarded: only the node and edge spans recorded while parsing matter
    // here.
    Parser parser(lexer.scanTokens(), {});
    (void)parser.parse();
    const QualityReport report("IBIS", {
                                           MessageWithSeverity("e1", Severity::warning, QualityTarget::edge("a", "b")),
                                           MessageWithSeverity("n1", Severity::warning, QualityTarget::node("b")),
                                           MessageWithSeverity("e2", Severity::error, QualityTarget::edge("a", "b")),
                                           MessageWithSeverity("x", Severity::error, QualityTarget::edge("b", "a")),
                                       });
    const auto markers = ZGraphParserBase::diagnosticMarkers(report, parser);
    ASSERT_EQ(markers.size(), 2U);
    EXPECT_EQ(markers[0], marker(parser.edgeSpans().find(Parser::edgeSpanKey("a", "b"))->start,
                                 parser.edgeSpans().find(Parser::edgeSpanKey("a", "b"))->length, R::diagError,
                                 "e1\ne2"));
    EXPECT_EQ(markers[1], marker(parser.nodeSpans().find("b")->start, parser.nodeSpans().find("b")->length,
                                 R::diagWarning, "n1"));
}

// In "A B C star 1", A is at 0, B at 2, C at 4, "star" spans 6..10 and "1" is at 11. Without
// checks, C's plain role gives no span and the icon at 11 reads as a number. With checks, A is
// tested against the empty set, so it becomes unknown. The icon at 11 also becomes unknown, while
// "star" keeps its attribute-value role. With no recorded roles, only the icon at 11 gets a token.
TEST(ZGLHighlighter, SemanticPassValidatesRecordedRolesAndIcons) {
    const std::string_view source = "A B C star 1";
    const std::map<std::size_t, R> roles{{0, R::nodeType}, {2, R::groupType}, {4, R::plain}, {6, R::attrValue}};
    const std::map<std::size_t, std::string> icons{{6, "star"}, {11, "one"}};
    const ZGLNameSet valid{"A", "B"};
    const ZGLNameSet none;
    // Unchecked: the recorded roles as they are; an identifier without a role gets no span.
    EXPECT_EQ(classifySemantic(source, roles, std::nullopt, std::nullopt, icons, std::nullopt),
              (std::vector{token(0, 1, R::nodeType), token(2, 1, R::groupType), token(6, 4, R::attrValue),
                           token(11, 1, R::number)}));
    // Checked: names outside the sets, or any name against an empty set, are unknown.
    EXPECT_EQ(classifySemantic(source, roles, none, valid, icons, valid),
              (std::vector{token(0, 1, R::unknownType), token(2, 1, R::groupType), token(6, 4, R::attrValue),
                           token(11, 1, R::unknownType)}));
    EXPECT_EQ(classifySemantic(source, {}, valid, valid, icons, none), (std::vector{token(11, 1, R::unknownType)}));
}

TEST(ZGLHighlighter, HighlightingLeavesTheBuildersStateAlone) {
    // The parser is built with non-default arguments, and a first parse registers the notation
    // Kept. Highlighting must leave the edge and group counters and the dynamic notations as that
    // parse left them.
    RecordingParser parser(7, 3);
    const std::string declaring = "znotation Mine extends IBIS { node type: Claim [nodeStyle: bareText] }\n"
                                  "zgraph g: Mine { group x: Cluster { node a: Claim } node b: Claim edge a -> b }";
    (void)parser.parse("znotation Kept extends IBIS { node type: K [nodeStyle: bareText] }\nzgraph h: Kept { node k: K }");
    const std::int64_t edges = parser.edgeIds;
    const std::int64_t groups = parser.groupIds;
    // Two rounds show that the first leaves nothing behind for the second. Claim still resolves as
    // a type, so the notation declared in the highlighted text itself is used for the check.
    for (int i = 0; i < 2; ++i) {
        const std::string html = parser.semanticHighlightHTML(declaring, std::nullopt);
        EXPECT_NE(html.find(span("zg-type", "Claim")), std::string::npos) << html;
        (void)parser.lexicalHighlightHTML(declaring);
    }
    EXPECT_EQ(parser.edgeIds, edges);
    EXPECT_EQ(parser.groupIds, groups);
    // Only Kept is registered. Mine, declared in the highlighted text, does not stay behind.
    ASSERT_EQ(parser.dynamicNotations.size(), 1U);
    EXPECT_TRUE(parser.dynamicNotations.contains("Kept"));
}

// Awkward inputs: CR LF line ends, bytes that are not valid UTF-8, literal "&amp;" and "</span>"
// text, combining accents next to markup characters, an unknown icon and an unterminated string.
// Both entry points must read back to the source.
TEST(ZGLHighlighter, OutputReadsBackAsTheSource) {
    const std::vector<std::string> sources{
        "zgraph g: IBIS {\r\n node a: Question \"x\" // c\r\n edge a -> a\r\n}\r\n",
        "\"<\u0301\" &amp; </span> \xff\xfe // \"\u0301>\n",
        "znotation X { node type: Y [icon: nope] }\nzgraph g: X { node a: Y }",
        "node \"unterminated <",
    };
    ZGraphParser<> parser;
    // The finding's message holds every escaped character, so the marker's title must be
    // attribute-escaped for the text to read back.
    const QualityReport report("IBIS", {MessageWithSeverity("<\"&>", Severity::warning, QualityTarget::node("a"))});
    for (const std::string& source : sources) {
        EXPECT_EQ(highlightedText(parser.lexicalHighlightHTML(source)), source);
        EXPECT_EQ(highlightedText(parser.semanticHighlightHTML(source, report)), source);
    }
}

// readsBackAs must give the same answer as comparing highlightedText with the source. Tags are
// dropped and known entities are undone, while a lone "&" and the unknown "&x;" stay as written.
// Per the cases, a tag left open at the end reads back as "<unclosed tag>", so "ab<span" matches
// that text and not "ab". A source that is shorter, longer or different in one character does not
// match.
TEST(ZGLHighlighter, ReadingBackWithoutMakingTheTextAgreesWithTheText) {
    struct Case {
        std::string html;
        std::string source;
        bool readsBack;
    };
    const std::vector<Case> cases{
        {"", "", true},
        {"a<b class=\"x\">&lt;c</b>&amp;&quot;&gt;", "a<c&\">", true},
        {"a & b &x;", "a & b &x;", true},
        {"a<b>&lt;c</b>", "a<", false},
        {"a<b>&lt;c</b>", "a<cd", false},
        {"a<b>&lt;c</b>", "a>c", false},
        {"x", "", false},
        {"ab<span", "ab<unclosed tag>", true},
        {"ab<span", "ab", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readsBackAs(c.html, c.source), c.readsBack) << c.html;
        EXPECT_EQ(highlightedText(c.html) == c.source, c.readsBack) << c.html;
    }
}
