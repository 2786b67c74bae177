#pragma once
// The logic in which a diagram's edges are read: none, sufficient causes (any one predecessor is
// enough) or necessary conditions (every predecessor is needed). Written by its readable name.
#include "foundation/readable_names.hpp"

#include <array>
#include <string_view>

namespace zgraph {

enum class DiagramLogic { noLogic, sufficientCause, necessaryCondition };

/// A logic with the words for what its edges say.
struct DiagramLogicCase : ReadableCase<DiagramLogic> {
    std::string_view relationshipName;
    std::string_view connectionName;
};

template <> struct ReadableNames<DiagramLogic> {
    static constexpr std::string_view typeName = "DiagramLogic";
    static constexpr std::array<DiagramLogicCase, 3> cases{{
        {{.case_ = DiagramLogic::noLogic,
          .readableName = "None",
          .value = "noLogic",
          .toolTip = "Don't use any particular logic"},
         "points at",
         "connection"},
        {{.case_ = DiagramLogic::sufficientCause,
          .readableName = "Sufficient Cause",
          .value = "sufficientCause",
          .toolTip = "'Sufficient Cause' logic means that each predecessor is enough (=sufficient) to "
                     "achieve the successor. So, if any predecessor is valid then the successors are "
                     "valid, too."},
         "sufficient causes",
         "sufficient cause"},
        {{.case_ = DiagramLogic::necessaryCondition,
          .readableName = "Necessary Condition",
          .value = "necessaryCondition",
          .toolTip = "'Necessary Condition' logic means that each predecessor is needed to achieve the "
                     "successor but not necessarily sufficient. So, only if all predecessors are valid "
                     "is the successor also valid."},
         "is necessary for",
         "necessary condition"},
    }};
};

/// The relation an edge expresses under the logic: "points at", "sufficient causes", "is necessary for".
[[nodiscard]] constexpr std::string_view relationshipName(DiagramLogic logic) noexcept {
    const auto* row = caseRow(logic);
    return row ? row->relationshipName : std::string_view();
}

/// One such connection: "connection", "sufficient cause", "necessary condition".
[[nodiscard]] constexpr std::string_view connectionName(DiagramLogic logic) noexcept {
    const auto* row = caseRow(logic);
    return row ? row->connectionName : std::string_view();
}

} // namespace zgraph
