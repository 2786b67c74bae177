#pragma once
// The directed cycles of a graph's instance edges, each as its edges in path order: the target of
// each edge is the source of the next, and the last edge leads back to the first one's source.
//
// A graph can hold more cycles than any host could use (a complete graph of 12 nodes has more than
// a hundred million), so the analysis lists at most a limit of them and says whether it has all.
#include "foundation/base_edge.hpp"
#include "model/zgraph.hpp"

#include <cstddef>
#include <vector>

namespace zgraph {

struct CycleAnalysis {
    static constexpr std::size_t defaultLimit = 10'000;

    /// Shortest first, then by the node order of each cycle's first node (its earliest one in node
    /// order), then by the order of the edges walked.
    std::vector<std::vector<Edge>> cycles;
    /// False when the graph has more cycles than the limit let through; `cycles` then holds
    /// `limit` of them.
    bool complete = true;

    [[nodiscard]] static CycleAnalysis analyze(const ZGraph& graph, std::size_t limit = defaultLimit);

    friend bool operator==(const CycleAnalysis&, const CycleAnalysis&) = default;
};

} // namespace zgraph
