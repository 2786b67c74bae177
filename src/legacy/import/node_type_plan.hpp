#pragma once
// Which ZGL node type each legacy node type becomes in one conversion. The plan resolves every
// legacy node type once, in the order in which kept nodes first use it, so notes and carried-over
// types come in that order; a type without a counterpart in the document's built-in notation is
// carried over under a name of its own, made unique against the names the plan has handed out
// and the ids the graph holds besides (its notation's types, and the Annotation extension's when
// it will take them on). `install` later declares each carried-over type in the graph with its look.
//
//     NodeTypePlan plan(idsOfTheGraph);
//     for (const Node* node : keptNodes) plan.resolve(*node->nodeType(), "IBIS", report);
//     for (const auto& type : plan.carried()) graph = install(type, std::move(graph), report);
#include "foundation/color.hpp"
#include "foundation/hash.hpp"
#include "foundation/icon.hpp"
#include "legacy/import/conversion_report.hpp"
#include "legacy/import/legacy_icon_artwork.hpp"
#include "model/zgraph.hpp"
#include "objectstore/archive/archive.hpp"
#include "text/text.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ZembrelDataModel {
class NodeType;
}

namespace ZembrelLegacyImport {

/// An ordered pair of ZGL node type names: (A, B) and (B, A) are different pairs.
struct TypePair {
    std::string from;
    std::string to;

    friend bool operator==(const TypePair& a, const TypePair& b) {
        return zgraph::text::equal(a.from, b.from) && zgraph::text::equal(a.to, b.to);
    }
};

/// A legacy node type declared in the document's own notation under `zglName`. The legacy object
/// belongs to the opened document, which outlives the conversion.
class CarriedOverType {
public:
    CarriedOverType(const ZembrelDataModel::NodeType& legacy, std::string zglName)
        : legacy_(&legacy), zglName_(std::move(zglName)) {}

    [[nodiscard]] const ZembrelDataModel::NodeType& legacy() const noexcept { return *legacy_; }
    [[nodiscard]] const std::string& zglName() const noexcept { return zglName_; }

private:
    const ZembrelDataModel::NodeType* legacy_;
    std::string zglName_;
};

class NodeTypePlan {
public:
    NodeTypePlan() = default;
    /// A plan whose carried-over names keep clear of `taken` as well: the ids the graph holds or
    /// will hold besides the plan's types.
    explicit NodeTypePlan(const std::vector<std::string>& taken) : taken_(taken.begin(), taken.end()) {}

    /// Legacy node type, by object identity, to its ZGL node type name. A lookup table only: its
    /// order is the hash table's, so nothing may be written out in it.
    using Types = std::unordered_map<const ZembrelDataModel::NodeType*, std::string>;

    /// Decides the ZGL name of the legacy type unless the plan has one already, appending the
    /// approximation or carry-over note. `into` is the key of the document's built-in notation.
    void resolve(const ZembrelDataModel::NodeType& nodeType, std::optional<std::string_view> into,
                 ConversionReport& report);

    /// The type's id without the id of the notation it belongs to: the longest of its notation's
    /// id, the built-in legacy notation ids and the Basics id that the id begins with (followed
    /// by "."), else the part after the id's last ".".
    [[nodiscard]] static std::string localName(const ZembrelDataModel::NodeType& nodeType);

    /// Whether `resolve` would map the type onto "Annotation" or "Warning", so that the graph
    /// takes on the Annotation extension.
    [[nodiscard]] static bool resolvesToAnnotation(const ZembrelDataModel::NodeType& nodeType,
                                                   std::optional<std::string_view> into);

    [[nodiscard]] const Types& types() const noexcept { return types_; }
    /// The carried-over types in the order they were first resolved.
    [[nodiscard]] const std::vector<CarriedOverType>& carried() const noexcept { return carried_; }
    /// Whether some type resolved to "Annotation" or "Warning".
    [[nodiscard]] bool needsAnnotation() const noexcept { return needsAnnotation_; }

private:
    void assign(const ZembrelDataModel::NodeType& nodeType, std::string name);

    Types types_;
    std::vector<CarriedOverType> carried_;
    bool needsAnnotation_ = false;
    // What a carried-over name may not be: every value of types_, and the ids taken besides.
    std::set<std::string, zgraph::text::Less> taken_;
};

/// Where `install` finds artwork for an icon name the graph model does not know.
using IconArtworkLookup = std::optional<zgraph::IconArtwork> (*)(std::string_view name);

/// What `install` writes for a carried-over type, worked out from the legacy type alone.
struct CarriedOverLook {
    /// The icon to declare in the graph, with its artwork.
    std::optional<std::pair<std::string, zgraph::IconArtwork>> declaredIcon;
    /// The node type's attributes in the order they are set: style, background colour, icon
    /// setting, category; each only where it applies.
    std::vector<zgraph::Attribute> attributes;
    /// Icon notes, in the order they arose.
    std::vector<ConversionReport::Note> notes;
};

/// The look of a carried-over type: the graph style its legacy style stands for; the legacy
/// colour as background; for a style with an icon and a legacy icon name that is not empty, the
/// icon setting (a built-in icon in any letter case, else the legacy artwork declared under a name
/// ZGL does not read as a keyword, else the legacy name with an iconDropped note); for a style
/// with a category, the legacy label or the ZGL name. An icon size that is not finite would not
/// write: it becomes 24 with a dropped note.
[[nodiscard]] CarriedOverLook carriedOverLook(const CarriedOverType& type,
                                              IconArtworkLookup legacyArtwork = &LegacyIconArtwork::artwork);

/// The graph with the carried-over type declared under its ZGL name with its look; its notes
/// appended to the report. ZError of the first graph operation that fails (among others
/// nodeTypeAlreadyExists when the installed notation has a type of that name, idCollision);
/// then nothing is changed.
[[nodiscard]] zgraph::ZGraph install(const CarriedOverType& type, zgraph::ZGraph graph,
                                     ConversionReport& report,
                                     IconArtworkLookup legacyArtwork = &LegacyIconArtwork::artwork);

/// The built-in icon of exactly that name, else the first built-in name equal to it in other
/// letter case (spelled as the built-in table spells it), else none.
[[nodiscard]] std::optional<std::string> builtinIconName(std::string_view name);

/// A legacy colour in sRGB, alpha kept; none when absent or without an sRGB form.
[[nodiscard]] std::optional<zgraph::ZColor> srgbColor(const std::optional<objectstore::ArchivedColor>& color);

} // namespace ZembrelLegacyImport

template <> struct std::hash<ZembrelLegacyImport::TypePair> {
    std::size_t operator()(const ZembrelLegacyImport::TypePair& pair) const noexcept {
        return zgraph::hashCombine(zgraph::text::hash(pair.from), zgraph::text::hash(pair.to));
    }
};
