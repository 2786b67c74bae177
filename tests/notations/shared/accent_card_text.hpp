#pragma once
// What an accent-strip card writes on its node type, spelled out as text, for the notation tests.
#include "foundation/attribute_store.hpp"

#include <string>

namespace zgraph::test_support {

/// The card's "node.style" text in the given light colours (six hex digits each).
inline std::string accentCardStyle(const std::string& fill, const std::string& border,
                                   const std::string& text, const std::string& glyph,
                                   const std::string& label) {
    return "bg{a{box|#" + fill + "ff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#" + border + "ff}|o{abar{4.0|#" +
           border + "ff}|pad{4.0,12.0,6.0,8.0|v{4.0|tbdg{" + glyph + "|" + label + "|#" + border +
           "ff},txt{#" + text + "ff}}}}}}}";
}

/// The five values of the card on its type, in writing order.
inline ValueTable accentCardValues(const std::string& style, const std::string& minWidth) {
    return ValueTable{{AttributeId("node.nodeStyle"), "presetLayout"},
                      {AttributeId("node.style"), style},
                      {AttributeId("node.fontsize"), "13.0"},
                      {AttributeId("node.fontname"), "DM Sans"},
                      {AttributeId("node.minWidth"), minWidth}};
}

} // namespace zgraph::test_support
