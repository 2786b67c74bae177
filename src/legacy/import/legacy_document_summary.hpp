#pragma once
// What a legacy document contains, for --inspect: its size, its notations with the built-in ZGL
// notation each corresponds to, and the node types in use. Built from the legacy model, which it
// only reads; it cannot fail.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ZembrelDataModel {
class Database;
}

namespace ZembrelLegacyImport {

class LegacyDocument;

class LegacyDocumentSummary {
public:
    struct NodeTypeSummary {
        std::string id;
        /// Empty when unset.
        std::string label;
        std::int64_t nodeCount = 0;
        bool isUserDefined = false;
        friend bool operator==(const NodeTypeSummary&, const NodeTypeSummary&) = default;
    };

    struct NotationSummary {
        std::string id;
        /// Empty when unset.
        std::string label;
        std::optional<std::string> zglNotation;
        /// The nodes of this notation's node types.
        std::int64_t nodeCount = 0;
        /// Ascending by id.
        std::vector<NodeTypeSummary> nodeTypes{};
        friend bool operator==(const NotationSummary&, const NotationSummary&) = default;
    };

    LegacyDocumentSummary(const ZembrelDataModel::Database& database, std::string documentName);
    explicit LegacyDocumentSummary(const LegacyDocument& document);

    const std::string& documentName() const noexcept { return documentName_; }
    std::int64_t nodeCount() const noexcept { return nodeCount_; }
    std::int64_t edgeCount() const noexcept { return edgeCount_; }
    std::int64_t clusterCount() const noexcept { return clusterCount_; }
    /// One per legacy domain, ascending by id.
    const std::vector<NotationSummary>& notations() const noexcept { return notations_; }

    /// The report, lines joined by line feeds, without a final one. Node types without nodes are
    /// listed only when user-defined.
    std::string description() const;
    friend std::ostream& operator<<(std::ostream& out, const LegacyDocumentSummary& s) { return out << s.description(); }

    friend bool operator==(const LegacyDocumentSummary&, const LegacyDocumentSummary&) = default;

private:
    std::string documentName_;
    std::int64_t nodeCount_ = 0;
    std::int64_t edgeCount_ = 0;
    std::int64_t clusterCount_ = 0;
    std::vector<NotationSummary> notations_;
};

} // namespace ZembrelLegacyImport
