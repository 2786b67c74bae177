/*
 * GoogleTest finds these overloads by argument-dependent lookup, so failed expectations print each
 * value's asString text in parentheses.
 */
#pragma once
// Readable GoogleTest output for geometry values.
#include "foundation/geometry.hpp"

#include <ostream>

namespace zgraph {
inline void PrintTo(const ZPoint& p, std::ostream* os) { *os << "(" << p.asString() << ")"; }
inline void PrintTo(const ZSize& s, std::ostream* os) { *os << "(" << s.asString() << ")"; }
inline void PrintTo(const ZRect& r, std::ostream* os) { *os << "(" << r.asString() << ")"; }
inline void PrintTo(const ZEdgeInsets& i, std::ostream* os) { *os << "(" << i.asString() << ")"; }
// ZVector prints through a ZPoint of its dx and dy, so it reads like a point.
inline void PrintTo(const ZVector& v, std::ostream* os) { *os << "(" << ZPoint{v.dx, v.dy}.asString() << ")"; }
} // namespace zgraph
