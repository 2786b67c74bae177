/*
 * Answers questions about the layout enumerations case by case, with switches and comparisons on
 * the enumerators, and looks up names in the readable-name tables declared in the header.
 */
#include "legacy/model/layout_enumerations.hpp"

#include "foundation/diagram_logic.hpp"

namespace ZembrelDataModel {

bool isHorizontal(ModelDirection direction) noexcept {
    return direction == ModelDirection::rightToLeft || direction == ModelDirection::leftToRight;
}

bool isVertical(ModelDirection direction) noexcept {
    return direction == ModelDirection::bottomToTop || direction == ModelDirection::topToBottom;
}

ModelDirection opposite(ModelDirection direction) noexcept {
    switch (direction) {
    case ModelDirection::rightToLeft:
        return ModelDirection::leftToRight;
    case ModelDirection::leftToRight:
        return ModelDirection::rightToLeft;
    case ModelDirection::bottomToTop:
        return ModelDirection::topToBottom;
    case ModelDirection::topToBottom:
        return ModelDirection::bottomToTop;
    }
    // Reached only for a number outside 0 to 3, which the enumeration's 64-bit type can hold.
    return direction;
}

bool isOpposite(ModelDirection direction, ModelDirection other) noexcept {
    // The isCase check keeps a non-case number from matching itself, since opposite returns it
    // unchanged.
    return isCase(other) && direction == opposite(other);
}

bool isSameDirection(ModelDirection direction, ModelDirection other) noexcept {
    // Two equal numbers that are no case are not the same direction.
    return isCase(direction) && direction == other;
}

bool is90Degrees(ModelDirection direction, ModelDirection other) noexcept {
    // Only one perpendicular per direction is accepted: is90Degrees(topToBottom, rightToLeft) is
    // true, but is90Degrees(rightToLeft, topToBottom) is false, as topToBottom lists leftToRight.
    switch (other) {
    case ModelDirection::rightToLeft:
        return direction == ModelDirection::topToBottom;
    case ModelDirection::leftToRight:
        return direction == ModelDirection::bottomToTop;
    case ModelDirection::bottomToTop:
        return direction == ModelDirection::rightToLeft;
    case ModelDirection::topToBottom:
        return direction == ModelDirection::leftToRight;
    }
    return false;
}

// The graph model's diagram logic has the same cases and wording.
std::string_view relationshipName(GraphLogic logic) noexcept {
    // The raw number is passed on as a diagram logic; numbers that are no case give an empty text
    // without reaching it.
    return isCase(logic) ? zgraph::relationshipName(static_cast<zgraph::DiagramLogic>(rawValue(logic))) : "";
}

std::string_view connectionName(GraphLogic logic) noexcept {
    return isCase(logic) ? zgraph::connectionName(static_cast<zgraph::DiagramLogic>(rawValue(logic))) : "";
}

bool isStrict(GraphType type) noexcept {
    return type == GraphType::strictDirected || type == GraphType::strictNonDirected;
}

bool isDirected(GraphType type) noexcept {
    return type == GraphType::nonStrictDirected || type == GraphType::strictDirected;
}

std::string_view graphvizName(EdgeStyle style) noexcept {
    // A null row means the number has no case; orthogonal, for one, gives "ortho".
    const auto* row = zgraph::caseRow(style);
    return row ? row->graphvizName : std::string_view();
}

bool isLayered(Layouter layouter) noexcept { return layouter == Layouter::layeredDot; }

} // namespace ZembrelDataModel
