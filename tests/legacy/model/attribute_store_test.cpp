/*
 * Exercises the attribute store of a node: typed reads and writes keep each value as a text row
 * with a type tag, and size and image helpers spread one value over several rows. Each test builds
 * a fresh one-node document through OneNode. Many tests plant raw texts and tags with raw() to
 * bypass the typed writers, then check what the typed reads return and which rows exist. Writes
 * report whether anything changed. Reads of absent or unparseable rows fall back to the default or
 * to zero, depending on the reader, as the tables below trace case by case.
 */
#include "legacy/model/attribute.hpp"
#include "legacy/model/attribute_store.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "document_writer/legacy_document_writer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>

using namespace ZembrelDataModel;
using objectstore::Date;
using zgraph::ZSize;
using zgtest::LegacyDocumentWriter;

namespace {

// No stored value for the key (the optional setters trip a false uninitialised-use warning here).
void clear(Attribute& row, const char* key) { row.setValue(key, std::monostate{}); }

// One node of one type in a document held in memory; rows are made on the node.
struct OneNode {
    // Declared first so it is built before type and node, whose initialisers call into it; members
    // initialise in declaration order.
    LegacyDocumentWriter doc;
    // A dynamic_cast on a reference throws std::bad_cast if the writer hands back something other
    // than a NodeType, so a mismatch fails the test at construction.
    NodeType& type = dynamic_cast<NodeType&>(doc.nodeType(doc.domain("IBIS"), "Question"));
    Node& node = dynamic_cast<Node&>(doc.node(type, "Why?"));

    // Linear scan of the node's rows with an exact, byte-wise name comparison; returns the first
    // match or nullptr, so callers that dereference it rely on the row existing.
    Attribute* row(const std::string& name) {
        for (Attribute* a : node.attributes())
            if (a->name() == name) return a;
        return nullptr;
    }
    /// A row with the given tag and value, written around the typed writes.
    Attribute& raw(const std::string& name, std::optional<std::string> value, std::optional<std::string> tag = "string") {
        // Adds a plain string row with empty text first; the add refuses a name already present,
        // which the expectation reports, so each name can be planted once per fixture.
        EXPECT_TRUE(node.attributeAdd(AttributeKey(name), AttributeType::string, ""));
        Attribute& a = *row(name);
        // Setting value and tag directly stores texts and tags no typed writer would produce, such
        // as "2.5abc" or "nonsense", and a missing value via std::nullopt.
        a.setValue(std::move(value));
        a.setType(std::move(tag));
        return a;
    }
};

} // namespace

// Every known tag round-trips both ways, while near misses that differ only in case, spacing or
// spelling parse to no type at all.
TEST(AttributeTypes, TagsParseExactly) {
    for (const auto& c : attributeTypeCases) {
        EXPECT_EQ(attributeTypeFromRawValue(c.rawValue), c.case_);
        EXPECT_EQ(rawValue(c.case_), c.rawValue);
    }
    for (const char* text : {"Bool", "float", "int ", "", "CGFloat"})
        EXPECT_EQ(attributeTypeFromRawValue(text), std::nullopt) << text;
}

TEST(AttributeStore, ReadsOfStoredTexts) {
    struct Case {
        const char* stored; // nullptr: a row without value
        bool boolean;       // read with default true
        std::int64_t integer; // default -1
        double number;      // default -1
        double platformFloat; // default -1
    } cases[] = {
        {"true", true, -1, -1, 0},
        {"false", false, -1, -1, 0},
        {"TRUE", true, -1, -1, 0},
        {"42", true, 42, 42, 42},
        {"+7", true, 7, 7, 7},
        {" 42", true, -1, -1, 42},
        {"4.0", true, -1, 4, 4},
        {"2.5", true, -1, 2.5, 2.5},
        {"1e3", true, -1, 1000, 1000},
        {"2.5abc", true, -1, -1, 2.5},
        {"abc", true, -1, -1, 0},
        {"9223372036854775808", true, -1, 9223372036854775808.0, 9223372036854775808.0},
        {"", true, -1, -1, 0},
        {nullptr, true, -1, -1, 0},
    };
    // Traced rows: " 42" is refused by the integer and double readers but read as 42 as a platform
    // float; "2.5abc" is read only as a platform float; "abc", an empty text and a missing value
    // give 0 there rather than the default; "9223372036854775808" is one past the largest int64,
    // so the integer reader falls back to -1 while the double reader keeps it.
    for (const auto& c : cases) {
        OneNode f;
        // std::nullopt plants a row that exists but holds no value, which differs from having no
        // row at all.
        f.raw("k", c.stored ? std::optional<std::string>(c.stored) : std::nullopt);
        const std::string where = c.stored ? c.stored : "(no value)";
        EXPECT_EQ(f.node.attributeReadBool("k", true), c.boolean) << where;
        EXPECT_EQ(f.node.attributeReadInt("k", -1), c.integer) << where;
        EXPECT_EQ(f.node.attributeReadDouble("k", -1), c.number) << where;
        EXPECT_EQ(f.node.attributeReadFloat("k", -1), c.platformFloat) << where;
        // Once a row exists, the string reader returns its text, or an empty text for a row
        // without value, rather than the default "d".
        EXPECT_EQ(f.node.attributeReadString("k", "d"), c.stored ? c.stored : "") << where;
    }
}

// With no row, every reader returns its default, and the type of an absent key reports string.
TEST(AttributeStore, MissingRowsGiveTheDefaults) {
    OneNode f;
    EXPECT_TRUE(f.node.attributeReadBool("k", true));
    EXPECT_EQ(f.node.attributeReadInt("k", std::numeric_limits<std::int64_t>::min()),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(f.node.attributeReadString("k", "d"), "d");
    EXPECT_EQ(f.node.attributeReadDouble("k", 0.1), 0.1);
    EXPECT_EQ(f.node.attributeReadFloat("k", 11), 11);
    // Platform floats always pass through 32 bits, the default as well.
    EXPECT_EQ(f.node.attributeReadFloat("k", 0.1), static_cast<double>(0.1f));
    // 1e300 is beyond float's range, so narrowing the default to 32 bits gives infinity.
    EXPECT_EQ(f.node.attributeReadFloat("k", 1e300), std::numeric_limits<double>::infinity());
    EXPECT_EQ(f.node.attributeReadSize("k", {.width = 3, .height = 4}), (ZSize{.width = 3, .height = 4}));
    EXPECT_EQ(f.node.attributeType("k"), AttributeType::string);
    EXPECT_FALSE(f.node.attributeExists("k"));
    // The reads above added no rows to the node.
    EXPECT_TRUE(f.node.attributes().empty());
}

TEST(AttributeStore, DateWithoutRowIsTheDefaultCutToWholeMinutes) {
    OneNode f;
    // The default is truncated down to a whole minute: 123456789.7 becomes 123456780, which is
    // 2057613 × 60.
    EXPECT_EQ(f.node.attributeReadDate("d", Date{123456789.7}), Date{123456780});
    // Writing tags the row "date", and a later read returns the stored value whatever default is
    // passed.
    EXPECT_TRUE(f.node.attributeWriteDate("d", Date{123456780}));
    EXPECT_EQ(f.row("d")->type(), "date");
    EXPECT_EQ(f.node.attributeReadDate("d", Date{0}), Date{123456780});
    f.row("d")->setValue("yesterday");
    // An unparseable text falls back to the default as given, 5.5 with its fraction kept, so the
    // cut to whole minutes applies only where no row exists.
    EXPECT_EQ(f.node.attributeReadDate("d", Date{5.5}), Date{5.5});
    // A date beyond what the shared form holds is stored as its seconds and reads back exactly.
    EXPECT_TRUE(f.node.attributeWriteDate("d", Date{1e15}));
    EXPECT_EQ(f.row("d")->value(), "1000000000000000.0");
    EXPECT_EQ(f.node.attributeReadDate("d", Date{0}), Date{1e15});
}

TEST(AttributeStore, WritesStoreTheirTextFormsAndReportChanges) {
    struct Case {
        const char* what;
        bool (*write)(Node&);
        const char* tag;
        const char* text;
    } cases[] = {
        {"string", [](Node& n) { return n.attributeWriteString("k", "abc"); }, "string", "abc"},
        {"bool", [](Node& n) { return n.attributeWriteBool("k", false); }, "bool", "false"},
        {"int", [](Node& n) { return n.attributeWriteInt("k", -5); }, "int", "-5"},
        {"double", [](Node& n) { return n.attributeWriteDouble("k", 3); }, "double", "3.0"},
        {"big double", [](Node& n) { return n.attributeWriteDouble("k", 1e20); }, "double", "1e+20"},
        {"float", [](Node& n) { return n.attributeWriteFloat("k", 3); }, "cgFloat", "3.0"},
    };
    for (const auto& c : cases) {
        OneNode f;
        EXPECT_TRUE(c.write(f.node)) << c.what;
        ASSERT_NE(f.row("k"), nullptr) << c.what;
        EXPECT_EQ(f.row("k")->type(), c.tag) << c.what;
        EXPECT_EQ(f.row("k")->value(), c.text) << c.what;
        // The row points back to the node that wrote it.
        EXPECT_EQ(f.row("k")->node(), &f.node) << c.what;
        EXPECT_FALSE(c.write(f.node)) << c.what; // the same value again
        EXPECT_EQ(f.node.attributes().size(), 1u) << c.what;
    }
}

TEST(AttributeStore, WritingAgainChangesTheValueAndCorrectsTheTag) {
    OneNode f;
    // A write reports true only when the stored text changes: 5 then 5 again gives false, and 6
    // gives true.
    EXPECT_TRUE(f.node.attributeWriteInt("k", 5));
    EXPECT_FALSE(f.node.attributeWriteInt("k", 5));
    EXPECT_TRUE(f.node.attributeWriteInt("k", 6));
    EXPECT_EQ(f.row("k")->value(), "6");
    EXPECT_EQ(f.node.attributeType("k"), AttributeType::int_);
    // The same text under another tag: the tag is corrected, which alone is no change.
    EXPECT_FALSE(f.node.attributeWriteString("k", "6"));
    EXPECT_EQ(f.row("k")->type(), "string");
    EXPECT_EQ(f.node.attributes().size(), 1u);
    // A stored 0.1 reads back at 32-bit precision.
    EXPECT_TRUE(f.node.attributeWriteFloat("f", 0.1));
    // The stored text is the short decimal form; only the read narrows it to float.
    EXPECT_EQ(f.row("f")->value(), "0.1");
    EXPECT_EQ(f.node.attributeReadFloat("f", 7), static_cast<double>(0.1f));
}

TEST(AttributeStore, AddTypeExistsAndDelete) {
    OneNode f;
    // A second add under the same name is refused and leaves the first row's tag and value as they
    // were.
    EXPECT_TRUE(f.node.attributeAdd("k", AttributeType::int_, "5"));
    EXPECT_FALSE(f.node.attributeAdd("k", AttributeType::bool_, "true"));
    EXPECT_EQ(f.row("k")->type(), "int");
    EXPECT_EQ(f.row("k")->value(), "5");
    EXPECT_TRUE(f.node.attributeExists("k"));
    EXPECT_FALSE(f.node.attributeExists("K")); // names are case-sensitive

    // An unknown tag such as "float" (the float writer uses "cgFloat") and a cleared tag both read
    // as the string type.
    f.row("k")->setType("float");
    EXPECT_EQ(f.node.attributeType("k"), AttributeType::string);
    clear(*f.row("k"), "type");
    EXPECT_EQ(f.node.attributeType("k"), AttributeType::string);

    Attribute* row = f.row("k");
    // Deleting a name that has no row changes nothing.
    f.node.attributeDelete("missing");
    EXPECT_EQ(f.node.attributes().size(), 1u);
    f.node.attributeDelete("k");
    EXPECT_FALSE(f.node.attributeExists("k"));
    // The row is unlinked, not deleted.
    EXPECT_EQ(row->node(), nullptr);
    // The unlinked row still belongs to the document's context.
    EXPECT_EQ(row->managedObjectContext(), &f.doc.context());
}

TEST(AttributeStore, RowsWithoutNameAreSkippedAndCanonicalNamesMatch) {
    OneNode f;
    // A row whose name is cleared is ignored by name lookups even though it is still on the node.
    clear(f.raw("x", "1"), "name");
    EXPECT_FALSE(f.node.attributeExists("x"));
    f.raw("caf\u00e9", "2");
    // The key spells é as e plus a combining acute accent, while the row uses the precomposed
    // letter; the lookup still finds it, so names compare after canonical normalisation.
    EXPECT_EQ(f.node.attributeReadString(AttributeKey("cafe\u0301"), ""), "2");
}

TEST(AttributeStore, SizesAreTwoPlatformFloatRows) {
    OneNode f;
    // A size writes two cgFloat rows, named after the key with ".width" and ".height" appended.
    EXPECT_TRUE(f.node.attributeWriteSize("k", {.width = 3, .height = 4}));
    EXPECT_EQ(f.row("k.width")->value(), "3.0");
    EXPECT_EQ(f.row("k.height")->value(), "4.0");
    EXPECT_EQ(f.row("k.width")->type(), "cgFloat");
    EXPECT_EQ(f.row("k.height")->type(), "cgFloat");
    // An unchanged size reports no change; changing either dimension reports one.
    EXPECT_FALSE(f.node.attributeWriteSize("k", {.width = 3, .height = 4}));
    EXPECT_TRUE(f.node.attributeWriteSize("k", {.width = 3, .height = 5}));
    f.row("k.width")->setValue("wide");
    // Each component is read on its own: the unparseable width reads as 0, as a platform float
    // would, and the valid height 5 is kept instead of the default.
    EXPECT_EQ(f.node.attributeReadSize("k", {.width = 1, .height = 1}), (ZSize{.width = 0, .height = 5}));
}

TEST(AttributeStore, ImagesRoundTripAsSizeAndBase64PngRows) {
    OneNode f;
    // Two pixels wide and one high with four RGBA bytes each makes eight bytes, matching
    // pixelsWide × pixelsHigh × 4.
    const Image image{.size = {.width = 3, .height = 1.5}, .pixelsWide = 2, .pixelsHigh = 1,
                      .rgba = {255, 0, 0, 255, 0, 0, 255, 128}};
    // The image is stored as its point size under ".size.width" and ".size.height" and its encoded
    // pixels as a string row ".content".
    EXPECT_TRUE(f.node.attributeWriteImage("i", image));
    EXPECT_EQ(f.row("i.size.width")->value(), "3.0");
    EXPECT_EQ(f.row("i.size.height")->value(), "1.5");
    EXPECT_EQ(f.row("i.content")->type(), "string");
    EXPECT_EQ(f.row("i.content")->value(), toBase64String(image));
    EXPECT_EQ(f.node.attributeReadImage("i", std::nullopt), image);
    EXPECT_FALSE(f.node.attributeWriteImage("i", image));

    // Undecodable content reads as the default.
    f.row("i.content")->setValue("not an image");
    EXPECT_EQ(f.node.attributeReadImage("i", std::nullopt), std::nullopt);
    // With no rows under the key, the default image is returned whole.
    EXPECT_EQ(f.node.attributeReadImage("none", image), image);
}

TEST(AttributeStore, AnImageThatStoresNothingIsNoChange) {
    struct Case {
        const char* what;
        std::optional<Image> image;
    } cases[] = {
        {"no image", std::nullopt},
        {"no pixels", Image{.size = {.width = 3, .height = 4}}},
        {"pixels not matching their size", Image{.size = {.width = 1, .height = 1}, .pixelsWide = 2, .pixelsHigh = 2,
                                                 .rgba = {1, 2, 3}}},
    };
    for (const auto& c : cases) {
        OneNode f;
        // An absent image, one with no pixels, and one whose three bytes cannot fill 2 × 2 × 4 all
        // write nothing: the result is false, no row appears, and an existing ".content" row under
        // the key is left untouched rather than cleared.
        EXPECT_FALSE(f.node.attributeWriteImage("fresh", c.image)) << c.what;
        EXPECT_TRUE(f.node.attributes().empty()) << c.what;
        EXPECT_TRUE(f.node.attributeWriteString("kept.content", "abc"));
        EXPECT_FALSE(f.node.attributeWriteImage("kept", c.image)) << c.what;
        EXPECT_EQ(f.row("kept.content")->value(), "abc") << c.what;
        EXPECT_EQ(f.node.attributes().size(), 1u) << c.what;
    }
}

TEST(AttributeStore, SureMembersOfARow) {
    OneNode f;
    // "nonsense" is no known tag, so sureType falls back to string; after a valid tag it reports
    // double.
    Attribute& a = f.raw("k", "1", "nonsense");
    EXPECT_EQ(a.sureType(), AttributeType::string);
    a.setType("double");
    EXPECT_EQ(a.sureType(), AttributeType::double_);
    EXPECT_EQ(a.sureName(), "k");
    clear(a, "name");
    // With the name cleared, sureName gives its placeholder, and sureAnnotation gives its own
    // placeholder when no annotation was ever set.
    EXPECT_EQ(a.sureName(), "[unknown]");
    EXPECT_EQ(a.sureAnnotation(), "[no description]");
    EXPECT_EQ(Attribute::fetchRequest().entityName, "Attribute");
    // The fetch over the whole context finds exactly the one row planted here.
    EXPECT_EQ(f.doc.context().fetch(Attribute::fetchRequest()).size(), 1u);
}
