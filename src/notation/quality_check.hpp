#pragma once
// The shape every quality check has, generic, named or a notation's own: it reads a graph and
// returns its findings. A check never fails; what it cannot read it skips.
#include "foundation/quality.hpp"
#include "model/zgraph.hpp"

#include <functional>
#include <vector>

namespace zgraph {

using QualityCheck = std::function<std::vector<MessageWithSeverity>(const ZGraph&)>;

} // namespace zgraph
