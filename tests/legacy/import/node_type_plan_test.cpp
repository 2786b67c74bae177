/*
 * Tests NodeTypePlan, which resolves each legacy node type once against a target ZGL notation and
 * records the ZGL name it gets. It keeps carried-over types in order of first resolution and
 * appends notes to a ConversionReport. Carried-over names are made unique, by appending
 * underscores, against names the plan has already given or that were passed in at construction.
 * The plan also reports whether the Annotation extension is needed and derives a type's local name
 * from its id.
 */
#include "legacy/import/node_type_plan.hpp"

#include "legacy/model/domain.hpp"
#include "legacy/model/node_type.hpp"
#include "support/legacy_document_writer.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

using namespace ZembrelLegacyImport;
using Note = ConversionReport::Note;
using ZembrelDataModel::Domain;
using ZembrelDataModel::NodeType;

namespace {

// Legacy node types made in an unsaved document. Notation labels give their ids:
// "com.zembrel.domains." + the lower-cased label ("IBIS" is built in, "Basics" the Basics
// notation, anything else a notation of the document's own); a type's id is its notation's id,
// ".", and its label.
class NodeTypePlanTest : public ::testing::Test {
protected:
    // Source of the legacy notations and types; the plan's map is keyed by the types' addresses.
    zgtest::LegacyDocumentWriter doc;
    // Collects the notes that each resolve call appends.
    ConversionReport report;
    // Plan shared within one test; tests that need a clean plan make their own.
    NodeTypePlan plan;

    // Makes a type under the notation with that label; the id follows the rule above, e.g.
    // Gadgets/Gadget gets the Gadgets notation's id plus .Gadget.
    NodeType& type(const std::string& notation, const std::string& label) {
        return dynamic_cast<NodeType&>(doc.nodeType(doc.domain(notation), label));
    }
    NodeType& unlabelled(const std::string& notation, const std::string& label) {
        NodeType& t = type(notation, label);
        // With no label, resolve and its notes must fall back to the local name taken from the id.
        t.setValue("label", std::monostate{}); // no label
        return t;
    }
    // at() throws if this plan has not resolved the type.
    std::string name(const NodeType& t) const { return plan.types().at(&t); }
    // ZGL names of the carried-over types, in the order the plan keeps them.
    std::vector<std::string> carriedNames() const {
        std::vector<std::string> names;
        for (const auto& c : plan.carried())
            names.push_back(c.zglName());
        return names;
    }
};

} // namespace

// Repeated calls leave one entry, one carried type and one note; the first call decides.
TEST_F(NodeTypePlanTest, ResolvesEachTypeOnce) {
    NodeType& gadget = type("Gadgets", "Gadget");
    for (int i = 0; i < 3; ++i)
        plan.resolve(gadget, "IBIS", report);
    EXPECT_EQ(plan.types().size(), 1u);
    EXPECT_EQ(carriedNames(), std::vector<std::string>{"Gadget"});
    EXPECT_EQ(&plan.carried()[0].legacy(), &gadget);
    EXPECT_EQ(report.notes, std::vector<Note>{Note::nodeTypeCarriedOver("Gadget", "Gadget")});

    NodeType& decision = type("IBIS", "Decision");
    for (int i = 0; i < 2; ++i)
        plan.resolve(decision, "IBIS", report);
    // Decision is approximated in IBIS, so it adds one note, once, beside the carried-over note.
    EXPECT_EQ(report.notes.size(), 2u);
    EXPECT_EQ(plan.types().size(), 2u);
}

// The first type resolved gets the plain name, and each later clash gets one more underscore. The
// label gadget becomes Gadget after capitalising, so it clashes too and becomes Gadget__.
TEST_F(NodeTypePlanTest, CarriedOverNamesAreUniqueInOrderOfFirstResolution) {
    NodeType& first = type("Gadgets", "Gadget");
    NodeType& second = type("Widgets", "Gadget");
    NodeType& third = type("Tools", "gadget");
    plan.resolve(second, "IBIS", report);
    plan.resolve(first, "IBIS", report);
    plan.resolve(third, "IBIS", report);
    EXPECT_EQ(name(second), "Gadget");
    EXPECT_EQ(name(first), "Gadget_");
    EXPECT_EQ(name(third), "Gadget__");
    EXPECT_EQ(carriedNames(), (std::vector<std::string>{"Gadget", "Gadget_", "Gadget__"}));
    // Notes keep the original label and name the final ZGL name.
    EXPECT_EQ(report.notes, (std::vector<Note>{Note::nodeTypeCarriedOver("Gadget", "Gadget"),
                                               Note::nodeTypeCarriedOver("Gadget", "Gadget_"),
                                               Note::nodeTypeCarriedOver("gadget", "Gadget__")}));
}

TEST_F(NodeTypePlanTest, CarriedOverNamesKeepClearOfEarlierMappingsOnly) {
    // "Question" is the IBIS mapping; from Basics the same label has no counterpart.
    NodeType& ibisQuestion = type("IBIS", "Question");
    NodeType& basicsQuestion = type("Basics", "Question");
    plan.resolve(ibisQuestion, "IBIS", report);
    // The Basics Question has no Basics rule, so it is carried over and must avoid the earlier
    // exact mapping, becoming Question_.
    plan.resolve(basicsQuestion, "IBIS", report);
    EXPECT_EQ(name(ibisQuestion), "Question");
    EXPECT_EQ(name(basicsQuestion), "Question_");

    // The other way round the later exact mapping is not compared with the carried-over name.
    NodeTypePlan other;
    other.resolve(basicsQuestion, "IBIS", report);
    other.resolve(ibisQuestion, "IBIS", report);
    EXPECT_EQ(other.types().at(&basicsQuestion), "Question");
    EXPECT_EQ(other.types().at(&ibisQuestion), "Question");

    // An idea is an IBIS Answer; a type of the document's own called Answer is carried over beside it.
    NodeTypePlan answers;
    NodeType& idea = type("IBIS", "Idea");
    NodeType& answer = type("Gadgets", "Answer");
    answers.resolve(idea, "IBIS", report);
    answers.resolve(answer, "IBIS", report);
    // The carried-over Answer avoids the earlier mapped Answer.
    EXPECT_EQ(answers.types().at(&answer), "Answer_");
}

// The ids the graph holds besides the plan's types are taken too; mappings are not compared.
TEST_F(NodeTypePlanTest, CarriedOverNamesKeepClearOfTheIdsTaken) {
    // Names passed in are taken from the start. Carried-over names avoid them, but an exact
    // mapping keeps its name even when it is taken.
    NodeTypePlan taken(std::vector<std::string>{"Answer", "Question", "Warning"});
    const std::pair<const NodeType*, std::string> cases[] = {
        {&type("Gadgets", "Answer"), "Answer_"},
        {&type("IBIS", "Question"), "Question"},
        {&type("Gadgets", "Warning"), "Warning_"},
    };
    for (const auto& [legacy, expected] : cases) {
        taken.resolve(*legacy, "IBIS", report);
        EXPECT_EQ(taken.types().at(legacy), expected);
    }
}

// Static, and decided from the type and target alone, before any resolve. Only the Basics Note and
// Problem rules count, with or without a target; a type that is merely labelled Warning does not.
TEST_F(NodeTypePlanTest, ResolvingToAnnotationIsKnownBeforehand) {
    EXPECT_TRUE(NodeTypePlan::resolvesToAnnotation(type("Basics", "Note"), "IBIS"));
    EXPECT_TRUE(NodeTypePlan::resolvesToAnnotation(type("Basics", "Problem"), std::nullopt));
    EXPECT_FALSE(NodeTypePlan::resolvesToAnnotation(type("Gadgets", "Warning"), "IBIS"));
    EXPECT_FALSE(NodeTypePlan::resolvesToAnnotation(type("IBIS", "Question"), "IBIS"));
}

// needsAnnotation turns true only when a Basics rule produced Annotation or Warning; carried-over
// types that happen to bear those names do not need it.
TEST_F(NodeTypePlanTest, OnlyTheAnnotationTypesThemselvesNeedTheExtension) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> types; // notation, label
        bool needsAnnotation;
        std::vector<std::string> names;
    };
    // In the fourth case the Basics Problem takes Warning first, so the own Warning becomes
    // Warning_. In the fifth, both own types keep their names because nothing else holds them.
    const Case cases[] = {
        {{{"Basics", "Note"}}, true, {"Annotation"}},
        {{{"Basics", "Problem"}}, true, {"Warning"}},
        {{{"Gadgets", "Warning"}}, false, {"Warning"}},
        {{{"Basics", "Problem"}, {"Gadgets", "Warning"}}, true, {"Warning", "Warning_"}},
        {{{"Gadgets", "Warning"}, {"Gadgets", "Annotation"}}, false, {"Warning", "Annotation"}},
        {{{"IBIS", "Question"}}, false, {"Question"}},
    };
    for (const Case& c : cases) {
        // A fresh plan and report per case keep names and notes from carrying over between cases.
        NodeTypePlan fresh;
        ConversionReport notes;
        std::vector<std::string> names;
        for (const auto& [notation, label] : c.types) {
            NodeType& t = type(notation, label);
            fresh.resolve(t, "IBIS", notes);
            names.push_back(fresh.types().at(&t));
        }
        EXPECT_EQ(fresh.needsAnnotation(), c.needsAnnotation) << c.types.back().second;
        EXPECT_EQ(names, c.names);
    }
}

// Notes name a type by its label, else by its local name. An exact mapping such as Question adds
// no note, so five calls give four notes.
TEST_F(NodeTypePlanTest, NotesNameTheLabelElseTheLocalName) {
    const std::string reason = "ZGL IBIS has no Decision type; the chosen answer is still an Answer";
    plan.resolve(type("IBIS", "Decision"), "IBIS", report);
    plan.resolve(unlabelled("IBIS", "decision"), "IBIS", report);
    plan.resolve(type("Gadgets", "Risk"), "IBIS", report);
    // The unlabelled type's local name, risk item, gives the carried name RiskItem.
    plan.resolve(unlabelled("Gadgets", "risk item"), "IBIS", report);
    plan.resolve(type("IBIS", "Question"), "IBIS", report);
    EXPECT_EQ(report.notes, (std::vector<Note>{
                                Note::nodeTypeApproximated("Decision", "Answer", reason),
                                Note::nodeTypeApproximated("decision", "Answer", reason),
                                Note::nodeTypeCarriedOver("Risk", "Risk"),
                                Note::nodeTypeCarriedOver("risk item", "RiskItem"),
                            }));
}

// Without a target notation no table applies, so Question is carried over. The Basics Note rule
// still gives Annotation and needs the extension.
TEST_F(NodeTypePlanTest, WithoutBuiltInNotationEveryTypeIsCarriedOver) {
    NodeType& question = type("IBIS", "Question");
    NodeType& note = type("Basics", "Note");
    plan.resolve(question, std::nullopt, report);
    plan.resolve(note, std::nullopt, report);
    EXPECT_EQ(carriedNames(), (std::vector<std::string>{"Question"}));
    EXPECT_EQ(name(note), "Annotation");
    EXPECT_TRUE(plan.needsAnnotation());
}

// localName drops the longest prefix followed by a dot, chosen from the type's own notation id and
// the built-in ids, the Basics one included. Without such a prefix it keeps what follows the last
// dot.
TEST_F(NodeTypePlanTest, LocalNameDropsTheLongestNotationPrefix) {
    struct Case {
        std::optional<std::string> domainID; // none: the type has no notation
        std::string id;
        std::string expected;
    };
    const Case cases[] = {
        {std::nullopt, "com.zembrel.domains.toc.crt.ude", "ude"},
        {"my.own.types", "my.own.types.Risk", "Risk"},
        {std::nullopt, "a.b.Risk", "Risk"},
        {"x.y", "a.b.Risk", "Risk"},
        {std::nullopt, "Gadget", "Gadget"},
        // The built-in id is longer than the notation's own.
        {"com.zembrel.domains.toc", "com.zembrel.domains.toc.crt.x", "x"},
        // The notation's own id is longer than the built-in one.
        {"com.zembrel.domains.toc.crt.extra", "com.zembrel.domains.toc.crt.extra.y.z", "y.z"},
        {std::nullopt, "com.zembrel.domains.basics.Note.v2", "Note.v2"},
        {std::nullopt, "com.zembrel.domains.basicsNote", "basicsNote"},
        {std::nullopt, "com.zembrel.domains.ibis", "ibis"},
        {std::nullopt, "com.zembrel.domains.ibis.", ""},
        {std::nullopt, "a.b.", ""},
        {std::nullopt, "", ""},
        {"caf\u00e9", "cafe\u0301.Cr\u00e8me", "Cr\u00e8me"},
    };
    // Each case makes a new type and replaces its id and notation. In the last case a precomposed
    // é in the notation id matches e plus a combining accent in the type id.
    for (const Case& c : cases) {
        NodeType& t = type("Gadgets", "T");
        t.setId(ZembrelDataModel::Identifier<NodeType>(c.id));
        // Without a domainID the type loses its notation, so only built-in ids can be dropped.
        if (c.domainID)
            t.domain()->setId(ZembrelDataModel::Identifier<Domain>(*c.domainID));
        else
            t.setDomain(nullptr);
        EXPECT_EQ(NodeTypePlan::localName(t), c.expected) << c.id;
    }
}

// TypePair equality and hash take the order of the names into account; the hash also treats a
// precomposed and a decomposed é alike.
TEST(TypePair, IsOrderedAndHashedOverBothNames) {
    const TypePair ab{"A", "B"}, ba{"B", "A"};
    EXPECT_EQ(ab, (TypePair{"A", "B"}));
    EXPECT_NE(ab, ba);
    EXPECT_NE(std::hash<TypePair>{}(ab), std::hash<TypePair>{}(ba));
    EXPECT_EQ(std::hash<TypePair>{}(TypePair{"Caf\u00e9", "B"}),
              std::hash<TypePair>{}(TypePair{"Cafe\u0301", "B"}));
}
