#include "foundation/zerror.hpp"

#include "text/text.hpp"

namespace zgraph {

namespace {

using Fields = std::vector<std::optional<std::string>>;

std::string joined(const std::vector<std::string>& list) { return text::join(list, ", "); }

std::string field(const std::optional<std::string>& f) { return f ? *f : std::string("nil"); }

// Builds the message from the case's literal pieces and its carried data.
std::string message(ZError::Case c, const Fields& f, const std::vector<std::string>& list) {
    using C = ZError::Case;
    auto at = [&](std::size_t i) { return i < f.size() ? field(f[i]) : std::string(); };
    switch (c) {
    case C::conversionError:
        return "Conversion error: cannot convert '" + at(0) + "' to '" + at(1) + "'";
    case C::stringToEnumFailure:
        return "String to enum failure: '" + at(0) + "' is not a valid " + at(1);
    case C::groupNotFound:
        return "Group not found: " + at(0);
    case C::nodeAlreadyInGroup:
        return "Node '" + at(1) + "' already in group '" + at(0) + "'";
    case C::subgraphAlreadyInGroup:
        return "Subgraph '" + at(1) + "' already in group '" + at(0) + "'";
    case C::nodeNotFound:
        return "Node not found: " + at(0);
    case C::edgeTypeNotFound:
        return "Edge type not found: " + at(0);
    case C::nodeTypeNotFound:
        return "Node type not found: " + at(0);
    case C::edgeNotFound:
        return "Edge not found: " + at(0);
    case C::nodeTypeStillInUse:
        return "Node type still in use: " + at(0);
    case C::nodeWithoutNodeType:
        return "Node without node type: " + at(0);
    case C::edgeTypeStillInUse:
        return "Edge type still in use: " + at(0);
    case C::edgeWithoutEdgeType:
        return "Edge without edge type: " + at(0);
    case C::nodeAlreadyExists:
        return "Node already exists: " + at(0);
    case C::nodeTypeAlreadyExists:
        return "Node type already exists: " + at(0);
    case C::edgeTypeAlreadyExists:
        return "Edge type already exists: " + at(0);
    case C::nodeTypeNotFoundForNode:
        return "Node type not found for node: " + at(0);
    case C::edgeTypeNotFoundForEdge:
        return "Edge type not found for edge: " + at(0);
    case C::attributeNotFound:
        return "Attribute not found: " + at(0);
    case C::definitionAlreadyExists:
        return "Definition already exists: " + at(0);
    case C::unknownItem:
        return "Unknown item: " + at(0);
    case C::invalidHexString:
        return "Invalid hex string: " + at(0);
    case C::EdgeTypeWrong:
        return "Edge type '" + at(0) + "' wrong for nodes from '" + at(1) + "' to '" + at(2) + "'";
    case C::edgeTypeNodeTypeMismatch:
        // Fields: edge, edge type id, edge type from, edge type to, actual from, actual to.
        return "Edge type mismatch for edge '" + at(0) + "': expected " + at(1) + ", got from=" + at(4) +
               " to=" + at(5);
    case C::parsingError:
        return "Parsing error: " + at(0);
    case C::other:
        return "Error: " + at(0);
    case C::wrongTarget:
        return "Wrong target: is " + at(0) + ", expected " + at(1);
    case C::notImplemented:
        return "Not implemented: " + at(0);
    case C::externalError:
        return "External error: " + at(0);
    case C::attributeTypeNotComparable:
        return "Attribute type not comparable: " + at(0);
    case C::idCollision:
        return "ID collision: '" + at(0) +
               "' is already used by a different kind of entity (node/nodeType/edge/edgeType/group share an "
               "attribute keyspace)";
    case C::edgeEndpointIsGroup:
        return "Edge '" + at(0) + "' cannot have a group as endpoint: '" + at(1) + "' is a group";
    case C::pipelineContractViolated:
        return "Pipeline contract violated: step '" + at(0) + "' requires " + joined(list) + " to have run first";
    case C::documentExportOfTransformedGraph:
        return "Document export of a transformed graph: " + joined(list) +
               " already ran. ZGL is serialised from the OriginGraph, never from pipeline output";
    case C::commandUnavailable:
        return "Command '" + at(0) + "' is not available on '" + at(1) + "'";
    case C::commandAnswersMismatched:
        return "Command '" + at(0) + "' on '" + at(1) + "' was not given the answers it asked for";
    case C::commandOptionNotOffered:
        return "Command '" + at(0) + "' on '" + at(1) + "' does not offer the option '" + at(2) + "'";
    case C::urlRefused:
        return "Not a link that may be stored on '" + at(0) + "': '" + at(1) + "'";
    }
    return "Error";
}

std::string targetName(AttributeTarget t) { return std::string(caseName(t)); }

} // namespace

ZError::ZError(Case c, Fields fields, std::vector<std::string> list)
    : which_(c), fields_(std::move(fields)), list_(std::move(list)), description_(message(which_, fields_, list_)) {}

bool operator==(const ZError& a, const ZError& b) {
    if (a.which_ != b.which_ || a.fields_.size() != b.fields_.size() || a.list_.size() != b.list_.size())
        return false;
    for (std::size_t i = 0; i < a.fields_.size(); ++i) {
        const auto& x = a.fields_[i];
        const auto& y = b.fields_[i];
        if (x.has_value() != y.has_value()) return false;
        if (x && !text::equal(*x, *y)) return false;
    }
    for (std::size_t i = 0; i < a.list_.size(); ++i)
        if (!text::equal(a.list_[i], b.list_[i])) return false;
    return true;
}

ZError ZError::conversionError(std::string from, std::string to) {
    return ZError(Case::conversionError, {std::move(from), std::move(to)});
}
ZError ZError::stringToEnumFailure(std::string attributeValue, std::string attributeType) {
    return ZError(Case::stringToEnumFailure, {std::move(attributeValue), std::move(attributeType)});
}
ZError ZError::groupNotFound(const Group& group) { return ZError(Case::groupNotFound, {group.id.id}); }
ZError ZError::nodeAlreadyInGroup(const Group& group, const NodeId& node) {
    return ZError(Case::nodeAlreadyInGroup, {group.id.id, node.id});
}
ZError ZError::subgraphAlreadyInGroup(const Group& group, const Group& childGroup) {
    return ZError(Case::subgraphAlreadyInGroup, {group.id.id, childGroup.id.id});
}
ZError ZError::nodeNotFound(const NodeId& id) { return ZError(Case::nodeNotFound, {id.id}); }
ZError ZError::edgeTypeNotFound(const EdgeTypeId& id) { return ZError(Case::edgeTypeNotFound, {id.id}); }
ZError ZError::nodeTypeNotFound(const NodeTypeId& id) { return ZError(Case::nodeTypeNotFound, {id.id}); }
ZError ZError::edgeNotFound(const EdgeId& id) { return ZError(Case::edgeNotFound, {id.id}); }
ZError ZError::nodeTypeStillInUse(const NodeTypeId& id) { return ZError(Case::nodeTypeStillInUse, {id.id}); }
ZError ZError::nodeWithoutNodeType(const NodeId& id) { return ZError(Case::nodeWithoutNodeType, {id.id}); }
ZError ZError::edgeTypeStillInUse(const EdgeId& id) { return ZError(Case::edgeTypeStillInUse, {id.id}); }
ZError ZError::edgeWithoutEdgeType(const EdgeId& id) { return ZError(Case::edgeWithoutEdgeType, {id.id}); }
ZError ZError::nodeAlreadyExists(const NodeId& id) { return ZError(Case::nodeAlreadyExists, {id.id}); }
ZError ZError::nodeTypeAlreadyExists(const NodeTypeId& id) { return ZError(Case::nodeTypeAlreadyExists, {id.id}); }
ZError ZError::edgeTypeAlreadyExists(const EdgeTypeId& id) { return ZError(Case::edgeTypeAlreadyExists, {id.id}); }
ZError ZError::nodeTypeNotFoundForNode(const NodeId& id) { return ZError(Case::nodeTypeNotFoundForNode, {id.id}); }
ZError ZError::edgeTypeNotFoundForEdge(const EdgeId& id) { return ZError(Case::edgeTypeNotFoundForEdge, {id.id}); }
ZError ZError::attributeNotFound(const AttributeId& id) { return ZError(Case::attributeNotFound, {id.id}); }
ZError ZError::definitionAlreadyExists(const AttributeId& id) {
    return ZError(Case::definitionAlreadyExists, {id.id});
}
ZError ZError::unknownItem(std::string text) { return ZError(Case::unknownItem, {std::move(text)}); }
ZError ZError::invalidHexString(std::string text) { return ZError(Case::invalidHexString, {std::move(text)}); }
ZError ZError::EdgeTypeWrong(const EdgeTypeId& id, const NodeTypeId& from, const NodeTypeId& to) {
    return ZError(Case::EdgeTypeWrong, {id.id, from.id, to.id});
}
ZError ZError::edgeTypeNodeTypeMismatch(const EdgeId& edge, const EdgeType& edgeType,
                                        const std::optional<NodeTypeId>& actualFrom,
                                        const std::optional<NodeTypeId>& actualTo) {
    auto opt = [](const std::optional<NodeTypeId>& id) -> std::optional<std::string> {
        return id ? std::optional<std::string>(id->id) : std::nullopt;
    };
    return ZError(Case::edgeTypeNodeTypeMismatch,
                  {edge.id, edgeType.id.id, edgeType.from.id, edgeType.to.id, opt(actualFrom), opt(actualTo)});
}
ZError ZError::parsingError(std::string text) { return ZError(Case::parsingError, {std::move(text)}); }
ZError ZError::other(std::string text) { return ZError(Case::other, {std::move(text)}); }
ZError ZError::wrongTarget(AttributeTarget is, AttributeTarget insteadOf) {
    return ZError(Case::wrongTarget, {targetName(is), targetName(insteadOf)});
}
ZError ZError::notImplemented(std::string text) { return ZError(Case::notImplemented, {std::move(text)}); }
ZError ZError::externalError(std::string text) { return ZError(Case::externalError, {std::move(text)}); }
ZError ZError::attributeTypeNotComparable(std::string text) {
    return ZError(Case::attributeTypeNotComparable, {std::move(text)});
}
ZError ZError::idCollision(std::string id) { return ZError(Case::idCollision, {std::move(id)}); }
ZError ZError::edgeEndpointIsGroup(const EdgeId& edge, const Group& endpoint) {
    return ZError(Case::edgeEndpointIsGroup, {edge.id, endpoint.id.id});
}
ZError ZError::pipelineContractViolated(std::string step, std::vector<std::string> missing) {
    return ZError(Case::pipelineContractViolated, {std::move(step)}, std::move(missing));
}
ZError ZError::documentExportOfTransformedGraph(std::vector<std::string> steps) {
    return ZError(Case::documentExportOfTransformedGraph, {}, std::move(steps));
}
ZError ZError::commandUnavailable(const ZCommandID& command, std::string target) {
    return ZError(Case::commandUnavailable, {command.raw, std::move(target)});
}
ZError ZError::commandAnswersMismatched(const ZCommandID& command, std::string target) {
    return ZError(Case::commandAnswersMismatched, {command.raw, std::move(target)});
}
ZError ZError::commandOptionNotOffered(const ZCommandID& command, std::string target, std::string option) {
    return ZError(Case::commandOptionNotOffered, {command.raw, std::move(target), std::move(option)});
}
ZError ZError::urlRefused(std::string target, std::string url) {
    return ZError(Case::urlRefused, {std::move(target), std::move(url)});
}

} // namespace zgraph
