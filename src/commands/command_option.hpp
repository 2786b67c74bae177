#pragma once
// One answer an editing command offers when it has to ask the user to choose.
#include <optional>
#include <span>
#include <string>

namespace zgraph {

struct ZCommandOption {
    std::string id;
    std::string title;
    /// Choosing this answer breaks the rules of the graph's notation.
    bool isBreak = false;

    friend bool operator==(const ZCommandOption&, const ZCommandOption&) = default;

    /// The option a command may take without asking: the one regular option when the only
    /// alternatives would break the notation. A lone regular option still needs the user's nod,
    /// so it gives none, as do no options, break options only and several regular options.
    [[nodiscard]] static std::optional<ZCommandOption> soleCandidate(std::span<const ZCommandOption> options);
};

} // namespace zgraph
