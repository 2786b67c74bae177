#pragma once
// Whether a command can be used on a target, and whether commands may break the notation's rules.
#include <array>

namespace zgraph {

enum class ZNotationBreak { forbidden, permitted };

[[nodiscard]] inline constexpr std::array<ZNotationBreak, 2> allCases(ZNotationBreak) {
    return {ZNotationBreak::forbidden, ZNotationBreak::permitted};
}

enum class ZAvailability { available, forbiddenByNotation, notApplicable };

[[nodiscard]] inline constexpr std::array<ZAvailability, 3> allCases(ZAvailability) {
    return {ZAvailability::available, ZAvailability::forbiddenByNotation, ZAvailability::notApplicable};
}

/// Whether the command may run: a command the notation forbids runs only where breaking the
/// notation is permitted; one that does not apply never runs.
[[nodiscard]] constexpr bool isEnabled(ZAvailability availability, ZNotationBreak under) {
    switch (availability) {
    case ZAvailability::available:
        return true;
    case ZAvailability::forbiddenByNotation:
        return under == ZNotationBreak::permitted;
    case ZAvailability::notApplicable:
        return false;
    }
    return false;
}

} // namespace zgraph
