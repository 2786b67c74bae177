/*
 * Lists the graph's raw cycles through the typed graph, at most `limit`, and passes on whether the
 * listing is complete.
 */
#include "notation/cycle_analysis.hpp"

#include <utility>

namespace zgraph {

CycleAnalysis CycleAnalysis::analyze(const ZGraph& graph, std::size_t limit) {
    CycleListing<Edge> found = graph.typedGraph().detectRawCycles(limit);
    return CycleAnalysis{.cycles = std::move(found.cycles), .complete = found.complete};
}

} // namespace zgraph
