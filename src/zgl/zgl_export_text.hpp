#pragma once
// The pieces of exported ZGL text shared by the document writer and the notation block writer:
// the identifier check, well-formed text, comments, and attribute keys and values in output order.
#include "foundation/attribute_store.hpp"
#include "foundation/identifier.hpp"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zgraph {

struct ZGraph;

namespace ZGLExportText {

/// ZError conversionError(text, "ZGL identifier") unless the text lexes as exactly one
/// identifier (not a keyword) covering all of it; the empty text fails too.
void requireIdentifier(std::string_view text);

/// The text with each ill-formed UTF-8 sequence replaced by U+FFFD; well-formed text unchanged.
[[nodiscard]] std::string wellFormed(std::string_view text);

/// The value by the value rule, from well-formed text.
[[nodiscard]] std::string value(std::string_view text);

/// `value(text)` appended to the output.
void appendValue(std::string& out, std::string_view text);

/// The well-formed text quoted and escaped, appended to the output.
void appendQuoted(std::string& out, std::string_view text);

/// The definition's ZGL key, checked to be an identifier. ZError conversionError.
[[nodiscard]] std::string key(const AttributeId& id, const ZGraph& graph);

/// The entries sorted by ZGL key, equal keys by id. Entries without a definition sort as "".
[[nodiscard]] std::vector<std::pair<AttributeId, std::string>> sortedForOutput(const ValueTable& values,
                                                                              const ZGraph& graph);

/// Appends the comment lines above an element: each non-empty canonical line of the comment
/// indented, each empty one a bare line feed; nothing for an empty comment.
void appendLeadingComment(std::string& out, std::string_view comment, std::string_view indentation);

/// Appends two blanks and the canonical comment, or nothing for an empty comment.
void appendTrailingComment(std::string& out, std::string_view comment);

/// The same for the comment the values hold under the id (a ValueTable or ItemValues); nothing
/// when they hold none.
template <typename Values>
void appendLeadingComment(std::string& out, const Values& values, const AttributeId& comment, std::string_view indentation) {
    if (auto found = values.find(comment); found != values.end())
        appendLeadingComment(out, std::string_view(found->second), indentation);
}
template <typename Values> void appendTrailingComment(std::string& out, const Values& values, const AttributeId& comment) {
    if (auto found = values.find(comment); found != values.end()) appendTrailingComment(out, std::string_view(found->second));
}

} // namespace ZGLExportText

} // namespace zgraph
