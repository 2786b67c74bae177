#pragma once
// The converter: one legacy Database in, one ZGL text and the notes of its lossy steps out.
//
//     LegacyDocument document(url);
//     ConversionResult result = ZGLConverter().convert(document.database(), document.documentName());
//     write(result.zgl());                                   // ConversionError: nothing to write
//     for (const auto& note : result.report().notes) log(note.description());
//
// Every text of the document (labels, annotations, document properties, names) ends up in the
// output, so nothing of it may change the shape of the ZGL text; and the order of everything
// written is fixed by stored numbers and texts, never by the store's sets or a hash table, so the
// same document always gives the same bytes.
#include "foundation/zerror.hpp"
#include "legacy/import/conversion_report.hpp"
#include "legacy/import/identifier_minter.hpp"
#include "legacy/import/node_type_plan.hpp"
#include "model/zgraph.hpp"

#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ZembrelDataModel {
class Cluster;
class Database;
class Domain;
class Edge;
class Node;
} // namespace ZembrelDataModel

namespace ZembrelLegacyImport {

class LegacyDocument;

/// Why a document could not be converted; carries the graph library's error that stopped it.
class ConversionError : public std::exception {
public:
    enum class Case { graphConstructionFailed, exportFailed };

    /// "Could not build the graph: " + the error's description.
    static ConversionError graphConstructionFailed(zgraph::ZError error);
    /// "Could not write ZGL: " + the error's description.
    static ConversionError exportFailed(zgraph::ZError error);

    Case case_() const noexcept { return case_value_; }
    const zgraph::ZError& error() const noexcept { return error_; }

    const std::string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }
    friend std::ostream& operator<<(std::ostream& out, const ConversionError& e) {
        return out << e.description();
    }

private:
    ConversionError(Case c, zgraph::ZError error, std::string description);

    Case case_value_;
    zgraph::ZError error_;
    std::string description_;
};

class ZGLConverter {
public:
    ZGLConverter() = default;

    /// The ZGL text of the document and its notes. Throws ConversionError, and the notes taken up
    /// to the failure are dropped with it.
    [[nodiscard]] ConversionResult convert(const ZembrelDataModel::Database& database,
                                           const std::string& documentName) const;
    /// The same for an opened document, under its document name.
    [[nodiscard]] ConversionResult convert(const LegacyDocument& document) const;
    /// The same, closing the document (its objects and its scratch copy gone) as soon as the graph
    /// is built, and letting the graph go once the text is written: the document, the graph and
    /// the text are never all held at once.
    [[nodiscard]] ConversionResult convert(std::unique_ptr<const LegacyDocument> document) const;

private:
    using TypePairs = std::unordered_set<TypePair>;
    using GroupFor = std::unordered_map<const ZembrelDataModel::Cluster*, zgraph::Group>;

    /// The finished graph; notes appended to the report. ZError of the first graph operation that
    /// fails.
    [[nodiscard]] static zgraph::ZGraph buildGraph(const ZembrelDataModel::Database& database,
                                                   const std::string& documentName, ConversionReport& report);

    /// What building the graph reads of the database, as plain values, beside the graph as far as it
    /// is built from the database alone; it refers to nothing of the database.
    struct Gathered;

    /// Each node's type, read once.
    class NodeTypes;
    /// A kept edge with its ends and their types, read once.
    struct KeptEdge;

    /// The graph's types and groups, and everything else the graph takes of the database; notes
    /// appended to the report. Once it returns, the database may go.
    [[nodiscard]] static Gathered gather(const ZembrelDataModel::Database& database,
                                         const std::string& documentName, ConversionReport& report);

    /// The finished graph from what was gathered: the nodes, the edges, the graph-level attributes.
    [[nodiscard]] static zgraph::ZGraph finish(Gathered gathered, ConversionReport& report);

    /// The notation most kept nodes belong to, the Basics notation not counted; a
    /// secondaryNotation note for each other one counted.
    [[nodiscard]] static const ZembrelDataModel::Domain*
    primaryNotation(const ZembrelDataModel::Database& database,
                    const std::vector<const ZembrelDataModel::Node*>& nodes, const NodeTypes& types,
                    ConversionReport& report);

    /// Clusters as groups into the gathered graph, then the kept nodes and the edges as plain
    /// values, in the order they are added (edges of reversed pairs turned round later). A cycle of
    /// cluster parents is broken where it closes: that cluster becomes a top-level group, with a
    /// note. Group and node ids keep clear of the graph's other ids and the edges'.
    static void gatherStructure(const ZembrelDataModel::Database& database,
                                const std::vector<const ZembrelDataModel::Node*>& nodes,
                                const NodeTypes& types, const std::vector<KeptEdge>& edges,
                                const NodeTypePlan::Types& plan, Gathered& into, ConversionReport& report);

    /// The gathered nodes, then the gathered edges, into the gathered graph.
    static void addNodesAndEdges(Gathered& gathered, ConversionReport& report);

    /// The cluster as a group under `parent`, then its nested clusters depth first, parents before
    /// children, each level by uid. A cluster already in `groupFor` is not added again.
    [[nodiscard]] static zgraph::ZGraph addCluster(const ZembrelDataModel::Cluster& cluster,
                                                   const zgraph::Group& parent, zgraph::ZGraph into,
                                                   GroupFor& groupFor, IdentifierMinter& minter);

    /// The edge type for a legacy edge among the candidates: the only one, else the one whose id
    /// is `preferred` (what the edge's polarity prefers, if anything), else the first; null
    /// without candidates.
    [[nodiscard]] static const zgraph::EdgeType* choose(const std::vector<zgraph::EdgeType>& from,
                                                        std::string_view preferred);

    /// The document properties and the notes as comment text; none when there is neither.
    [[nodiscard]] static std::optional<std::string> documentHeader(const ZembrelDataModel::Database& database,
                                                                   const ConversionReport& report);

    /// The lines of the header's document properties ("Author: ...", the ones not blank).
    [[nodiscard]] static std::vector<std::string> propertyLines(const ZembrelDataModel::Database& database);
    /// The header of those property lines and the notes.
    [[nodiscard]] static std::optional<std::string> documentHeader(std::vector<std::string> lines,
                                                                   const ConversionReport& report);

    friend struct ZGLConverterTestAccess;
};

} // namespace ZembrelLegacyImport
