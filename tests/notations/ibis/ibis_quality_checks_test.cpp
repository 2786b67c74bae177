// The two IBIS checks on small argument graphs: their exact messages, in node order.
#include "notations/ibis/ibis.hpp"

#include "model/attributes_node.hpp"
#include "notations/annotation/annotation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace zgraph;
using Notations::Ibis;

namespace {

// The message of an unanswered Question with the label; the dash is U+2014.
std::string unanswered(const std::string& label) {
    // The label is inserted as it stands, with no escaping. A label holding quotes, such as Which
    // "cache"?, appears inside the outer quotes unchanged.
    return "Question \"" + label +
           "\" has no Answer \xE2\x80\x94 every Question should have at least one Answer";
}

// An IBIS graph with the nodes (id, type) and edges (type, from, to), edge ids numbered.
ZGraph argument(const std::vector<std::pair<const char*, const char*>>& nodes,
                const std::vector<std::vector<const char*>>& edges) {
    ZGraph graph = Ibis::addNotation(ZGraph());
    for (const auto& [id, type] : nodes)
        graph = std::move(graph).add(NodeId(id), NodeTypeId(type));
    // Pre-increment names the edges e1, e2 and so on in list order. Each edge vector is read as
    // {type, from, to}, so it needs three entries.
    int n = 0;
    for (const auto& edge : edges)
        graph = std::move(graph).addEdge("e" + std::to_string(++n), edge[0], edge[1], edge[2]);
    return graph;
}

// Sets the node's own label attribute. Nodes left unlabelled report "Change Me" in the messages
// throughout these tests.
ZGraph labelled(ZGraph graph, const char* node, const char* label) {
    return std::move(graph).set(NodeId(node), Attributes::Node::label().attribute(label));
}

std::vector<std::string> messages(const std::vector<MessageWithSeverity>& findings) {
    std::vector<std::string> texts;
    for (const MessageWithSeverity& finding : findings) {
        // Both checks report only warnings. A finding of any other severity fails here, while the
        // list keeps the findings in the order given.
        EXPECT_EQ(finding.severity, Severity::warning);
        texts.push_back(finding.message);
    }
    return texts;
}

} // namespace

TEST(IbisQualityChecks, AnEmptyGraphHasNoFindings) {
    // Neither check needs the IBIS types to exist. A bare ZGraph, or an install with no nodes,
    // yields no findings rather than failing.
    EXPECT_TRUE(Ibis::multipleParents(ZGraph()).empty());
    EXPECT_TRUE(Ibis::unansweredQuestions(ZGraph()).empty());
    EXPECT_TRUE(Ibis::multipleParents(Ibis::addNotation(ZGraph())).empty());
}

TEST(IbisQualityChecks, MultipleParentsCountsEveryEdgeEndingAtTheNode) {
    // The two identical supports edges from a to p each count, so p has 2 parents though only one
    // node points at it. The check counts edges, not distinct source nodes.
    ZGraph graph = argument({{"q1", "Question"}, {"q2", "Question"}, {"a", "Answer"}, {"p", "Pro"}},
                            {{"answered_by", "q1", "a"},
                             {"answered_by", "q2", "a"},
                             {"supports", "a", "p"},
                             {"supports", "a", "p"}});
    graph = labelled(std::move(graph), "a", "Use a cache");
    const std::vector<MessageWithSeverity> findings = Ibis::multipleParents(graph);
    EXPECT_EQ(messages(findings),
              (std::vector<std::string>{
                  "Answer \"Use a cache\" has 2 parent nodes (tree structure expects at most 1)",
                  "Pro \"Change Me\" has 2 parent nodes (tree structure expects at most 1)"}));
    ASSERT_EQ(findings.size(), 2u);
    // The targets are nodes in node order: a, then p.
    EXPECT_EQ(findings[0].target, QualityTarget::node("a"));
    EXPECT_EQ(findings[1].target, QualityTarget::node("p"));
}

TEST(IbisQualityChecks, AnnotationEdgesCountAsParents) {
    // Annotation node and edge types are added on top of IBIS. The annotates__Question edges run
    // from each Question to the note, and multipleParents counts them like any other edge, so one
    // note on two Questions is flagged.
    ZGraph graph =
        Notations::Annotation::addEdgeTypes(Notations::Annotation::addNodeTypes(Ibis::addNotation(ZGraph())));
    graph = std::move(graph)
                .add(NodeId("q"), NodeTypeId("Question"))
                .add(NodeId("note"), NodeTypeId("Annotation"));
    graph = std::move(graph).add(NodeId("q0"), NodeTypeId("Question"));
    graph = std::move(graph).addEdge("e1", "annotates__Question", "q", "note");
    graph = std::move(graph).addEdge("e2", "annotates__Question", "q0", "note");
    EXPECT_EQ(messages(Ibis::multipleParents(graph)),
              (std::vector<std::string>{
                  "Annotation \"Change Me\" has 2 parent nodes (tree structure expects at most 1)"}));
}

TEST(IbisQualityChecks, UnansweredQuestions) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> nodes;
        std::vector<std::vector<const char*>> edges;
        std::vector<std::string> reported; // node ids
    };
    // In "only to a Question", an edge to another Question answers nothing, and q2 has no outgoing
    // edge, so both are reported. In "only from the Answer", an edge into the Question from an
    // Answer does not count either.
    const std::vector<Case> cases{
        {"answered", {{"q", "Question"}, {"a", "Answer"}}, {{"answered_by", "q", "a"}}, {}},
        {"no outgoing edges", {{"q", "Question"}}, {}, {"q"}},
        {"only to a Question",
         {{"q", "Question"}, {"q2", "Question"}},
         {{"question_questions_question", "q", "q2"}},
         {"q", "q2"}},
        {"only from the Answer",
         {{"q", "Question"}, {"a", "Answer"}},
         {{"answer_questions_question", "a", "q"}},
         {"q"}},
        {"node order, not id order", {{"q2", "Question"}, {"q1", "Question"}}, {}, {"q2", "q1"}},
    };
    for (const Case& c : cases) {
        const ZGraph graph = argument(c.nodes, c.edges);
        // Every node is unlabelled, so all expected messages read "Change Me" and only the targets
        // tell the cases apart.
        const std::vector<std::string> expected(c.reported.size(), unanswered("Change Me"));
        EXPECT_EQ(messages(Ibis::unansweredQuestions(graph)), expected) << c.name;
        std::vector<std::string> targets;
        // Targets are read as node ids in the order the findings come, which is node order, not id
        // order, as the last case shows.
        for (const MessageWithSeverity& finding : Ibis::unansweredQuestions(graph))
            targets.push_back(finding.target.asNode()->id);
        EXPECT_EQ(targets, c.reported) << c.name;
    }
}

TEST(IbisQualityChecks, AnyEdgeTypeToAnAnswerAnswers) {
    // An edge type of another vocabulary, from Question to Answer.
    ZGraph graph = argument({{"q", "Question"}, {"a", "Answer"}}, {})
                       .addEdgeType("proposes", "Question", "Answer")
                       .addEdge("e1", "proposes", "q", "a");
    // Only the target's type matters, not the edge type. An edge type from outside IBIS, running
    // from Question to Answer, still counts as an answer.
    EXPECT_TRUE(Ibis::unansweredQuestions(graph).empty());
}

TEST(IbisQualityChecks, LabelsComeThroughTheInheritanceChain) {
    ZGraph graph = argument({{"q", "Question"}}, {});
    EXPECT_EQ(
        messages(Ibis::unansweredQuestions(graph)),
        (std::vector<std::string>{"Question \"Change Me\" has no Answer \xE2\x80\x94 every Question should "
                                  "have at least one Answer"}));
    // A label set on the Question node type applies to every Question without its own label. The
    // label on node q set next takes precedence over it.
    graph = std::move(graph).set(NodeTypeId("Question"), Attributes::Node::label().attribute("Open"));
    EXPECT_EQ(messages(Ibis::unansweredQuestions(graph)), (std::vector<std::string>{unanswered("Open")}));
    graph = labelled(std::move(graph), "q", "Which \"cache\"?");
    EXPECT_EQ(messages(Ibis::unansweredQuestions(graph)),
              (std::vector<std::string>{unanswered("Which \"cache\"?")}));
}

TEST(IbisQualityChecks, NodesWithoutAResolvableTypeArePassedOver) {
    // "x" and "y" keep their mapping to Ghost, which the type graph no longer holds: a damaged graph.
    ZGraph graph = Ibis::addNotation(ZGraph()).addNodeType("Ghost");
    graph = std::move(graph).add(NodeId("q"), NodeTypeId("Question")).add(NodeId("y"), NodeTypeId("Ghost"));
    graph = std::move(graph).add(NodeId("x"), NodeTypeId("Ghost"));
    graph = std::move(graph)
                .addEdgeType("to_ghost", "Question", "Ghost")
                .addEdgeType("ghost_to", "Ghost", "Ghost");
    graph = std::move(graph).addEdge("e1", "to_ghost", "q", "x").addEdge("e2", "ghost_to", "y", "x");
    // The metagraph of a fresh IBIS install has no Ghost type, while x and y still map to Ghost.
    const ZGraph damaged =
        graph.updatedSelfWith({.graph = graph.typedGraph().updatedSelfWith(
                                   {.metagraph = Ibis::addNotation(ZGraph()).typedGraph().metagraph()})});
    // x has two incoming edges, but its type cannot be resolved, so multipleParents skips it. q is
    // still unanswered, because its only edge goes to x, which is not an Answer.
    EXPECT_TRUE(Ibis::multipleParents(damaged).empty());
    EXPECT_EQ(messages(Ibis::unansweredQuestions(damaged)),
              (std::vector<std::string>{unanswered("Change Me")}));
    // The same graph undamaged reports the Ghost with two parents.
    EXPECT_EQ(messages(Ibis::multipleParents(graph)),
              (std::vector<std::string>{
                  "Ghost \"Change Me\" has 2 parent nodes (tree structure expects at most 1)"}));
}
