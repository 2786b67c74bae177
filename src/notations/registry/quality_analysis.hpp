#pragma once
// What a host calls to judge a graph: the generic checks on every graph, then either the named
// checks of its "graph.qualityChecks" or, when it names none, the checks of its notation.
#include "foundation/quality.hpp"
#include "model/zgraph.hpp"
#include "notation/quality_check.hpp"
#include "notations/registry/notation_registry.hpp"

#include <string_view>
#include <vector>

namespace zgraph::Notations {

/// The checks kept with the row of the key (matched exactly, case-sensitive); none for a key
/// without a row.
[[nodiscard]] std::vector<QualityCheck> notationQualityChecks(std::string_view key,
                                                              const NotationRegistry& registry = NotationRegistry::builtIn());

/// The checks notation extensions contribute: none.
[[nodiscard]] const std::vector<QualityCheck>& extensionQualityChecks();

/// The generic findings, then those of the named checks (a name that does not resolve is left out
/// silently) or, without names, of the notation's checks. The report carries the graph's
/// "graph.notation" ("IBIS" when unset, empty when unreadable). Never fails.
[[nodiscard]] QualityReport analyzeQuality(const ZGraph& graph, const NotationRegistry& registry = NotationRegistry::builtIn());

} // namespace zgraph::Notations
