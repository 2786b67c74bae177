// Installing carried-over node types: style, background colour, icon and category.
#include "legacy/import/node_type_plan.hpp"

#include "legacy/model/node_type.hpp"
#include "model/attributes_node.hpp"
#include "support/expect_error.hpp"
#include "support/legacy_document_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

using namespace ZembrelLegacyImport;
using Note = ConversionReport::Note;
using objectstore::ArchivedColor;
using ZembrelDataModel::NodeType;
using zgraph::NodeTypeId;
using zgraph::ValueTable;
using zgraph::ZGraph;
namespace Node = zgraph::Attributes::Node;

namespace {

// Casts the stored integer straight to the enum with no range check, so values outside the named
// styles, such as 1010 or 77, reach the code under test just as an old document could hold them.
ZembrelDataModel::NodeStyle legacyStyle(std::int64_t stored) {
    return static_cast<ZembrelDataModel::NodeStyle>(stored);
}

// Each test gets a fresh legacy document and one shared report; installs made through installed()
// write their notes into that report, which tests then check with isClean() at the end.
class CarriedOverTypeTest : public ::testing::Test {
protected:
    zgtest::LegacyDocumentWriter doc;
    ConversionReport report;

    /// A legacy type of the document's own notation with the given style and icon name.
    NodeType& legacy(std::int64_t style, std::optional<std::string> iconName = std::nullopt,
                     const std::string& label = "Risk") {
        // Every call adds a new type to the same "Gadgets" domain of the one document, so a loop
        // creates one type per case. The icon size is fixed at 16, which is why expected icon
        // settings end in "16.0".
        auto& t = dynamic_cast<NodeType&>(doc.nodeType(doc.domain("Gadgets"), label));
        t.setNodeStyle(legacyStyle(style));
        t.setIconName(std::move(iconName));
        t.setIconSize(16);
        return t;
    }

    // Installs into an empty graph, so only the given type's attributes and declared icons end up
    // in the result. The lookup decides which icon names have artwork.
    ZGraph installed(const CarriedOverType& type, IconArtworkLookup lookup = &LegacyIconArtwork::artwork) {
        return install(type, ZGraph(), report, lookup);
    }

    // Returns only the attributes set on the named node type. Tests compare the whole table, so an
    // unexpected extra attribute fails as well.
    static ValueTable own(const ZGraph& graph, const std::string& type) {
        return graph.getAllAttributes(NodeTypeId(type));
    }
};

// Gives the same artwork for any name, so every icon name counts as having artwork. This lets a
// keyword name such as "Node" reach the renaming path.
std::optional<zgraph::IconArtwork> anyArtwork(std::string_view) {
    return zgraph::IconArtwork(0, 0, 24, 24, "M1 1 L23 1 L12 23 Z");
}

} // namespace

// The stored style decides which of icon and category get written. Here 1, 4 and 9 carry the icon
// setting and 0 and 9 the category. Values with no named style (1010, 77) are treated like 0.
TEST_F(CarriedOverTypeTest, StyleDecidesIconAndCategory) {
    struct Case {
        std::int64_t style;
        ValueTable expected;
    };
    const Case cases[] = {
        {2, {{"node.nodeStyle", "bareText"}}},
        {3, {{"node.nodeStyle", "simpleRoundedBox"}}},
        {0, {{"node.nodeStyle", "withCategory"}, {"node.category", "Risk"}}},
        {1010, {{"node.nodeStyle", "withCategory"}, {"node.category", "Risk"}}},
        {4, {{"node.nodeStyle", "iconOnly"}, {"node.iconInfo", "1|checkmark|#ffffffff|16.0"}}},
        {1, {{"node.nodeStyle", "iconWithText"}, {"node.iconInfo", "1|checkmark|#ffffffff|16.0"}}},
        {9,
         {{"node.nodeStyle", "withCategoryAndIcon"},
          {"node.iconInfo", "1|checkmark|#ffffffff|16.0"},
          {"node.category", "Risk"}}},
        {77, {{"node.nodeStyle", "withCategory"}, {"node.category", "Risk"}}},
    };
    for (const Case& c : cases) {
        // The icon setting reads "position|name|colour|size": position 1, the built-in
        // "checkmark", white because no colour is set, and the size 16 from legacy().
        const ZGraph graph = installed(CarriedOverType(legacy(c.style, "checkmark"), "Risk_"));
        EXPECT_EQ(own(graph, "Risk_"), c.expected) << c.style;
        EXPECT_TRUE(graph.has(NodeTypeId("Risk_")));
    }
    // The built-in "checkmark" needs no declared artwork and matches exactly, so none of the eight
    // installs adds a note.
    EXPECT_TRUE(report.isClean());
}

TEST_F(CarriedOverTypeTest, CategoryIsTheLabelElseTheZGLName) {
    NodeType& t = legacy(0);
    // With the label unset, the category falls back to the name the type gets in ZGL, here
    // "Gadget".
    t.setValue("label", std::monostate{}); // no label
    EXPECT_EQ(own(installed(CarriedOverType(t, "Gadget")), "Gadget").at("node.category"), "Gadget");
}

TEST_F(CarriedOverTypeTest, AttributesAreSetInOrder) {
    NodeType& t = legacy(9, "checkmark");
    t.setColor(ArchivedColor::sRGB(1, 0, 0));
    // Style 9 with a colour set is the case that produces all four attributes. carriedOverLook
    // builds them without installing, so their order and the definition behind each id can be read
    // directly.
    const CarriedOverLook look = carriedOverLook(CarriedOverType(t, "Risk"));
    std::vector<std::string> ids;
    for (const auto& attribute : look.attributes)
        ids.push_back(attribute.id().id);
    EXPECT_EQ(ids, (std::vector<std::string>{"node.nodeStyle", "node.backgroundColor", "node.iconInfo",
                                             "node.category"}));
    EXPECT_EQ(look.attributes[0].definition(), Node::nodeStyle().asDefinition());
    EXPECT_EQ(look.attributes[1].definition(), Node::backgroundColor().asDefinition());
    EXPECT_EQ(look.attributes[2].definition(), Node::iconInfo().asDefinition());
    EXPECT_EQ(look.attributes[3].definition(), Node::category().asDefinition());
}

TEST_F(CarriedOverTypeTest, IconNames) {
    struct Case {
        std::string legacyName;
        std::string written;                 // in the icon setting
        std::optional<std::string> declared; // declared in the graph
        std::vector<Note> notes;
    };
    // Names are matched against built-in icons ignoring letter case. A name with no built-in match
    // keeps its exact spelling in the icon setting. It is declared only if the legacy artwork
    // table has it; otherwise an iconDropped note is added, but the setting still names the icon.
    const Case cases[] = {
        {"checkmark", "checkmark", std::nullopt, {}},
        // A built-in icon in other letter case takes the built-in spelling.
        {"CheckMark", "checkmark", std::nullopt, {}},
        {"LIGHTBULB.FILL", "lightbulb.fill", std::nullopt, {}},
        // "group" is a keyword, but built in, so it is never renamed.
        {"Group", "group", std::nullopt, {}},
        // Only the legacy table has these: declared under the legacy name.
        {"globe", "globe", "globe", {}},
        {"GLOBE", "GLOBE", "GLOBE", {}},
        {"noSuchIcon", "noSuchIcon", std::nullopt, {Note::iconDropped("Risk", "noSuchIcon")}},
        {"globe ", "globe ", std::nullopt, {Note::iconDropped("Risk", "globe ")}},
    };
    for (const Case& c : cases) {
        // A report for each case, so each case's notes are compared on their own instead of piling
        // up in the fixture's report.
        ConversionReport notes;
        const ZGraph graph = install(CarriedOverType(legacy(1, c.legacyName), "Risk"), ZGraph(), notes);
        EXPECT_EQ(own(graph, "Risk").at("node.iconInfo"), "1|" + c.written + "|#ffffffff|16.0")
            << c.legacyName;
        EXPECT_EQ(notes.notes, c.notes) << c.legacyName;
        std::vector<std::string> declared;
        for (const auto& [name, artwork] : graph.declaredIcons())
            declared.push_back(name);
        EXPECT_EQ(declared, c.declared ? std::vector<std::string>{*c.declared} : std::vector<std::string>{})
            << c.legacyName;
        if (c.declared) {
            // "GLOBE" is declared under its own spelling, yet its artwork equals the table's entry
            // for "globe". A trailing space, as in "globe ", finds nothing, so names are not
            // trimmed.
            EXPECT_EQ(graph.artwork(*c.declared), LegacyIconArtwork::artwork("globe"));
        }
    }
}

TEST_F(CarriedOverTypeTest, LegacyArtworkUnderAKeywordIsDeclaredRenamed) {
    // "Node" is a keyword and not a built-in icon. Because anyArtwork supplies artwork, the icon
    // is declared as "Node_", the setting uses that name, and an iconRenamed note records the
    // change.
    const ZGraph graph = installed(CarriedOverType(legacy(4, "Node"), "Risk"), &anyArtwork);
    EXPECT_EQ(own(graph, "Risk").at("node.iconInfo"), "1|Node_|#ffffffff|16.0");
    EXPECT_EQ(graph.declaredIcons().size(), 1u);
    EXPECT_EQ(graph.artwork("Node_"), anyArtwork(""));
    EXPECT_EQ(report.notes, std::vector<Note>{Note::iconRenamed("Node", "Node_")});
}

TEST_F(CarriedOverTypeTest, NoIconSettingWithoutAnIconName) {
    for (const std::optional<std::string>& iconName :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        const ZGraph graph = installed(CarriedOverType(legacy(4, iconName), "Risk"));
        // An unset name and an empty name are treated alike: no icon setting at all and no note,
        // not even iconDropped.
        EXPECT_EQ(own(graph, "Risk"), (ValueTable{{"node.nodeStyle", "iconOnly"}}));
    }
    EXPECT_TRUE(report.isClean());
}

TEST_F(CarriedOverTypeTest, IconPositionIsCentredOnlyForStoredTwo) {
    const std::pair<std::int64_t, const char*> cases[] = {{0, "1"}, {1, "1"},  {2, "2"},
                                                          {3, "1"}, {-2, "1"}, {INT64_MAX, "1"}};
    for (const auto& [stored, position] : cases) {
        NodeType& t = legacy(1, "checkmark");
        // Every stored position other than 2 is written as position 1, including negative values
        // and INT64_MAX cast into the enum.
        t.setIconPosition(static_cast<ZembrelDataModel::IconPosition>(stored));
        EXPECT_EQ(own(installed(CarriedOverType(t, "Risk")), "Risk").at("node.iconInfo"),
                  std::string(position) + "|checkmark|#ffffffff|16.0")
            << stored;
    }
}

TEST_F(CarriedOverTypeTest, Colours) {
    struct Case {
        std::optional<ArchivedColor> color;
        std::optional<std::string> background; // also the icon colour; white when none
    };
    // Components are clamped to 0..1 and scaled by 255 with the fraction cut off: 0.5 gives 127
    // (7f), 0.25 gives 63 (3f), 0.2 gives 51 (33). 1.5 and alpha 2 become ff and -0.5 becomes 00.
    // A catalog colour counts only through its sRGB fallback.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {ArchivedColor::catalog("System", "systemRedColor", std::nullopt), std::nullopt},
        {ArchivedColor::catalog("System", "systemRedColor", ArchivedColor::sRGB(1, 0, 0)), "#ff0000ff"},
        {ArchivedColor::calibratedRGB(1, 0.5, 0, 0.5), "#ff7f007f"},
        {ArchivedColor::deviceWhite(0.2, 1), "#333333ff"},
        {ArchivedColor::sRGB(1.5, -0.5, 0.25, 2), "#ff003fff"},
    };
    for (const Case& c : cases) {
        NodeType& t = legacy(9, "checkmark");
        t.setColor(c.color);
        // The same colour is set as fill and as icon colour. The icon setting shows it, or white
        // when the colour cannot be converted.
        t.setIconColor(c.color);
        const ValueTable values = own(installed(CarriedOverType(t, "Risk")), "Risk");
        // When the colour cannot be converted, the background attribute is left out entirely
        // rather than written with a default.
        EXPECT_EQ(values.contains("node.backgroundColor"), c.background.has_value());
        if (c.background) {
            EXPECT_EQ(values.at("node.backgroundColor"), *c.background);
        }
        EXPECT_EQ(values.at("node.iconInfo"), "1|checkmark|" + c.background.value_or("#ffffffff") + "|16.0");
    }
}

TEST_F(CarriedOverTypeTest, IconSizeThatIsNotFiniteBecomesTheDefault) {
    const double nan = std::numeric_limits<double>::quiet_NaN(),
                 inf = std::numeric_limits<double>::infinity();
    // Each non-finite size becomes 24.0 and adds a dropped note. The unknown icon name makes an
    // iconDropped note too, showing that it comes before the size note.
    for (double size : {nan, inf, -inf}) {
        ConversionReport notes;
        NodeType& t = legacy(4, "noSuchIcon");
        t.setIconSize(size);
        const ZGraph graph = install(CarriedOverType(t, "Risk"), ZGraph(), notes);
        EXPECT_EQ(own(graph, "Risk").at("node.iconInfo"), "1|noSuchIcon|#ffffffff|24.0");
        EXPECT_EQ(notes.notes, (std::vector<Note>{Note::iconDropped("Risk", "noSuchIcon"),
                                                  Note::dropped("icon size of node type 'Risk'",
                                                                "it is not a finite number")}));
    }
    // Finite sizes pass through unchecked, even zero and negative ones. They are written in
    // shortest form with at least one decimal, so 1e-3 becomes "0.001".
    const std::pair<double, const char*> finite[] = {
        {0.0, "0.0"}, {-3.0, "-3.0"}, {1e-3, "0.001"}, {1000.5, "1000.5"}};
    for (const auto& [size, text] : finite) {
        NodeType& t = legacy(4, "checkmark");
        t.setIconSize(size);
        EXPECT_EQ(own(installed(CarriedOverType(t, "Risk")), "Risk").at("node.iconInfo"),
                  std::string("1|checkmark|#ffffffff|") + text);
    }
    EXPECT_TRUE(report.isClean());
}

TEST_F(CarriedOverTypeTest, AFailedInstallChangesNothing) {
    // The graph already has a node type "Question" and a node whose id is "Risk", so installing a
    // type under either name collides.
    ZGraph graph = ZGraph().add(NodeTypeId("Question"));
    graph = std::move(graph).add(zgraph::NodeId("Risk"), NodeTypeId("Question"));
    const ZGraph before = graph;
    const CarriedOverType question(legacy(4, "globe"), "Question");
    zgraph::test_support::expectError([&] { (void)install(question, graph, report); },
                                      zgraph::ZError::nodeTypeAlreadyExists(NodeTypeId("Question")));
    zgraph::test_support::expectError(
        [&] { (void)install(CarriedOverType(legacy(2, "noSuchIcon"), "Risk"), graph, report); },
        zgraph::ZError::idCollision("Risk"));
    // Failed installs leave the graph as it was and add no notes. Otherwise "globe" would be
    // declared, and "noSuchIcon" would add an iconDropped note.
    EXPECT_EQ(graph, before);
    EXPECT_TRUE(report.isClean());
}

TEST(BuiltinIconName, FindsBuiltInIconsInAnyLetterCase) {
    // "lightBulb" is itself a built-in spelling with a capital, so a match returns that form
    // rather than a lower-cased one. A trailing space or an empty name finds nothing.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"checkmark", "checkmark"},
        {"CHECKMARK", "checkmark"},
        {"lightbulb.fill", "lightbulb.fill"},
        {"LightBulb.Fill", "lightbulb.fill"},
        {"lightBulb", "lightBulb"},
        {"LIGHTBULB", "lightBulb"},
        {"globe", std::nullopt},
        {"checkmark ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(builtinIconName(name), expected) << name;
}
