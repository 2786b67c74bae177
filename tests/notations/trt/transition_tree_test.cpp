// The Transition Tree's own words, byte for byte: its texts and type descriptions. What it
// installs, its colours and its registry row are tested with the other two trees
// (shared/cause_effect_trees_test.cpp).
#include "notations/trt/transition_tree.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zgraph;
using Notations::TransitionTree;

// The id is "TRT", and its diagram logic is sufficientCause, which every edge description below
// restates.
TEST(TransitionTree, TextsByteForByte) {
    // Written with byte escapes: the em dash U+2014, the ellipsis U+2026, the arrow U+2192.
    EXPECT_EQ(TransitionTree::id(), NotationId("TRT"));
    EXPECT_EQ(TransitionTree::diagramLogic(), DiagramLogic::sufficientCause);
    EXPECT_EQ(TransitionTree::description(),
              "Provides a step-by-step action plan for implementing change by linking concrete actions to "
              "their expected effects, answering 'How to cause the change?'");
    EXPECT_EQ(
        TransitionTree::purpose(),
        "The Transition Tree is the most granular of the TOC Thinking Process tools. It specifies each "
        "action required to implement a change, the existing reality that action acts on, and the effect it "
        "produces \xE2\x80\x94 using sufficient-cause logic. Unlike a task list, every step in a TRT is a "
        "logical claim you can verify and challenge. The TRT bridges the gap between the strategic milestone "
        "plan (PRT) and actual execution, answering: \"How to cause the change, step by step?\"");
    EXPECT_EQ(TransitionTree::whenToUse(),
              (std::vector<std::string>{
                  "Implementation planning: converting a Prerequisite Tree milestone plan into concrete, "
                  "ordered actions.",
                  "Communicating a change plan to the team executing it \xE2\x80\x94 making the 'why this "
                  "action' visible, not just 'what to do'.",
                  "Reviewing an action plan for logical soundness before execution begins.",
                  "Post-implementation review: checking whether actions produced the expected effects and "
                  "updating the tree.",
                  "As the final step in a full TOC Thinking Process sequence (CRT \xE2\x86\x92 EC "
                  "\xE2\x86\x92 FRT \xE2\x86\x92 PRT \xE2\x86\x92 TRT).",
              }));
    // History is checked by its ending only, and the full text is printed when the check fails.
    EXPECT_TRUE(TransitionTree::history().ends_with(
        " In practice, the TRT is used less frequently than the other tools because its level of detail is "
        "only warranted for complex, high-stakes change initiatives."))
        << TransitionTree::history();
    // The history must also mention "2007" somewhere in its text.
    EXPECT_NE(TransitionTree::history().find("2007"), std::string::npos);
}

// The expected lists follow the order of NodeTypes::all() and EdgeTypes::all(). Reordering either
// a type list or a description fails the test.
TEST(TransitionTree, TypeDescriptionsByteForByte) {
    // Six node descriptions. The last belongs to the AND junctor, the only type that is not a kind
    // of condition or action.
    const std::vector<std::string> nodeDescriptions{
        "An obstacle or resistance condition that must be overcome before the next action can succeed. "
        "Grounds the plan in observable reality.",
        "An expected result of a concrete action. Each action produces an effect that enables the next step "
        "in the implementation chain.",
        "The target condition the plan aims to reach. Confirms that the sequence of actions achieves the "
        "intended outcome.",
        "A condition already present in the environment that enables or constrains the planned actions "
        "\xE2\x80\x94 not itself an action.",
        "A concrete action taken by the implementer. The primary building block of the Transition Tree "
        "\xE2\x80\x94 actions drive all subsequent effects.",
        "Conjunctive cause \xE2\x80\x94 all inputs must be present together to produce the downstream "
        "effect.",
    };
    // Twenty-three edge descriptions. The first fifteen are sufficient-cause links between
    // non-junctor types, the next five feed the AND junctor, and the last three leave it.
    const std::vector<std::string> edgeDescriptions{
        "Sufficient cause \xE2\x80\x94 an obstacle or resistance condition drives another obstacle.",
        "Sufficient cause \xE2\x80\x94 an obstacle, once overcome, leads to an Intermediate Effect.",
        "Sufficient cause \xE2\x80\x94 overcoming an obstacle directly produces the target Desirable Effect.",
        "Sufficient cause \xE2\x80\x94 an action's result reveals or triggers another obstacle to address.",
        "Sufficient cause \xE2\x80\x94 one action result enables the next step in the implementation chain.",
        "Sufficient cause \xE2\x80\x94 an action result leads to the target Desirable Effect.",
        "Sufficient cause \xE2\x80\x94 reaching a target state exposes a further obstacle. Captures "
        "cascading implementation challenges.",
        "Sufficient cause \xE2\x80\x94 one Desirable Effect enables a further intermediate step.",
        "Sufficient cause \xE2\x80\x94 one Desirable Effect reinforces or leads to another. A virtuous-cycle "
        "step.",
        "Sufficient cause \xE2\x80\x94 a pre-existing environmental condition gives rise to an obstacle.",
        "Sufficient cause \xE2\x80\x94 a pre-existing condition contributes to an Intermediate Effect.",
        "Sufficient cause \xE2\x80\x94 a pre-existing condition contributes to a Desirable Effect.",
        "Sufficient cause \xE2\x80\x94 a concrete action encounters an obstacle. Documents expected "
        "resistance.",
        "Sufficient cause \xE2\x80\x94 a concrete action produces an Intermediate Effect. The primary "
        "implementation link.",
        "Sufficient cause \xE2\x80\x94 a concrete action directly produces the target Desirable Effect.",
        "An obstacle contributes to an AND junctor \xE2\x80\x94 all inputs required together to produce the "
        "downstream effect.",
        "An Intermediate Effect contributes to an AND junctor.",
        "A Desirable Effect contributes to an AND junctor.",
        "A Given condition contributes to an AND junctor.",
        "A concrete action contributes to an AND junctor \xE2\x80\x94 combined with other inputs to produce "
        "the downstream effect.",
        "An AND junctor \xE2\x80\x94 when all inputs are present \xE2\x80\x94 produces an obstacle.",
        "An AND junctor drives an Intermediate Effect when all inputs are present.",
        "An AND junctor drives a Desirable Effect when all inputs are present.",
    };
    // Sizes are asserted first so that the index loop cannot read past either expected list.
    const std::vector<NodeTypeDefinition> nodes = TransitionTree::NodeTypes::allDefinitions();
    ASSERT_EQ(nodes.size(), nodeDescriptions.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Each definition must pair with the type at the same index in all(), so both lists stay
        // aligned.
        EXPECT_EQ(nodes[i].nodeType, TransitionTree::NodeTypes::all()[i]);
        EXPECT_EQ(nodes[i].description, nodeDescriptions[i]) << i;
    }
    // Edge definitions are checked the same way against EdgeTypes::all(), with the index printed
    // on a mismatch.
    const std::vector<EdgeTypeDefinition> edges = TransitionTree::EdgeTypes::allDefinitions();
    ASSERT_EQ(edges.size(), edgeDescriptions.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_EQ(edges[i].edgeType, TransitionTree::EdgeTypes::all()[i]);
        EXPECT_EQ(edges[i].description, edgeDescriptions[i]) << i;
    }
}
