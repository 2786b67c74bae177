/*
 * Builds a read-only summary of a legacy database: total node, edge and cluster counts, and for
 * each domain the ZGL notation it maps to together with its node types and their node counts.
 * Domains and node types are sorted by id text before being recorded, so every run yields the same
 * lists in the same order. The constructor does all the collecting; description() only renders the
 * stored fields into a multi-line report.
 */
#include "legacy/import/legacy_document_summary.hpp"

#include "legacy/import/legacy_document.hpp"
#include "legacy/import/legacy_notation_map.hpp"
#include "legacy/model/database.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/node_type.hpp"
#include "text/text.hpp"

#include <algorithm>
#include <utility>

namespace ZembrelLegacyImport {

namespace {

// Container sizes become the signed 64-bit counts the summary stores.
std::int64_t count(std::size_t size) { return static_cast<std::int64_t>(size); }

// The set order decides between equal ids, so the result is the same on every run.
template <class T> std::vector<T*> sortedByID(std::vector<T*> objects) {
    // Each id string is fetched once into a pair, so the comparator compares stored strings rather
    // than calling id() on every comparison.
    std::vector<std::pair<std::string, T*>> keyed;
    keyed.reserve(objects.size());
    for (T* object : objects) keyed.emplace_back(object->id().string(), object);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return zgraph::text::less(a.first, b.first); });
    // The sorted pointers are written back into the copied vector, reusing its storage.
    for (std::size_t i = 0; i < keyed.size(); ++i) objects[i] = keyed[i].second;
    return objects;
}

} // namespace

LegacyDocumentSummary::LegacyDocumentSummary(const ZembrelDataModel::Database& database, std::string documentName)
    : documentName_(std::move(documentName)),
      nodeCount_(count(database.nodes().size())),
      edgeCount_(count(database.edges().size())),
      clusterCount_(count(database.clusters().size())) {
    // Each domain yields one NotationSummary, and the ZGL key comes from its id, label or short
    // name as LegacyNotationMap decides.
    for (const ZembrelDataModel::Domain* domain : sortedByID(database.domains().asArray())) {
        NotationSummary notation{
            .id = domain->id().string(),
            .label = domain->label().value_or(""),
            .zglNotation = LegacyNotationMap::zglNotation(*domain),
        };
        for (const ZembrelDataModel::NodeType* nodeType : sortedByID(domain->nodeTypes().asArray())) {
            NodeTypeSummary type{
                .id = nodeType->id().string(),
                .label = nodeType->label().value_or(""),
                .nodeCount = count(nodeType->nodes().size()),
                .isUserDefined = nodeType->userDefined(),
            };
            // The notation total is summed from its node types, so it need not equal nodeCount_,
            // which counts every node in the database.
            notation.nodeCount += type.nodeCount;
            notation.nodeTypes.push_back(std::move(type));
        }
        notations_.push_back(std::move(notation));
    }
}

// Delegates to the database constructor with the document's own database and name.
LegacyDocumentSummary::LegacyDocumentSummary(const LegacyDocument& document)
    : LegacyDocumentSummary(document.database(), document.documentName()) {}

std::string LegacyDocumentSummary::description() const {
    // The first line reads, for example, "plan: 3 node(s), 2 edge(s), 0 cluster(s)".
    std::string out = documentName_ + ": " + std::to_string(nodeCount_) + " node(s), " + std::to_string(edgeCount_) +
                      " edge(s), " + std::to_string(clusterCount_) + " cluster(s)";
    for (const NotationSummary& notation : notations_) {
        // Each notation starts after a blank line. The heading uses the label, or the id when the
        // label is empty. For example, label "IBIS" with 5 nodes and key "IBIS" gives "  IBIS — 5
        // node(s) → IBIS".
        out += "\n\n  " + (notation.label.empty() ? notation.id : notation.label) + " \u2014 " +
               std::to_string(notation.nodeCount) + " node(s) \u2192 " +
               notation.zglNotation.value_or("no built-in counterpart");
        // When the id is empty, no id line is written.
        if (!notation.id.empty()) out += "\n    id: " + notation.id;
        for (const NodeTypeSummary& type : notation.nodeTypes) {
            // Built-in types with no nodes are skipped; user-defined ones are listed even at zero,
            // for example "0× Risk [user-defined]  —  <id>".
            if (type.nodeCount == 0 && !type.isUserDefined) continue;
            out += "\n    " + std::to_string(type.nodeCount) + "\u00d7 " + type.label +
                   (type.isUserDefined ? " [user-defined]" : "") + "  \u2014  " + type.id;
        }
    }
    // Every line is joined by a leading line feed, so the text has no trailing one.
    return out;
}

} // namespace ZembrelLegacyImport
