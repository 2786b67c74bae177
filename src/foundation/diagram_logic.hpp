#pragma once
// The logic in which a diagram's edges are read: none, sufficient causes (any one predecessor is
// enough) or necessary conditions (every predecessor is needed). Written by its readable name.
#include "foundation/readable_names.hpp"

#include <array>
#include <string_view>

namespace zgraph {

enum class DiagramLogic { noLogic, sufficientCause, necessaryCondition };

template <> struct ReadableNames<DiagramLogic> {
    static constexpr std::string_view typeName = "DiagramLogic";
    static constexpr std::array<ReadableCase<DiagramLogic>, 3> cases{{
        {.case_ = DiagramLogic::noLogic,
         .readableName = "None",
         .value = "noLogic",
         .toolTip = "Don't use any particular logic"},
        {.case_ = DiagramLogic::sufficientCause,
         .readableName = "Sufficient Cause",
         .value = "sufficientCause",
         .toolTip = "'Sufficient Cause' logic means that each predecessor is enough (=sufficient) to "
                    "achieve the successor. So, if any predecessor is valid then the successors are "
                    "valid, too."},
        {.case_ = DiagramLogic::necessaryCondition,
         .readableName = "Necessary Condition",
         .value = "necessaryCondition",
         .toolTip = "'Necessary Condition' logic means that each predecessor is needed to achieve the "
                    "successor but not necessarily sufficient. So, only if all predecessors are valid "
                    "is the successor also valid."},
    }};
};

/// The relation an edge expresses under the logic: "points at", "sufficient causes", "is necessary for".
[[nodiscard]] constexpr std::string_view relationshipName(DiagramLogic logic) noexcept {
    switch (logic) {
    case DiagramLogic::noLogic:
        return "points at";
    case DiagramLogic::sufficientCause:
        return "sufficient causes";
    case DiagramLogic::necessaryCondition:
        return "is necessary for";
    }
    return "";
}

/// One such connection: "connection", "sufficient cause", "necessary condition".
[[nodiscard]] constexpr std::string_view connectionName(DiagramLogic logic) noexcept {
    switch (logic) {
    case DiagramLogic::noLogic:
        return "connection";
    case DiagramLogic::sufficientCause:
        return "sufficient cause";
    case DiagramLogic::necessaryCondition:
        return "necessary condition";
    }
    return "";
}

} // namespace zgraph
