/*
 * Tests the table of legacy icon artwork: that it holds exactly the expected names in the text
 * library's order, and finds each name in any letter case but not with surrounding blanks. It also
 * checks that each row can be rebuilt from its view box text, keeps its path in a narrow M, L, C
 * and Z form, and reads back unchanged after being declared in a graph. The local helper pathFault
 * splits a path on single blanks and walks the tokens with an open-outline flag. A separate test
 * feeds the helper bad paths, so the checker is itself shown to refuse what it exists to catch.
 */
#include "legacy/import/legacy_icon_artwork.hpp"

#include "model/zgraph.hpp"
#include "text/text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using ZembrelLegacyImport::LegacyIconArtwork;

namespace {

// Listed in plain order; the first test sorts a copy with zgraph::text::less before comparing, so
// adding a name here needs no care about position.
const std::vector<std::string> allNames = {
    "addCluster", "addSelection", "analysis", "and", "box", "brighter", "checkmark", "clockwiseBalancing",
    "clockwiseReinforcing", "construction", "copy", "counterClockwiseBalancing", "counterClockwiseReinforcing",
    "createNewDomain", "darker", "decision", "delete", "details", "domain", "down", "dragLine", "dragLineEnd",
    "edgeToSelf", "edit", "email", "exchange", "export", "eye", "fileImage", "filePDF", "flash", "focus2", "fold",
    "font", "forbidden", "globe", "goIncoming", "goOutgoing", "group", "heart", "importer", "info", "intoNode", "key",
    "layeredView", "leaf", "left", "lightBulb", "link", "magnifier", "medicin", "menu", "minusSign", "new", "next",
    "nextSibling", "nurse", "or", "outOfNode", "paint", "play", "plusSign", "powerOnOff", "previousSibling", "print",
    "purchase", "questionMark", "questionMark2", "quickEntry", "reload", "return", "right", "settings", "speech",
    "split", "star", "starView", "stop", "table", "target", "template", "text", "thumbsDown", "thumbsUp", "toggle",
    "tree", "untickedCheckmark", "up", "update", "upsideDown", "usecase", "user", "warning", "warning2", "wrench",
    "zembrel", "zoomIn", "zoomOut", "zoomTo100", "zoomToFit",
};

// The rows whose view box is not "0 0 24 24", as minX, minY, width and height.
const std::map<std::string, std::string> otherViewBoxes = {
    {"analysis", "-0.04 0 22.04 24.03"}, {"construction", "-0.12 0 24.12 24"}, {"decision", "0 0 1 1"},
    {"domain", "0 0 23 23"},             {"goIncoming", "4 0 16 24"},          {"heart", "0 0.04 1 1.01"},
    {"lightBulb", "0 0 1 1"},            {"link", "-0.63 -0.63 25.26 25.26"},  {"magnifier", "0 -1.44 25.45 25.44"},
    {"minusSign", "0 0 1 1"},            {"nurse", "0 0 24 24.01"},            {"paint", "-0.05 -1.6 24.31 25.63"},
    {"plusSign", "0 0 1 1"},             {"questionMark", "0 0 1 1"},          {"return", "0 0 24.04 24"},
    {"speech", "0 0 1 1"},               {"star", "0 0 1 1"},                  {"target", "0 0 1 1"},
    {"tree", "0 -0.02 24 24"},           {"update", "0 96 24 24"},             {"user", "0 0 1 1"},
};

// Flips the case of each letter, so "addCluster" becomes "ADDcLUSTER", a mix that neither
// uppercased nor lowercased produces.
std::string swapCase(std::string name) {
    // Each char goes through unsigned char because passing a negative char to isupper, tolower or
    // toupper is undefined behaviour.
    for (char& c : name)
        c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                                                       : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// An optional "-", digits, and optionally "." with one or two digits.
bool isTableNumber(const std::string& text) {
    // Only "-" is skipped here; a leading "+" then meets the digit loop, finds no digit and is
    // refused.
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t digitsFrom = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    // At least one digit must come before any dot, which refuses "", "-" and ".5".
    if (i == digitsFrom) return false;
    if (i == text.size()) return true;
    if (text[i] != '.') return false;
    // Counts the characters after the dot: "2." gives 0 and "2.125" gives 3, and both are refused.
    const std::size_t decimals = text.size() - i - 1;
    if (decimals < 1 || decimals > 2) return false;
    for (++i; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// The failures of a path against the table's form: absolute M, L, C and Z only, each letter
// directly before its first number, Z alone, single blanks, numbers with an optional "-" and at
// most two decimals, every point inside the view box. Empty when the path is sound.
std::string pathFault(const std::string& path, const zgraph::IconArtwork& box) {
    const double epsilon = 1e-9;
    std::vector<std::string> tokens;
    // When no blank is left, find returns npos and substr takes the rest. Doubled, leading or
    // trailing blanks leave empty tokens, which the loop below reports.
    for (std::size_t start = 0;;) {
        const std::size_t blank = path.find(' ', start);
        tokens.push_back(path.substr(start, blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
    std::size_t i = 0;
    bool open = false;
    while (i < tokens.size()) {
        const std::string& token = tokens[i];
        if (token.empty()) return "two blanks in a row, or a blank at an end";
        const char command = token[0];
        if (command == 'Z') {
            if (token != "Z") return "Z followed by " + token;
            if (!open) return "Z without an outline";
            open = false;
            ++i;
            continue;
        }
        // Arity counts all numbers of the command, including the one glued to its letter: two for
        // M and L, six for C.
        int arity = command == 'M' || command == 'L' ? 2 : command == 'C' ? 6 : -1;
        if (arity < 0) return "not a command: " + token;
        if (command != 'M' && !open) return "a drawing command before M: " + token;
        if (command == 'M' && open) return "an outline not closed before " + token;
        open = true;
        // Stops the number loop below from indexing past the last token; for example, a trailing
        // "L2" alone leaves one token where two are needed.
        if (i + static_cast<std::size_t>(arity) > tokens.size()) return "too few numbers after " + token;
        for (int k = 0; k < arity; ++k) {
            // The first number is what follows the letter in the same token, so "M 1 97" yields an
            // empty text and is refused.
            const std::string text = k == 0 ? token.substr(1) : tokens[i + static_cast<std::size_t>(k)];
            if (!isTableNumber(text)) return "not a number of the form: " + text;
            const double value = std::stod(text);
            // Numbers alternate x and y, so even positions are checked against minX and width, odd
            // ones against minY and height.
            const bool isX = k % 2 == 0;
            const double low = isX ? box.minX() : box.minY();
            const double high = low + (isX ? box.width() : box.height());
            // Epsilon absorbs rounding from stod at the edges; with view box 0 96 24 24, y must
            // lie in [96, 120] and x in [0, 24].
            if (value < low - epsilon || value > high + epsilon) return "outside the view box: " + text;
        }
        i += static_cast<std::size_t>(arity);
    }
    if (open) return "the last outline is not closed";
    return {};
}

} // namespace

// byName must iterate in the same order that zgraph::text::less gives the sorted list, not merely
// hold the same set.
TEST(LegacyIconArtwork, HoldsExactlyTheHundredNames) {
    std::vector<std::string> names;
    for (const auto& [name, artwork] : LegacyIconArtwork::byName()) names.push_back(name);
    std::vector<std::string> expected = allNames;
    std::sort(expected.begin(), expected.end(), zgraph::text::less);
    EXPECT_EQ(names, expected);
}

// Other-case lookups must return an artwork equal to the exact one, and a blank on either side
// must make the lookup fail.
TEST(LegacyIconArtwork, FindsEveryNameExactlyAndInOtherLetterCase) {
    for (const std::string& name : allNames) {
        const auto exact = LegacyIconArtwork::artwork(name);
        ASSERT_TRUE(exact) << name;
        EXPECT_EQ(LegacyIconArtwork::artwork(zgraph::text::uppercased(name)), exact) << name;
        EXPECT_EQ(LegacyIconArtwork::artwork(zgraph::text::lowercased(name)), exact) << name;
        EXPECT_EQ(LegacyIconArtwork::artwork(swapCase(name)), exact) << name;
        EXPECT_FALSE(LegacyIconArtwork::artwork(name + " ")) << "names are not trimmed: " << name;
        EXPECT_FALSE(LegacyIconArtwork::artwork(" " + name)) << name;
    }
    for (const char* name : {"flash", "Flash", "FLASH"})
        EXPECT_EQ(LegacyIconArtwork::artwork(name), LegacyIconArtwork::byName().at("flash")) << name;
    EXPECT_TRUE(LegacyIconArtwork::artwork("zembrel"));
    // Near names, the empty name and dotted names all find nothing.
    for (const char* name : {"lightning", "LIGHTNING", "", "flash.fill", "checkmark.circle.fill"})
        EXPECT_FALSE(LegacyIconArtwork::artwork(name)) << name;
}

// A row holds what `make` gives for its view box text, the numbers a document naming that view
// box reads (within a unit or two in the last place of the plain decimal).
TEST(LegacyIconArtwork, EveryRowIsMadeFromItsViewBox) {
    // Rows absent from otherViewBoxes are taken to use the view box "0 0 24 24".
    for (const auto& [name, artwork] : LegacyIconArtwork::byName()) {
        const auto other = otherViewBoxes.find(name);
        const std::string viewBox = other == otherViewBoxes.end() ? "0 0 24 24" : other->second;
        const auto made = zgraph::IconArtwork::make(viewBox, artwork.path());
        ASSERT_TRUE(made) << name;
        EXPECT_EQ(*made, artwork) << name;
        // The view box text is parsed a second time with a stream, so the expected numbers are the
        // plain decimals a document would read.
        std::istringstream numbers(viewBox);
        double minX, minY, width, height;
        numbers >> minX >> minY >> width >> height;
        EXPECT_DOUBLE_EQ(artwork.minX(), minX) << name;
        EXPECT_DOUBLE_EQ(artwork.minY(), minY) << name;
        EXPECT_DOUBLE_EQ(artwork.width(), width) << name;
        EXPECT_DOUBLE_EQ(artwork.height(), height) << name;
    }
}

TEST(LegacyIconArtwork, EveryPathIsInTheTableForm) {
    for (const auto& [name, artwork] : LegacyIconArtwork::byName()) EXPECT_EQ(pathFault(artwork.path(), artwork), "") << name;
}

// The checker itself must catch what it is there for.
TEST(LegacyIconArtwork, PathCheckerRefusesOtherForms) {
    // The box sits at minY 96 with height 24, so valid y values run from 96 to 120. This shows the
    // bounds check follows minY rather than assuming zero.
    const zgraph::IconArtwork box(0, 96, 24, 24, "M0 96 Z");
    // A sound path must pass first, so any fault reported below comes from the one broken rule in
    // each bad string.
    EXPECT_EQ(pathFault("M1 97 L2.25 98 C3 99 4 100 5 101 Z", box), "");
    // Each string breaks one rule: for example, "95.99" lies below minY, "24.01" lies beyond the
    // width, "2.125" has three decimals, "ZM2" puts M inside the Z token, and "1e1" is not of the
    // table form.
    for (const char* bad : {"M1 97 L2 98", "M1 97  L2 98 Z", "M1 97 L2.125 98 Z", "m1 97 l2 98 z", "M1 97 Q2 98 3 99 Z",
                            "M1 97 L2 95.99 Z", "M1 97 L24.01 98 Z", "M1,97 L2 98 Z", "M1 97 L2 Z", "M 1 97 Z",
                            "L1 97 Z", "M1 97 ZM2 98 Z", "M1 97 L+2 98 Z", "M1 97 L2 98 Z ", "M1 97 L2. 98 Z", "M1 97 L.5 98 Z", "M1 97 L-2 98 Z", "M1 97 L1e1 98 Z"})
        EXPECT_NE(pathFault(bad, box), "") << bad;
}

// A carried-over type declares the artwork in its graph, whose registry keeps it as text.
TEST(LegacyIconArtwork, EveryRowCanBeDeclaredInAGraph) {
    for (const auto& [name, artwork] : LegacyIconArtwork::byName()) {
        // A fresh graph is used for each row, so names cannot collide. The artwork is read back
        // through the graph's registry, which keeps it as text.
        const auto declared = zgraph::ZGraph().add(name, artwork).artwork(name);
        ASSERT_TRUE(declared) << name;
        EXPECT_EQ(declared->path(), artwork.path());
        EXPECT_DOUBLE_EQ(declared->minX(), artwork.minX()) << name;
        EXPECT_DOUBLE_EQ(declared->minY(), artwork.minY()) << name;
        EXPECT_DOUBLE_EQ(declared->width(), artwork.width()) << name;
        EXPECT_DOUBLE_EQ(declared->height(), artwork.height()) << name;
    }
}
