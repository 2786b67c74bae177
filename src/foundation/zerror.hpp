#pragma once
// ZError: the one error type of the graph library. Every case has a fixed English message made of
// literal pieces and the data it carries; the messages reach users, so their wording is interface.
#include "foundation/attribute_target.hpp"
#include "foundation/base_edge.hpp"
#include "foundation/command_id.hpp"
#include "foundation/group.hpp"
#include "foundation/identifier.hpp"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zgraph {

class ZError : public std::exception {
public:
    enum class Case {
        conversionError,
        stringToEnumFailure,
        groupNotFound,
        nodeAlreadyInGroup,
        subgraphAlreadyInGroup,
        nodeNotFound,
        edgeTypeNotFound,
        nodeTypeNotFound,
        edgeNotFound,
        nodeTypeStillInUse,
        nodeWithoutNodeType,
        edgeTypeStillInUse,
        edgeWithoutEdgeType,
        nodeAlreadyExists,
        nodeTypeAlreadyExists,
        edgeTypeAlreadyExists,
        nodeTypeNotFoundForNode,
        edgeTypeNotFoundForEdge,
        attributeNotFound,
        definitionAlreadyExists,
        unknownItem,
        invalidHexString,
        EdgeTypeWrong,
        edgeTypeNodeTypeMismatch,
        parsingError,
        other,
        wrongTarget,
        notImplemented,
        externalError,
        attributeTypeNotComparable,
        idCollision,
        edgeEndpointIsGroup,
        pipelineContractViolated,
        documentExportOfTransformedGraph,
        commandUnavailable,
        commandAnswersMismatched,
        commandOptionNotOffered,
        urlRefused,
    };

    static ZError conversionError(std::string from, std::string to);
    static ZError stringToEnumFailure(std::string attributeValue, std::string attributeType);
    static ZError groupNotFound(const Group& group);
    static ZError nodeAlreadyInGroup(const Group& group, const NodeId& node);
    static ZError subgraphAlreadyInGroup(const Group& group, const Group& childGroup);
    static ZError nodeNotFound(const NodeId& id);
    static ZError edgeTypeNotFound(const EdgeTypeId& id);
    static ZError nodeTypeNotFound(const NodeTypeId& id);
    static ZError edgeNotFound(const EdgeId& id);
    static ZError nodeTypeStillInUse(const NodeTypeId& id);
    static ZError nodeWithoutNodeType(const NodeId& id);
    static ZError edgeTypeStillInUse(const EdgeId& id);
    static ZError edgeWithoutEdgeType(const EdgeId& id);
    static ZError nodeAlreadyExists(const NodeId& id);
    static ZError nodeTypeAlreadyExists(const NodeTypeId& id);
    static ZError edgeTypeAlreadyExists(const EdgeTypeId& id);
    static ZError nodeTypeNotFoundForNode(const NodeId& id);
    static ZError edgeTypeNotFoundForEdge(const EdgeId& id);
    static ZError attributeNotFound(const AttributeId& id);
    static ZError definitionAlreadyExists(const AttributeId& id);
    static ZError unknownItem(std::string text);
    static ZError invalidHexString(std::string text);
    static ZError EdgeTypeWrong(const EdgeTypeId& id, const NodeTypeId& from, const NodeTypeId& to);
    static ZError edgeTypeNodeTypeMismatch(const EdgeId& edge, const EdgeType& edgeType,
                                           const std::optional<NodeTypeId>& actualFrom,
                                           const std::optional<NodeTypeId>& actualTo);
    static ZError parsingError(std::string text);
    static ZError other(std::string text);
    static ZError wrongTarget(AttributeTarget is, AttributeTarget insteadOf);
    static ZError notImplemented(std::string text);
    static ZError externalError(std::string text);
    static ZError attributeTypeNotComparable(std::string text);
    static ZError idCollision(std::string id);
    static ZError edgeEndpointIsGroup(const EdgeId& edge, const Group& endpoint);
    static ZError pipelineContractViolated(std::string step, std::vector<std::string> missing);
    static ZError documentExportOfTransformedGraph(std::vector<std::string> steps);
    static ZError commandUnavailable(const ZCommandID& command, std::string target);
    static ZError commandAnswersMismatched(const ZCommandID& command, std::string target);
    static ZError commandOptionNotOffered(const ZCommandID& command, std::string target, std::string option);
    static ZError urlRefused(std::string target, std::string url);

    Case case_() const noexcept { return which_; }
    bool is(Case c) const noexcept { return which_ == c; }

    /// The carried data in payload order: texts and identifier texts; an absent optional is
    /// nullopt. The lists of cases 32 and 33 are in `list()`.
    const std::vector<std::optional<std::string>>& fields() const noexcept { return fields_; }
    const std::vector<std::string>& list() const noexcept { return list_; }

    /// The message.
    const std::string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const ZError& a, const ZError& b);

private:
    ZError(Case c, std::vector<std::optional<std::string>> fields, std::vector<std::string> list = {});

    Case which_;
    std::vector<std::optional<std::string>> fields_;
    std::vector<std::string> list_;
    std::string description_;
};

/// The name and identifier reserved for a default error node type (referred to by nothing).
namespace ErrorTypes {
inline constexpr std::string_view DEFAULT_ERROR_NODETYPE_NAME = "Default Error NodeType";
inline NodeTypeId defaultErrorNodeType() { return NodeTypeId(std::string(DEFAULT_ERROR_NODETYPE_NAME)); }
} // namespace ErrorTypes

} // namespace zgraph
