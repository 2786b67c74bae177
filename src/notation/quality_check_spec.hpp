#pragma once
// Quality checks asked for by name, some with parameters, as a graph's "graph.qualityChecks" or a
// notation declared in a ZGL document states them: "exactlyOne(Goal)", "nodeCountRange(Goal, 1, 3)".
#include "notation/quality_check.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace zgraph {

struct QualityCheckSpec {
    std::string name;
    /// Each trimmed.
    std::vector<std::string> params;

    QualityCheckSpec(std::string checkName, std::vector<std::string> checkParams)
        : name(std::move(checkName)), params(std::move(checkParams)) {}

    /// Reads the text form; never fails. The trimmed text is the name unless it holds a "(" with a ")"
    /// after it: then the name is what stands before the first "(" (unchanged), the parameters are
    /// the pieces between it and the last ")" split at "," (empty pieces dropped, the rest
    /// trimmed), and what follows the last ")" is ignored.
    [[nodiscard]] static QualityCheckSpec parse(std::string_view text);
    /// The name alone, or the name with the parameters joined by ", " in parentheses.
    [[nodiscard]] std::string specString() const;

    friend bool operator==(const QualityCheckSpec&, const QualityCheckSpec&) = default;
};

namespace QualityCheckRegistry {

/// The check named: "treeStructure", "disconnectedNodes", "noParallelEdges",
/// "redundantJunctor" (parameters ignored), "exactlyOne(NodeType)", "nodeCountRange(NodeType,
/// min, max)", "labelLength(maxWords)". ZError parsingError for wrong parameters or an unknown
/// name (names are case-sensitive).
[[nodiscard]] QualityCheck resolve(const QualityCheckSpec& spec);

} // namespace QualityCheckRegistry

} // namespace zgraph
