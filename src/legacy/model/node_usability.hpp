#pragma once
// How a node type counts in the model (NodeUsability, kept in the type's flags alwaysUsable and
// partOfModel) and the kind of content its nodes hold (NodeTypeContentType, stored as a raw
// number). See raw_enum.hpp for how unchecked numbers are carried.
#include "legacy/model/raw_enum.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace ZembrelDataModel {

enum class NodeUsability : std::int64_t { normal = 0, always = 1, meta = 2 };

/// A row of the usability table: the flags a type of that usability stores.
struct NodeUsabilityCase : zgraph::ReadableCase<NodeUsability> {
    /// Stored as alwaysUsable.
    bool alwaysSuggested = false;
    bool partOfModel = true;
};

enum class NodeTypeContentType : std::int64_t { standard = 0, verbatim = 1, formatted = 2 };

struct NodeTypeContentTypeCase : zgraph::ReadableCase<NodeTypeContentType> {
    bool canCapitiliseFirstCharacter = true;
};

} // namespace ZembrelDataModel

// The tool tips are the legacy editor's texts.
template <> struct zgraph::ReadableNames<ZembrelDataModel::NodeUsability> {
    static constexpr std::string_view typeName = "NodeUsability";
    using U = ZembrelDataModel::NodeUsability;
    static constexpr std::array<ZembrelDataModel::NodeUsabilityCase, 3> cases{{
        {{.case_ = U::normal,
          .readableName = "Normal",
          .toolTip = "Connections between normal nodes count regularly towards the multiplicity of a node. They are "
                     "only recommended when added to the predecessor / successor suggestions of the corresponding "
                     "node types."},
         false,
         true},
        {{.case_ = U::always,
          .readableName = "Always recommended",
          .toolTip = "Connections between these nodes count regularly towards the multiplicity of a node. They are "
                     "always recommended even if not added to the predecessor / successor suggestions of the other "
                     "node type."},
         true,
         true},
        {{.case_ = U::meta,
          .readableName = "Annotation",
          .toolTip = "Connections with at least one of these node types are considered not part of the model, but "
                     "annotations. They don't count towards multiplicity. They can be used everywhere in the model."},
         true,
         false},
    }};
};

template <> struct zgraph::ReadableNames<ZembrelDataModel::NodeTypeContentType> {
    static constexpr std::string_view typeName = "NodeTypeContentType";
    using C = ZembrelDataModel::NodeTypeContentType;
    static constexpr std::array<ZembrelDataModel::NodeTypeContentTypeCase, 3> cases{{
        {{.case_ = C::standard}, true},
        {{.case_ = C::verbatim}, false},
        {{.case_ = C::formatted}, true},
    }};
};

namespace ZembrelDataModel {

/// Decodes a node type's two flags: meta whenever the type is not part of the model, else always or
/// normal after alwaysUsable.
[[nodiscard]] constexpr NodeUsability fromSpecs(bool alwaysUsable, bool partOfModel) noexcept {
    if (!partOfModel) return NodeUsability::meta;
    return alwaysUsable ? NodeUsability::always : NodeUsability::normal;
}

/// Combines the usabilities of two ends: meta wins over always, always over normal.
[[nodiscard]] constexpr NodeUsability operator&&(NodeUsability a, NodeUsability b) noexcept {
    if (a == NodeUsability::meta || b == NodeUsability::meta) return NodeUsability::meta;
    if (a == NodeUsability::always || b == NodeUsability::always) return NodeUsability::always;
    return NodeUsability::normal;
}

// The flags of a usability; false for a number that is no case.
[[nodiscard]] constexpr bool alwaysSuggested(NodeUsability usability) noexcept {
    const auto* row = zgraph::caseRow(usability);
    return row && row->alwaysSuggested;
}
[[nodiscard]] constexpr bool partOfModel(NodeUsability usability) noexcept {
    const auto* row = zgraph::caseRow(usability);
    return row && row->partOfModel;
}

inline std::string_view description(NodeUsability usability) noexcept { return readableName(usability); }
inline std::string_view debugDescription(NodeUsability usability) noexcept { return readableName(usability); }

/// False for verbatim content (and for a number that is no case).
[[nodiscard]] constexpr bool canCapitiliseFirstCharacter(NodeTypeContentType type) noexcept {
    const auto* row = zgraph::caseRow(type);
    return row && row->canCapitiliseFirstCharacter;
}

} // namespace ZembrelDataModel
