// The icons a graph document declares, kept as an icon registry's text in "graph.icons".
#include "model/zgraph.hpp"

#include "model/attributes_group.hpp"

#include <utility>

namespace zgraph {

IconRegistry ZGraph::declaredIconRegistry() const {
    const auto& icons = untypedDefinition<&Attributes::Group::icons>();
    std::string text = icons.defaultValue;
    if (auto root = ads_.items.find(rootGroup); root != ads_.items.end())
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
    // The entry must come back from its text as it is, or the stored registry would not read.
    const IconRegistry entry = IconRegistry().adding(std::string(icon), artwork);
    const std::string line = entry.asString();
    bool readsBack = false;
    try {
        readsBack = IconRegistry::fromString(line) == entry;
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
