#pragma once
// Checks shared by the graph document tests.
#include "model/zgraph.hpp"
#include "support/invariants.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <utility>
#include <vector>

namespace zgraph {

// Failed expectations print the graph's debug text.
inline void PrintTo(const ZGraph& graph, std::ostream* os) {
    *os << graph.debugDescription();
}

} // namespace zgraph

namespace zgraph::testing {

/// Whether the graph and every structure it holds keep their rules, naming the first that is
/// broken: `ASSERT_TRUE(invariantsHold(g)) << step;` after each edit.
using test_support::invariantsHold;

inline NodeId N(const char* id) {
    return NodeId(id);
}
inline NodeTypeId NT(const char* id) {
    return NodeTypeId(id);
}
inline EdgeId E(const char* id) {
    return EdgeId(id);
}
inline EdgeTypeId ET(const char* id) {
    return EdgeTypeId(id);
}
inline Group G(const char* id) {
    return Group(id);
}
inline Edge edge(const char* id, const char* from, const char* to) {
    return Edge(EdgeId(id), NodeId(from), NodeId(to));
}
inline EdgeType edgeType(const char* id, const char* from, const char* to) {
    return EdgeType(EdgeTypeId(id), NodeTypeId(from), NodeTypeId(to));
}

/// A text attribute of the target with the default text "default".
inline AttributeDefinition textDefinition(const char* id, AttributeTarget target, const char* name = "",
                                          const char* defaultValue = "default") {
    return AttributeDefinition{AttributeId(id), name, "", defaultValue, AttributeKind::persistent, target, "String"};
}

/// One text attribute of each target, for the tests of inherited values.
inline const AttributeDefinition& nodeA() {
    static const AttributeDefinition d = textDefinition("node.a", AttributeTarget::node);
    return d;
}
inline const AttributeDefinition& edgeA() {
    static const AttributeDefinition d = textDefinition("edge.a", AttributeTarget::edge);
    return d;
}
inline const AttributeDefinition& graphA() {
    static const AttributeDefinition d = textDefinition("group.a", AttributeTarget::graph);
    return d;
}

/// A graph equal to the given one that shares none of its collections with it, to compare with
/// after an edit: a plain copy shares the very collections a faulty edit would change.
inline ZGraph independentCopy(const ZGraph& graph) {
    const TypedGraph& t = graph.typedGraph();
    TypedGraph typed(TypedGraph(), {.graph = t.graph(),
                                    .metagraph = t.metagraph(),
                                    .nodeTypes = t.nodeTypeMapping(),
                                    .edgeTypes = t.edgeTypeMapping()});
    return ZGraph(std::move(typed), graph.ads(), graph.groupStructure(), graph.nextItemOrder());
}

/// `edit` is called once with the graph as `const&` and once with a copy as `&&`, e.g.
///     [](auto&& g) { return std::forward<decltype(g)>(g).add(N("a"), NT("T")); }
/// Both must throw exactly `expected` and leave their graph as it was (counter included), keeping
/// the rules it kept: equality does not see the indexes. (Some tests assemble graphs that break a
/// rule on purpose.)
template <typename Edit> void expectFailure(const ZGraph& graph, Edit edit, const ZError& expected) {
    const ZGraph before = independentCopy(graph);
    const bool kept = invariantsHold(graph);
    auto expectThrows = [&](auto run, const char* form) {
        try {
            (void)run();
            ADD_FAILURE() << form << ": no error, expected: " << expected.description();
        } catch (const ZError& error) {
            EXPECT_EQ(error, expected) << form << ": " << error.description();
            EXPECT_EQ(error.description(), expected.description()) << form;
        }
    };
    expectThrows([&] { return edit(graph); }, "const&");
    EXPECT_EQ(graph, before) << "a failed copying edit changed its receiver";
    if (kept) {
        EXPECT_TRUE(invariantsHold(graph)) << "after the failed copying edit";
    }
    ZGraph inPlace = graph;
    expectThrows([&] { return edit(std::move(inPlace)); }, "&&");
    EXPECT_EQ(inPlace, before) << "a failed in-place edit changed the graph";
    if (kept) {
        EXPECT_TRUE(invariantsHold(inPlace)) << "after the failed in-place edit";
    }
}

/// The graph with each listed element that it still holds deleted in turn: what deleting the list
/// as one batch must give.
template <typename Id> ZGraph deletedInTurn(ZGraph graph, const std::vector<Id>& list) {
    for (std::size_t k = 0; k < list.size(); ++k)
        if (graph.has(list[k])) {
            graph = std::move(graph).delete_(list[k]);
            EXPECT_TRUE(invariantsHold(graph)) << "after deleting the element listed at " << k;
        }
    return graph;
}

/// The item order stamped on an element, or absent.
inline std::optional<std::string> itemOrder(const ZGraph& graph, const std::string& id, const char* attribute) {
    return graph.ads().getAttribute(id, AttributeId(attribute));
}

} // namespace zgraph::testing
