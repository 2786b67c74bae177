// Round trips: a document the writer wrote, read and written again, is the same text byte for
// byte, and reading it logs nothing unless it holds fallback types. Hand-written documents reach
// the writer's form after one pass and keep it.
#include "zgl/zgl_exporter.hpp"
#include "zgl/zgraph_parser.hpp"

#include "notations/registry/notation_registry.hpp"
#include "zgl/graph_building_support.hpp"
#include "zgl/writer_documents.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

using namespace zgraph;
using namespace zgraph::test_support;

namespace {

// One round-trip case. `what` labels failures, and the defaults mean "logs nothing, writes back
// the document itself".
struct Trip {
    const char* what;
    std::string document;
    /// Lines the reader logs (only documents with fallback types log).
    std::vector<std::string> logged = {};
    /// What the writer makes of the graph read, when that is not the document itself.
    std::optional<std::string> written = std::nullopt;
};

// The document read and written gives `written` (else the document itself), which reads and
// writes back to itself.
void expectRoundTrip(const Trip& trip) {
    SCOPED_TRACE(trip.what);
    // One parser serves both reads. Its logged lines are compared after the first read only, so
    // anything the second read logs is not checked here.
    RecordingParser parser;
    try {
        // The exporter's output is compared byte for byte, so indentation, blank lines and
        // attribute order all count.
        const std::string written = ZGLExporter().export_(parser.parse(trip.document));
        EXPECT_EQ(written, trip.written.value_or(trip.document));
        EXPECT_EQ(parser.logger.lines, trip.logged);
        // The second round must be a fixed point: the written text reads and writes back to
        // itself.
        EXPECT_EQ(ZGLExporter().export_(parser.parse(written)), written);
    } catch (const ZError& error) {
        ADD_FAILURE() << error.description() << "\n" << trip.document;
    }
}

// The documents of the writer's own tests that a graph read from text can hold.
std::vector<Trip> writerDocuments() {
    // For "fallback edge type", IBIS defines no edge type from Question to Pro, so the read logs
    // one warning and the edge is written with no type. For "node-target value", the unlabelled
    // node q gets its id as label, and the writer then writes "q". For "leading and trailing
    // comments", the blank line after the last leading comment is dropped.
    std::vector<Trip> trips{
        {"worked example", WriterDocuments::workedExample},
        {"label escaped", "zgraph g: IBIS \"a \\\"b\\\" \\\\ c\" {\n}\n"},
        // The reader attaches comment lines without the empty line below them.
        {"leading and trailing comments", "// one\n\n// two\n\nzgraph g: IBIS \"\" {  // end\n}\n", {},
         "// one\n\n// two\nzgraph g: IBIS \"\" {  // end\n}\n"},
        {"comment with a carriage return and a header in it", "// a\rb\n// zgraph x {\nzgraph g: IBIS \"\" {\n}\n"},
        {"graph line against the notation baseline",
         "zgraph g: ImpactMapping \"\" {\n\tlayoutdirection: \"Top to Bottom\"\n\n}\n"},
        // A node read without a label is labelled with its id, which the writer then writes.
        {"node-target value of the graph written on the node", "zgraph g: IBIS \"\" {\n\tnode q: Question [fontsize: 30.0]\n}\n",
         {}, "zgraph g: IBIS \"\" {\n\tnode q: Question \"q\" [fontsize: 30.0]\n}\n"},
        {"groups with inherited labels, folding and colours", "zgraph g: IBIS \"Top\" {\n"
                                                              "\n"
                                                              "\tfolded group outer \"Top\" {\n"
                                                              "\t\tbackgroundcolor: \"#ff0000ff\"\n"
                                                              "\t\tnode q: Question \"Q\"\n"
                                                              "\n"
                                                              "\t\tfolded group inner \"Top\" {\n"
                                                              "\t\t\tbackgroundcolor: \"#000000ff\"\n"
                                                              "\t\t}\n"
                                                              "\n"
                                                              "\t\tgroup open \"Open\" {\n"
                                                              "\t\t}\n"
                                                              "\t}\n"
                                                              "}\n"},
        {"fallback edge type written as no type",
         "zgraph g: IBIS \"\" {\n\tnode a: Question \"A\"\n\tnode b: Pro \"B\"\n\tedge a -> b\n}\n",
         {"WARN: [Parser] \u26a0\ufe0f No edge type found for Question -> Pro"}},
        {"nodes at root level", "zgraph g: IBIS \"\" {\n"
                                "\tnode a: Question \"A\"\n"
                                "\tnode b: Answer \"B\"\n"
                                "\tnode c: Question \"C\"\n"
                                "\tedge a -> b\n"
                                "}\n"},
        {"group with its content", "zgraph g: IBIS \"\" {\n\n\tgroup loose \"\" {\n\t\tnode a: Question \"A\"\n\t}\n}\n"},
        {"attributes sorted and quoted",
         "zgraph g: IBIS \"\" {\n\tnode a: Question \"A\" [backgroundcolor: \"#ff0000ff\", category: \"node\", fontsize: 20.0]\n}\n"},
        {"comments on nodes", "zgraph g: IBIS \"\" {\n"
                              "\tnode a: Question \"a\"\n"
                              "\t// first\n"
                              "\n"
                              "\t// third\n"
                              "\tnode b: Question \"b\"  // as is\n"
                              "}\n"},
        {"declared notation without anything", "znotation Mine {\n}\n\nzgraph g: Mine \"\" {\n}\n"},
        {"declared notation of a registry key's spelling", "znotation Ibis {\n}\n\nzgraph g: Ibis \"\" {\n}\n"},
        {"declared notation extending IBIS", "znotation Mine extends IBIS {\n"
                                             "\n"
                                             "\tnode type: Question [fontsize: 30]\n"
                                             "\tnode type: Idea [nodeStyle: bareText, backgroundColor: \"#ffffff\"]\n"
                                             "}\n\nzgraph g: Mine \"\" {\n}\n"},
        {"declared types in full", "znotation Mine {\n"
                                   "\n"
                                   "\tnode type: Idea [nodeStyle: bareText, backgroundColor: \"#ffffff\"]\n"
                                   "\n"
                                   "\tedge type: leads_to  from: Idea  to: Idea [color: \"#ff0000\", penwidth: 2.0, "
                                   "headLabel: \"a b\", perSourceMax: 1]\n"
                                   "}\n\nzgraph g: Mine \"\" {\n}\n"},
        {"changed base edge type", "znotation Mine extends IBIS {\n"
                                   "\n"
                                   "\tedge type: supports  from: Answer  to: Pro [penwidth: 3.0]\n"
                                   "}\n\nzgraph g: Mine \"\" {\n}\n"},
        {"graph values, checks, transforms and icons", std::string(WriterDocuments::valuesIconsChecksBlock) +
                                                           "\nzgraph g: Mine \"\" {\n"
                                                       "\tdiagramlogic: \"Sufficient Cause\"\n"
                                                       "\tlayoutdirection: \"Left to Right\"\n"
                                                       "\tqualitychecks: \"treeStructure;exactlyOne(Big Goal, x)\"\n"
                                                       "\ttransforms: causalLoops\n"
                                                       "\n"
                                                       "}\n"},
    };
    // Each node-style variant is wrapped the same way: a notation Mine holding only that line and
    // an empty graph using it. The line itself serves as the trip's label.
    for (const char* line : {"node type: Idea [nodeStyle: iconOnly, backgroundColor: \"#ffffff\", icon: \"bulb\"]",
                             "node type: Idea [nodeStyle: iconWithText, backgroundColor: \"#ffffff\", icon: \"bulb\", "
                             "iconColor: \"#000000\"]",
                             "node type: Idea [nodeStyle: withCategory, backgroundColor: \"#ffffff\", category: \"a \\\"b\\\"\"]",
                             "node type: Idea [nodeStyle: bareText, backgroundColor: \"#ff00007f\", fontsize: 12]"})
        trips.push_back({line, std::string("znotation Mine {\n\n\t") + line + "\n}\n\nzgraph g: Mine \"\" {\n}\n"});
    return trips;
}

} // namespace

// Every trip runs even when an earlier one fails, since expectRoundTrip only records failures.
TEST(ZGLRoundTripTest, DocumentsOfTheWriterReadBackToTheSameText) {
    for (const Trip& trip : writerDocuments()) expectRoundTrip(trip);
}

// Each built-in registry entry, used as the notation of an empty graph with an empty label, must
// write back unchanged.
TEST(ZGLRoundTripTest, AFreshGraphOfEveryRegistryKey) {
    for (const auto& row : Notations::NotationRegistry::builtIn().entries())
        expectRoundTrip({row.id.c_str(), "zgraph g: " + row.id + " \"\" {\n}\n"});
}

// Documents written by hand that already match the writer's form. For the unknown node type, the
// read logs one warning, and the node is written with the placeholder type __UNKNOWN_NODE_TYPE__,
// which must then read and write back to itself.
TEST(ZGLRoundTripTest, HandWrittenDocumentsInTheWritersForm) {
    const Trip trips[] = {
        {"groups nested and folded, edges across them", "// The plan\n"
                                                        "// in two lines\n"
                                                        "zgraph plan: IBIS \"Plan\" {  // top\n"
                                                        "\tlayoutdirection: \"Left to Right\"\n"
                                                        "\n"
                                                        "\tnode q: Question \"What now?\"\n"
                                                        "\n"
                                                        "\t// the options\n"
                                                        "\tfolded group options \"Options\" {  // folded\n"
                                                        "\t\tnode a: Answer \"Wait\"\n"
                                                        "\n"
                                                        "\t\tfolded group reasons \"Reasons\" {\n"
                                                        "\t\t\tnode p: Pro \"Cheap\" [fontsize: 14.0]\n"
                                                        "\t\t\t// risky\n"
                                                        "\t\t\tnode c: Con \"Slow\"  // really\n"
                                                        "\t\t}\n"
                                                        "\t}\n"
                                                        "\t// answers\n"
                                                        "\tedge q -> a \"first\"  // main\n"
                                                        "\tedge a -> p\n"
                                                        "\tedge a -> c [headlabel: why]\n"
                                                        "}\n"},
        {"the Annotation extension", "zgraph g: IBIS, Annotation \"\" {\n"
                                     "\tnode q: Question \"Q\"\n"
                                     "\tnode n: Annotation \"Note\"\n"
                                     "\tedge q -> n\n"
                                     "}\n"},
        {"a declared notation with base, types, icons, checks and transforms, used by nodes",
         "znotation Risky extends IBIS {\n"
         "\tlayout: leftToRight\n"
         "\n"
         "\ticon flame [viewBox: \"0 0 24 24\", path: \"M2 2h4v4z\"]\n"
         "\n"
         "\tnode type: Risk [nodeStyle: iconWithText, backgroundColor: \"#ffcccc\", icon: \"flame\", iconColor: \"#ff0000\"]\n"
         "\n"
         "\tedge type: threatens  from: Risk  to: Answer [color: \"#ff0000\"]\n"
         "\n"
         "\tqualityCheck: treeStructure\n"
         "\ttransform: foldGroups\n"
         "}\n"
         "\n"
         "zgraph g: Risky \"Risks\" {\n"
         "\tlayoutdirection: \"Left to Right\"\n"
         "\tqualitychecks: treeStructure\n"
         "\ttransforms: foldGroups\n"
         "\n"
         "\tnode a: Answer \"Go\"\n"
         "\tnode r: Risk \"Fire\"\n"
         "\tedge r -> a\n"
         "}\n"},
        // The extension's node types are in place when the declared notation joins them.
        {"a declared notation with an edge type between the extension's types",
         "znotation Mine extends IBIS {\n"
         "\n"
         "\tedge type: annotationToAnnotation  from: Annotation  to: Annotation\n"
         "}\n"
         "\n"
         "zgraph g: Mine, Annotation \"\" {\n"
         "\tnode a: Annotation \"A\"\n"
         "\tnode b: Annotation \"B\"\n"
         "\tnode q: Question \"Q\"\n"
         "\tedge a -> b\n"
         "\tedge q -> a\n"
         "}\n"},
        {"unknown node type", "zgraph g: IBIS \"\" {\n\tnode x: Nope \"X\"\n}\n",
         {"WARN: [Parser] Node 'x': \u26a0\ufe0f Node type 'Nope' not found"},
         "zgraph g: IBIS \"\" {\n\tnode x: __UNKNOWN_NODE_TYPE__ \"X\"\n}\n"},
    };
    for (const Trip& trip : trips) expectRoundTrip(trip);
}

// Other spellings reach the writer's form in one pass. CR LF becomes LF and two-space indents
// become tabs. A missing graph label becomes "" and a missing node label becomes the id. A comment
// attribute becomes one "//" line per line, and a trailing comment moves to the line end. rankdir
// becomes layoutdirection and color becomes backgroundcolor.
TEST(ZGLRoundTripTest, OtherSpellingsReachTheWritersFormAndKeepIt) {
    struct Case {
        const char* what;
        std::string source;
        std::string written;
    };
    const Case cases[] = {
        {"CR LF line ends and blanks",
         "// one\r\n// two\r\nzgraph g: IBIS \"T\" {  // end\r\n  node a: Question \"A\"  // trailing\r\n"
         "  // above\r\n  node b: Answer\r\n  edge a -> b\r\n}\r\n",
         "// one\n// two\nzgraph g: IBIS \"T\" {  // end\n\tnode a: Question \"A\"  // trailing\n"
         "\t// above\n\tnode b: Answer \"b\"\n\tedge a -> b\n}\n"},
        {"comment attributes in canonical form",
         "zgraph g: IBIS { node a: Question [comment: \"one\ntwo\", trailingcomment: end] }",
         "zgraph g: IBIS \"\" {\n\t// one\n\t// two\n\tnode a: Question \"a\"  // end\n}\n"},
        {"legacy keys and a colour name", "zgraph g: IBIS { rankdir: \"Left to Right\"\n node a: Question [color: red] }",
         "zgraph g: IBIS \"\" {\n\tlayoutdirection: \"Left to Right\"\n\n\tnode a: Question \"a\" [backgroundcolor: red]\n}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingParser parser;
        const std::string written = ZGLExporter().export_(parser.parse(c.source));
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(ZGLExporter().export_(parser.parse(written)), written);
        // Checked after both reads, so neither the source nor its written form may log anything.
        EXPECT_TRUE(parser.logger.lines.empty());
    }
}

// A large document read with the reader telling how far it has passed, and written in pieces,
// is the same text as read and written whole; the reader's marks only grow and stay inside it.
TEST(ZGLRoundTripTest, ALargeDocumentReadAsItPassesAndWrittenInPieces) {
    // 20000 nodes and a chain of 19999 edges, written in the writer's form, so the exported text
    // must equal the document exactly.
    std::string document = "zgraph big: IBIS \"A large document\" {\n";
    constexpr int nodes = 20000;
    for (int i = 0; i < nodes; ++i)
        document += "\tnode n" + std::to_string(i) + ": Question \"Node " + std::to_string(i) + "\"\n";
    for (int i = 1; i < nodes; ++i)
        document += "\tedge n" + std::to_string(i - 1) + " -> n" + std::to_string(i) + "\n";
    document += "}\n";

    std::vector<std::size_t> marks;
    // The callback receives byte counts as reading advances through the document.
    const ZGraph graph = ZGraphParser<>().parse(document, [&](std::size_t bytes) { marks.push_back(bytes); });
    ASSERT_GE(marks.size(), 1U);
    // is_sorted allows equal neighbours, so the marks may repeat but never go back.
    EXPECT_TRUE(std::ranges::is_sorted(marks));
    // The last mark may fall short of the end, but never past it.
    EXPECT_LE(marks.back(), document.size());

    std::vector<std::string> pieces;
    // Each piece is stored as an owned string, so the test relies on the view only during the
    // call.
    ZGLExporter().export_(graph, [&](std::string_view piece) { pieces.emplace_back(piece); });
    // More than two pieces shows the writer splits the text rather than handing it over whole.
    EXPECT_GT(pieces.size(), 2U);
    std::string joined;
    for (const std::string& piece : pieces)
        joined += piece;
    EXPECT_EQ(joined, document);
    // Writing in pieces gives the same text as the single-string overload.
    EXPECT_EQ(joined, ZGLExporter().export_(graph));
}

// A failure of the receiver of the pieces ends the writing with that failure.
TEST(ZGLRoundTripTest, AFailingReceiverOfPiecesEndsTheWriting) {
    // 5000 nodes, enough that the text would be written in several pieces.
    std::string document = "zgraph big: IBIS \"A large document\" {\n";
    for (int i = 0; i < 5000; ++i)
        document += "\tnode n" + std::to_string(i) + ": Question \"Node " + std::to_string(i) + "\"\n";
    document += "}\n";
    const ZGraph graph = ZGraphParser<>().parse(document);
    int calls = 0;
    // The receiver throws on its first piece. The exception must leave export_ as a
    // std::runtime_error.
    EXPECT_THROW(ZGLExporter().export_(graph,
                                       [&](std::string_view) {
                                           ++calls;
                                           throw std::runtime_error("disk full");
                                       }),
                 std::runtime_error);
    // Exactly one call: after the receiver fails, no further pieces are delivered.
    EXPECT_EQ(calls, 1);
}
