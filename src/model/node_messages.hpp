#pragma once
// A node's problem messages: quality findings kept in the node attribute "zembrel.node.messages"
// as the list text form of their text forms, "[{error|first},{warning|second}]". Only message and
// severity are kept; a message read back points at the whole graph.
//
// The list form has no escaping, so a message that is empty or holds "," would not read back (and
// the next message added would start the list afresh, dropping the others): such messages, and
// any other that would not read back, are refused with ZError conversionError(the message's text
// form, "[MessageWithSeverity]").
//
//     graph = add(std::move(graph), node, "Node without label", Severity::warning);
//     getErrorMessages(graph, node);      // the one warning
#include "foundation/identifier.hpp"
#include "foundation/quality.hpp"
#include "model/attribute_access.hpp"
#include "model/attributes_node.hpp"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zgraph {

/// ZError conversionError for a message the list form cannot hold (see above).
void checkStorableMessage(const MessageWithSeverity& message);

/// The node's effective messages in stored order; empty when they cannot be read (no such node,
/// a text that does not read).
template <GetAttribute G> [[nodiscard]] std::vector<MessageWithSeverity> getErrorMessages(const G& graph, const NodeId& node) {
    try {
        return zgraph::get(graph, node, Attributes::Node::messages());
    } catch (const ZError&) {
        return {};
    }
}

/// The node's messages replaced by the list. ZError conversionError (see above), then the
/// setter's: unknownItem for a node without an item entry.
template <typename G>
requires SetAttribute<std::remove_cvref_t<G>>
std::remove_cvref_t<G> setErrorMessages(G&& graph, const NodeId& node, const std::vector<MessageWithSeverity>& messages) {
    for (const auto& message : messages)
        checkStorableMessage(message);
    return std::forward<G>(graph).set(node, Attributes::Node::messages().attribute(messages));
}

/// The message appended to the node's effective messages, stored on the node.
template <typename G>
requires SetAttribute<std::remove_cvref_t<G>>
std::remove_cvref_t<G> addErrorMessage(G&& graph, const NodeId& node, MessageWithSeverity message) {
    std::vector<MessageWithSeverity> messages = getErrorMessages(graph, node);
    messages.push_back(std::move(message));
    return setErrorMessages(std::forward<G>(graph), node, messages);
}

/// A message of the text and severity appended.
template <typename G>
requires SetAttribute<std::remove_cvref_t<G>>
std::remove_cvref_t<G> add(G&& graph, const NodeId& node, std::string message, Severity severity) {
    return addErrorMessage(std::forward<G>(graph), node,
                           MessageWithSeverity(std::move(message), severity, QualityTarget::graph()));
}

} // namespace zgraph
