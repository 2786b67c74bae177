#pragma once
// The roles a piece of ZGL text plays: the parser records them for the identifiers it reads, and
// the highlighter shows each role in its own way.
#include <array>
#include <cstddef>
#include <string_view>

namespace zgraph {

enum class ZGLTokenRole {
    keyword,
    string,
    comment,
    number,
    punctuation,
    notation,
    nodeType,
    unknownType,
    edgeType,
    groupType,
    nodeId,
    attrKey,
    attrValue,
    syntaxError,
    diagError,
    diagWarning,
    plain,
};

/// One row per role, in declaration order.
struct ZGLTokenRoleRow {
    ZGLTokenRole case_;
    std::string_view name;
    /// The CSS class the highlighter gives the role; empty for no highlighting.
    std::string_view cssClass;
};

inline constexpr std::array<ZGLTokenRoleRow, 17> zglTokenRoles{{
    {ZGLTokenRole::keyword, "keyword", "zg-kw"},
    {ZGLTokenRole::string, "string", "zg-str"},
    {ZGLTokenRole::comment, "comment", "zg-comment"},
    {ZGLTokenRole::number, "number", "zg-num"},
    {ZGLTokenRole::punctuation, "punctuation", "zg-punct"},
    {ZGLTokenRole::notation, "notation", "zg-notation"},
    {ZGLTokenRole::nodeType, "nodeType", "zg-type"},
    {ZGLTokenRole::unknownType, "unknownType", "zg-error"},
    {ZGLTokenRole::edgeType, "edgeType", "zg-type"},
    {ZGLTokenRole::groupType, "groupType", "zg-type"},
    {ZGLTokenRole::nodeId, "nodeId", "zg-id"},
    {ZGLTokenRole::attrKey, "attrKey", "zg-attr"},
    {ZGLTokenRole::attrValue, "attrValue", "zg-val"},
    {ZGLTokenRole::syntaxError, "syntaxError", "zg-syntax-error"},
    {ZGLTokenRole::diagError, "diagError", "zg-diag-error"},
    {ZGLTokenRole::diagWarning, "diagWarning", "zg-diag-warn"},
    {ZGLTokenRole::plain, "plain", ""},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < zglTokenRoles.size(); ++i)
            if (static_cast<std::size_t>(zglTokenRoles[i].case_) != i) return false;
        return true;
    }(),
    "the rows follow the declaration order");

/// The role's row, found by its place; null for a value outside the declared cases.
[[nodiscard]] constexpr const ZGLTokenRoleRow* roleRow(ZGLTokenRole role) noexcept {
    const auto index = static_cast<std::size_t>(role);
    return index < zglTokenRoles.size() ? &zglTokenRoles[index] : nullptr;
}

/// The case name ("nodeType"); empty for a value outside the declared cases.
[[nodiscard]] constexpr std::string_view name(ZGLTokenRole role) noexcept {
    const ZGLTokenRoleRow* row = roleRow(role);
    return row ? row->name : std::string_view();
}

/// The role's CSS class ("zg-type"); empty for plain and for a value outside the declared cases.
[[nodiscard]] constexpr std::string_view cssClass(ZGLTokenRole role) noexcept {
    const ZGLTokenRoleRow* row = roleRow(role);
    return row ? row->cssClass : std::string_view();
}

} // namespace zgraph
