#pragma once
// The group structure's name for the position index, until it takes the new name.
#include "foundation/position_index.hpp"

namespace zgraph {

using IdIndex = PositionIndex;

} // namespace zgraph
