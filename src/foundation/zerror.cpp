/*
 * Turns each error case and its typed payload into a user-facing message, and defines equality
 * between errors. Each public factory packs its arguments into the payload struct for its case,
 * usually reducing identifiers to their id texts, then passes both to the private constructor. The
 * constructor computes the message once through message(), so description() and what() later just
 * return the stored string. Equality checks the case and the payload alternative first, then
 * compares payload fields in pairs, in the order each struct's parts() lists them. It uses the
 * canonical text comparison rather than plain string equality.
 */
#include "foundation/zerror.hpp"

#include "text/text.hpp"

#include <algorithm>
#include <type_traits>

namespace zgraph {

namespace {

// The separator is a comma plus a space, so {"layout", "route"} gives "layout, route". The step
// lists of the pipeline and export cases are printed this way.
std::string joined(const std::vector<std::string>& list) { return text::join(list, ", "); }

// Prints an absent optional as the literal nil, so a mismatch with no source node type reads "got
// from=nil to=...".
std::string shown(const std::optional<std::string>& text) { return text ? *text : std::string("nil"); }

// Builds the message from the case's literal pieces and its carried data.
std::string message(ZError::Case c, const ZError::Payload& payload) {
    using C = ZError::Case;
    // as fetches payload alternative P with std::get, which throws std::bad_variant_access if the
    // payload holds another alternative. Each factory below pairs its case with the matching
    // struct, so every branch reads the alternative its case was built with.
    auto as = [&]<typename P>(std::type_identity<P>) -> const P& { return std::get<P>(payload); };
    // Used by every case that carries a Subject; reads its single text.
    auto subject = [&] { return as(std::type_identity<ZError::Subject>()).text; };
    // Every enumerator of Case has its own branch here, and each branch returns directly.
    switch (c) {
    case C::conversionError: {
        const auto& p = as(std::type_identity<ZError::Conversion>());
        // Example: conversionError("abc", "Int") yields "Conversion error: cannot convert 'abc' to
        // 'Int'".
        return "Conversion error: cannot convert '" + p.from + "' to '" + p.to + "'";
    }
    case C::stringToEnumFailure: {
        const auto& p = as(std::type_identity<ZError::EnumFailure>());
        return "String to enum failure: '" + p.attributeValue + "' is not a valid " + p.attributeType;
    }
    case C::groupNotFound:
        return "Group not found: " + subject();
    case C::nodeAlreadyInGroup: {
        const auto& p = as(std::type_identity<ZError::Membership>());
        // Membership stores the group first and the member second, but the message names the
        // member first.
        return "Node '" + p.member + "' already in group '" + p.group + "'";
    }
    case C::subgraphAlreadyInGroup: {
        const auto& p = as(std::type_identity<ZError::Membership>());
        return "Subgraph '" + p.member + "' already in group '" + p.group + "'";
    }
    case C::nodeNotFound:
        return "Node not found: " + subject();
    case C::edgeTypeNotFound:
        return "Edge type not found: " + subject();
    case C::nodeTypeNotFound:
        return "Node type not found: " + subject();
    case C::edgeNotFound:
        return "Edge not found: " + subject();
    case C::nodeTypeStillInUse:
        return "Node type still in use: " + subject();
    case C::nodeWithoutNodeType:
        return "Node without node type: " + subject();
    case C::edgeTypeStillInUse:
        return "Edge type still in use: " + subject();
    case C::edgeWithoutEdgeType:
        return "Edge without edge type: " + subject();
    case C::nodeAlreadyExists:
        return "Node already exists: " + subject();
    case C::nodeTypeAlreadyExists:
        return "Node type already exists: " + subject();
    case C::edgeTypeAlreadyExists:
        return "Edge type already exists: " + subject();
    case C::nodeTypeNotFoundForNode:
        return "Node type not found for node: " + subject();
    case C::edgeTypeNotFoundForEdge:
        return "Edge type not found for edge: " + subject();
    case C::attributeNotFound:
        return "Attribute not found: " + subject();
    case C::definitionAlreadyExists:
        return "Definition already exists: " + subject();
    case C::unknownItem:
        return "Unknown item: " + subject();
    case C::invalidHexString:
        return "Invalid hex string: " + subject();
    case C::EdgeTypeWrong: {
        const auto& p = as(std::type_identity<ZError::WrongEdgeType>());
        return "Edge type '" + p.edgeType + "' wrong for nodes from '" + p.from + "' to '" + p.to + "'";
    }
    case C::edgeTypeNodeTypeMismatch: {
        const auto& p = as(std::type_identity<ZError::EdgeTypeMismatch>());
        // The payload's edgeTypeFrom and edgeTypeTo do not appear in this text, though they still
        // take part in equality. Example: edge e1, type knows, actual from Person and no actual to
        // gives "...expected knows, got from=Person to=nil".
        return "Edge type mismatch for edge '" + p.edge + "': expected " + p.edgeType + ", got from=" +
               shown(p.actualFrom) + " to=" + shown(p.actualTo);
    }
    case C::parsingError:
        return "Parsing error: " + subject();
    case C::other:
        return "Error: " + subject();
    case C::wrongTarget: {
        const auto& p = as(std::type_identity<ZError::TargetMismatch>());
        return "Wrong target: is " + p.is + ", expected " + p.insteadOf;
    }
    case C::notImplemented:
        return "Not implemented: " + subject();
    case C::externalError:
        return "External error: " + subject();
    case C::attributeTypeNotComparable:
        return "Attribute type not comparable: " + subject();
    case C::idCollision:
        // The id is quoted and followed by a fixed explanation of the shared attribute keyspace.
        return "ID collision: '" + subject() +
               "' is already used by a different kind of entity (node/nodeType/edge/edgeType/group share an "
               "attribute keyspace)";
    case C::edgeEndpointIsGroup: {
        const auto& p = as(std::type_identity<ZError::GroupEndpoint>());
        return "Edge '" + p.edge + "' cannot have a group as endpoint: '" + p.endpoint + "' is a group";
    }
    case C::pipelineContractViolated: {
        const auto& p = as(std::type_identity<ZError::ContractViolation>());
        // Example: step "route" with missing {"layout", "rank"} gives "Pipeline contract violated:
        // step 'route' requires layout, rank to have run first".
        return "Pipeline contract violated: step '" + p.step + "' requires " + joined(p.missing) +
               " to have run first";
    }
    case C::documentExportOfTransformedGraph:
        return "Document export of a transformed graph: " +
               joined(as(std::type_identity<ZError::TransformedExport>()).steps) +
               " already ran. ZGL is serialised from the OriginGraph, never from pipeline output";
    case C::commandUnavailable: {
        const auto& p = as(std::type_identity<ZError::CommandRefusal>());
        return "Command '" + p.command + "' is not available on '" + p.target + "'";
    }
    case C::commandAnswersMismatched: {
        const auto& p = as(std::type_identity<ZError::CommandRefusal>());
        return "Command '" + p.command + "' on '" + p.target + "' was not given the answers it asked for";
    }
    case C::commandOptionNotOffered: {
        const auto& p = as(std::type_identity<ZError::CommandOption>());
        return "Command '" + p.command + "' on '" + p.target + "' does not offer the option '" + p.option + "'";
    }
    case C::urlRefused: {
        const auto& p = as(std::type_identity<ZError::UrlRefusal>());
        return "Not a link that may be stored on '" + p.target + "': '" + p.url + "'";
    }
    }
    // Reached only when c holds a value outside the listed enumerators, since every enumerator
    // returns inside the switch.
    return "Error";
}

// Carried texts compare canonically, as identifiers do.
bool same(const std::string& a, const std::string& b) { return text::equal(a, b); }
// Two absent values are equal, an absent and a present one never are, and two present values
// compare through text::equal.
bool same(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a.has_value() == b.has_value() && (!a || text::equal(*a, *b));
}
// The four-iterator std::equal also requires equal lengths, so {"a"} and {"a", "b"} differ.
// Element order matters: {"a", "b"} and {"b", "a"} differ too.
bool same(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const std::string& x, const std::string& y) { return text::equal(x, y); });
}

// Copies the name returned by caseName into an owned string, because TargetMismatch stores
// strings.
std::string targetName(AttributeTarget t) { return std::string(caseName(t)); }

// Wraps a text in the Subject payload that every single-subject factory uses.
ZError::Subject subject(std::string text) { return ZError::Subject{std::move(text)}; }

} // namespace

// Members are initialised in declaration order: which_, payload_, then description_. So message()
// reads members that are already set. If description_ were declared earlier, it would read a
// payload not yet constructed.
ZError::ZError(Case c, Payload payload)
    : which_(c), payload_(std::move(payload)), description_(message(which_, payload_)) {}

// The description is not compared; it is derived from the case and the payload. Cases sharing a
// payload type, such as nodeNotFound and edgeNotFound with Subject, still differ through the case
// check.
bool operator==(const ZError& a, const ZError& b) {
    // Checking the index first guarantees that the std::get below finds the same alternative in b
    // and cannot throw.
    if (a.which_ != b.which_ || a.payload_.index() != b.payload_.index())
        return false;
    return std::visit(
        [&](const auto& x) {
            const auto& y = std::get<std::decay_t<decltype(x)>>(b.payload_);
            // Unpacks both parts() tuples into packs. Since x and y have the same type, the packs
            // are the same length, and the fold pairs the n-th field of each. The && fold stops at
            // the first unequal pair.
            return std::apply(
                [&](const auto&... xs) {
                    return std::apply([&](const auto&... ys) { return (same(xs, ys) && ...); }, y.parts());
                },
                x.parts());
        },
        a.payload_);
}

ZError ZError::conversionError(std::string from, std::string to) {
    return ZError(Case::conversionError, Conversion{std::move(from), std::move(to)});
}
ZError ZError::stringToEnumFailure(std::string attributeValue, std::string attributeType) {
    return ZError(Case::stringToEnumFailure, EnumFailure{std::move(attributeValue), std::move(attributeType)});
}
// Groups are reported by their id text, group.id.id, not by the group value itself.
ZError ZError::groupNotFound(const Group& group) { return ZError(Case::groupNotFound, subject(group.id.id)); }
ZError ZError::nodeAlreadyInGroup(const Group& group, const NodeId& node) {
    // The group id goes into Membership first and the node id second, matching the field order
    // group, member.
    return ZError(Case::nodeAlreadyInGroup, Membership{group.id.id, node.id});
}
ZError ZError::subgraphAlreadyInGroup(const Group& group, const Group& childGroup) {
    return ZError(Case::subgraphAlreadyInGroup, Membership{group.id.id, childGroup.id.id});
}
ZError ZError::nodeNotFound(const NodeId& id) { return ZError(Case::nodeNotFound, subject(id.id)); }
ZError ZError::edgeTypeNotFound(const EdgeTypeId& id) { return ZError(Case::edgeTypeNotFound, subject(id.id)); }
ZError ZError::nodeTypeNotFound(const NodeTypeId& id) { return ZError(Case::nodeTypeNotFound, subject(id.id)); }
ZError ZError::edgeNotFound(const EdgeId& id) { return ZError(Case::edgeNotFound, subject(id.id)); }
ZError ZError::nodeTypeStillInUse(const NodeTypeId& id) { return ZError(Case::nodeTypeStillInUse, subject(id.id)); }
ZError ZError::nodeWithoutNodeType(const NodeId& id) { return ZError(Case::nodeWithoutNodeType, subject(id.id)); }
ZError ZError::edgeTypeStillInUse(const EdgeId& id) { return ZError(Case::edgeTypeStillInUse, subject(id.id)); }
ZError ZError::edgeWithoutEdgeType(const EdgeId& id) { return ZError(Case::edgeWithoutEdgeType, subject(id.id)); }
ZError ZError::nodeAlreadyExists(const NodeId& id) { return ZError(Case::nodeAlreadyExists, subject(id.id)); }
ZError ZError::nodeTypeAlreadyExists(const NodeTypeId& id) { return ZError(Case::nodeTypeAlreadyExists, subject(id.id)); }
ZError ZError::edgeTypeAlreadyExists(const EdgeTypeId& id) { return ZError(Case::edgeTypeAlreadyExists, subject(id.id)); }
ZError ZError::nodeTypeNotFoundForNode(const NodeId& id) { return ZError(Case::nodeTypeNotFoundForNode, subject(id.id)); }
ZError ZError::edgeTypeNotFoundForEdge(const EdgeId& id) { return ZError(Case::edgeTypeNotFoundForEdge, subject(id.id)); }
ZError ZError::attributeNotFound(const AttributeId& id) { return ZError(Case::attributeNotFound, subject(id.id)); }
ZError ZError::definitionAlreadyExists(const AttributeId& id) {
    return ZError(Case::definitionAlreadyExists, subject(id.id));
}
ZError ZError::unknownItem(std::string text) { return ZError(Case::unknownItem, subject(std::move(text))); }
ZError ZError::invalidHexString(std::string text) { return ZError(Case::invalidHexString, subject(std::move(text))); }
// Stores the edge type's id and the two node types' ids as plain texts in WrongEdgeType.
ZError ZError::EdgeTypeWrong(const EdgeTypeId& id, const NodeTypeId& from, const NodeTypeId& to) {
    return ZError(Case::EdgeTypeWrong, WrongEdgeType{id.id, from.id, to.id});
}
ZError ZError::edgeTypeNodeTypeMismatch(const EdgeId& edge, const EdgeType& edgeType,
                                        const std::optional<NodeTypeId>& actualFrom,
                                        const std::optional<NodeTypeId>& actualTo) {
    // Maps a present NodeTypeId to its id text and an absent one to nullopt, which the message
    // later prints as nil.
    auto opt = [](const std::optional<NodeTypeId>& id) -> std::optional<std::string> {
        return id ? std::optional<std::string>(id->id) : std::nullopt;
    };
    // Stores the edge id, the edge type's id and its declared from and to node type ids, followed
    // by the actual ends.
    return ZError(Case::edgeTypeNodeTypeMismatch,
                  EdgeTypeMismatch{edge.id, edgeType.id.id, edgeType.from.id, edgeType.to.id, opt(actualFrom), opt(actualTo)});
}
ZError ZError::parsingError(std::string text) { return ZError(Case::parsingError, subject(std::move(text))); }
ZError ZError::other(std::string text) { return ZError(Case::other, subject(std::move(text))); }
ZError ZError::wrongTarget(AttributeTarget is, AttributeTarget insteadOf) {
    // Both targets are stored as case names, so the payload and the message hold only text.
    return ZError(Case::wrongTarget, TargetMismatch{targetName(is), targetName(insteadOf)});
}
ZError ZError::notImplemented(std::string text) { return ZError(Case::notImplemented, subject(std::move(text))); }
ZError ZError::externalError(std::string text) { return ZError(Case::externalError, subject(std::move(text))); }
ZError ZError::attributeTypeNotComparable(std::string text) {
    return ZError(Case::attributeTypeNotComparable, subject(std::move(text)));
}
ZError ZError::idCollision(std::string id) { return ZError(Case::idCollision, subject(std::move(id))); }
ZError ZError::edgeEndpointIsGroup(const EdgeId& edge, const Group& endpoint) {
    return ZError(Case::edgeEndpointIsGroup, GroupEndpoint{edge.id, endpoint.id.id});
}
ZError ZError::pipelineContractViolated(std::string step, std::vector<std::string> missing) {
    return ZError(Case::pipelineContractViolated, ContractViolation{std::move(step), std::move(missing)});
}
ZError ZError::documentExportOfTransformedGraph(std::vector<std::string> steps) {
    return ZError(Case::documentExportOfTransformedGraph, TransformedExport{std::move(steps)});
}
ZError ZError::commandUnavailable(const ZCommandID& command, std::string target) {
    // The command is stored by its raw text; the target is taken as given.
    return ZError(Case::commandUnavailable, CommandRefusal{command.raw, std::move(target)});
}
ZError ZError::commandAnswersMismatched(const ZCommandID& command, std::string target) {
    return ZError(Case::commandAnswersMismatched, CommandRefusal{command.raw, std::move(target)});
}
ZError ZError::commandOptionNotOffered(const ZCommandID& command, std::string target, std::string option) {
    return ZError(Case::commandOptionNotOffered, CommandOption{command.raw, std::move(target), std::move(option)});
}
ZError ZError::urlRefused(std::string target, std::string url) {
    return ZError(Case::urlRefused, UrlRefusal{std::move(target), std::move(url)});
}

} // namespace zgraph
