/*
 * Writes an edge layout to the text form described in its header and reads it back tolerantly, and
 * gives equality and hashing for the three layout types. asString always writes splinePoints
 * first, so each optional member is appended with a leading comma. fromString searches the text by
 * key pattern with the edge_layout_text helpers. It reads the spline points first (the only
 * required part), then the two arrow objects, whose end positions bound where the line colour is
 * searched, then style, pen width and the three labels. Parts that do not read are left unset
 * rather than failing the whole read.
 */
#include "style/edge_layout.hpp"

#include "foundation/zerror.hpp"
#include "style/edge_layout_text.hpp"
#include "text/text.hpp"

#include <algorithm>

namespace zgraph {

using namespace edge_layout_text;

namespace {

// Two absent texts are equal, a present and an absent one are not, and two present ones go to
// text::equal.
bool equalTexts(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a.has_value() == b.has_value() && (!a || text::equal(*a, *b));
}

// The leading comma relies on splinePoints having been written before any arrow.
void appendArrow(std::string& out, std::string_view name, const ArrowHeadData& arrow) {
    out += "," + keyPattern(name) + "{" + keyPattern("shape");
    out += arrow.shape.serialize();
    out += "," + keyPattern("color");
    appendText(out, arrow.color);
    out += '}';
}

// Text and position are always written; fontSize and fontFamily only when set. This matches what
// labelIn requires and what it accepts as optional.
void appendLabel(std::string& out, std::string_view name, const LabelData& label) {
    out += "," + keyPattern(name) + "{" + keyPattern("text");
    appendText(out, label.text);
    out += "," + keyPattern("position");
    appendPoint(out, label.position);
    if (label.fontSize) {
        out += "," + keyPattern("fontSize");
        appendNumber(out, *label.fontSize);
    }
    if (label.fontFamily) {
        out += "," + keyPattern("fontFamily");
        appendText(out, *label.fontFamily);
    }
    out += '}';
}

// The span from the bracket after the splinePoints key to its matching close (or to the end of the
// text when there is none) is split at "},{". The stray braces at both ends are stripped, and x
// and y are read from each piece; a piece missing either number is skipped. For
// [{"x":1,"y":2},{"x":3,"y":4}] the pieces are {"x":1,"y":2 and "x":3,"y":4}, giving (1,2) and
// (3,4).
std::vector<ZPoint> splinePointsIn(std::string_view text) {
    auto start = positionAfter(text, keyPattern("splinePoints") + "[");
    if (!start)
        return {};
    auto close = matchingClose(text, *start, '[', ']');
    std::string_view list = text.substr(*start, close.value_or(text.size()) - *start);
    std::vector<ZPoint> points;
    for (std::string_view part : text::components(list, "},{")) {
        std::string bare;
        std::copy_if(part.begin(), part.end(), std::back_inserter(bare), [](char c) { return c != '{' && c != '}'; });
        auto x = extractDouble(keyPattern("x"), bare);
        auto y = extractDouble(keyPattern("y"), bare);
        if (x && y)
            points.push_back({*x, *y});
    }
    return points;
}

// The result of looking for one arrow end: where its object ends, which bounds fromString's colour
// search, kept apart from whether the arrow itself read.
struct ArrowObject {
    /// Just after the object's closing brace; absent when the key or the closing brace is missing.
    std::optional<std::size_t> end;
    std::optional<ArrowHeadData> arrow;
};

ArrowObject arrowIn(std::string_view name, std::string_view text) {
    auto open = positionAfter(text, keyPattern(name) + "{");
    if (!open)
        return {};
    auto close = matchingClose(text, *open, '{', '}');
    if (!close)
        return {};
    // end is set as soon as the braces match, even when the colour or shape below fails to read,
    // so the arrow's own colour is still skipped over.
    ArrowObject result{.end = *close + 1, .arrow = std::nullopt};
    std::string_view object = text.substr(*open, *close - *open);
    auto color = extractString(keyPattern("color") + "\"", object);
    auto shapeOpen = positionAfter(object, keyPattern("shape") + "{");
    if (!color || !shapeOpen)
        return result;
    auto shapeClose = matchingClose(object, *shapeOpen, '{', '}');
    if (!shapeClose)
        return result;
    // The slice between the shape braces excludes them, so they are put back before
    // Shape::deserialize reads it.
    std::string shapeText = "{";
    shapeText += object.substr(*shapeOpen, *shapeClose - *shapeOpen);
    shapeText += "}";
    try {
        result.arrow.emplace(Shape::deserialize(shapeText), std::move(*color));
    } catch (const ZError&) {
        // An arrow end whose shape does not read is left out, like any other unreadable part.
    }
    return result;
}

std::optional<LabelData> labelIn(std::string_view name, std::string_view text) {
    if (text.find("\"" + std::string(name) + "\"") == std::string_view::npos)
        return std::nullopt;
    // The object after the last occurrence of the key; with none, the whole text, in which no
    // closing brace brings the depth to 0 when the text is a whole object.
    std::string pattern = keyPattern(name) + "{";
    std::size_t last = text.rfind(pattern);
    std::size_t start = last == std::string_view::npos ? 0 : last + pattern.size();
    auto close = matchingClose(text, start, '{', '}');
    if (!close)
        return std::nullopt;
    std::string_view object = text.substr(start, *close - start);
    // text, x and y are required. x and y are the first such keys in the object, which in the
    // written form are those of position, written right after text. fontSize and fontFamily stay
    // absent when missing.
    auto labelText = extractString(keyPattern("text") + "\"", object);
    auto x = extractDouble(keyPattern("x"), object);
    auto y = extractDouble(keyPattern("y"), object);
    if (!labelText || !x || !y)
        return std::nullopt;
    return LabelData(std::move(*labelText), ZPoint{*x, *y}, extractDouble(keyPattern("fontSize"), object),
                     extractString(keyPattern("fontFamily") + "\"", object));
}

// An absent value mixes in a fixed constant instead of a hash, so absent fields still advance the
// seed; hashNumber below follows the same scheme.
std::size_t hashText(std::size_t seed, const std::optional<std::string>& value) {
    return hashCombine(seed, value ? text::hash(*value) : 0x51ed27);
}

std::size_t hashNumber(std::size_t seed, const std::optional<double>& value) {
    return hashCombine(seed, value ? hashDouble(*value) : 0x51ed27);
}

// The same scheme for optional members that have their own std::hash specialisation: arrows and
// labels.
template <typename T> std::size_t hashPart(std::size_t seed, const std::optional<T>& value) {
    return hashCombine(seed, value ? std::hash<T>{}(*value) : 0x51ed27);
}

} // namespace

bool operator==(const ArrowHeadData& a, const ArrowHeadData& b) {
    return a.shape == b.shape && text::equal(a.color, b.color);
}

bool operator==(const LabelData& a, const LabelData& b) {
    return text::equal(a.text, b.text) && a.position == b.position && a.fontSize == b.fontSize &&
           equalTexts(a.fontFamily, b.fontFamily);
}

// Fields compare one to one: texts through text::equal or equalTexts, numbers and optionals with
// ==. So a NaN pen width or font size makes two otherwise identical layouts unequal.
bool operator==(const EdgeLayoutData& a, const EdgeLayoutData& b) {
    return a.splinePoints == b.splinePoints && a.arrowHead == b.arrowHead && a.arrowTail == b.arrowTail &&
           equalTexts(a.color, b.color) && equalTexts(a.style, b.style) && a.penwidth == b.penwidth &&
           a.label == b.label && a.headLabel == b.headLabel && a.tailLabel == b.tailLabel;
}

// Members are written in the fixed order of the text form, each optional one only when set.
std::string EdgeLayoutData::asString() const {
    std::string out = "{" + keyPattern("splinePoints");
    appendPoints(out, splinePoints);
    if (arrowHead)
        appendArrow(out, "arrowHead", *arrowHead);
    if (arrowTail)
        appendArrow(out, "arrowTail", *arrowTail);
    if (color) {
        out += "," + keyPattern("color");
        appendText(out, *color);
    }
    if (style) {
        out += "," + keyPattern("style");
        appendText(out, *style);
    }
    if (penwidth) {
        out += "," + keyPattern("penwidth");
        appendNumber(out, *penwidth);
    }
    if (label)
        appendLabel(out, "label", *label);
    if (headLabel)
        appendLabel(out, "headLabel", *headLabel);
    if (tailLabel)
        appendLabel(out, "tailLabel", *tailLabel);
    out += '}';
    return out;
}

EdgeLayoutData EdgeLayoutData::fromString(std::string_view text) {
    EdgeLayoutData layout;
    layout.splinePoints = splinePointsIn(text);
    if (layout.splinePoints.empty())
        throw ZError::parsingError("EdgeLayoutData: missing or empty splinePoints field");

    // Both arrows are read before the colour because their end positions are needed to start the
    // colour search.
    ArrowObject head = arrowIn("arrowHead", text);
    ArrowObject tail = arrowIn("arrowTail", text);
    layout.arrowHead = std::move(head.arrow);
    layout.arrowTail = std::move(tail.arrow);
    // The line colour is looked for after the arrow objects, whose own "color" comes first; also
    // when an arrow object is present but did not read, or its colour would pass for the line's.
    std::size_t colorFrom = std::max(head.end.value_or(0), tail.end.value_or(0));
    layout.color = extractString(keyPattern("color") + "\"", text.substr(colorFrom));
    // Unlike the colour, style and penwidth are searched across the whole text from its start.
    layout.style = extractString(keyPattern("style") + "\"", text);
    layout.penwidth = extractDouble(keyPattern("penwidth"), text);

    // Each label is found by its quoted key, and "label" with its quotes is not a substring of
    // "headLabel" or "tailLabel", so the three do not match each other.
    layout.label = labelIn("label", text);
    layout.headLabel = labelIn("headLabel", text);
    layout.tailLabel = labelIn("tailLabel", text);
    return layout;
}

} // namespace zgraph

std::size_t std::hash<zgraph::ArrowHeadData>::operator()(const zgraph::ArrowHeadData& arrow) const noexcept {
    return zgraph::hashCombine(arrow.shape.hash(), zgraph::text::hash(arrow.color));
}

// Mixes text and position, then the optional font size and family through the absent-aware
// helpers.
std::size_t std::hash<zgraph::LabelData>::operator()(const zgraph::LabelData& label) const noexcept {
    std::size_t h = zgraph::hashCombine(zgraph::text::hash(label.text), std::hash<zgraph::ZPoint>{}(label.position));
    h = zgraph::hashNumber(h, label.fontSize);
    return zgraph::hashText(h, label.fontFamily);
}

// Starts from 0 and mixes each spline point in order, then every optional member in declaration
// order, covering the same fields operator== compares.
std::size_t std::hash<zgraph::EdgeLayoutData>::operator()(const zgraph::EdgeLayoutData& layout) const noexcept {
    std::size_t h = 0;
    for (const auto& point : layout.splinePoints)
        h = zgraph::hashCombine(h, std::hash<zgraph::ZPoint>{}(point));
    h = zgraph::hashPart(h, layout.arrowHead);
    h = zgraph::hashPart(h, layout.arrowTail);
    h = zgraph::hashText(h, layout.color);
    h = zgraph::hashText(h, layout.style);
    h = zgraph::hashNumber(h, layout.penwidth);
    h = zgraph::hashPart(h, layout.label);
    h = zgraph::hashPart(h, layout.headLabel);
    return zgraph::hashPart(h, layout.tailLabel);
}
