/*
 * Decides the ZGL node type name for each legacy node type. For types with no counterpart it also
 * builds a look and installs them into a graph. NodeTypePlan::resolve asks LegacyNotationMap for a
 * resolution, records the name in types_ and taken_, and logs approximations and carry-overs to
 * the report. Carried-over types are also kept in carried_. carriedOverLook turns a legacy type's
 * style, colour, icon and label into graph attributes, and install adds the type, any declared
 * icon and those attributes.
 */
#include "legacy/import/node_type_plan.hpp"

#include "legacy/import/identifier_minter.hpp"
#include "legacy/import/legacy_notation_map.hpp"
#include "legacy/import/legacy_style_bridge.hpp"
#include "legacy/model/domain.hpp"
#include "legacy/model/node_type.hpp"
#include "model/attributes_node.hpp"
#include "text/text_ops.hpp"

#include <cmath>
#include <type_traits>
#include <variant>

namespace ZembrelLegacyImport {

namespace text = zgraph::text;

namespace {

// These two names are the only ones that set needsAnnotation_.
bool isAnnotationType(std::string_view name) {
    return name == "Annotation" || name == "Warning";
}

// Icons are drawn at this size when a legacy size cannot be written.
constexpr double defaultIconSize = 24;

// What the mapping tables answer for the type, whose local name is given.
NodeTypeResolution resolution(const ZembrelDataModel::NodeType& nodeType, std::string_view localName,
                              std::optional<std::string_view> into) {
    // A type without a domain is treated as not coming from Basics.
    const ZembrelDataModel::Domain* domain = nodeType.domain();
    const bool isFromBasics = domain && LegacyNotationMap::isBasics(*domain);
    return LegacyNotationMap::resolve(localName, nodeType.label(), into, isFromBasics);
}

} // namespace

// taken_ and types_ are updated together, so every assigned name also counts as taken for later
// carry-overs.
void NodeTypePlan::assign(const ZembrelDataModel::NodeType& nodeType, std::string name) {
    taken_.insert(name);
    types_.emplace(&nodeType, std::move(name));
}

void NodeTypePlan::resolve(const ZembrelDataModel::NodeType& nodeType, std::optional<std::string_view> into,
                           ConversionReport& report) {
    // A type already resolved is skipped, so it never gets a second name or a duplicate report
    // note.
    if (types_.contains(&nodeType))
        return;

    const std::string local = localName(nodeType);
    // Report notes name the legacy type by its label, else by its local name.
    const std::string legacyName = nodeType.label().value_or(local);
    std::visit(
        [&](const auto& r) {
            using R = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<R, NodeTypeResolution::CarryOver>) {
                std::string name = r.name;
                // Only carry-over names are made unique. For example, "Risk" already taken becomes
                // "Risk_", then "Risk__". Exact and approximated names may repeat because several
                // legacy types can share one ZGL type.
                while (taken_.contains(name))
                    name.push_back('_');
                assign(nodeType, name);
                carried_.emplace_back(nodeType, name);
                report.notes.push_back(ConversionReport::Note::nodeTypeCarriedOver(legacyName, name));
            } else {
                if (isAnnotationType(r.name))
                    needsAnnotation_ = true;
                assign(nodeType, r.name);
                if constexpr (std::is_same_v<R, NodeTypeResolution::Approximated>)
                    report.notes.push_back(
                        ConversionReport::Note::nodeTypeApproximated(legacyName, r.name, r.reason));
            }
        },
        resolution(nodeType, local, into).payload());
}

// Runs the same lookup as resolve but records nothing, so it can be asked before or without
// resolving.
bool NodeTypePlan::resolvesToAnnotation(const ZembrelDataModel::NodeType& nodeType,
                                        std::optional<std::string_view> into) {
    return std::visit(
        [](const auto& r) {
            if constexpr (std::is_same_v<std::decay_t<decltype(r)>, NodeTypeResolution::CarryOver>)
                return false;
            else
                return isAnnotationType(r.name);
        },
        resolution(nodeType, localName(nodeType), into).payload());
}

// Strips the longest dotted prefix among the type's own domain id, the built-in ids and the Basics
// id. For example, "com.zembrel.domains.toc.crt.cause" becomes "cause". With no matching prefix,
// the last dot-separated component is used.
std::string NodeTypePlan::localName(const ZembrelDataModel::NodeType& nodeType) {
    const std::string id = nodeType.id().string();

    std::vector<std::string_view> candidates;
    std::string domainID;
    if (const ZembrelDataModel::Domain* domain = nodeType.domain()) {
        domainID = domain->id().string();
        candidates.push_back(domainID);
    }
    for (const auto& [builtinID, key] : LegacyNotationMap::builtins())
        candidates.push_back(builtinID);
    candidates.push_back(LegacyNotationMap::basicsID);

    std::optional<std::size_t> longest;
    for (std::string_view candidate : candidates) {
        if (!text::startsWith(id, std::string(candidate) + "."))
            continue;
        // The length is counted in characters, like the index substringFrom takes, so the cut
        // lands just after the dot.
        const std::size_t length = text::characterCount(candidate);
        if (!longest || length > *longest)
            longest = length;
    }
    if (longest)
        return text::substringFrom(id, static_cast<long long>(*longest) + 1);
    return text::componentsSeparatedBy(id, ".").back();
}

// An absent colour, or one whose srgbComponents() gives nothing, yields nullopt.
std::optional<zgraph::ZColor> srgbColor(const std::optional<objectstore::ArchivedColor>& color) {
    if (!color)
        return std::nullopt;
    const auto c = color->srgbComponents();
    if (!c)
        return std::nullopt;
    return zgraph::ZColor(c->red, c->green, c->blue, c->alpha);
}

// An exact built-in name wins. Otherwise both sides are lowercased and the built-in's own spelling
// is returned.
std::optional<std::string> builtinIconName(std::string_view name) {
    if (zgraph::BuiltinIcons::artwork(name))
        return std::string(name);
    const std::string lowered = text::lowercased(name);
    for (std::string& builtin : zgraph::BuiltinIcons::names())
        if (text::equal(text::lowercased(builtin), lowered))
            return std::move(builtin);
    return std::nullopt;
}

CarriedOverLook carriedOverLook(const CarriedOverType& type, IconArtworkLookup legacyArtwork) {
    namespace Node = zgraph::Attributes::Node;
    const ZembrelDataModel::NodeType& legacy = type.legacy();
    CarriedOverLook look;

    // The style is computed first because needsIcon and needsCategory depend on it.
    const zgraph::NodeStyle style = LegacyStyleBridge::nodeStyle(legacy.nodeStyle());
    look.attributes.push_back(Node::nodeStyle().attribute(style));

    if (auto background = srgbColor(legacy.color()))
        look.attributes.push_back(Node::backgroundColor().attribute(*background));

    const std::optional<std::string> legacyIcon = legacy.iconName();
    if (zgraph::needsIcon(style) && legacyIcon && !legacyIcon->empty()) {
        zgraph::IconInfo icon;
        // A built-in icon is tried first. Next is legacy artwork, declared under an unreserved
        // name. Otherwise the name is kept as it is, with a note that the artwork was dropped.
        if (auto builtin = builtinIconName(*legacyIcon)) {
            icon.iconName = std::move(*builtin);
        } else if (auto artwork = legacyArtwork(*legacyIcon)) {
            icon.iconName = IdentifierMinter::unreserved(*legacyIcon);
            if (icon.iconName != *legacyIcon)
                look.notes.push_back(ConversionReport::Note::iconRenamed(*legacyIcon, icon.iconName));
            look.declaredIcon.emplace(icon.iconName, std::move(*artwork));
        } else {
            look.notes.push_back(ConversionReport::Note::iconDropped(type.zglName(), *legacyIcon));
            icon.iconName = *legacyIcon;
        }
        // A stored raw value of 2 gives center; every other value gives left.
        icon.iconPosition = ZembrelDataModel::rawValue(legacy.iconPosition()) == 2
                                ? zgraph::IconPosition::center
                                : zgraph::IconPosition::left;
        icon.iconColor = srgbColor(legacy.iconColor()).value_or(zgraph::ZColor::white());
        icon.iconSize = legacy.iconSize();
        // A NaN or infinite size is replaced by 24 and noted, so the attribute always holds a
        // finite size.
        if (!std::isfinite(icon.iconSize)) {
            icon.iconSize = defaultIconSize;
            look.notes.push_back(ConversionReport::Note::dropped(
                "icon size of node type '" + type.zglName() + "'", "it is not a finite number"));
        }
        look.attributes.push_back(Node::iconInfo().attribute(icon));
    }

    // The category text is the legacy label, else the ZGL name.
    if (zgraph::needsCategory(style))
        look.attributes.push_back(Node::category().attribute(legacy.label().value_or(type.zglName())));
    return look;
}

zgraph::ZGraph install(const CarriedOverType& type, zgraph::ZGraph graph, ConversionReport& report,
                       IconArtworkLookup legacyArtwork) {
    CarriedOverLook look = carriedOverLook(type, legacyArtwork);
    const zgraph::NodeTypeId id(type.zglName());
    graph = std::move(graph).add(id);
    // Declaring the icon and setting the attributes touch different entries, so their order is
    // free; the declaration is the one that can fail, so it comes first.
    if (look.declaredIcon)
        graph = std::move(graph).add(look.declaredIcon->first, look.declaredIcon->second);
    // Attributes are set in the order carriedOverLook pushed them, and notes are moved into the
    // report only after the graph steps.
    for (const zgraph::Attribute& attribute : look.attributes)
        graph = std::move(graph).set(id, attribute);
    for (auto& note : look.notes)
        report.notes.push_back(std::move(note));
    return graph;
}

} // namespace ZembrelLegacyImport
