// The icons a graph document declares.
#include "model/attributes_group.hpp"
#include "model/zgraph.hpp"

#include "support/expect_error.hpp"
#include "zgraph_checks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace zgraph;
using namespace zgraph::testing;
using zgraph::test_support::expectError;

namespace {

// The view box is always 0 0 24 24; the result of make is dereferenced directly, so it must
// succeed for every path used here.
IconArtwork art(const char* path) {
    return *IconArtwork::make("0 0 24 24", path);
}

// Returns the raw stored text of the icons attribute, not the parsed registry.
std::string storedIcons(const ZGraph& g) {
    return g.getGraphAttributes().at(Attributes::Group::icons().id);
}

} // namespace

TEST(DeclaredIcons, DeclaredArtworkComesFirst) {
    const ZGraph g;
    EXPECT_TRUE(g.declaredIcons().empty());
    ASSERT_TRUE(BuiltinIcons::artwork("and"));
    // Without a declaration, the built-in artwork is served under its name.
    EXPECT_EQ(g.artwork("and"), BuiltinIcons::artwork("and"));
    EXPECT_EQ(g.artwork("no such icon"), std::nullopt);

    const ZGraph once = g.add("and", art("M1 1h2v2z"));
    // Declaring a name again replaces its artwork, so two names give two entries.
    const ZGraph twice = once.add("and", art("M2 2h4v4z")).add("b", art("M0 0h1z"));
    EXPECT_EQ(once.artwork("and"), art("M1 1h2v2z"));
    EXPECT_EQ(twice.artwork("and"), art("M2 2h4v4z"));
    EXPECT_EQ(twice.declaredIcons().size(), 2u);
    // One line per icon: name, the four view-box numbers with a decimal point, and the path,
    // separated by bars.
    EXPECT_EQ(storedIcons(twice), "and|0.0|0.0|24.0|24.0|M2 2h4v4z\nb|0.0|0.0|24.0|24.0|M0 0h1z");
    EXPECT_EQ(ZGraph(once).add("and", art("M2 2h4v4z")).add("b", art("M0 0h1z")), twice);
    // An empty name is an entry like any other.
    EXPECT_EQ(g.add("", art("M1 1z")).artwork(""), art("M1 1z"));
}

TEST(DeclaredIcons, WhatWouldNotReadBackIsRefused) {
    const ZGraph g = ZGraph().add("kept", art("M1 1z"));
    struct Case {
        const char* name;
        IconArtwork artwork;
        const char* line;
    };
    // Each case would store a line that does not read back: a bar or newline in the name breaks
    // the fields or the lines, a zero width, and paths with extra text or surrounding spaces; the
    // error quotes that line.
    const Case cases[] = {
        {"a|b", art("M1 1z"), "a|b|0.0|0.0|24.0|24.0|M1 1z"},
        {"a\nb", art("M1 1z"), "a\nb|0.0|0.0|24.0|24.0|M1 1z"},
        {"zero", IconArtwork(0, 0, 0, 24, "M1 1z"), "zero|0.0|0.0|0.0|24.0|M1 1z"},
        {"path", IconArtwork(0, 0, 24, 24, "M1 1z <script>"), "path|0.0|0.0|24.0|24.0|M1 1z <script>"},
        {"padded", IconArtwork(0, 0, 24, 24, " M1 1z "), "padded|0.0|0.0|24.0|24.0| M1 1z "},
    };
    for (const Case& c : cases)
        expectFailure(
            g, [&](auto&& graph) { return std::forward<decltype(graph)>(graph).add(c.name, c.artwork); },
            ZError::conversionError(c.line, "IconRegistry"));
}

TEST(DeclaredIcons, AnUnreadableStoredRegistryIsReportedNotErased) {
    // The second line has no bar-separated fields, so the whole stored text fails to read.
    const std::string unreadable = "kept|0.0|0.0|24.0|24.0|M1 1z\nbroken line";
    const ZGraph g = setGraphAttribute(ZGraph().add("kept", art("M1 1z")), Attributes::Group::icons().asDefinition(),
                                       unreadable);
    const ZError expected = ZError::conversionError(unreadable, "IconRegistry");
    // Reading and adding alike report the error with the full stored text, and the stored text is
    // left as it was.
    expectError([&] { (void)g.declaredIcons(); }, expected);
    expectError([&] { (void)g.artwork("kept"); }, expected);
    expectFailure(g, [](auto&& graph) { return std::forward<decltype(graph)>(graph).add("new", art("M2 2z")); }, expected);
    EXPECT_EQ(storedIcons(g), unreadable);
}

// The decimal reader is not correctly rounded: "-0.63" reads a little off the double -0.63, and
// that double writes and reads a little off again. Such drift is no reason to refuse an icon.
TEST(DeclaredIcons, ViewBoxNumbersThatDriftOnReadingAreKept) {
    for (const char* viewBox : {"-0.63 -0.63 25.26 25.26", "-0.04 0 22.04 24.03"}) {
        const IconArtwork made = *IconArtwork::make(viewBox, "M1 1z");
        const IconArtwork literal(-0.63, -0.04, 25.26, 24.31, "M1 1z");
        for (const IconArtwork& artwork : {made, literal}) {
            // A round trip through the stored text may shift the numbers slightly, so they are
            // compared with EXPECT_DOUBLE_EQ rather than exact equality.
            const auto declared = ZGraph().add("i", artwork).artwork("i");
            ASSERT_TRUE(declared) << viewBox;
            EXPECT_DOUBLE_EQ(declared->minX(), artwork.minX());
            EXPECT_DOUBLE_EQ(declared->minY(), artwork.minY());
            EXPECT_DOUBLE_EQ(declared->width(), artwork.width());
            EXPECT_DOUBLE_EQ(declared->height(), artwork.height());
            EXPECT_EQ(declared->path(), "M1 1z");
        }
    }
}
