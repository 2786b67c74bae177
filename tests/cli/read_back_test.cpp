// Converted documents read back by the graph builder. For every example document and a seeded
// batch of generated ones, with T the text the converter writes: the builder reads T without an
// error or a message; one read reaches a fixed point (the graph read from T, written, read and
// written again, gives the first write's bytes); and the graph read from T has the converted
// graph's nodes, edges, groups, node and edge types and every non-empty label. A generated
// document that fails is kept under <build>/read-back-failures with its seed, for
// `generate_document SEED NODES EDGES PATH` to make it again.
#include "document_generator/document_generator.hpp"
#include "legacy/import/legacy_document.hpp"
#include "legacy/import/zgl_converter.hpp"
#include "model/attributes_edge.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "objectstore/temporary_directory.hpp"
#include "support/files.hpp"
#include "zgl/graph_building_support.hpp"
#include "zgl/zgl_exporter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace ZembrelLegacyImport {

struct ZGLConverterTestAccess {
    static zgraph::ZGraph buildGraph(const ZembrelDataModel::Database& database, const std::string& name,
                                     ConversionReport& report) {
        return ZGLConverter::buildGraph(database, name, report);
    }
};

} // namespace ZembrelLegacyImport

namespace {

namespace fs = std::filesystem;
namespace Attributes = zgraph::Attributes;
using ZembrelLegacyImport::LegacyDocument;
using zgraph::ZGraph;

// What reading must keep of a graph, one line per fact, sorted. Edges are known by their ends and
// type (ZGL text has no edge ids). A node's label counts where the converted graph's is not empty:
// the builder labels a node without one with its id.
std::vector<std::string> outline(const ZGraph& graph, const ZGraph& converted) {
    std::vector<std::string> lines;
    const auto groupOf = [&](const zgraph::NodeId& node) {
        const auto group = graph.group(node);
        return group ? group->id.id : std::string("-");
    };
    for (const auto& type : graph.nodeTypes()) lines.push_back("node type " + type.id);
    for (const auto& type : graph.edgeTypes())
        lines.push_back("edge type " + type.id.id + ": " + type.from.id + " -> " + type.to.id);
    for (const auto& group : graph.groups()) {
        const auto parent = graph.parentGroup(group);
        lines.push_back("group " + group.id.id + " in " + (parent ? parent->id.id : std::string("-")) + " label '" +
                        graph.get(group, Attributes::Group::label().asDefinition()) + "'");
    }
    for (const auto& node : graph.nodes()) {
        lines.push_back("node " + node.id + ": " + graph.nodeType(node).id + " in " + groupOf(node));
        if (converted.has(node)) {
            const auto label = converted.get(node, Attributes::Node::label().asDefinition());
            if (!label.empty())
                lines.push_back("node " + node.id + " label '" + graph.get(node, Attributes::Node::label().asDefinition()) + "'");
        }
    }
    for (const auto& edge : graph.edges()) {
        std::string line = "edge " + edge.from.id + " -> " + edge.to.id + ": " + graph.edgeType(edge).id.id;
        for (const auto& definition : {Attributes::Edge::label(), Attributes::Edge::headLabel(), Attributes::Edge::tailLabel()})
            if (const std::string value = graph.get(edge.id, definition.asDefinition()); !value.empty())
                line += " " + definition.asDefinition().id.id + " '" + value + "'";
        lines.push_back(line);
    }
    if (const std::string label = graph.getGraphAttribute(Attributes::Group::label()); !label.empty())
        lines.push_back("graph label '" + label + "'");
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The lines only one side has, marked with the side.
std::string difference(const std::vector<std::string>& converted, const std::vector<std::string>& read) {
    std::vector<std::string> lost, gained;
    std::set_difference(converted.begin(), converted.end(), read.begin(), read.end(), std::back_inserter(lost));
    std::set_difference(read.begin(), read.end(), converted.begin(), converted.end(), std::back_inserter(gained));
    std::string text;
    for (const auto& line : lost) text += "  converted only: " + line + "\n";
    for (const auto& line : gained) text += "  read only: " + line + "\n";
    return text;
}

// The faults of one document against the three properties; empty when it reads back.
std::string readBackFaults(const fs::path& document) {
    std::string faults;
    ZGraph converted;
    std::string written;
    {
        const LegacyDocument opened(document);
        ZembrelLegacyImport::ConversionReport report;
        converted = ZembrelLegacyImport::ZGLConverterTestAccess::buildGraph(opened.database(), opened.documentName(), report);
        written = ZembrelLegacyImport::ZGLConverter().convert(opened).zgl();
    }
    {
        const LegacyDocument again(document);
        if (ZembrelLegacyImport::ZGLConverter().convert(again).zgl() != written)
            faults += "converting the document twice gives different texts\n";
    }
    try {
        zgraph::test_support::RecordingParser parser;
        const ZGraph read = parser.parse(written);
        for (const auto& line : parser.logger.lines) faults += "reading logged: " + line + "\n";
        const std::string first = zgraph::ZGLExporter().export_(read);
        const std::string second = zgraph::ZGLExporter().export_(parser.parse(first));
        if (second != first) faults += "the graph read, written, read and written again changed:\n" + first + "\n---\n" + second + "\n";
        if (const auto lines = outline(converted, converted), readLines = outline(read, converted); lines != readLines)
            faults += "the graph read differs from the converted one:\n" + difference(lines, readLines);
    } catch (const zgraph::ZError& error) {
        faults += "reading failed: " + error.description() + "\n";
    }
    return faults;
}

TEST(ReadBackTest, EveryExampleDocumentReadsBack) {
    std::vector<fs::path> examples;
    for (const auto& entry : fs::directory_iterator(ZG_EXAMPLES_DIR)) examples.push_back(entry.path());
    std::sort(examples.begin(), examples.end());
    ASSERT_EQ(examples.size(), 5u);
    for (const fs::path& example : examples) {
        const std::string faults = readBackFaults(example);
        EXPECT_TRUE(faults.empty()) << example.filename().string() << ":\n" << faults;
    }
}

// A small batch keeps the test command fast; ZG_READ_BACK_SEEDS=N runs N seeds instead.
TEST(ReadBackTest, GeneratedDocumentsReadBack) {
    std::uint64_t seeds = 16;
    if (const char* wanted = std::getenv("ZG_READ_BACK_SEEDS")) seeds = std::strtoull(wanted, nullptr, 10);
    const objectstore::TemporaryDirectory dir("read-back-test");
    for (std::uint64_t seed = 1; seed <= seeds; ++seed) {
        // Every fourth one in the binary store form; every eighth one larger.
        const zgtest::DocumentShape shape{.seed = seed, .nodes = seed % 8 == 0 ? 200 : 40, .edges = seed % 8 == 0 ? 400 : 80};
        const bool binary = seed % 4 == 3;
        const std::string name = "seed" + std::to_string(seed) + ".zembrel";
        zgtest::writeGeneratedDocument(shape, dir.path() / name,
                                       binary ? objectstore::BinaryStoreType : objectstore::SQLiteStoreType);
        std::string faults;
        try {
            faults = readBackFaults(dir.path() / name);
        } catch (const std::exception& e) {
            faults = std::string("conversion failed: ") + e.what() + "\n";
        }
        if (faults.empty()) continue;
        const fs::path kept = fs::path(ZG_READ_BACK_FAILURES);
        fs::create_directories(kept);
        fs::remove(kept / name);
        fs::copy_file(dir.path() / name, kept / name);
        ADD_FAILURE() << "seed " << seed << " (" << shape.nodes << " nodes, " << shape.edges << " edges"
                      << (binary ? ", binary store" : "") << ", kept as " << (kept / name).string()
                      << "; make it again with generate_document " << seed << " " << shape.nodes << " "
                      << shape.edges << " PATH" << (binary ? " binary" : "") << "):\n"
                      << faults;
    }
}

} // namespace
