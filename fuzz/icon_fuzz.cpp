// Icon settings, artwork and icon registries from arbitrary text: reading fails with ZError or
// yields a value; a registry that reads writes a text that reads back with the same entries.
#include "foundation/icon.hpp"
#include "foundation/zerror.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace zgraph;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        (void)IconInfo::fromString(text);
    } catch (const ZError&) {
    }
    const auto split = text.find('\0');
    if (split != std::string_view::npos) {
        auto artwork = IconArtwork::make(text.substr(0, split), text.substr(split + 1));
        if (artwork && !artwork->isValid())
            std::abort();
    }
    IconRegistry registry;
    try {
        registry = IconRegistry::fromString(text);
    } catch (const ZError&) {
        return 0;
    }
    IconRegistry back = IconRegistry::fromString(registry.asString()); // must not throw
    if (back.entries().size() != registry.entries().size())
        std::abort();
    for (auto i = back.entries().begin(), j = registry.entries().begin(); i != back.entries().end(); ++i, ++j)
        if (i->first != j->first || i->second.path() != j->second.path() || !i->second.isValid())
            std::abort();
    return 0;
}
