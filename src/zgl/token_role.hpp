#pragma once
// The roles a piece of ZGL text plays: the parser records them for the identifiers it reads, and
// the highlighter shows each role in its own way.
#include <array>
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
};

inline constexpr std::array<ZGLTokenRoleRow, 17> zglTokenRoles{{
    {ZGLTokenRole::keyword, "keyword"},
    {ZGLTokenRole::string, "string"},
    {ZGLTokenRole::comment, "comment"},
    {ZGLTokenRole::number, "number"},
    {ZGLTokenRole::punctuation, "punctuation"},
    {ZGLTokenRole::notation, "notation"},
    {ZGLTokenRole::nodeType, "nodeType"},
    {ZGLTokenRole::unknownType, "unknownType"},
    {ZGLTokenRole::edgeType, "edgeType"},
    {ZGLTokenRole::groupType, "groupType"},
    {ZGLTokenRole::nodeId, "nodeId"},
    {ZGLTokenRole::attrKey, "attrKey"},
    {ZGLTokenRole::attrValue, "attrValue"},
    {ZGLTokenRole::syntaxError, "syntaxError"},
    {ZGLTokenRole::diagError, "diagError"},
    {ZGLTokenRole::diagWarning, "diagWarning"},
    {ZGLTokenRole::plain, "plain"},
}};

/// The case name ("nodeType"); empty for a value outside the declared cases.
[[nodiscard]] constexpr std::string_view name(ZGLTokenRole role) noexcept {
    for (const auto& row : zglTokenRoles)
        if (row.case_ == role)
            return row.name;
    return {};
}

} // namespace zgraph
