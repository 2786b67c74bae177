// The icons a graph document declares, kept as an icon registry's text in "graph.icons".
#include "model/zgraph.hpp"

#include "model/attributes_group.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <utility>

namespace zgraph {

namespace {

// The entry as the registry text gives it back: the same name and path, and view-box numbers
// equal up to the drift of the library's decimal reader, which is not correctly rounded ("-0.04"
// reads a unit or two in the last place away from the double written), so a number that drifts
// there is kept, not refused.
bool readsBackAs(const IconRegistry& readBack, std::string_view name, const IconArtwork& artwork) {
    if (readBack.entries().size() != 1) return false;
    const auto& [readName, readArtwork] = *readBack.entries().begin();
    if (!text::equal(readName, name) || !text::equal(readArtwork.path(), artwork.path())) return false;
    const std::array<double, 4> written{artwork.minX(), artwork.minY(), artwork.width(), artwork.height()};
    const std::array<double, 4> read{readArtwork.minX(), readArtwork.minY(), readArtwork.width(),
                                     readArtwork.height()};
    for (std::size_t i = 0; i < written.size(); ++i)
        if (!(std::fabs(written[i] - read[i]) <= 1e-12 * std::max(1.0, std::fabs(written[i])))) return false;
    return true;
}

} // namespace

IconRegistry ZGraph::declaredIconRegistry() const {
    const auto& icons = untypedDefinition<&Attributes::Group::icons>();
    std::string text = icons.defaultValue;
    if (auto root = ads_->items.find(rootGroup); root != ads_->items.end())
        if (auto stored = value(root->second, icons.id))
            text = std::move(*stored);
    return IconRegistry::fromString(text);
}

IconArtworkMap ZGraph::declaredIcons() const {
    return declaredIconRegistry().entries();
}

ZGraph ZGraph::add(std::string_view icon, const IconArtwork& artwork) const& {
    return ZGraph(*this).add(icon, artwork);
}
ZGraph ZGraph::add(std::string_view icon, const IconArtwork& artwork) && {
    // The entry must come back from its text as it is (view-box numbers up to the reader's drift),
    // or the stored registry would not read.
    const IconRegistry entry = IconRegistry().adding(std::string(icon), artwork);
    const std::string line = entry.asString();
    bool readsBack = false;
    try {
        readsBack = readsBackAs(IconRegistry::fromString(line), icon, artwork);
    } catch (const ZError&) {
    }
    if (!readsBack)
        throw ZError::conversionError(line, std::string(IconRegistry::typeName));

    const IconRegistry declared = declaredIconRegistry().adding(std::string(icon), artwork);
    return std::move(*this).setGraphAttribute(Attributes::Group::icons().attribute(declared));
}

std::optional<IconArtwork> ZGraph::artwork(std::string_view icon) const {
    if (auto declared = declaredIconRegistry()[icon])
        return declared;
    return BuiltinIcons::artwork(icon);
}

} // namespace zgraph
