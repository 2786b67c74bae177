#pragma once
// A notation's documentation as one Markdown document, for a host to show beside a diagram.
//
// Only table cells are escaped; titles, paragraphs, items, type ids and references are written as
// they stand. Notations declared inside ZGL documents reach this text, so a host that shows it as
// HTML must sanitise it.
#include "notation/notation_declaration.hpp"
#include "notation/notation_entry.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace zgraph {

namespace NotationMarkdown {

/// Title ("# " and the display title when given, even an empty one, else the entry's id), then
/// the description, purpose, when-to-use items, node, edge and group type tables, history and
/// references, each left out when empty. Lines are joined by line feeds; the text ends with one.
[[nodiscard]] std::string render(const NotationEntry& entry, std::optional<std::string_view> displayTitle = std::nullopt);

} // namespace NotationMarkdown

/// The declaration's documentation: `NotationMarkdown::render` of its entry.
template <NotationDeclaration D>
[[nodiscard]] std::string renderMarkdown(std::optional<std::string_view> displayTitle = std::nullopt) {
    return NotationMarkdown::render(entry<D>(), displayTitle);
}

} // namespace zgraph
