#pragma once
// From a parsed `znotation` block to the declared notation it describes. The base is resolved
// against the built-in registry; everything else is taken as written and judged only when the
// notation is installed.
//
//     const DynamicNotation notation = buildDynamicNotation(decl, logger);   // or ZError
#include "foundation/host_ports.hpp"
#include "zgl/ast.hpp"
#include "zgl/dynamic_notation.hpp"

namespace zgraph {

/// The notation of a `znotationDecl` element. ZError parsingError for an element of another case,
/// and for a base no built-in registry key names (after logging the valid names as an error).
[[nodiscard]] DynamicNotation buildDynamicNotation(const ASTNode& element, ZForLogMessages& logger);

} // namespace zgraph
