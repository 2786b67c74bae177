#pragma once
// The enumerations of group and graph attributes: how a group is shown (FoldingState), the layout
// direction, the aspect ratio (RatioType, the one with a payload), the graph and group drawing
// styles and the justification of a group's label.
//
//     LayoutDirection::topToBottom     written "Top to Bottom", read also from "topToBottom"
//     Attributes::Group::StyleType     `empty` written as the empty text, read from "" and "empty"
//     Attributes::Group::Labeljust     `c` written as the empty text, read from "" and "c"
//     RatioType::numeric(1.5)          written "1.5"; "fill", "FILL" and "Fill" read as fill
#include "foundation/attribute_type.hpp"
#include "foundation/readable_names.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zgraph {

/// How a group is shown; which state a group has is decided by its folding and its ancestors'.
enum class FoldingState { normal, folded, hidden };

template <> struct ReadableNames<FoldingState> {
    static constexpr std::string_view typeName = "FoldingState";
    static constexpr bool enumAttributeType = true;
    static constexpr std::array<ReadableCase<FoldingState>, 3> cases{{
        {.case_ = FoldingState::normal,
         .readableName = "normal",
         .value = "normal",
         .toolTip = "Visible and Unfolded"},
        {.case_ = FoldingState::folded,
         .readableName = "folded",
         .value = "folded",
         .toolTip = "Visible and Folded"},
        {.case_ = FoldingState::hidden,
         .readableName = "hidden",
         .value = "hidden",
         .toolTip = "Hidden within another folded cluster"},
    }};
};

/// The readable name.
[[nodiscard]] constexpr std::string_view description(FoldingState state) noexcept {
    return readableName(state);
}

/// Whether the group's members are drawn: only when it is neither folded nor hidden.
[[nodiscard]] constexpr bool contentVisible(FoldingState state) noexcept {
    return state == FoldingState::normal;
}

enum class LayoutDirection { topToBottom, leftToRight, bottomToTop, rightToLeft };

template <> struct ReadableNames<LayoutDirection> {
    using D = LayoutDirection;
    static constexpr std::string_view typeName = "LayoutDirection";
    static constexpr bool enumAttributeType = true;
    static constexpr std::array<ReadableCase<D>, 4> cases{{
        {.case_ = D::topToBottom,
         .readableName = "Top to Bottom",
         .value = "topToBottom",
         .toolTip = "Layout nodes from top to bottom"},
        {.case_ = D::leftToRight,
         .readableName = "Left to Right",
         .value = "leftToRight",
         .toolTip = "Layout nodes from left to right"},
        {.case_ = D::bottomToTop,
         .readableName = "Bottom to Top",
         .value = "bottomToTop",
         .toolTip = "Layout nodes from bottom to top"},
        {.case_ = D::rightToLeft,
         .readableName = "Right to Left",
         .value = "rightToLeft",
         .toolTip = "Layout nodes from right to left"},
    }};
};

/// No standard attribute uses it; every text of a case is its name.
enum class GraphStyleType { none, filled, striped, rounded };

template <> struct ReadableNames<GraphStyleType> {
    using S = GraphStyleType;
    static constexpr std::string_view typeName = "GraphStyleType";
    static constexpr bool enumAttributeType = true;
    static constexpr std::array<ReadableCase<S>, 4> cases{{
        {.case_ = S::none, .readableName = "none", .value = "none"},
        {.case_ = S::filled, .readableName = "filled", .value = "filled"},
        {.case_ = S::striped, .readableName = "striped", .value = "striped"},
        {.case_ = S::rounded, .readableName = "rounded", .value = "rounded"},
    }};
};

/// The aspect-ratio setting of a drawing: a number (height over width) or one of four keywords.
/// Unlike the plain enumerations it is written "fill" but shown "Fill", and a number is written as
/// itself; keywords read in any letter case.
class RatioType {
public:
    enum class Case { numeric, fill, compress, expand, auto_ };

    static constexpr std::string_view typeName = "Ratio";

    [[nodiscard]] static RatioType numeric(double value) { return RatioType(Case::numeric, value); }
    [[nodiscard]] static RatioType fill() { return RatioType(Case::fill, 0); }
    [[nodiscard]] static RatioType compress() { return RatioType(Case::compress, 0); }
    [[nodiscard]] static RatioType expand() { return RatioType(Case::expand, 0); }
    [[nodiscard]] static RatioType auto_() { return RatioType(Case::auto_, 0); }

    [[nodiscard]] Case case_() const noexcept { return which_; }
    /// The number of a `numeric` value; 0 for the keywords.
    [[nodiscard]] double number() const noexcept { return number_; }

    /// "Numeric (1.5)" for a number, "Fill", "Compress", "Expand", "Auto" for the keywords; it is
    /// also the alias and the tool tip.
    [[nodiscard]] std::string readableName() const;
    [[nodiscard]] std::string alias() const { return readableName(); }
    [[nodiscard]] std::string toolTip() const { return readableName(); }
    /// "numeric", "fill", "compress", "expand", "auto".
    [[nodiscard]] std::string_view value() const noexcept;

    /// The number in its shortest text, unrounded ("1.0"), or the keyword's value.
    [[nodiscard]] std::string asString() const;
    /// A keyword in any letter case (the whole text, untrimmed), else a number by the decimal
    /// reader; else ZError stringToEnumFailure(text, "Ratio").
    [[nodiscard]] static RatioType fromString(std::string_view text);
    [[nodiscard]] static std::string toString(const RatioType& ratio) { return ratio.readableName(); }

    /// fill, compress, expand, auto, numeric(0.0).
    [[nodiscard]] static const std::vector<RatioType>& allCases();
    /// The readable names of `allCases`, in the same order.
    [[nodiscard]] static const std::vector<std::string>& readableNames();

    /// Same case and, for numbers, numbers that compare equal.
    friend bool operator==(const RatioType& a, const RatioType& b) {
        return a.which_ == b.which_ && (a.which_ != Case::numeric || a.number_ == b.number_);
    }

private:
    RatioType(Case c, double value) : which_(c), number_(value) {}

    Case which_;
    double number_;
};

/// The cases' texts; a number's readable name adds the number: "Numeric (1.5)".
template <> struct ReadableNames<RatioType::Case> {
    using C = RatioType::Case;
    static constexpr std::string_view typeName = "Ratio";
    static constexpr std::array<ReadableCase<C>, 5> cases{{
        {.case_ = C::numeric, .readableName = "Numeric", .value = "numeric"},
        {.case_ = C::fill, .readableName = "Fill", .value = "fill"},
        {.case_ = C::compress, .readableName = "Compress", .value = "compress"},
        {.case_ = C::expand, .readableName = "Expand", .value = "expand"},
        {.case_ = C::auto_, .readableName = "Auto", .value = "auto"},
    }};
};

namespace Attributes::Group {

/// The drawing style of a group, the value type of "group.style".
enum class StyleType { empty, filled, striped, rounded, radial };

/// Where a group's label stands: right, left or centred.
enum class Labeljust { r, l, c };

} // namespace Attributes::Group

template <> struct ReadableNames<Attributes::Group::StyleType> {
    using S = Attributes::Group::StyleType;
    static constexpr std::string_view typeName = "StyleType";
    static constexpr bool enumAttributeType = true;
    static constexpr std::array<ReadableCase<S>, 5> cases{{
        {.case_ = S::empty, .readableName = "empty", .value = "empty", .alias = ""},
        {.case_ = S::filled, .readableName = "filled", .value = "filled"},
        {.case_ = S::striped, .readableName = "striped", .value = "striped"},
        {.case_ = S::rounded, .readableName = "rounded", .value = "rounded"},
        {.case_ = S::radial, .readableName = "radial", .value = "radial"},
    }};
};

template <> struct ReadableNames<Attributes::Group::Labeljust> {
    using L = Attributes::Group::Labeljust;
    static constexpr std::string_view typeName = "Labeljust";
    static constexpr bool enumAttributeType = true;
    static constexpr std::array<ReadableCase<L>, 3> cases{{
        {.case_ = L::r, .readableName = "r", .value = "r"},
        {.case_ = L::l, .readableName = "l", .value = "l"},
        {.case_ = L::c, .readableName = "c", .value = "c", .alias = ""},
    }};
};

static_assert(AttributeType<FoldingState> && AttributeType<LayoutDirection> &&
              AttributeType<GraphStyleType> && AttributeType<RatioType> &&
              AttributeType<Attributes::Group::StyleType> && AttributeType<Attributes::Group::Labeljust>);

} // namespace zgraph

template <> struct std::hash<zgraph::RatioType> {
    [[nodiscard]] std::size_t operator()(const zgraph::RatioType& ratio) const noexcept;
};
