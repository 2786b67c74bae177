#pragma once
// Artwork for the legacy application's own named icons. A carried-over node type may name an icon
// the graph model does not know; with this table the converted document can declare it instead
// of losing it. Names are distinct even without regard to letter case.
//
//     LegacyIconArtwork::artwork("FLASH")      the "flash" row
//     LegacyIconArtwork::artwork("flash ")     none: names are not trimmed
#include "foundation/icon.hpp"

#include <optional>
#include <string_view>

namespace ZembrelLegacyImport {

class LegacyIconArtwork {
public:
    LegacyIconArtwork() = delete;

    /// The 100 icons by name; built once, on first use.
    [[nodiscard]] static const zgraph::IconArtworkMap& byName();

    /// The artwork of exactly that name, else of the one name equal to it in other letter case,
    /// else none.
    [[nodiscard]] static std::optional<zgraph::IconArtwork> artwork(std::string_view name);
};

} // namespace ZembrelLegacyImport
