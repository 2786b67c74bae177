// The Current Reality Tree's own words, byte for byte: its texts and type descriptions. What it
// installs, its colours and its registry row are tested with the other two trees
// (shared/cause_effect_trees_test.cpp).
#include "notations/crt/current_reality_tree.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zgraph;
using Notations::CurrentRealityTree;

// Compares id, logic, description, purpose and whenToUse exactly. History is checked only by two
// substrings.
TEST(CurrentRealityTree, TextsByteForByte) {
    // Written with byte escapes: the em dash U+2014, the ellipsis U+2026, straight quotes.
    EXPECT_EQ(CurrentRealityTree::id(), NotationId("CRT"));
    // Sufficient-cause logic matches the "If… then…" reading that the purpose text describes.
    EXPECT_EQ(CurrentRealityTree::diagramLogic(), DiagramLogic::sufficientCause);
    EXPECT_EQ(
        CurrentRealityTree::description(),
        "Reveals root causes of problems by tracing cause-and-effect links from Undesirable Effects down "
        "to core drivers, answering 'What to change?'");
    // The purpose string is built from adjacent literals joined into one. Each escape is followed
    // by a space or quote, so none needs a split to end the hex escape.
    EXPECT_EQ(
        CurrentRealityTree::purpose(),
        "The Current Reality Tree starts with a set of Undesirable Effects (UDEs) \xE2\x80\x94 problems "
        "you can observe right now \xE2\x80\x94 and traces their cause-and-effect relationships downward "
        "until you find the root cause that drives most or all of them. Because everything is connected "
        "through \"If\xE2\x80\xA6 then\xE2\x80\xA6\" sufficient-cause logic, every link in the tree is "
        "verifiable. Identifying the root cause answers the first Theory of Constraints question: "
        "\"What to change?\"");
    // Order matters: the vector is compared whole, so reordering the list fails.
    EXPECT_EQ(
        CurrentRealityTree::whenToUse(),
        (std::vector<std::string>{
            "Root cause analysis when multiple symptoms suggest a shared underlying cause.",
            "Organisational problem-solving: finding the core policy or constraint that generates most "
            "UDEs.",
            "Before designing a solution: confirming what the actual root cause is, not just the most "
            "visible symptom.",
            "Team alignment: building shared understanding of why things are the way they are, using "
            "logic everyone can challenge.",
            "As the first step in a full TOC Thinking Process analysis before the Evaporating Cloud (EC) "
            "and Future Reality Tree (FRT).",
        }));
    // Only these two substrings are required, so the rest of the history text can change without
    // failing.
    EXPECT_NE(CurrentRealityTree::history().find("1984"), std::string::npos);
    EXPECT_NE(CurrentRealityTree::history().find("2007"), std::string::npos);
}

TEST(CurrentRealityTree, TypeDescriptionsByteForByte) {
    // Six descriptions, in the order of NodeTypes::all(). Breaks inside a sentence are just
    // wrapped literals that join into one string.
    const std::vector<std::string> nodeDescriptions{
        "A symptom or problem currently observed in the system \xE2\x80\x94 the 'undesirable effect' the "
        "analysis aims to eliminate.",
        "A cause-and-effect step between root causes and the top-level undesirable effects. Neither the root "
        "cause nor the final symptom.",
        "A positive condition in the system. Included to show that some causes also produce good outcomes "
        "that "
        "must be preserved.",
        "A condition taken as fixed by the environment \xE2\x80\x94 not under the organisation's control and "
        "not a candidate for change.",
        "A root cause or condition that the organisation can influence. Candidate injection points for "
        "breaking "
        "the chain of undesirable effects.",
        "Conjunctive cause \xE2\x80\x94 all inputs to this junctor must be present simultaneously to produce "
        "the downstream effect.",
    };
    // Twenty-three descriptions in EdgeTypes::all() order. Fifteen sufficient-cause links come
    // first, then five inputs into the AND junctor, then three junctor outputs.
    const std::vector<std::string> edgeDescriptions{
        "Sufficient cause \xE2\x80\x94 one Undesirable Effect drives another Undesirable Effect.",
        "Sufficient cause \xE2\x80\x94 an Undesirable Effect drives an Intermediate Effect.",
        "Sufficient cause \xE2\x80\x94 an Undesirable Effect also produces a Desirable Effect (to be "
        "preserved "
        "when eliminating the UDE).",
        "Sufficient cause \xE2\x80\x94 an Intermediate Effect drives an Undesirable Effect.",
        "Sufficient cause \xE2\x80\x94 one Intermediate Effect drives another Intermediate Effect.",
        "Sufficient cause \xE2\x80\x94 an Intermediate Effect also produces a Desirable Effect.",
        "Sufficient cause \xE2\x80\x94 a Desirable Effect has an unintended negative consequence.",
        "Sufficient cause \xE2\x80\x94 a Desirable Effect drives an Intermediate Effect.",
        "Sufficient cause \xE2\x80\x94 one Desirable Effect reinforces another Desirable Effect.",
        "Sufficient cause \xE2\x80\x94 a fixed environmental condition drives an Undesirable Effect.",
        "Sufficient cause \xE2\x80\x94 a fixed environmental condition drives an Intermediate Effect.",
        "Sufficient cause \xE2\x80\x94 a fixed environmental condition produces a Desirable Effect.",
        "Sufficient cause \xE2\x80\x94 a root cause under the organisation's control drives an Undesirable "
        "Effect. Primary injection candidate.",
        "Sufficient cause \xE2\x80\x94 a Changeable condition drives an Intermediate Effect.",
        "Sufficient cause \xE2\x80\x94 a Changeable condition also produces a Desirable Effect to preserve.",
        "An Undesirable Effect contributes to an AND junctor \xE2\x80\x94 must combine with all other inputs "
        "to "
        "produce the downstream effect.",
        "An Intermediate Effect contributes to an AND junctor.",
        "A Desirable Effect contributes to an AND junctor.",
        "A Given condition contributes to an AND junctor.",
        "A Changeable condition contributes to an AND junctor.",
        "An AND junctor \xE2\x80\x94 when all its inputs are present \xE2\x80\x94 drives an Undesirable "
        "Effect.",
        "An AND junctor drives an Intermediate Effect when all inputs are present.",
        "An AND junctor drives a Desirable Effect when all inputs are present.",
    };
    // Held by value once, so each loop step does not rebuild the vector.
    const std::vector<NodeTypeDefinition> nodes = CurrentRealityTree::NodeTypes::allDefinitions();
    // Asserted so a length mismatch stops before out-of-range indexing.
    ASSERT_EQ(nodes.size(), nodeDescriptions.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Each definition must name the type at the same index in NodeTypes::all().
        EXPECT_EQ(nodes[i].nodeType, CurrentRealityTree::NodeTypes::all()[i]);
        EXPECT_EQ(nodes[i].description, nodeDescriptions[i]) << i;
    }
    // Same by-value copy as the node definitions.
    const std::vector<EdgeTypeDefinition> edges = CurrentRealityTree::EdgeTypes::allDefinitions();
    ASSERT_EQ(edges.size(), edgeDescriptions.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // Each edge definition must wrap the type at the same index in EdgeTypes::all(); the
        // description is then compared.
        EXPECT_EQ(edges[i].edgeType, CurrentRealityTree::EdgeTypes::all()[i]);
        EXPECT_EQ(edges[i].description, edgeDescriptions[i]) << i;
    }
}
