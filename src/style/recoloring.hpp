#pragma once
// Recolouring a node layout: the same tree drawn on another fill, optionally in another text
// colour. A layout's fill is the colour of the background met first on the way in through
// padding, sizing and overlay bases; the colour slots drawn in that fill take the new one, the
// text slots the font colour or a colour that reads on the new fill.
//
//     recolored(NodeStyleLayout::contentNode(white, grey, black), navy, std::nullopt)
//         the card in navy, its text white, its grey frame kept
#include "foundation/semantic_color.hpp"
#include "style/node_style_layout.hpp"

#include <optional>

namespace zgraph {

/// The colour of the outermost background reached through `padded`, `sized` and overlay bases:
/// an appearance's, a solid's or a pill's; absent for `clear` and for any other element.
[[nodiscard]] std::optional<SemanticColor> backgroundFill(const NodeStyleLayout& layout);

/// The layout unchanged when it has no `backgroundFill`. Otherwise the same tree with every colour
/// slot replaced: fills, borders, bars and badges equal to the old fill (id, light and dark texts)
/// become `newFill`, others stay; texts, type labels, glyphs, category header and pill badge texts
/// become `fontColor` when given, else the contrast colour of `newFill` when they are as light as
/// `newFill` (so they would not read on it), else stay. Icons and every other field stay.
[[nodiscard]] NodeStyleLayout recolored(const NodeStyleLayout& layout, const SemanticColor& newFill,
                                        const std::optional<SemanticColor>& fontColor);

} // namespace zgraph
