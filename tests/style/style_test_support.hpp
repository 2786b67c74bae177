#pragma once
// Literal colours as the style readers give them back, so that written values compare equal.
#include "foundation/semantic_color.hpp"

#include <string_view>

namespace zgraph::test_support {

inline SemanticColor literal(std::string_view hex) {
    return SemanticColor::fromString(hex);
}

} // namespace zgraph::test_support
