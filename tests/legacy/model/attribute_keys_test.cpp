/*
 * These tests check that the legacy model's attribute keys keep the texts documents store, and
 * that edge, node and node-type accessors read their values from attribute rows rather than from
 * stored columns. They also check that such rows survive a save and reload through LoadedDocument,
 * and that languages keep their raw names, order and coding. The Linked fixture builds a single
 * in-memory writer holding one node type, two nodes of that type and an edge between them. Tests
 * change that fixture through setters and attribute writes, then read the values back.
 */
#include "legacy/model/coding_error.hpp"
#include "legacy/model/edge.hpp"
#include "legacy/model/language.hpp"
#include "legacy/model/node.hpp"
#include "legacy/model/node_type.hpp"
#include "loaded_document.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ZembrelDataModel;
using zgtest::LegacyDocumentWriter;
using zgtest::LoadedDocument;

namespace {

// Two nodes of one type joined by an edge, in memory.
struct Linked {
    // Members initialise in declaration order, so doc must come before the references that are
    // built from it. A dynamic_cast to a reference throws std::bad_cast if the writer hands back
    // another kind of object.
    LegacyDocumentWriter doc;
    NodeType& type = dynamic_cast<NodeType&>(doc.nodeType(doc.domain("IBIS"), "Question"));
    Node& from = dynamic_cast<Node&>(doc.node(type, "A"));
    Node& to = dynamic_cast<Node&>(doc.node(type, "B"));
    Edge& edge = dynamic_cast<Edge&>(doc.edge(from, to));
};

// This does a linear scan of the owner's rows and returns the first one with a matching name, or
// nullptr when none matches.
const Attribute* rowOf(const UseAttributes& owner, const std::string& name) {
    for (const Attribute* a : owner.attributes())
        if (a->name() == name) return a;
    return nullptr;
}

} // namespace

TEST(AttributeKeys, TextsAsDocumentsStoreThem) {
    EXPECT_EQ(attrCldIsDelayed.string(), "cld_isDelayed");
    EXPECT_EQ(attrLabelTextSize.string(), "LabelTextSize");
    EXPECT_EQ(attrHeadLabelTextSize.string(), "HeadLabelTextSize");
    EXPECT_EQ(attrTailLabelTextSize.string(), "TailLabelTextSize");
    EXPECT_EQ(attrEffort.string(), "Effort");
    EXPECT_EQ(attrReference.string(), "externalReference");
    EXPECT_EQ(attrSuggestedOpenQuestion.string(), "suggestedOpenQuestion");
    EXPECT_EQ(attrLanguageCorrection.string(), "languageSuggestion");
    EXPECT_EQ(attrTextSuggestion.string(), "textSuggestion");
    EXPECT_EQ(attrSuggestedOpenQuestionValidity.string(), "suggestedOpenQuestionValidity");
}

TEST(AttributeKeys, EdgeSettings) {
    Linked f;
    EXPECT_FALSE(f.edge.cld_isDelayed());
    // With no rows yet, each of the three text sizes reads as 11.
    EXPECT_EQ(f.edge.labelTextSize(), 11);
    EXPECT_EQ(f.edge.headLabelTextSize(), 11);
    EXPECT_EQ(f.edge.tailLabelTextSize(), 11);

    f.edge.setHeadLabelTextSize(14);
    const Attribute* row = rowOf(f.edge, "HeadLabelTextSize");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->type(), "cgFloat");
    EXPECT_EQ(row->value(), "14.0");
    EXPECT_EQ(f.edge.headLabelTextSize(), 14);
    // Writing the same size a second time leaves one row, and only the head size changes, so the
    // plain label size still reads its default of 11.
    f.edge.setHeadLabelTextSize(14);
    EXPECT_EQ(f.edge.attributes().size(), 1u);
    EXPECT_EQ(f.edge.labelTextSize(), 11);

    // The rows, not the stored column.
    f.edge.setCldIsDelayed(true);
    EXPECT_FALSE(f.edge.cld_isDelayed());
    EXPECT_TRUE(f.edge.attributeAdd(attrCldIsDelayed, AttributeType::bool_, "yes"));
    EXPECT_FALSE(f.edge.cld_isDelayed());
    EXPECT_TRUE(f.edge.attributeWriteBool(attrCldIsDelayed, true));
    EXPECT_TRUE(f.edge.cld_isDelayed());

    // A cgFloat row whose text cannot be parsed reads as 0, not as the default of 11 used when no
    // row exists.
    EXPECT_TRUE(f.edge.attributeAdd(attrLabelTextSize, AttributeType::cgFloat, "large"));
    EXPECT_EQ(f.edge.labelTextSize(), 0);
}

TEST(AttributeKeys, NodeEffortAndReference) {
    Linked f;
    f.from.setUid(2'222'200'007);
    // These setters write columns, so effort() stays 0. With no reference row, reference() gives
    // the uid's digits, and it follows a later uid change.
    f.from.setEffortHours(8);
    f.from.setExtReference("column");
    EXPECT_EQ(f.from.effort(), 0);
    EXPECT_EQ(f.from.reference(), "2222200007");
    f.from.setUid(2'222'200'008);
    EXPECT_EQ(f.from.reference(), "2222200008");

    // A string row of "2.5" does not read as the integer effort, while an int row of 3 does. An
    // empty reference row then overrides the uid fallback.
    EXPECT_TRUE(f.from.attributeWriteString(attrEffort, "2.5"));
    EXPECT_EQ(f.from.effort(), 0);
    EXPECT_TRUE(f.from.attributeWriteInt(attrEffort, 3));
    EXPECT_EQ(f.from.effort(), 3);
    EXPECT_TRUE(f.from.attributeWriteString(attrReference, ""));
    EXPECT_EQ(f.from.reference(), "");
}

TEST(AttributeKeys, NodeTypeImage) {
    Linked f;
    EXPECT_EQ(f.type.image(), std::nullopt);
    const Image image{.size = {.width = 2, .height = 2}, .pixelsWide = 1, .pixelsHigh = 1, .rgba = {9, 8, 7, 255}};
    // setImage spreads the image over several rows, such as content and size.width. Clearing it
    // with nullopt leaves those rows in place, so the image still reads back.
    f.type.setImage(image);
    EXPECT_EQ(f.type.image(), image);
    ASSERT_NE(rowOf(f.type, "image.content"), nullptr);
    EXPECT_EQ(rowOf(f.type, "image.size.width")->type(), "cgFloat");
    f.type.setImage(std::nullopt);
    EXPECT_EQ(f.type.image(), image);
    EXPECT_EQ(f.type.attributes().size(), 3u);
}

TEST(AttributeKeys, RowsSaveAndReadBack) {
    Linked f;
    f.edge.setTailLabelTextSize(9.5);
    EXPECT_TRUE(f.from.attributeWriteInt(attrEffort, 4));
    EXPECT_TRUE(f.from.attributeWriteString(attrTextSuggestion, "gone"));
    EXPECT_TRUE(f.type.attributeWriteDate("d", objectstore::Date{600}));
    f.from.attributeDelete(attrTextSuggestion);
    LoadedDocument loaded(f.doc);

    const Edge* edge = loaded.all<Edge>().at(0);
    EXPECT_EQ(edge->tailLabelTextSize(), 9.5);
    EXPECT_EQ(rowOf(*edge, "TailLabelTextSize")->type(), "cgFloat");
    // The value 9.5 is stored as "9.5", whereas the whole size 14 above was stored as "14.0".
    EXPECT_EQ(rowOf(*edge, "TailLabelTextSize")->value(), "9.5");
    const NodeType* type = loaded.all<NodeType>().at(0);
    EXPECT_EQ(rowOf(*type, "d")->type(), "date");
    EXPECT_EQ(type->attributeReadDate("d", {}), objectstore::Date{600});
    const auto nodes = loaded.all<Node>();
    const auto from = std::find_if(nodes.begin(), nodes.end(), [](const Node* n) { return n->label() == "A"; });
    ASSERT_NE(from, nodes.end());
    EXPECT_EQ((*from)->effort(), 4);
    EXPECT_EQ(rowOf(**from, "Effort")->type(), "int");
    // The deleted row no longer belongs to the node but stays in the document without owner.
    EXPECT_FALSE((*from)->attributeExists(attrTextSuggestion));
    std::vector<std::string> ownerless;
    // Row "d" belongs to the node type, which is none of node, edge or database, so it is skipped
    // here by name.
    for (const Attribute* a : loaded.all<Attribute>())
        if (!a->node() && !a->edge() && !a->database() && a->name() != "d") ownerless.push_back(a->sureName());
    EXPECT_EQ(ownerless, std::vector<std::string>{"textSuggestion"});
}

TEST(Languages, RawValuesAndOrder) {
    const auto names = languageReadableNames();
    // The list holds 43 names, from English to other, and the name at index 5 is spelled exactly
    // as the raw value.
    ASSERT_EQ(names.size(), 43u);
    EXPECT_EQ(names.front(), "English");
    EXPECT_EQ(names.back(), "other");
    EXPECT_EQ(names[5], "ChinesTraditional");
    for (const auto& name : names) EXPECT_EQ(rawValue(*languageFromRawValue(name)), name);

    EXPECT_EQ(languageFromRawValue("other"), Language::other);
    // The lookup is exact and case-sensitive, so changes in case or spelling, a trailing space, or
    // an empty string all fail.
    for (const char* text : {"Other", "ChineseTraditional", "english", "English ", ""})
        EXPECT_EQ(languageFromRawValue(text), std::nullopt) << text;

    auto all = allLanguages();
    // Sorted order is not the order of the readable names: Arabic comes first and other comes
    // last, and the comparison operators follow the sorted order.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all.front(), Language::Arabic);
    EXPECT_EQ(all.back(), Language::other);
    EXPECT_TRUE(Language::ChinesTraditional < Language::ChineseSimplified);
    EXPECT_TRUE(Language::English > Language::Arabic);
    EXPECT_TRUE(Language::Dutch <= Language::Dutch);
    EXPECT_TRUE(Language::Dutch >= Language::Czech);
}

TEST(Languages, CodedAsTheirRawValue) {
    // A language is encoded as a string property list of its raw name. Decoding throws
    // DecodingError for an unknown name or for a value that is not a string.
    EXPECT_EQ(encode(Language::Thai).as<std::string>() ? *encode(Language::Thai).as<std::string>() : "", "Thai");
    EXPECT_EQ(decodeLanguage(objectstore::PropertyList(std::string("Thai"))), Language::Thai);
    EXPECT_THROW((void)decodeLanguage(objectstore::PropertyList(std::string("Klingon"))), DecodingError);
    EXPECT_THROW((void)decodeLanguage(objectstore::PropertyList(std::int64_t{1})), DecodingError);
}
