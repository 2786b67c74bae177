/*
 * Checks the lexer against expected tokens and comments. The tests cover keywords and identifiers,
 * numbers, strings, unknown characters, line counting and character offsets, and comments with
 * their line and trailing flag. They also check that a CR LF file reads as its line-feed form and
 * that scanTokens, takeTokens and a pull loop of next all give the same tokens. Tokens view their
 * source, so each source stays alive in a named string while its tokens are compared. Expected
 * lexemes live in ExpectedToken strings and are viewed only for one comparison.
 */
#include "text/text.hpp"
#include "zgl/lexing_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace zgraph;
using test_support::commentsOf;
using test_support::lex;
using T = TokenType;

namespace {

// A combining mark: after another character the two make a single character, so one offset step
// can span three bytes ("e" plus the mark).
const std::string combiningAcute = "\xCC\x81"; // U+0301
// One character of two bytes; it is not an ASCII letter, so the lexer reads it as unknown.
const std::string eAcute = "\xC3\xA9";         // U+00E9, precomposed
// Built from a count and a char because a zero byte written inside a string literal would end it
// when converted to std::string.
const std::string nul(1, '\0');

// A token with its own lexeme: a table's texts outlive the tokens that view them.
struct ExpectedToken {
    // The token kind; eof ends every expected list.
    TokenType type;
    // Owned text that viewed() lends to the Token it builds.
    std::string lexeme;
    std::size_t line;
    // Start as a count of characters, not bytes; a CR LF pair counts as one character.
    std::size_t start;
    // One past the last character, so "node" at the start spans [0, 4); eof's start and end are
    // both the character count.
    std::size_t end;
};

// A named case, so a failing comparison says which source went wrong.
struct Case {
    std::string name;
    std::string source;
    std::vector<ExpectedToken> tokens; // eof included
};

// The returned tokens view the strings in `expected`, so they are only good while that vector
// lives; the table test compares them inside a single expression.
std::vector<Token> viewed(const std::vector<ExpectedToken>& expected) {
    std::vector<Token> tokens;
    for (const ExpectedToken& t : expected)
        tokens.push_back(Token{.type = t.type, .lexeme = t.lexeme, .line = t.line, .start = t.start, .end = t.end});
    return tokens;
}

} // namespace

// Each row gives the whole token list, so dropped, merged or split tokens all show up. Rows pin
// down that a dash starts a word unless digits follow it, that marks and invalid bytes make
// unknown tokens, and that strings may span lines.
TEST(Lexer, TokenTable) {
    const Case cases[] = {
        {"empty text", "", {{T::eof, "", 1, 0, 0}}},
        {"keywords are whole words written exactly",
         "node nodes Node node.x edge",
         {{T::node, "node", 1, 0, 4},
          {T::identifier, "nodes", 1, 5, 10},
          {T::identifier, "Node", 1, 11, 15},
          {T::identifier, "node.x", 1, 16, 22},
          {T::edge, "edge", 1, 23, 27},
          {T::eof, "", 1, 27, 27}}},
        {"every keyword",
         "zgraph znotation metagraph metadescription group folded",
         {{T::zgraph, "zgraph", 1, 0, 6},
          {T::znotation, "znotation", 1, 7, 16},
          {T::metagraph, "metagraph", 1, 17, 26},
          {T::metadescription, "metadescription", 1, 27, 42},
          {T::group, "group", 1, 43, 48},
          {T::folded, "folded", 1, 49, 55},
          {T::eof, "", 1, 55, 55}}},
        {"words, underscore, dashes",
         "a_1.b-c _ - -x type",
         {{T::identifier, "a_1.b-c", 1, 0, 7},
          {T::identifier, "_", 1, 8, 9},
          {T::identifier, "-", 1, 10, 11},
          {T::identifier, "-x", 1, 12, 14},
          {T::identifier, "type", 1, 15, 19},
          {T::eof, "", 1, 19, 19}}},
        {"dash at the end", "-", {{T::identifier, "-", 1, 0, 1}, {T::eof, "", 1, 1, 1}}},
        {"numbers",
         "12 -3 -1.5 2.25",
         {{T::number, "12", 1, 0, 2},
          {T::number, "-3", 1, 3, 5},
          {T::number, "-1.5", 1, 6, 10},
          {T::number, "2.25", 1, 11, 15},
          {T::eof, "", 1, 15, 15}}},
        {"digit runs joined by a dash", "12-3", {{T::number, "12", 1, 0, 2}, {T::number, "-3", 1, 2, 4}, {T::eof, "", 1, 4, 4}}},
        {"no exponent, no leading or trailing point",
         "1e5 .5 1.",
         {{T::number, "1", 1, 0, 1},
          {T::identifier, "e5", 1, 1, 3},
          {T::unknown, ".", 1, 4, 5},
          {T::number, "5", 1, 5, 6},
          {T::number, "1", 1, 7, 8},
          {T::unknown, ".", 1, 8, 9},
          {T::eof, "", 1, 9, 9}}},
        {"arrow with blanks", "a -> b", {{T::identifier, "a", 1, 0, 1}, {T::arrow, "->", 1, 2, 4}, {T::identifier, "b", 1, 5, 6}, {T::eof, "", 1, 6, 6}}},
        {"arrow against words",
         "a->b",
         {{T::identifier, "a-", 1, 0, 2}, {T::unknown, ">", 1, 2, 3}, {T::identifier, "b", 1, 3, 4}, {T::eof, "", 1, 4, 4}}},
        {"colours need quotes",
         "#ff0000 #123",
         {{T::unknown, "#", 1, 0, 1},
          {T::identifier, "ff0000", 1, 1, 7},
          {T::unknown, "#", 1, 8, 9},
          {T::number, "123", 1, 9, 12},
          {T::eof, "", 1, 12, 12}}},
        {"punctuation",
         ":,;{}[]()",
         {{T::colon, ":", 1, 0, 1},
          {T::comma, ",", 1, 1, 2},
          {T::semicolon, ";", 1, 2, 3},
          {T::leftBrace, "{", 1, 3, 4},
          {T::rightBrace, "}", 1, 4, 5},
          {T::leftBracket, "[", 1, 5, 6},
          {T::rightBracket, "]", 1, 6, 7},
          {T::leftParen, "(", 1, 7, 8},
          {T::rightParen, ")", 1, 8, 9},
          {T::eof, "", 1, 9, 9}}},
        {"slash without a second one",
         "a/b /",
         {{T::identifier, "a", 1, 0, 1},
          {T::unknown, "/", 1, 1, 2},
          {T::identifier, "b", 1, 2, 3},
          {T::unknown, "/", 1, 4, 5},
          {T::eof, "", 1, 5, 5}}},
        {"escaped quote", R"("a\"b" x)", {{T::label, R"("a\"b")", 1, 0, 6}, {T::identifier, "x", 1, 7, 8}, {T::eof, "", 1, 8, 8}}},
        {"escaped backslash before the closing quote",
         R"("a\\" x)",
         {{T::label, R"("a\\")", 1, 0, 5}, {T::identifier, "x", 1, 6, 7}, {T::eof, "", 1, 7, 7}}},
        {"multi-line string ends on its last line",
         "\"a\nb\" x\ny",
         {{T::label, "\"a\nb\"", 2, 0, 5},
          {T::identifier, "x", 2, 6, 7},
          {T::identifier, "y", 3, 8, 9},
          {T::eof, "", 3, 9, 9}}},
        {"escaped line feed counts", "\"a\\\nb\"", {{T::label, "\"a\\\nb\"", 2, 0, 6}, {T::eof, "", 2, 6, 6}}},
        {"unterminated string", "x \"abc\ndef", {{T::identifier, "x", 1, 0, 1}, {T::eof, "", 2, 10, 10}}},
        {"unterminated after a backslash", "\"abc\\", {{T::eof, "", 1, 5, 5}}},
        {"offsets count characters",
         "\"e" + combiningAcute + "\" x",
         {{T::label, "\"e" + combiningAcute + "\"", 1, 0, 3}, {T::identifier, "x", 1, 4, 5}, {T::eof, "", 1, 5, 5}}},
        {"non-ASCII letters are unknown",
         "a" + eAcute + "b e" + combiningAcute,
         {{T::identifier, "a", 1, 0, 1},
          {T::unknown, eAcute, 1, 1, 2},
          {T::identifier, "b", 1, 2, 3},
          {T::unknown, "e" + combiningAcute, 1, 4, 5},
          {T::eof, "", 1, 5, 5}}},
        {"stray greater-than", ">", {{T::unknown, ">", 1, 0, 1}, {T::eof, "", 1, 1, 1}}},
        {"CR LF is a line break",
         "a\r\nb",
         {{T::identifier, "a", 1, 0, 1}, {T::identifier, "b", 2, 2, 3}, {T::eof, "", 2, 3, 3}}},
        {"a lone CR is white space",
         "a\rb\r",
         {{T::identifier, "a", 1, 0, 1}, {T::identifier, "b", 1, 2, 3}, {T::eof, "", 1, 4, 4}}},
        {"CR LF inside a string", "\"a\r\nb\"", {{T::label, "\"a\r\nb\"", 2, 0, 5}, {T::eof, "", 2, 5, 5}}},
        {"NUL outside a string",
         "a" + nul + "b",
         {{T::identifier, "a", 1, 0, 1}, {T::unknown, nul, 1, 1, 2}, {T::identifier, "b", 1, 2, 3}, {T::eof, "", 1, 3, 3}}},
        {"NUL at the end", "a" + nul, {{T::identifier, "a", 1, 0, 1}, {T::unknown, nul, 1, 1, 2}, {T::eof, "", 1, 2, 2}}},
        {"NUL inside a string", "\"a" + nul + "b\"", {{T::label, "\"a" + nul + "b\"", 1, 0, 5}, {T::eof, "", 1, 5, 5}}},
        {"invalid UTF-8: a character per byte",
         "a\xFF\xE2\x82z",
         {{T::identifier, "a", 1, 0, 1},
          {T::unknown, "\xFF", 1, 1, 2},
          {T::unknown, "\xE2", 1, 2, 3},
          {T::unknown, "\x82", 1, 3, 4},
          {T::identifier, "z", 1, 4, 5},
          {T::eof, "", 1, 5, 5}}},
        {"invalid UTF-8 inside a string", "\"\xC0\"\xFF", {{T::label, "\"\xC0\"", 1, 0, 3}, {T::unknown, "\xFF", 1, 3, 4}, {T::eof, "", 1, 4, 4}}},
        {"a truncated sequence at the end", "x\xF0\x9F", {{T::identifier, "x", 1, 0, 1}, {T::unknown, "\xF0", 1, 1, 2}, {T::unknown, "\x9F", 1, 2, 3}, {T::eof, "", 1, 3, 3}}},
        {"a mark ends words and numbers",
         "ab" + combiningAcute + " 12" + combiningAcute + " 3." + combiningAcute + " 4.5" + combiningAcute,
         {{T::identifier, "a", 1, 0, 1},
          {T::unknown, "b" + combiningAcute, 1, 1, 2},
          {T::number, "1", 1, 3, 4},
          {T::unknown, "2" + combiningAcute, 1, 4, 5},
          {T::number, "3", 1, 6, 7},
          {T::unknown, "." + combiningAcute, 1, 7, 8},
          {T::number, "4", 1, 9, 10},
          {T::unknown, ".", 1, 10, 11},
          {T::unknown, "5" + combiningAcute, 1, 11, 12},
          {T::eof, "", 1, 12, 12}}},
        {"a mark on a dash or an arrow",
         "-" + combiningAcute + " -" + combiningAcute + "> -1" + combiningAcute + " x->" + combiningAcute,
         {{T::unknown, "-" + combiningAcute, 1, 0, 1},
          {T::unknown, "-" + combiningAcute, 1, 2, 3},
          {T::unknown, ">", 1, 3, 4},
          {T::identifier, "-", 1, 5, 6},
          {T::unknown, "1" + combiningAcute, 1, 6, 7},
          {T::identifier, "x-", 1, 8, 10},
          {T::unknown, ">" + combiningAcute, 1, 10, 11},
          {T::eof, "", 1, 11, 11}}},
        {"a quote with a mark closes no string",
         "\"t\"" + combiningAcute + "\" \"u\\" + combiningAcute + "\" \"v\n\"",
         {{T::label, "\"t\"" + combiningAcute + "\"", 1, 0, 4},
          {T::label, "\"u\\" + combiningAcute + "\"", 1, 5, 9},
          {T::label, "\"v\n\"", 2, 10, 14},
          {T::eof, "", 2, 14, 14}}},
        {"ASCII after characters of more bytes",
         "#\xE1\x85\xA1-",
         {{T::unknown, "#", 1, 0, 1}, {T::unknown, "\xE1\x85\xA1", 1, 1, 2}, {T::identifier, "-", 1, 2, 3}, {T::eof, "", 1, 3, 3}}},
        {"CR LF around and in a string",
         "a\r\n\"b\r\nc\"\r d",
         {{T::identifier, "a", 1, 0, 1}, {T::label, "\"b\r\nc\"", 3, 2, 7}, {T::identifier, "d", 3, 9, 10}, {T::eof, "", 3, 10, 10}}},
    };
    // Compares whole vectors; the PrintTo overloads in the support header print type, lexeme, line
    // and range on a mismatch.
    for (const auto& c : cases) EXPECT_EQ(lex(c.source), viewed(c.tokens)) << c.name;
}

// The lexer splits the source into characters as its scan reaches them; the offsets are those of
// the whole source split at once, also where a character joins ASCII and other bytes.
TEST(Lexer, OffsetsAreThoseOfTheWholeSourceSplitAtOnce) {
    // Each flag is a pair of four-byte sequences that forms one character, so a byte-per-character
    // count would give offsets that are too large.
    const std::string flags = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"; // DE FR
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    const std::string hangul = "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8"; // L V T jamo
    const std::string prepend = "\xD8\x80";
    // Each source puts multi-byte characters next to quotes, dashes, comments, CR and invalid
    // bytes, where a character could join ASCII and other bytes.
    const std::string sources[] = {
        "\"a\" " + flags + " x" + flags + "y",
        "x" + family + "y \"" + family + "\" " + family,
        eAcute + "\r\nb " + eAcute + "\r" + combiningAcute + "a",
        "a" + combiningAcute + combiningAcute + "\"b\"" + combiningAcute + " -" + combiningAcute + ">",
        prepend + "a b" + prepend + "\"c\" // " + prepend + "\n" + hangul + " n " + hangul + hangul,
        "\xE2\x82" + combiningAcute + "x\xFF" + eAcute + "\xC0\"" + eAcute + "\xF0\x9F\"",
    };
    for (const std::string& source : sources) {
        // byteOffsets[k] is the byte where character k starts; one more entry marks the end. For
        // "a" plus eAcute it is {0, 1, 3}, and the character count is size() - 1.
        std::vector<std::size_t> byteOffsets{0};
        for (const std::string_view c : text::charactersOfAnyBytes(source)) byteOffsets.push_back(byteOffsets.back() + c.size());
        const std::vector<Token> tokens = lex(source);
        // The eof token must end at the total character count.
        EXPECT_EQ(tokens.back().end, byteOffsets.size() - 1) << source;
        for (const Token& t : tokens) {
            // Checked as an ASSERT so that a bad end stops the test before the table is indexed
            // with it.
            ASSERT_LT(t.end, byteOffsets.size()) << source;
            // Turns the token's character range into bytes; the lexeme must be exactly those
            // source bytes.
            EXPECT_EQ(source.substr(byteOffsets[t.start], byteOffsets[t.end] - byteOffsets[t.start]), t.lexeme) << source;
        }
    }
}

TEST(Lexer, QuotesFusedWithMarksStillOpenAndClose) {
    const std::string prepend = "\xD8\x80"; // U+0600, fuses with the character after it
    // A text starting with a combining mark: the opening quote and the mark are one character.
    const std::string openingSource = "\"" + combiningAcute + "x\" y";
    // The quote fused with the mark still opens the string. The label ends at 3: quote and mark at
    // 0, x at 1, closing quote at 2.
    auto opening = lex(openingSource);
    // Label, y, eof.
    ASSERT_EQ(opening.size(), 3u);
    EXPECT_EQ(opening[0], (Token{T::label, "\"" + combiningAcute + "x\"", 1, 0, 3}));
    EXPECT_EQ(opening[1].lexeme, "y");
    // A text ending with a prepended mark: the mark and the closing quote are one character.
    const std::string closingSource = "\"x" + prepend + "\" y";
    // The prepended mark fuses with the closing quote, which must still close the string.
    auto closing = lex(closingSource);
    ASSERT_EQ(closing.size(), 3u);
    EXPECT_EQ(closing[0], (Token{T::label, "\"x" + prepend + "\"", 1, 0, 3}));
    // The body keeps the mark, without the quote it fused with.
    EXPECT_EQ(stringLiteralBody(closing[0].lexeme), "x" + prepend);
    // Outside a text, a quote with a prepended mark opens nothing.
    const std::string markedQuote = prepend + "\"";
    // The fused character is not a plain quote, so no string begins.
    EXPECT_EQ(lex(markedQuote)[0].type, T::unknown);
}

TEST(Lexer, Comments) {
    struct CommentCase {
        std::string name;
        std::string source;
        // Each comment gives its trimmed text, its line and whether a token came before it on that
        // line.
        std::vector<LexedComment> comments;
    } cases[] = {
        {"trailing and on a line of its own",
         "node a // after a\n// own line\nnode b",
         {{"// after a", 1, true}, {"// own line", 2, false}}},
        {"after a multi-line string on its last line", "\"a\nb\" // after", {{"// after", 2, true}}},
        {"at the very end", "x //", {{"//", 1, true}}},
        {"only the comment", "//", {{"//", 1, false}}},
        {"trimmed of Unicode white space", "//  text \t\xC2\xA0\n", {{"//  text", 1, false}}},
        {"a white space fused with a mark is white space", "// a \xCC\x81\n", {{"// a", 1, false}}},
        {"a letter fused with a prepended mark is none", "// a \xD8\x80x\n", {{"// a \xD8\x80x", 1, false}}},
        {"ends at CR LF", "// first\r\nnode", {{"// first", 1, false}}},
        {"a lone CR does not end it", "x // a\rzgraph y {", {{"// a\rzgraph y {", 1, true}}},
        {"nor do other controls and separators",
         "// a" + nul + "\v\f\x7F\xE2\x80\xA8\xE2\x80\xAE" "b\nx",
         {{"// a" + nul + "\v\f\x7F\xE2\x80\xA8\xE2\x80\xAE" "b", 1, false}}},
        {"inside a string it is text", "\"// no\"", {}},
    };
    // commentsOf lexes the whole source and returns what the lexer collected.
    for (const auto& c : cases) EXPECT_EQ(commentsOf(c.source), c.comments) << c.name;

    // A comment yields no token; its line break still counts.
    const std::string source = "// a\r\nnode // b\nedge";
    // Only node, edge and eof: neither comment becomes a token.
    auto tokens = lex(source);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0], (Token{T::node, "node", 2, 5, 9}));
    EXPECT_EQ(tokens[1], (Token{T::edge, "edge", 3, 15, 19}));
}

TEST(Lexer, CrLfFileReadsAsItsLineFeedForm) {
    const std::string lf = "zgraph \"Plan\" {\n"
                           "\t// first step\n"
                           "\tnode a: Question \"Why?\" [fontsize: 13.0, color: \"#ff0000\"] // trailing\n"
                           "\n"
                           "\tgroup g \"G\" {\n"
                           "\t\tnode b: Idea \"B\"\n"
                           "\t}\n"
                           "\ta -> b: answered_by\n"
                           "}\n";
    std::string crlf;
    // Swaps every LF for CR LF and leaves all other characters as they are.
    for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    // Lines and offsets must match too, which holds only because CR LF counts as one character.
    EXPECT_EQ(lex(crlf), lex(lf));
    EXPECT_EQ(commentsOf(crlf), commentsOf(lf));
    EXPECT_EQ(lex(lf).back().line, 10u);
}

TEST(Lexer, ScansOnce) {
    Lexer lexer("a // c");
    // scanTokens returns a reference to the lexer's own list.
    const auto& first = lexer.scanTokens();
    EXPECT_EQ(first.size(), 2u);
    // A second call still gives a and eof, not a rescan added to the first list.
    EXPECT_EQ(lexer.scanTokens().size(), 2u);
    EXPECT_EQ(lexer.comments().size(), 1u);
}

TEST(Lexer, HandsOverTheTokensItScanned) {
    const std::string source = "zgraph g: IBIS {\n\tnode a: Question \"A\" // note\n}\n";
    Lexer scanned(source);
    // A copy, so the expected list stays valid while the second lexer hands its tokens over.
    const std::vector<Token> expected = scanned.scanTokens();
    Lexer handing(source);
    // takeTokens on a lexer that has not scanned yet gives the same list scanTokens would.
    EXPECT_EQ(handing.takeTokens(), expected);
    EXPECT_EQ(handing.comments(), scanned.comments()); // still there for the parser
}

TEST(Lexer, PullsTheTokensItWouldScan) {
    const std::string sources[] = {
        "zgraph g: IBIS {\n\tnode a: Question \"A\" // note\n\tedge a -> a [w: -1.5]\n}\n",
        "a" + combiningAcute + " \"" + eAcute + "\" // " + eAcute + "\r\nb\r\n",
        "\"open",
        "",
    };
    for (const std::string& source : sources) {
        Lexer scanned(source);
        const std::vector<Token>& expected = scanned.scanTokens();
        Lexer pulling(source);
        std::vector<Token> pulled;
        // One Token reused: next overwrites it on each call.
        Token token;
        // Pulls until eof, the same stopping point as a whole scan.
        do {
            pulling.next(token);
            pulled.push_back(token);
        } while (token.type != T::eof);
        // Pulling past the end yields eof again rather than failing.
        pulling.next(token); // the eof again
        pulled.push_back(token);
        std::vector<Token> withEofTwice = expected;
        withEofTwice.push_back(expected.back());
        EXPECT_EQ(pulled, withEofTwice) << source;
        // Comments seen while pulling must equal those of a full scan.
        EXPECT_EQ(pulling.comments(), scanned.comments()) << source;
    }
}
