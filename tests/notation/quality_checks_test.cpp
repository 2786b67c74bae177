// The generic quality checks and the named ones, with exact messages, severities, targets and order.
#include "notation/generic_quality_checks.hpp"
#include "notation/quality_check_spec.hpp"

#include "foundation/icon.hpp"
#include "foundation/zerror.hpp"
#include "model/attribute_access.hpp"
#include "model/attributes_group.hpp"
#include "model/attributes_node.hpp"
#include "style/node_style.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zgraph;

namespace {

using Findings = std::vector<MessageWithSeverity>;

// Builds the expected finding for a node target. Message, severity and target must all match,
// because the EXPECT_EQ comparisons below compare whole findings.
MessageWithSeverity atNode(std::string message, Severity severity, const char* node) {
    return {std::move(message), severity, QualityTarget::node(node)};
}
// Graph-level target. The tests below use it for findings about a group, a node type or a
// whole-graph count rather than about one node.
MessageWithSeverity atGraph(std::string message, Severity severity) {
    return {std::move(message), severity, QualityTarget::graph()};
}
// Edge targets are keyed by the two end node ids, not by the edge id. Two parallel edges from t to
// u therefore give identical targets.
MessageWithSeverity atEdge(std::string message, Severity severity, const char* from, const char* to) {
    return {std::move(message), severity, QualityTarget::edge(from, to)};
}

// Types T and U with edge type tu: T -> U; nodes added with their labels.
struct Fixture {
    // Starts from the standard attributes so that label, icon, style and logic attributes can be
    // set. T, U and the tu edge type are what node() and edge() fall back on.
    ZGraph graph = ZGraph().defineStandardAttributes().add(NodeTypeId("T")).add(NodeTypeId("U")).add(
        EdgeType(EdgeTypeId("tu"), NodeTypeId("T"), NodeTypeId("U")));

    // Adds a missing node type on the fly, so tests can use any type name, such as "Goal", "OR" or
    // the unknown-type marker. Chained calls mutate this fixture and return it.
    Fixture& node(const char* id, const char* type, const char* label = nullptr) {
        if (!graph.has(NodeTypeId(type)))
            graph = std::move(graph).add(NodeTypeId(type));
        graph = std::move(graph).add(NodeId(id), NodeTypeId(type));
        // Only a null label skips the set. An empty string is still stored, which is why node "c"
        // below is reported as Node "" while the unlabelled "b" shows as "Change Me".
        if (label)
            graph = set(std::move(graph), NodeId(id), Attributes::Node::label(), std::string(label));
        return *this;
    }
    // Reuses the edge type when the graph already has it. Otherwise it builds a new one from the
    // current types of the two end nodes, so both ends must be added first. Example: edge("back",
    // "u", "t", "ut") creates ut as U -> T.
    Fixture& edge(const char* id, const char* from, const char* to, const char* type = "tu") {
        const std::optional<EdgeType> found = graph.get(EdgeTypeId(type));
        const EdgeType edgeType = found ? *found : EdgeType(EdgeTypeId(type), graph.nodeType(NodeId(from)), graph.nodeType(NodeId(to)));
        if (!found)
            graph = std::move(graph).add(edgeType);
        graph = std::move(graph).add(Edge(EdgeId(id), NodeId(from), NodeId(to)), edgeType);
        return *this;
    }
};

} // namespace

TEST(GenericQualityChecks, AnEmptyGraphHasNoFindings) {
    EXPECT_TRUE(GenericQualityChecks::analyze(ZGraph()).empty());
}

TEST(GenericQualityChecks, UnknownTypesAndDisconnectedNodesInOrder) {
    Fixture f;
    // "b" gets no label, so every finding that names it shows "Change Me".
    f.node("lost", "__UNKNOWN_NODE_TYPE__", "Lost one").node("a", "T", "A").node("b", "U");
    // The "odd" edge uses the unknown-edge-type marker as its type name. It yields the one
    // invalid-edge-type error, targeted at its ends b -> a.
    f.edge("ab", "a", "b").edge("odd", "b", "a", "__UNKNOWN_EDGE_TYPE__:U->T");
    f.node("c", "T", "");
    // The expected order is unknown node types, then invalid edge types, then disconnected nodes,
    // each in insertion order. "a" and "b" are joined by edges and so are never reported as
    // disconnected.
    const Findings expected = {
        atNode("Node \"Lost one\" uses an unknown node type for this notation", Severity::error, "lost"),
        atEdge("Edge from \"Change Me\" to \"A\" uses an invalid edge type for this notation", Severity::error, "b", "a"),
        atNode("Node \"Lost one\" is disconnected (no edges)", Severity::warning, "lost"),
        atNode("Node \"\" is disconnected (no edges)", Severity::warning, "c"),
    };
    EXPECT_EQ(GenericQualityChecks::analyze(f.graph), expected);
}

// Only "outer" has its group type set to the unknown id. "inner" sits under it but adds no
// finding. The one finding names the group by its label and targets the whole graph.
TEST(GenericQualityChecks, OnlyAGroupsOwnUnknownTypeCountsAndPointsAtTheGraph) {
    const GroupTypeId unknown("__UNKNOWN_GROUP_TYPE__");
    ZGraph graph = ZGraph().defineStandardAttributes().add(Group("outer"), Group::root()).add(Group("inner"), Group("outer"));
    graph = set(std::move(graph), std::optional<Group>(Group("outer")), Attributes::Group::groupType(), unknown);
    graph = set(std::move(graph), std::optional<Group>(Group("outer")), Attributes::Group::label(), std::string("Outer"));
    EXPECT_EQ(GenericQualityChecks::unknownGroupTypes(graph),
              (Findings{atGraph("Group \"Outer\" uses an unknown group type for this notation", Severity::error)}));
}

// T and U both carry the same unknown icon name. Only T's iconOnly style displays the icon, so U
// with bareText is not reported. The finding names the node type, not a node.
TEST(GenericQualityChecks, AnIconNothingKnowsIsReportedOnlyWhereTheStyleShowsIt) {
    Fixture f;
    f.node("a", "T").node("b", "U");
    IconInfo icon;
    icon.iconName = "no-such-icon";
    f.graph = set(std::move(f.graph), NodeTypeId("T"), Attributes::Node::iconInfo(), icon);
    f.graph = set(std::move(f.graph), NodeTypeId("U"), Attributes::Node::iconInfo(), icon);
    f.graph = set(std::move(f.graph), NodeTypeId("T"), Attributes::Node::nodeStyle(), NodeStyle::iconOnly);
    f.graph = set(std::move(f.graph), NodeTypeId("U"), Attributes::Node::nodeStyle(), NodeStyle::bareText);
    EXPECT_EQ(GenericQualityChecks::unresolvableIcons(f.graph),
              (Findings{atGraph("Node type \"T\" uses an unknown icon \"no-such-icon\"", Severity::warning)}));
    // A built-in icon is known.
    icon.iconName = BuiltinIcons::names().front();
    // T now uses the first built-in icon name, and U is still hidden by bareText, so there is
    // nothing left to report.
    f.graph = set(std::move(f.graph), NodeTypeId("T"), Attributes::Node::iconInfo(), icon);
    EXPECT_TRUE(GenericQualityChecks::unresolvableIcons(f.graph).empty());
}

TEST(GenericQualityChecks, JunctorsTheLogicAlreadyImplies) {
    Fixture f;
    // node() adds the types "OrJunctor", "AndJunctor" and "OR" as new node types, one node each.
    f.node("or", "OrJunctor").node("and", "AndJunctor").node("OR1", "OR");
    // Copies the fixture graph for each case, so logic set in one case never leaks into the next.
    // std::nullopt leaves the diagram logic attribute unset.
    auto under = [&](std::optional<DiagramLogic> logic) {
        ZGraph graph = f.graph;
        if (logic)
            graph = set(std::move(graph), std::optional<Group>(), Attributes::Group::diagramLogic(), *logic);
        return GenericQualityChecks::redundantJunctor(graph);
    };
    const std::string sufficient = " is a OrJunctor, but Sufficient Cause logic already treats multiple unjoined inputs as "
                                   "implicit OR. Replace the junctor with direct edges.";
    // Under sufficient-cause logic, both OR-like nodes ("OrJunctor" and "OR") are flagged in
    // insertion order, and the AND junctor is not. Neither node has a label, hence "Change Me".
    EXPECT_EQ(under(DiagramLogic::sufficientCause),
              (Findings{atNode("Node \"Change Me\"" + sufficient, Severity::warning, "or"),
                        atNode("Node \"Change Me\" is a OR, but Sufficient Cause logic already treats multiple unjoined "
                               "inputs as implicit OR. Replace the junctor with direct edges.",
                               Severity::warning, "OR1")}));
    // Necessary-condition logic flags only the AND junctor.
    EXPECT_EQ(under(DiagramLogic::necessaryCondition),
              (Findings{atNode("Node \"Change Me\" is a AndJunctor, but Necessary Condition logic already treats multiple "
                               "unjoined inputs as implicit AND. Replace the junctor with direct edges.",
                               Severity::warning, "and")}));
    // With no logic, or no logic attribute at all, no junctor counts as redundant.
    EXPECT_TRUE(under(DiagramLogic::noLogic).empty());
    EXPECT_TRUE(under(std::nullopt).empty());
}

// Each case gives the input text, the parsed spec and the text written back. The cases pin down
// how parsing trims the name and splits parameters.
TEST(QualityCheckSpec, ParsesAndWritesBack) {
    struct Case {
        const char* text;
        QualityCheckSpec spec;
        const char* written;
    };
    // Surrounding whitespace around a bare name is trimmed, and "()" writes back as no
    // parentheses. The blank before "(" stays in the name, "exactlyOne ". Truly empty items
    // between commas are dropped, but a blank item becomes "". A ")" before "(" makes the whole
    // text the name. Anything after ")" is discarded.
    const std::vector<Case> cases = {
        {"treeStructure", {"treeStructure", {}}, "treeStructure"},
        {"  treeStructure()\n", {"treeStructure", {}}, "treeStructure"},
        {"nodeCountRange(Goal,  1 , 3)", {"nodeCountRange", {"Goal", "1", "3"}}, "nodeCountRange(Goal, 1, 3)"},
        {"exactlyOne (Goal)", {"exactlyOne ", {"Goal"}}, "exactlyOne (Goal)"},
        {"x(a,,b)", {"x", {"a", "b"}}, "x(a, b)"},
        {"x(a, ,b)", {"x", {"a", "", "b"}}, "x(a, , b)"},
        {"x)a(b", {"x)a(b", {}}, "x)a(b"},
        {"x(a)tail", {"x", {"a"}}, "x(a)"},
    };
    // Both the parsed value and the round-tripped text are checked. Each case streams its input so
    // a failure shows which text broke.
    for (const Case& c : cases) {
        const QualityCheckSpec spec = QualityCheckSpec::parse(c.text);
        EXPECT_EQ(spec, c.spec) << c.text;
        EXPECT_EQ(spec.specString(), c.written) << c.text;
    }
}

// Every case must throw a parsingError with the exact message. The cases cover wrong parameter
// counts, non-integer and empty numbers, and a number too large for its integer, which all give
// the same nodeCountRange message. They also cover names that are unknown because of a kept
// trailing blank or a different letter case.
TEST(QualityCheckRegistry, RefusesWrongParametersAndUnknownNames) {
    const std::string range = "qualityCheck 'nodeCountRange' requires 3 parameters: nodeCountRange(NodeTypeName, min, max)";
    // The unknown-name message lists the available checks in a fixed order.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"exactlyOne", "qualityCheck 'exactlyOne' requires exactly 1 parameter: exactlyOne(NodeTypeName)"},
        {"exactlyOne(a, b)", "qualityCheck 'exactlyOne' requires exactly 1 parameter: exactlyOne(NodeTypeName)"},
        {"nodeCountRange(Goal, 1.5, 3)", range},
        {"nodeCountRange(Goal, , 3)", range},
        {"nodeCountRange(Goal, 1)", range},
        {"nodeCountRange(Goal, 1, 99999999999999999999)", range},
        {"labelLength(x)", "qualityCheck 'labelLength' requires 1 parameter: labelLength(maxWords)"},
        {"exactlyOne (Goal)", "Unknown qualityCheck 'exactlyOne '. Available: treeStructure, disconnectedNodes, "
                              "noParallelEdges, redundantJunctor, exactlyOne, nodeCountRange, labelLength"},
        {"TreeStructure", "Unknown qualityCheck 'TreeStructure'. Available: treeStructure, disconnectedNodes, "
                          "noParallelEdges, redundantJunctor, exactlyOne, nodeCountRange, labelLength"},
    };
    for (const auto& [text, message] : cases) {
        // resolve either throws or returns a check. Returning at all is recorded as a failure for
        // that text.
        try {
            (void)QualityCheckRegistry::resolve(QualityCheckSpec::parse(text));
            ADD_FAILURE() << text << ": resolved";
        } catch (const ZError& error) {
            // The description adds the "Parsing error: " prefix to the message.
            EXPECT_EQ(error, ZError::parsingError(message)) << text;
            EXPECT_EQ(error.description(), "Parsing error: " + message) << text;
        }
    }
}

TEST(QualityCheckRegistry, TheNamedChecks) {
    // resolve turns the parsed spec into a callable check, and run applies it to the given graph.
    auto run = [](const char* spec, const ZGraph& graph) {
        return QualityCheckRegistry::resolve(QualityCheckSpec::parse(spec))(graph);
    };
    Fixture f;
    // Three Goal nodes: g2's label is empty, and g1 has four words.
    f.node("g1", "Goal", "Grow the business fast").node("g2", "Goal", "").node("g3", "Goal", "Win");
    f.node("t", "T", "Top").node("u", "U", "Down");
    // Three parallel tu edges run from t to u, and "back" runs the other way under a new type, ut:
    // U -> T.
    f.edge("tu1", "t", "u").edge("tu2", "t", "u").edge("tu3", "t", "u");
    f.edge("back", "u", "t", "ut");

    // The count is reported as a number: three Goal nodes give "found 3".
    EXPECT_EQ(run("exactlyOne(Goal)", f.graph),
              (Findings{atGraph("Expected exactly 1 Goal node but found 3", Severity::error)}));
    // T has exactly one node, so there are no findings.
    EXPECT_EQ(run("exactlyOne(T)", f.graph), Findings{});
    // With zero matching nodes the message says "none" rather than "0".
    EXPECT_EQ(run("exactlyOne(Missing)", f.graph),
              (Findings{atGraph("Expected exactly 1 Missing node but found none", Severity::error)}));
    // Negative bounds are accepted. The count of 1 lies outside -2..0, and the recommendation is
    // printed as min and max joined by "-", giving "-2-0".
    EXPECT_EQ(run("nodeCountRange(T, -2, 0)", f.graph),
              (Findings{atGraph("T count is 1 (recommended: -2-0)", Severity::warning)}));
    // With no Missing nodes there is no finding for the range -2..0.
    EXPECT_EQ(run("nodeCountRange(Missing, -2, 0)", f.graph), Findings{});
    // u has three parents through tu1, tu2 and tu3, so each parallel edge counts. t has one
    // parent, u via "back", which is within the limit. The message uses the type name and the
    // label.
    EXPECT_EQ(run("treeStructure", f.graph),
              (Findings{atNode("U \"Down\" has 3 parent nodes (tree structure expects at most 1)", Severity::warning, "u")}));
    // Both ends are named by their labels, and the message uses em dashes (U+2014).
    const std::string twice = "\"Top\" \u2014 \"Down\" is drawn more than once \u2014 at most one edge between two nodes";
    // Three t -> u edges give two identical findings, one for each edge beyond the first. The
    // reverse edge u -> t adds no finding.
    EXPECT_EQ(run("noParallelEdges", f.graph),
              (Findings{atEdge(twice, Severity::error, "t", "u"), atEdge(twice, Severity::error, "t", "u")}));
    // labelLength(0) flags every node whose label has at least one word, in insertion order. g2's
    // empty label has zero words and is skipped. "1 words" has no singular form.
    EXPECT_EQ(run("labelLength(0)", f.graph),
              (Findings{atNode("Node \"Grow the business fast\" has 4 words (recommended: 0 or fewer)", Severity::warning, "g1"),
                        atNode("Node \"Win\" has 1 words (recommended: 0 or fewer)", Severity::warning, "g3"),
                        atNode("Node \"Top\" has 1 words (recommended: 0 or fewer)", Severity::warning, "t"),
                        atNode("Node \"Down\" has 1 words (recommended: 0 or fewer)", Severity::warning, "u")}));
}

TEST(QualityCheckRegistry, LabelLengthCountsWordsBetweenWholeBlankCharacters) {
    // A blank carrying a combining mark is one character, not a blank, and so separates nothing.
    const std::pair<const char*, int> cases[] = {
        {"w1 \u0301w2 w3 w4", 3},
        {"  two   words ", 2},
        {"one\u00a0word", 1},
    };
    // One resolved check is reused for every case, and each case gets a fresh Fixture with a
    // single node.
    const QualityCheck check = QualityCheckRegistry::resolve(QualityCheckSpec::parse("labelLength(0)"));
    for (const auto& [label, words] : cases) {
        Fixture f;
        f.node("n", "T", label);
        EXPECT_EQ(check(f.graph), (Findings{atNode("Node \"" + std::string(label) + "\" has " + std::to_string(words) +
                                                       " words (recommended: 0 or fewer)",
                                                   Severity::warning, "n")}))
            << label;
    }
}
