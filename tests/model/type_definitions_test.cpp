/*
 * Tests the fallback type ids and the definition records: the unknown node type id and both
 * prefixes, the unknown edge type built from its two end types, and that node, edge and
 * transform-step definitions keep the parts they were built with.
 */
#include "model/transform_step.hpp"
#include "model/type_definitions.hpp"

#include <gtest/gtest.h>

using namespace zgraph;

TEST(FallbackTypes, Ids) {
    EXPECT_EQ(unknownNodeType(), NodeTypeId("__UNKNOWN_NODE_TYPE__"));
    EXPECT_EQ(unknownNodeTypePrefix, "__UNKNOWN_NODE_TYPE__");
    EXPECT_EQ(unknownEdgeTypePrefix, "__UNKNOWN_EDGE_TYPE__");

    const EdgeType fallback = unknownEdgeType(NodeTypeId("Question"), NodeTypeId("Idea"));
    // The id is the edge prefix, a colon, then the from and to ids joined by an arrow, so Question
    // and Idea give the prefix followed by ":Question->Idea".
    EXPECT_EQ(fallback.id.id, "__UNKNOWN_EDGE_TYPE__:Question->Idea");
    EXPECT_EQ(fallback.from, NodeTypeId("Question"));
    EXPECT_EQ(fallback.to, NodeTypeId("Idea"));
    EXPECT_EQ(unknownEdgeType(NodeTypeId(""), NodeTypeId("")).id.id, "__UNKNOWN_EDGE_TYPE__:->");
    // Nothing is escaped.
    EXPECT_EQ(unknownEdgeType(NodeTypeId("a->b"), NodeTypeId("c:d")).id.id,
              "__UNKNOWN_EDGE_TYPE__:a->b->c:d");
    // The whole id, ends included, still counts as starting with the edge prefix.
    EXPECT_TRUE(fallback.id.startsWith(unknownEdgeTypePrefix));
}

TEST(TypeDefinitions, KeepTheirParts) {
    const NodeTypeDefinition node(NodeTypeId("Question"), "A question to be answered.");
    EXPECT_EQ(node.nodeType, NodeTypeId("Question"));
    EXPECT_EQ(node.description, "A question to be answered.");
    const EdgeTypeDefinition edge(
        EdgeType(EdgeTypeId("answered_by"), NodeTypeId("Question"), NodeTypeId("Idea")), "");
    EXPECT_EQ(edge.edgeType.id, EdgeTypeId("answered_by"));
    EXPECT_EQ(edge.edgeType.to, NodeTypeId("Idea"));
    EXPECT_EQ(edge.description, "");

    const TransformStep step(TransformStepId("boundaryChrome"), {TransformStepId("foldGroups")}, nullptr);
    EXPECT_EQ(step.id, TransformStepId("boundaryChrome"));
    EXPECT_EQ(step.prerequisites, std::vector<TransformStepId>{TransformStepId("foldGroups")});
    // A step built with nullptr keeps an empty body, which tests false.
    EXPECT_FALSE(step.body);
}
