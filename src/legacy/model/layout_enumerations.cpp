#include "legacy/model/layout_enumerations.hpp"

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
    return direction;
}

bool isOpposite(ModelDirection direction, ModelDirection other) noexcept {
    return isCase(other) && direction == opposite(other);
}

bool isSameDirection(ModelDirection direction, ModelDirection other) noexcept {
    return isCase(direction) && direction == other;
}

bool is90Degrees(ModelDirection direction, ModelDirection other) noexcept {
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

std::string_view relationshipName(GraphLogic logic) noexcept {
    switch (logic) {
    case GraphLogic::noLogic:
        return "points at";
    case GraphLogic::sufficientCause:
        return "sufficient causes";
    case GraphLogic::necessaryCondition:
        return "is necessary for";
    }
    return "";
}

std::string_view connectionName(GraphLogic logic) noexcept {
    switch (logic) {
    case GraphLogic::noLogic:
        return "connection";
    case GraphLogic::sufficientCause:
        return "sufficient cause";
    case GraphLogic::necessaryCondition:
        return "necessary condition";
    }
    return "";
}

bool isStrict(GraphType type) noexcept {
    return type == GraphType::strictDirected || type == GraphType::strictNonDirected;
}

bool isDirected(GraphType type) noexcept {
    return type == GraphType::nonStrictDirected || type == GraphType::strictDirected;
}

std::string_view graphvizName(EdgeStyle style) noexcept {
    const auto i = caseIndex(style);
    return i ? RawEnumCases<EdgeStyle>::graphvizNames[*i] : std::string_view();
}

bool isLayered(Layouter layouter) noexcept { return layouter == Layouter::layeredDot; }

} // namespace ZembrelDataModel
