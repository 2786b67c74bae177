/*
 * Declares the graph library's exception type. It pairs a Case tag with one of thirteen payload
 * structs and a message built once at construction. The constructor is private, so construction
 * goes only through the static factories; each factory picks its case and the payload struct that
 * case carries. Several cases share a payload struct, so the case tag, not the payload type, tells
 * them apart. Callers branch with is() or case_(), read fields through payload<P>(), and show the
 * text through description() or what().
 */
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
#include <tuple>
#include <variant>
#include <vector>

namespace zgraph {

class ZError : public std::exception {
public:
    // The message switch lists these enumerators one by one. A new case needs a factory, a payload
    // choice and a branch there; without the branch its message falls back to the plain text
    // "Error".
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

    // What a case carries, by name: identifiers as their texts, an absent optional as nullopt.
    // Each factory below says which of these its case holds.
    struct Conversion { // conversionError
        std::string from, to;
        // std::tie yields a tuple of const references in declaration order, and operator==
        // compares fields in that order. A field left out of parts() would be ignored by equality,
        // so every struct below lists all of its fields.
        [[nodiscard]] auto parts() const { return std::tie(from, to); }
    };
    struct EnumFailure { // stringToEnumFailure
        std::string attributeValue, attributeType;
        [[nodiscard]] auto parts() const { return std::tie(attributeValue, attributeType); }
    };
    struct Subject { // every case that names one thing: an id, a group, a text
        std::string text;
        [[nodiscard]] auto parts() const { return std::tie(text); }
    };
    struct Membership { // nodeAlreadyInGroup, subgraphAlreadyInGroup
        // group holds the containing group's id; member holds the node's id or the child group's
        // id.
        std::string group, member;
        [[nodiscard]] auto parts() const { return std::tie(group, member); }
    };
    struct WrongEdgeType { // EdgeTypeWrong
        // Plain id texts of the edge type and of the source and target node types it was used
        // between.
        std::string edgeType, from, to;
        [[nodiscard]] auto parts() const { return std::tie(edgeType, from, to); }
    };
    struct EdgeTypeMismatch { // edgeTypeNodeTypeMismatch
        std::string edge, edgeType, edgeTypeFrom, edgeTypeTo;
        // nullopt when that end of the edge has no node type; the message prints it as nil.
        std::optional<std::string> actualFrom, actualTo;
        [[nodiscard]] auto parts() const { return std::tie(edge, edgeType, edgeTypeFrom, edgeTypeTo, actualFrom, actualTo); }
    };
    struct TargetMismatch { // wrongTarget
        std::string is, insteadOf;
        [[nodiscard]] auto parts() const { return std::tie(is, insteadOf); }
    };
    struct GroupEndpoint { // edgeEndpointIsGroup
        std::string edge, endpoint;
        [[nodiscard]] auto parts() const { return std::tie(edge, endpoint); }
    };
    struct ContractViolation { // pipelineContractViolated
        std::string step;
        // Names of the steps that must run before step. Their order is kept in the message and
        // matters for equality.
        std::vector<std::string> missing;
        [[nodiscard]] auto parts() const { return std::tie(step, missing); }
    };
    struct TransformedExport { // documentExportOfTransformedGraph
        // Steps that already ran on the graph, printed comma-separated in the message.
        std::vector<std::string> steps;
        [[nodiscard]] auto parts() const { return std::tie(steps); }
    };
    struct CommandRefusal { // commandUnavailable, commandAnswersMismatched
        // command is the command's raw id text; target is free text supplied by the caller.
        std::string command, target;
        [[nodiscard]] auto parts() const { return std::tie(command, target); }
    };
    struct CommandOption { // commandOptionNotOffered
        std::string command, target, option;
        [[nodiscard]] auto parts() const { return std::tie(command, target, option); }
    };
    struct UrlRefusal { // urlRefused
        std::string target, url;
        [[nodiscard]] auto parts() const { return std::tie(target, url); }
    };
    using Payload = std::variant<Conversion, EnumFailure, Subject, Membership, WrongEdgeType, EdgeTypeMismatch,
                                 TargetMismatch, GroupEndpoint, ContractViolation, TransformedExport,
                                 CommandRefusal, CommandOption, UrlRefusal>;

    // Each factory builds its payload from the arguments and computes the message at once.
    // Identifier arguments are reduced to their id texts.
    [[nodiscard]] static ZError conversionError(std::string from, std::string to);
    [[nodiscard]] static ZError stringToEnumFailure(std::string attributeValue, std::string attributeType);
    [[nodiscard]] static ZError groupNotFound(const Group& group);
    [[nodiscard]] static ZError nodeAlreadyInGroup(const Group& group, const NodeId& node);
    [[nodiscard]] static ZError subgraphAlreadyInGroup(const Group& group, const Group& childGroup);
    [[nodiscard]] static ZError nodeNotFound(const NodeId& id);
    [[nodiscard]] static ZError edgeTypeNotFound(const EdgeTypeId& id);
    [[nodiscard]] static ZError nodeTypeNotFound(const NodeTypeId& id);
    [[nodiscard]] static ZError edgeNotFound(const EdgeId& id);
    [[nodiscard]] static ZError nodeTypeStillInUse(const NodeTypeId& id);
    [[nodiscard]] static ZError nodeWithoutNodeType(const NodeId& id);
    [[nodiscard]] static ZError edgeTypeStillInUse(const EdgeId& id);
    [[nodiscard]] static ZError edgeWithoutEdgeType(const EdgeId& id);
    [[nodiscard]] static ZError nodeAlreadyExists(const NodeId& id);
    [[nodiscard]] static ZError nodeTypeAlreadyExists(const NodeTypeId& id);
    [[nodiscard]] static ZError edgeTypeAlreadyExists(const EdgeTypeId& id);
    [[nodiscard]] static ZError nodeTypeNotFoundForNode(const NodeId& id);
    [[nodiscard]] static ZError edgeTypeNotFoundForEdge(const EdgeId& id);
    [[nodiscard]] static ZError attributeNotFound(const AttributeId& id);
    [[nodiscard]] static ZError definitionAlreadyExists(const AttributeId& id);
    [[nodiscard]] static ZError unknownItem(std::string text);
    [[nodiscard]] static ZError invalidHexString(std::string text);
    [[nodiscard]] static ZError EdgeTypeWrong(const EdgeTypeId& id, const NodeTypeId& from, const NodeTypeId& to);
    [[nodiscard]] static ZError edgeTypeNodeTypeMismatch(const EdgeId& edge, const EdgeType& edgeType,
                                           const std::optional<NodeTypeId>& actualFrom,
                                           const std::optional<NodeTypeId>& actualTo);
    [[nodiscard]] static ZError parsingError(std::string text);
    [[nodiscard]] static ZError other(std::string text);
    // The two targets are turned into their case names before being stored.
    [[nodiscard]] static ZError wrongTarget(AttributeTarget is, AttributeTarget insteadOf);
    [[nodiscard]] static ZError notImplemented(std::string text);
    [[nodiscard]] static ZError externalError(std::string text);
    [[nodiscard]] static ZError attributeTypeNotComparable(std::string text);
    [[nodiscard]] static ZError idCollision(std::string id);
    [[nodiscard]] static ZError edgeEndpointIsGroup(const EdgeId& edge, const Group& endpoint);
    [[nodiscard]] static ZError pipelineContractViolated(std::string step, std::vector<std::string> missing);
    [[nodiscard]] static ZError documentExportOfTransformedGraph(std::vector<std::string> steps);
    [[nodiscard]] static ZError commandUnavailable(const ZCommandID& command, std::string target);
    [[nodiscard]] static ZError commandAnswersMismatched(const ZCommandID& command, std::string target);
    [[nodiscard]] static ZError commandOptionNotOffered(const ZCommandID& command, std::string target, std::string option);
    [[nodiscard]] static ZError urlRefused(std::string target, std::string url);

    // Returns the case tag fixed at construction.
    [[nodiscard]] Case case_() const noexcept { return which_; }
    // Shortcut for comparing case_() with c.
    [[nodiscard]] bool is(Case c) const noexcept { return which_ == c; }

    /// The carried data; `payload<Conversion>()` is null unless the case carries a Conversion.
    [[nodiscard]] const Payload& payload() const noexcept { return payload_; }
    // std::get_if returns nullptr when another alternative is held, so check the result before
    // dereferencing. Several cases share one struct, so a non-null result does not identify a
    // single case.
    template <typename P> [[nodiscard]] const P* payload() const noexcept { return std::get_if<P>(&payload_); }

    /// The message.
    [[nodiscard]] const std::string& description() const noexcept { return description_; }
    // The pointer points into description_, so it stays valid only while this ZError lives.
    [[nodiscard]] const char* what() const noexcept override { return description_.c_str(); }

    // Declared a friend so it can read which_ and payload_ directly.
    friend bool operator==(const ZError& a, const ZError& b);

private:
    // Private so that only the factories can pair a case with a payload. message() relies on that
    // pairing when it fetches the alternative by type.
    ZError(Case c, Payload payload);

    // Set once by the constructor; is() and case_() read it.
    Case which_;
    Payload payload_;
    // Computed in the constructor from which_ and payload_. No member function changes it
    // afterwards.
    std::string description_;
};

/// The name and identifier reserved for a default error node type (referred to by nothing).
namespace ErrorTypes {
// The reserved display name. defaultErrorNodeType reuses it as the identifier text.
inline constexpr std::string_view DEFAULT_ERROR_NODETYPE_NAME = "Default Error NodeType";
// Builds a fresh NodeTypeId from the reserved name on each call.
[[nodiscard]] inline NodeTypeId defaultErrorNodeType() { return NodeTypeId(std::string(DEFAULT_ERROR_NODETYPE_NAME)); }
} // namespace ErrorTypes

} // namespace zgraph
