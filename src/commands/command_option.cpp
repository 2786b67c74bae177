/*
 * Counts the regular and break options in one pass, and keeps a pointer to the last regular option
 * seen.
 */
#include "commands/command_option.hpp"

namespace zgraph {

std::optional<ZCommandOption> ZCommandOption::soleCandidate(std::span<const ZCommandOption> options) {
    const ZCommandOption* regular = nullptr;
    int regularCount = 0;
    bool anyBreak = false;
    for (const ZCommandOption& option : options) {
        if (option.isBreak) {
            anyBreak = true;
        } else {
            ++regularCount;
            regular = &option;
        }
    }
    // For example, one regular option and two break options give the regular one. A single regular
    // option alone gives none, because anyBreak stays false.
    if (regularCount == 1 && anyBreak)
        return *regular;
    return std::nullopt;
}

} // namespace zgraph
