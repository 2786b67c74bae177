/*
 * Converts boundary chromes and group styles to their |-separated text and back. asString writes
 * the dash through dashField, which tests each candidate with the same splits fromString uses, so
 * whatever is written reads back. fromString reads the stored form with a plain split and falls
 * back to the escaped reading only when that count is not four. A group style prefixes the folded
 * layout's text with its character count, which tells the reader where the chrome begins.
 */
#include "style/group_style.hpp"

#include "foundation/attribute_type.hpp"
#include "foundation/hash.hpp"
#include "foundation/zerror.hpp"
#include "style/field_escaping.hpp"
#include "text/numbers.hpp"
#include "text/text.hpp"

namespace zgraph {

namespace {

// The dash as it is when it reads back so; else escaped, a form that a reader of the stored form
// refuses (the escapes leave it more than four fields) and the reader here reads back; else
// refused.
std::string dashField(std::string_view dash) {
    std::string written(dash);
    // This is a trial text with placeholder fields. A dash holding | gives more than four fields,
    // and one starting with a combining mark merges with the bar before it, so the check fails for
    // both.
    const std::string plain = "0|" + written + "|0|0";
    auto partFields = FieldEscaping::splitAtBars(plain);
    if (partFields.size() == 4 && partFields[1] == dash)
        return written;
    // Example: the dash a|b fails the plain check (five fields) and is written as a\|b. The plain
    // split of that still counts five, the unescaped split counts four, and a\|b unescapes back to
    // a|b.
    written = FieldEscaping::escaped(dash);
    const std::string chrome = "0|" + written + "|0|0";
    auto fields = FieldEscaping::splitAtUnescapedBars(chrome);
    if (FieldEscaping::splitAtBars(chrome).size() != 4 && fields.size() == 4 &&
        FieldEscaping::unescaped(fields[1]) == dash)
        return written;
    throw ZError::conversionError(std::string(dash), std::string(BoundaryChrome::typeName));
}

} // namespace

const BoundaryChrome& BoundaryChrome::default_() {
    static const BoundaryChrome chrome{8, "6 3", SemanticColor::groupBorder(), SemanticColor::groupFill()};
    return chrome;
}

std::string BoundaryChrome::asString() const {
    return text::shortestNumberText(cornerRadius) + "|" + dashField(borderDash) + "|" +
           borderColor.asString() + "|" + fill.asString();
}

BoundaryChrome BoundaryChrome::fromString(std::string_view text) {
    // The stored form's reading; the escaped form only for a text that reading refuses.
    auto fields = FieldEscaping::splitAtBars(text);
    bool escaped = false;
    if (fields.size() != 4) {
        auto unescapedFields = FieldEscaping::splitAtUnescapedBars(text);
        if (unescapedFields.size() != 4)
            throw ZError::parsingError("BoundaryChrome: expected 4 fields, got " + std::to_string(fields.size()));
        fields = std::move(unescapedFields);
        escaped = true;
    }
    // An empty radius reads as 0.
    const auto cornerRadius = text::parseDecimalEmptyAsZero(fields[0]);
    if (!cornerRadius)
        throw ZError::conversionError(std::string(fields[0]), "Double");
    std::string dash = escaped ? FieldEscaping::unescaped(fields[1]) : std::string(fields[1]);
    SemanticColor borderColor = SemanticColor::fromString(fields[2]);
    return {*cornerRadius, std::move(dash), std::move(borderColor), SemanticColor::fromString(fields[3])};
}

bool operator==(const BoundaryChrome& a, const BoundaryChrome& b) {
    return a.cornerRadius == b.cornerRadius && text::equal(a.borderDash, b.borderDash) &&
           a.borderColor == b.borderColor && a.fill == b.fill;
}

const GroupStyle& GroupStyle::default_() {
    static const GroupStyle style{NodeStyleLayout::empty(), BoundaryChrome::default_()};
    return style;
}

std::string GroupStyle::asString() const {
    std::string layout = folded.asString();
    return std::to_string(text::characterCount(layout)) + ":" + layout + unfolded.asString();
}

GroupStyle GroupStyle::fromString(std::string_view text) {
    auto chars = text::characters(text);
    std::size_t colon = 0;
    // The colon is found as a character, so a : joined by a combining mark does not end the
    // prefix.
    while (colon < chars.size() && chars[colon] != ":")
        ++colon;
    if (colon == chars.size())
        throw ZError::parsingError("GroupStyle: missing length prefix");
    // Byte offset of a character.
    auto offset = [&](std::size_t index) {
        return static_cast<std::size_t>(chars[index].data() - text.data());
    };
    std::int64_t count = zgraph::fromString<std::int64_t>(text.substr(0, offset(colon)));
    // The count is in characters and is checked against the characters after the colon, so it
    // cannot reach past the text.
    std::size_t available = chars.size() - colon - 1;
    if (count < 0 || static_cast<std::uint64_t>(count) > available)
        throw ZError::parsingError("GroupStyle: length prefix out of range");
    std::size_t layoutStart = offset(colon) + 1;
    // Example: in 5:empty8.0|6 3|… the colon is at 1, so the layout is characters 2 to 6 and the
    // chrome starts at byte 7. A count using every remaining character leaves an empty chrome
    // text, which its reader refuses.
    std::size_t layoutEnd = colon + 1 + static_cast<std::size_t>(count);
    std::size_t chromeStart = layoutEnd < chars.size() ? offset(layoutEnd) : text.size();
    NodeStyleLayout::Parser parser(std::string(text.substr(layoutStart, chromeStart - layoutStart)));
    NodeStyleLayout folded = parser.parseLayout();
    return {std::move(folded), BoundaryChrome::fromString(text.substr(chromeStart))};
}

bool operator==(const GroupStyle& a, const GroupStyle& b) {
    return a.folded == b.folded && a.unfolded == b.unfolded;
}

} // namespace zgraph

std::size_t
std::hash<zgraph::BoundaryChrome>::operator()(const zgraph::BoundaryChrome& chrome) const noexcept {
    std::size_t h = zgraph::hashDouble(chrome.cornerRadius);
    h = zgraph::hashCombine(h, zgraph::text::hash(chrome.borderDash));
    h = zgraph::hashCombine(h, std::hash<zgraph::SemanticColor>{}(chrome.borderColor));
    return zgraph::hashCombine(h, std::hash<zgraph::SemanticColor>{}(chrome.fill));
}

std::size_t std::hash<zgraph::GroupStyle>::operator()(const zgraph::GroupStyle& style) const noexcept {
    return zgraph::hashCombine(style.folded.hash(), std::hash<zgraph::BoundaryChrome>{}(style.unfolded));
}
