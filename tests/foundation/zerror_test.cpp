/*
 * Checks ZError's factory functions and ZCommandID. Each ZError factory must produce an error
 * whose description(), what() and case_() agree with an expected text and kind. The tests also
 * cover equality over case and payload, throwing a ZError and catching it as std::exception, and
 * the predefined command identifiers plus the default error node type id. The tests share no state
 * and can run in any order.
 */
#include "foundation/zerror.hpp"

#include <gtest/gtest.h>

using namespace zgraph;

// Each row in the table pairs one factory call with its expected Case and exact message. Empty or
// absent payloads print as they are: the empty step list for documentExportOfTransformedGraph
// leaves two spaces after the colon, and nullopt node types print as "nil". List payloads are
// joined with ", ", so {"b", "c"} prints as "b, c".
TEST(ZError, EveryDescriptionByteForByte) {
    // g is reused as the group in groupNotFound, nodeAlreadyInGroup and edgeEndpointIsGroup. child
    // is the subgraph in subgraphAlreadyInGroup, so its id "c" appears first in that message.
    const Group g(GroupId("g")), child(GroupId("c"));
    // Only the id "rel" of this edge type shows up in the mismatch text. Its A and B ends matter
    // for equality in the test below.
    const EdgeType et{EdgeTypeId("rel"), NodeTypeId("A"), NodeTypeId("B")};
    // In all three command rows the raw id "changeType" is printed inside single quotes.
    const ZCommandID cmd("changeType");
    // Each row stores the expected text as a C string so one value can be checked both as a string
    // (description) and with EXPECT_STREQ (what).
    struct Case {
        ZError error;
        ZError::Case kind;
        const char* text;
    } cases[] = {
        {ZError::conversionError("x", "Int"), ZError::Case::conversionError, "Conversion error: cannot convert 'x' to 'Int'"},
        {ZError::stringToEnumFailure("v", "T"), ZError::Case::stringToEnumFailure, "String to enum failure: 'v' is not a valid T"},
        {ZError::groupNotFound(g), ZError::Case::groupNotFound, "Group not found: g"},
        {ZError::nodeAlreadyInGroup(g, NodeId("n")), ZError::Case::nodeAlreadyInGroup, "Node 'n' already in group 'g'"},
        {ZError::subgraphAlreadyInGroup(g, child), ZError::Case::subgraphAlreadyInGroup, "Subgraph 'c' already in group 'g'"},
        {ZError::nodeNotFound(NodeId("n")), ZError::Case::nodeNotFound, "Node not found: n"},
        {ZError::edgeTypeNotFound(EdgeTypeId("e")), ZError::Case::edgeTypeNotFound, "Edge type not found: e"},
        {ZError::nodeTypeNotFound(NodeTypeId("T")), ZError::Case::nodeTypeNotFound, "Node type not found: T"},
        {ZError::edgeNotFound(EdgeId("e")), ZError::Case::edgeNotFound, "Edge not found: e"},
        {ZError::nodeTypeStillInUse(NodeTypeId("T")), ZError::Case::nodeTypeStillInUse, "Node type still in use: T"},
        {ZError::nodeWithoutNodeType(NodeId("n")), ZError::Case::nodeWithoutNodeType, "Node without node type: n"},
        {ZError::edgeTypeStillInUse(EdgeId("e")), ZError::Case::edgeTypeStillInUse, "Edge type still in use: e"},
        {ZError::edgeWithoutEdgeType(EdgeId("e")), ZError::Case::edgeWithoutEdgeType, "Edge without edge type: e"},
        {ZError::nodeAlreadyExists(NodeId("n")), ZError::Case::nodeAlreadyExists, "Node already exists: n"},
        {ZError::nodeTypeAlreadyExists(NodeTypeId("T")), ZError::Case::nodeTypeAlreadyExists, "Node type already exists: T"},
        {ZError::edgeTypeAlreadyExists(EdgeTypeId("e")), ZError::Case::edgeTypeAlreadyExists, "Edge type already exists: e"},
        {ZError::nodeTypeNotFoundForNode(NodeId("n")), ZError::Case::nodeTypeNotFoundForNode, "Node type not found for node: n"},
        {ZError::edgeTypeNotFoundForEdge(EdgeId("e")), ZError::Case::edgeTypeNotFoundForEdge, "Edge type not found for edge: e"},
        {ZError::attributeNotFound(AttributeId("node.x")), ZError::Case::attributeNotFound, "Attribute not found: node.x"},
        {ZError::definitionAlreadyExists(AttributeId("node.x")), ZError::Case::definitionAlreadyExists, "Definition already exists: node.x"},
        {ZError::unknownItem("q"), ZError::Case::unknownItem, "Unknown item: q"},
        {ZError::invalidHexString("#zz"), ZError::Case::invalidHexString, "Invalid hex string: #zz"},
        {ZError::EdgeTypeWrong(EdgeTypeId("rel"), NodeTypeId("A"), NodeTypeId("B")), ZError::Case::EdgeTypeWrong, "Edge type 'rel' wrong for nodes from 'A' to 'B'"},
        {ZError::edgeTypeNodeTypeMismatch(EdgeId("e"), et, NodeTypeId("X"), NodeTypeId("Y")), ZError::Case::edgeTypeNodeTypeMismatch, "Edge type mismatch for edge 'e': expected rel, got from=X to=Y"},
        {ZError::edgeTypeNodeTypeMismatch(EdgeId("e"), et, std::nullopt, std::nullopt), ZError::Case::edgeTypeNodeTypeMismatch, "Edge type mismatch for edge 'e': expected rel, got from=nil to=nil"},
        {ZError::parsingError("p"), ZError::Case::parsingError, "Parsing error: p"},
        {ZError::other("o"), ZError::Case::other, "Error: o"},
        {ZError::wrongTarget(AttributeTarget::node, AttributeTarget::edge), ZError::Case::wrongTarget, "Wrong target: is node, expected edge"},
        {ZError::notImplemented("n"), ZError::Case::notImplemented, "Not implemented: n"},
        {ZError::externalError("x"), ZError::Case::externalError, "External error: x"},
        {ZError::attributeTypeNotComparable("t"), ZError::Case::attributeTypeNotComparable, "Attribute type not comparable: t"},
        {ZError::idCollision("a"), ZError::Case::idCollision, "ID collision: 'a' is already used by a different kind of entity (node/nodeType/edge/edgeType/group share an attribute keyspace)"},
        {ZError::edgeEndpointIsGroup(EdgeId("e"), g), ZError::Case::edgeEndpointIsGroup, "Edge 'e' cannot have a group as endpoint: 'g' is a group"},
        {ZError::pipelineContractViolated("a", {"b", "c"}), ZError::Case::pipelineContractViolated, "Pipeline contract violated: step 'a' requires b, c to have run first"},
        {ZError::documentExportOfTransformedGraph({}), ZError::Case::documentExportOfTransformedGraph, "Document export of a transformed graph:  already ran. ZGL is serialised from the OriginGraph, never from pipeline output"},
        {ZError::documentExportOfTransformedGraph({"s1", "s2"}), ZError::Case::documentExportOfTransformedGraph, "Document export of a transformed graph: s1, s2 already ran. ZGL is serialised from the OriginGraph, never from pipeline output"},
        {ZError::commandUnavailable(cmd, "n1"), ZError::Case::commandUnavailable, "Command 'changeType' is not available on 'n1'"},
        {ZError::commandAnswersMismatched(cmd, "n1"), ZError::Case::commandAnswersMismatched, "Command 'changeType' on 'n1' was not given the answers it asked for"},
        {ZError::commandOptionNotOffered(cmd, "n1", "opt"), ZError::Case::commandOptionNotOffered, "Command 'changeType' on 'n1' does not offer the option 'opt'"},
        {ZError::urlRefused("n1", "javascript:x"), ZError::Case::urlRefused, "Not a link that may be stored on 'n1': 'javascript:x'"},
    };
    // Every row is checked three ways, so a factory that builds the right text under the wrong
    // Case still fails.
    for (const auto& c : cases) {
        // EXPECT_EQ compares a string result against the C-string literal by content. A raw
        // pointer result would make this a pointer comparison instead.
        EXPECT_EQ(c.error.description(), c.text);
        // what() must hold the same characters as description(). STREQ compares the contents, not
        // the addresses.
        EXPECT_STREQ(c.error.what(), c.text);
        // Streaming the text names the failing row, because the Case enum alone may not print
        // readably.
        EXPECT_EQ(c.error.case_(), c.kind) << c.text;
    }
}

// Quotes, newlines and the pipe character in the payload are neither escaped nor trimmed. The
// message is just the prefix followed by the raw payload.
TEST(ZError, PayloadTextIsInsertedUnchanged) {
    EXPECT_EQ(ZError::other("a'b\n|c").description(), "Error: a'b\n|c");
}

// Equality needs both the same Case and equal payloads. Two errors with identical text but
// different data can still differ.
TEST(ZError, EqualityByCaseAndPayload) {
    EXPECT_EQ(ZError::conversionError("a", "b"), ZError::conversionError("a", "b"));
    // Argument order matters: swapping the value and the type name gives unequal errors even
    // though both use conversionError.
    EXPECT_FALSE(ZError::conversionError("a", "b") == ZError::conversionError("b", "a"));
    // The same NodeId under two different cases is unequal, so the Case takes part in the
    // comparison.
    EXPECT_FALSE(ZError::nodeNotFound(NodeId("n")) == ZError::nodeAlreadyExists(NodeId("n")));
    const EdgeType et{EdgeTypeId("rel"), NodeTypeId("A"), NodeTypeId("B")};
    const EdgeType other{EdgeTypeId("rel"), NodeTypeId("A"), NodeTypeId("C")};
    // The edge type's ends are not printed but take part in equality.
    EXPECT_FALSE(ZError::edgeTypeNodeTypeMismatch(EdgeId("e"), et, std::nullopt, std::nullopt) ==
                 ZError::edgeTypeNodeTypeMismatch(EdgeId("e"), other, std::nullopt, std::nullopt));
    // Absent differs from the text "nil".
    EXPECT_FALSE(ZError::edgeTypeNodeTypeMismatch(EdgeId("e"), et, std::nullopt, std::nullopt) ==
                 ZError::edgeTypeNodeTypeMismatch(EdgeId("e"), et, NodeTypeId("nil"), NodeTypeId("nil")));
    // Lists of prerequisite steps compare element by element, so a list with an extra entry ("b"
    // against "b", "c") is unequal.
    EXPECT_EQ(ZError::pipelineContractViolated("a", {"b"}), ZError::pipelineContractViolated("a", {"b"}));
    EXPECT_FALSE(ZError::pipelineContractViolated("a", {"b"}) == ZError::pipelineContractViolated("a", {"b", "c"}));
}

// The error is thrown by value and caught through a std::exception reference, so its message must
// be reachable through the base class's virtual what().
TEST(ZError, IsThrownAsException) {
    try {
        throw ZError::nodeNotFound(NodeId("x"));
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Node not found: x");
    }
}

// ZCommandID compares its raw string exactly. "ChangeType" differs from the predefined id only in
// the case of its first letter, and that is enough to make them unequal.
TEST(ZCommandID, PredefinedAndCaseSensitive) {
    EXPECT_EQ(ZCommandID("changeType"), ZCommandID::changeType());
    EXPECT_FALSE(ZCommandID("ChangeType") == ZCommandID::changeType());
    // The trailing underscore is needed because delete is a C++ keyword, but the raw id stays
    // "delete".
    EXPECT_EQ(ZCommandID::delete_().raw, "delete");
    EXPECT_EQ(ZCommandID::reattach().raw, "reattach");
    // The default error node type's id is a fixed string containing spaces, not a lower-camel
    // identifier like the command ids.
    EXPECT_EQ(ErrorTypes::defaultErrorNodeType().id, "Default Error NodeType");
}
