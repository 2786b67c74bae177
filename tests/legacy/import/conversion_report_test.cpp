/*
 * Tests the conversion report. It is a list of notes, clean until the first note is added, kept in
 * insertion order with nothing merged. Each note is made by a named factory and carries a case
 * tag, a payload variant and a fixed English description, which is also what the stream operator
 * writes. Notes compare by case and payload, so the same arguments under two cases still differ.
 * ConversionResult pairs the produced ZGL text with its report.
 */
#include "legacy/import/conversion_report.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace ZembrelLegacyImport;
using Note = ConversionReport::Note;

// isClean() depends only on whether any note has been added, not on which kind.
TEST(ConversionReport, CleanUntilTheFirstNoteAndKeepsOrder) {
    ConversionReport report;
    EXPECT_TRUE(report.isClean());
    report.notes.push_back(Note::dropped("edge 7", "it has no target"));
    EXPECT_FALSE(report.isClean());
    report.notes.push_back(Note::dropped("edge 3", "it has no source"));
    report.notes.push_back(Note::dropped("edge 7", "it has no target"));
    ASSERT_EQ(report.notes.size(), 3u);
    // Duplicates are kept, so the number of notes equals the number of events reported.
    EXPECT_EQ(report.notes[0], report.notes[2]);  // nothing merged
    EXPECT_EQ(report.notes[1].description(), "dropped edge 3: it has no source");
}

TEST(ConversionReport, NoteTexts) {
    struct Row {
        Note note;
        Note::Case case_;
        std::string text;
    };
    // Each row checks the factory, its case tag and the full text; arrows are the Unicode
    // character U+2192. Payload values go in as given: the count -1 is formatted as it is, with no
    // check that it is positive.
    const Row rows[] = {
        {Note::nodeTypeApproximated("Decision", "Answer", "no Decision type"), Note::Case::nodeTypeApproximated,
         "node type 'Decision' \u2192 'Answer' (no Decision type)"},
        {Note::nodeTypeCarriedOver("Risk", "Risk"), Note::Case::nodeTypeCarriedOver,
         "node type 'Risk' has no built-in counterpart; carried over as 'Risk' in a znotation block"},
        {Note::secondaryNotation("Concept Map", 12), Note::Case::secondaryNotation,
         "document also uses notation 'Concept Map' (12 node(s)); its types were carried over"},
        {Note::notationReconstructed("My Notes", "MyNotes"), Note::Case::notationReconstructed,
         "notation 'My Notes' is not built into ZGL; reconstructed as znotation 'MyNotes'"},
        {Note::edgeTypeSynthesised("Risk", "Idea", "riskToIdea"), Note::Case::edgeTypeSynthesised,
         "no built-in edge type for Risk \u2192 Idea; declared 'riskToIdea' in the znotation block"},
        {Note::edgeReversed("Question", "Idea", 3), Note::Case::edgeReversed,
         "3 Question \u2192 Idea edge(s) turned round: ZGL draws this relationship Idea \u2192 Question"},
        {Note::iconDropped("Gadget", "sparkles"), Note::Case::iconDropped,
         "'Gadget' asked for the icon 'sparkles', which no artwork could be found for"},
        {Note::iconRenamed("edge", "edge_"), Note::Case::iconRenamed,
         "icon 'edge' declared as 'edge_': ZGL reads 'edge' as a keyword"},
        {Note::dropped("node " + std::to_string(2222200001LL), "it has no node type"), Note::Case::dropped,
         "dropped node 2222200001: it has no node type"},
        // Payload texts go in as they are: no quoting or escaping beyond the fixed apostrophes.
        {Note::nodeTypeCarriedOver("Bob's \"type\"", "BobsType"), Note::Case::nodeTypeCarriedOver,
         "node type 'Bob's \"type\"' has no built-in counterpart; carried over as 'BobsType' in a znotation block"},
        {Note::edgeReversed("A", "B", -1), Note::Case::edgeReversed,
         "-1 A \u2192 B edge(s) turned round: ZGL draws this relationship B \u2192 A"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.note.case_(), row.case_) << row.text;
        EXPECT_EQ(row.note.description(), row.text);
        std::ostringstream interpolated;
        // Streaming a note writes exactly its description with nothing added, so it can sit inside
        // other text.
        interpolated << "note: " << row.note;
        EXPECT_EQ(interpolated.str(), "note: " + row.text);
    }
}

TEST(ConversionReport, NotesCarryTheirPayload) {
    // A note can also be built from its payload struct and equals the factory result. payload()
    // exposes the variant, so fields such as count can be read back.
    Note note(Note::EdgeReversed{.from = "Question", .to = "Idea", .count = 3});
    EXPECT_EQ(note, Note::edgeReversed("Question", "Idea", 3));
    const auto* payload = std::get_if<Note::EdgeReversed>(&note.payload());
    ASSERT_NE(payload, nullptr);
    EXPECT_EQ(payload->count, 3);
    EXPECT_NE(Note::iconRenamed("a", "b"), Note::iconDropped("a", "b"));
}

TEST(ConversionResult, HoldsTextAndReport) {
    ConversionReport report;
    report.notes.push_back(Note::iconDropped("T", "i"));
    // The result keeps the text unchanged and a report equal to the one given.
    ConversionResult result("zgraph g {}\n", report);
    EXPECT_EQ(result.zgl(), "zgraph g {}\n");
    EXPECT_EQ(result.report(), report);
    EXPECT_FALSE(result.report().isClean());
}
