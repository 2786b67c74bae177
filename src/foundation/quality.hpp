#pragma once
// Quality findings: what an analysis has to say about a graph. Findings are data, never errors;
// only reading a finding back from its text form can fail.
#include "foundation/attribute_type.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zgraph {

enum class Severity { error, warning, info };

/// Written and read as the raw value.
template <> struct ReadableNames<Severity> {
    static constexpr std::string_view typeName = "Severity";
    static constexpr std::array<ReadableCase<Severity>, 3> cases{{
        {.case_ = Severity::error, .readableName = "error", .value = "error"},
        {.case_ = Severity::warning, .readableName = "warning", .value = "warning"},
        {.case_ = Severity::info, .readableName = "info", .value = "info"},
    }};
};

inline constexpr std::array<Severity, 3> allSeverities = allCases<Severity>();

/// "error", "warning" or "info".
[[nodiscard]] std::string_view rawValue(Severity severity) noexcept;
/// The attribute text: the raw value.
[[nodiscard]] std::string asString(Severity severity);
/// The case whose raw value equals the text (case-sensitive, untrimmed), if any.
[[nodiscard]] std::optional<Severity> severityFromRawValue(std::string_view text);
/// As severityFromRawValue, but an unknown text throws ZError conversionError(text, "Severity").
[[nodiscard]] Severity severityFromString(std::string_view text);

/// What a finding points at: the whole graph, one node, or the connection between two nodes.
class QualityTarget {
public:
    enum class Case { graph, node, edge };
    struct Graph {};
    struct Node {
        std::string id;
    };
    struct Edge {
        std::string from;
        std::string to;
    };

    QualityTarget() = default; // the graph
    [[nodiscard]] static QualityTarget graph() { return QualityTarget(Graph{}); }
    [[nodiscard]] static QualityTarget node(std::string id) { return QualityTarget(Node{std::move(id)}); }
    [[nodiscard]] static QualityTarget edge(std::string from, std::string to) {
        return QualityTarget(Edge{std::move(from), std::move(to)});
    }

    [[nodiscard]] Case case_() const noexcept { return static_cast<Case>(value_.index()); }
    [[nodiscard]] const Node* asNode() const noexcept { return std::get_if<Node>(&value_); }
    [[nodiscard]] const Edge* asEdge() const noexcept { return std::get_if<Edge>(&value_); }

    friend bool operator==(const QualityTarget& a, const QualityTarget& b);
    [[nodiscard]] std::size_t hash() const noexcept;

private:
    // Made in place from the case: for a whole variant moved in, GCC 12 optimising with the
    // sanitizers warns wrongly of uninitialised members.
    template <typename Alternative>
    explicit QualityTarget(Alternative value) : value_(std::in_place_type<Alternative>, std::move(value)) {}
    std::variant<Graph, Node, Edge> value_;
};

/// One finding.
struct MessageWithSeverity {
    std::string message;
    Severity severity = Severity::info;
    QualityTarget target;

    MessageWithSeverity(std::string messageText, Severity findingSeverity, QualityTarget findingTarget)
        : message(std::move(messageText)), severity(findingSeverity), target(std::move(findingTarget)) {}

    static constexpr std::string_view typeName = "MessageWithSeverity";

    /// "{severity|message}"; nothing is escaped and the target is not written.
    [[nodiscard]] std::string asString() const;
    /// Reads "{severity|message}" exactly as given (no trimming); the target is the graph.
    /// Throws ZError conversionError to "MessageWithSeverity" for the wrong shape, or to
    /// "Severity" for an unknown severity text.
    [[nodiscard]] static MessageWithSeverity fromString(std::string_view text);

    friend bool operator==(const MessageWithSeverity& a, const MessageWithSeverity& b);
};

/// The findings of one analysis, in the order the checks produced them.
struct QualityReport {
    std::vector<MessageWithSeverity> messages;
    std::string notationName;

    QualityReport(std::string notation, std::vector<MessageWithSeverity> findings)
        : messages(std::move(findings)), notationName(std::move(notation)) {}

    [[nodiscard]] std::vector<MessageWithSeverity> errors() const;
    [[nodiscard]] std::vector<MessageWithSeverity> warnings() const;
    [[nodiscard]] std::vector<MessageWithSeverity> infos() const;
    /// No error and no warning; infos do not count.
    [[nodiscard]] bool isClean() const;
    /// Infos ("Quality metrics:"), warnings and errors as sections of "- " lines; absent when the
    /// report holds no finding.
    [[nodiscard]] std::optional<std::string> formatted() const;
};

/// A drawn graph's SVG text with its quality report.
struct RenderResult {
    std::string svg;
    QualityReport qualityReport;

    RenderResult(std::string svgText, QualityReport report)
        : svg(std::move(svgText)), qualityReport(std::move(report)) {}
};

} // namespace zgraph

template <> struct std::hash<zgraph::QualityTarget> {
    [[nodiscard]] std::size_t operator()(const zgraph::QualityTarget& target) const noexcept { return target.hash(); }
};

template <> struct std::hash<zgraph::MessageWithSeverity> {
    [[nodiscard]] std::size_t operator()(const zgraph::MessageWithSeverity& finding) const noexcept;
};
