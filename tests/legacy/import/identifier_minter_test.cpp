#include "legacy/import/identifier_minter.hpp"

#include "text/text.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace ZembrelLegacyImport;

namespace {

const std::vector<std::string> reservedWords = {
    "zgraph", "znotation", "metagraph", "metadescription", "group", "folded", "node", "edge", "extends",
    "from",   "to",        "type",      "layout",          "graph", "digraph", "subgraph", "strict",
};

// Each letter alternately upper and lower case, starting with upper.
std::string alternatingCase(const std::string& word) {
    std::string out = word;
    for (std::size_t i = 0; i < out.size(); i += 2) out[i] = static_cast<char>(out[i] - 'a' + 'A');
    return out;
}

} // namespace

TEST(IdentifierMinterSlug, Shapes) {
    struct Row {
        std::string text;
        std::int64_t maxLength;
        std::string slug;
    };
    const std::string forty = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    const std::string digits35 = "12345678901234567890123456789012345";
    const Row rows[] = {
        {"Hello world", 32, "helloWorld"},
        {"HTTP server", 32, "hTTPServer"},  // only first characters change case
        {"don't panic", 32, "dontPanic"},
        {"don\u2019t panic", 32, "dontPanic"},
        {"don\u201Ct panic", 32, "donTPanic"},  // other quotation marks split words
        {"don\"t panic", 32, "donTPanic"},
        // An apostrophe followed by a combining mark is one character, and not an apostrophe.
        {"don'\u0301t panic", 32, "donTPanic"},
        {"don\u2019\u0301t panic", 32, "donTPanic"},
        {"'\u0301Tis", 32, "tis"},
        {"rock'n'roll'\u0308", 32, "rocknroll"},
        {"foo-bar_baz", 32, "fooBar_baz"},  // "_" is a word character
        {"  foo    bar  ", 32, "fooBar"},
        {"caf\u00E9 au lait", 32, "cafAuLait"},
        {"cafe\u0301 au lait", 32, "cafAuLait"},  // decomposed: the accented e is one character
        {"", 32, ""},
        {"!? -- ...", 32, ""},
        {"\u00FC\u00DF \u65E5\u672C \u0661\u0662", 32, ""},  // letters and digits of other scripts
        {"3 little pigs", 32, "n3LittlePigs"},
        {"a.b\tc\r\nd\ne", 32, "aBCDE"},
        {"_private", 32, "_private"},
        {forty, 32, "abcdefghijklmnopqrstuvwxyzABCDEF"},
        {"Z" + forty, 32, "zabcdefghijklmnopqrstuvwxyzABCDE"},
        {digits35, 32, "n" + digits35.substr(0, 32)},
        {"alpha beta gamma", 10, "alphaBeta"},
        {"alpha beta gamma x", 10, "alphaBeta"},  // a later word that would fit stays out
        {"alpha beta", 9, "alphaBeta"},
        {"alpha beta", 8, "alpha"},
        {"alpha", 0, ""},
        {"alpha beta", -5, ""},
        {"9 lives", 1, "n9"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IdentifierMinter::slug(row.text, row.maxLength), row.slug) << row.text << " / " << row.maxLength;
}

// A long text is split into characters a stretch at a time: characters that straddle a stretch's
// end, and words far past what the slug can hold, give the slug the whole text gives.
TEST(IdentifierMinterSlug, LongTexts) {
    struct Row {
        std::string text;
        std::int64_t maxLength;
        std::string slug;
    };
    std::string alphas;
    for (int i = 0; i < 100000; ++i) alphas += "alpha ";
    std::string marks;
    for (int i = 0; i < 5000; ++i) marks += "\u0301";
    const Row rows[] = {
        {std::string(5000, ' ') + "alpha beta", 32, "alphaBeta"},
        // The decomposed e is one character across the first stretch's end.
        {std::string(4095, ' ') + "e\u0301x", 32, "x"},
        {std::string(4094, ' ') + "ab\u0301x", 32, "aX"},
        // One character longer than a stretch.
        {"a" + marks + "b", 32, "b"},
        {std::string(4095, 'x') + "\r\nyz", 5000, std::string(4095, 'x') + "Yz"},
        {std::string(100000, 'a') + " b", 32, std::string(32, 'a')},
        {alphas, 32, "alphaAlphaAlphaAlphaAlphaAlpha"},
        {std::string(100000, '7'), 5, "n77777"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IdentifierMinter::slug(row.text, row.maxLength), row.slug) << row.text.substr(0, 40);
}

TEST(IdentifierMinterSlug, NeverFailsOnDamagedText) {
    for (std::string damaged : {std::string("\xFF\xFE"), std::string("ok\xC3"), std::string("a\0b", 3)}) {
        std::string slug = IdentifierMinter::slug(damaged, 32);
        for (char c : slug) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_');
    }
}

TEST(IdentifierMinterReserved, SeventeenWordsInAnyCase) {
    const auto& reserved = IdentifierMinter::reserved();
    EXPECT_EQ(reserved.size(), 17u);
    for (const std::string& word : reservedWords) {
        EXPECT_TRUE(reserved.contains(word)) << word;
        for (const std::string& spelling :
             {word, zgraph::text::uppercased(word), zgraph::text::capitalizedFirst(word), alternatingCase(word)}) {
            EXPECT_EQ(IdentifierMinter::unreserved(spelling), spelling + "_") << spelling;
            IdentifierMinter minter(32);
            // The slug lower-cases the first character only; the test sees the whole word in any case.
            std::string slug = IdentifierMinter::slug(spelling, 32);
            EXPECT_EQ(minter.mint(spelling, "x"), slug + "_") << spelling;
        }
    }
    EXPECT_EQ(IdentifierMinter::unreserved("Edge"), "Edge_");
    EXPECT_EQ(IdentifierMinter::unreserved("from"), "from_");
    EXPECT_EQ(IdentifierMinter::unreserved("Question"), "Question");
    EXPECT_EQ(IdentifierMinter::unreserved("nodes"), "nodes");
    EXPECT_EQ(IdentifierMinter::unreserved("edge_"), "edge_");
    EXPECT_EQ(IdentifierMinter::unreserved(""), "");
}

TEST(IdentifierMinterMint, ReservedWordsAreTestedOnTheSlug) {
    IdentifierMinter minter(32);
    EXPECT_EQ(minter.mint("Node", "x"), "node_");
    EXPECT_EQ(minter.mint("Graph", "x"), "graph_");
    EXPECT_EQ(minter.mint("ZGraph", "x"), "zGraph_");
    EXPECT_EQ(minter.mint("Nodes", "x"), "nodes");
    EXPECT_EQ(minter.mint("sub graph", "x"), "subGraph_");
    // The fallback goes through the same test.
    EXPECT_EQ(minter.mint(std::nullopt, "edge"), "edge_");
}

TEST(IdentifierMinterMint, DuplicateCounters) {
    IdentifierMinter minter(32);
    EXPECT_EQ(minter.mint("Idea", "n1"), "idea");
    EXPECT_EQ(minter.mint("Idea", "n2"), "idea_2");
    EXPECT_EQ(minter.mint("idea", "n3"), "idea_3");
    EXPECT_EQ(minter.mint("idea_2", "n4"), "idea_2_2");  // counters go on the slug, never on a candidate
    EXPECT_EQ(minter.mint("Type", "n5"), "type_");
    EXPECT_EQ(minter.mint("TYPE", "n6"), "tYPE_");
    EXPECT_EQ(minter.mint("type", "n7"), "type__2");  // the counter is not tested for reserved words
    EXPECT_EQ(minter.mint("ab", "n8"), "ab");
    EXPECT_EQ(minter.mint("a b", "n9"), "aB");  // used ids compare exactly
    EXPECT_EQ(minter.used().size(), 9u);
    EXPECT_TRUE(minter.used().contains("idea_2_2"));
    // A counter's id handed out as a slug of its own is passed over, before and after the
    // counter reached it.
    EXPECT_EQ(minter.mint("idea_5", "n10"), "idea_5");
    EXPECT_EQ(minter.mint("idea", "n11"), "idea_4");
    EXPECT_EQ(minter.mint("idea", "n12"), "idea_6");
    EXPECT_EQ(minter.mint("idea_7", "n13"), "idea_7");
    EXPECT_EQ(minter.mint("idea", "n14"), "idea_8");
}

TEST(IdentifierMinterMint, IdsReservedByNumber) {
    IdentifierMinter minter(32);
    minter.reserveNumbered("e", 7);
    minter.reserveNumbered("e", -3);
    minter.reserveNumbered("e", 0);
    minter.reserve("e8");
    // Only the number as std::to_string writes it is taken, and counters pass over it too.
    const struct {
        const char* label;
        const char* id;
    } cases[] = {
        {"e7", "e7_2"}, {"e7", "e7_3"}, {"e07", "e07"}, {"e0", "e0_2"}, {"e00", "e00"},
        {"e8", "e8_2"}, {"e9", "e9"},   {"e", "e"},     {"e7x", "e7x"}, {"E7", "e7_4"},
    };
    for (const auto& c : cases) EXPECT_EQ(minter.mint(c.label, "x"), c.id) << c.label;
    // "e-3" is no slug; the numbers are not kept as text.
    EXPECT_FALSE(minter.used().contains("e7"));
    EXPECT_TRUE(minter.used().contains("e7_2"));
}

TEST(IdentifierMinterMint, FallbacksAndLength) {
    IdentifierMinter minter(32);
    EXPECT_EQ(minter.maxLength(), 32);
    EXPECT_EQ(minter.mint(std::nullopt, "n2222200001"), "n2222200001");
    EXPECT_EQ(minter.mint("", "group2222200002"), "group2222200002");
    EXPECT_EQ(minter.mint("\u2014 \u00E9 \u2014", "!!"), "n");
    EXPECT_EQ(minter.mint(std::nullopt, ""), "n_2");
    EXPECT_EQ(minter.mint("42", "x"), "n42");

    // The length limit is the slug's: prefix and suffixes come on top of it.
    const std::string digits = std::string(40, '7');
    EXPECT_EQ(minter.mint(digits, "x"), "n" + std::string(32, '7'));
    EXPECT_EQ(minter.mint(digits, "x"), "n" + std::string(32, '7') + "_2");

    IdentifierMinter shortMinter(5);
    EXPECT_EQ(shortMinter.mint("Metagraph", "x"), "metag");
    EXPECT_EQ(shortMinter.mint("Graph wide", "x"), "graph_");
}

TEST(IdentifierMinterMint, EveryIdIsNewAndWellFormed) {
    IdentifierMinter minter(32);
    std::vector<std::string> ids;
    for (const char* label : {"Idea", "", "Idea", "idea_2", "3", "n3", "Idea", "", "node", "Node", "NODE"})
        ids.push_back(minter.mint(label, "n"));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ASSERT_FALSE(ids[i].empty());
        EXPECT_FALSE(ids[i].front() >= '0' && ids[i].front() <= '9') << ids[i];
        EXPECT_FALSE(IdentifierMinter::reserved().contains(zgraph::text::lowercased(ids[i]))) << ids[i];
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]);
    }
}
