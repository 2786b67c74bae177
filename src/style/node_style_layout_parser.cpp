/*
 * Reads the text form of a node style layout back into a NodeStyleLayout tree by recursive
 * descent. The constructor records where every character starts, so position_, peek, advance and
 * character all count characters rather than bytes. parseLayout picks an element by its tag. It
 * either reads a fixed number of fields through readFields, or reads one header field and recurses
 * into the children, with closeContainer taking the closing brace. depth_ counts nesting across
 * the recursion, and a leading backslash sets escapedElement_, which the next readFields call
 * takes and clears.
 */
#include "foundation/zerror.hpp"
#include "style/field_escaping.hpp"
#include "style/node_style_layout.hpp"
#include "text/numbers.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace zgraph {

using L = NodeStyleLayout;

namespace {

// Each tag includes its opening brace, so a match also confirms the body starts here; matching
// compares whole prefixes, so "txt{" does not match at "itxt{".
constexpr std::string_view categoryHeaderTag = "cat{";
constexpr std::string_view frameTag = "fr{";
constexpr std::string_view circleBorderTag = "cb{";
constexpr std::string_view iconTag = "ic{";
constexpr std::string_view nodeTextTag = "txt{";
constexpr std::string_view paddedTag = "pad{";
constexpr std::string_view backgroundTag = "bg{";
constexpr std::string_view sizedTag = "sz{";
constexpr std::string_view verticalTag = "v{";
constexpr std::string_view horizontalTag = "h{";
constexpr std::string_view overlayTag = "o{";
constexpr std::string_view accentBarTag = "abar{";
constexpr std::string_view typeLabelTag = "tlbl{";
constexpr std::string_view typeBadgeTag = "tbdg{";
constexpr std::string_view dashedFrameTag = "dfr{";
constexpr std::string_view italicNodeTextTag = "itxt{";
constexpr std::string_view subtitleTextTag = "stxt{";
constexpr std::string_view pillBadgeTag = "pill{";
constexpr std::string_view stackedShadowTag = "stshdw{";
constexpr std::string_view centeredGlyphTag = "cglyph{";

// Tags are ASCII: one character per byte.
std::size_t length(std::string_view tag) {
    return tag.size();
}

// A multiplier or spacing: like every number field of the text, the empty field reads as 0; a
// field that does not read fails on its own text.
double numberOrConversionError(const std::string& field) {
    if (auto value = text::parseDecimalEmptyAsZero(field))
        return *value;
    // Unlike Parser::number, this error names only the field's own text and the type "Double", not
    // the whole layout text.
    throw ZError::conversionError(field, "Double");
}

// Counts the nesting of elements being read; each parseLayout holds one level.
class DepthGuard {
public:
    // Counting happens in the constructor and destructor, so depth_ comes back down even when a
    // nested parse throws; copying is deleted because a copy would decrement the shared counter
    // twice.
    DepthGuard(std::size_t& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    std::size_t& depth_;
};

} // namespace

// boundaries_ holds the byte offset where each character starts, followed by the text size as a
// sentinel. For "aé" with a two-byte second character it is {0, 1, 3}, which lets character(i)
// slice between boundaries_[i] and boundaries_[i + 1].
L::Parser::Parser(std::string text) : text_(std::move(text)) {
    for (std::string_view c : text::characters(text_))
        boundaries_.push_back(static_cast<std::size_t>(c.data() - text_.data()));
    boundaries_.push_back(text_.size());
}

// index must be below the character count, since boundaries_[index + 1] is read unchecked.
std::string_view L::Parser::character(std::size_t index) const noexcept {
    return std::string_view(text_).substr(boundaries_[index], boundaries_[index + 1] - boundaries_[index]);
}

ZError L::Parser::failure() const {
    return ZError::conversionError(text_, std::string(typeName));
}

void L::Parser::skipWhitespace() {
    while (!atEnd() && text::isWhitespace(character(position_)))
        ++position_;
}

// Returns up to count characters without moving, shorter near the end: with 5 characters and
// position_ 3, peek(5) clamps end to 5 and yields 2 characters. At the end it yields an empty
// view, which equals no tag. The inner min keeps position_ + count from wrapping.
std::string_view L::Parser::peek(std::size_t count) const {
    std::size_t end = std::min(position_ + std::min(count, characterCount()), characterCount());
    return std::string_view(text_).substr(boundaries_[position_], boundaries_[end] - boundaries_[position_]);
}

// Clamped so position_ never passes the character count, which character and peek rely on.
void L::Parser::advance(std::size_t count) {
    position_ += std::min(count, characterCount() - position_);
}

std::string L::Parser::readUntil(std::string_view terminator) {
    return readField(terminator, false);
}

// Collects characters up to the terminator at brace depth 0 and leaves position_ on the
// terminator. Braces inside the field nest, so "a{b|c}d|" read up to "|" returns "a{b|c}d". With
// "}" as terminator, a closing brace at depth 0 ends the field. Running out of text first throws
// failure().
std::string L::Parser::readField(std::string_view terminator, bool escapes) {
    std::string result;
    std::ptrdiff_t depth = 0;
    while (!atEnd()) {
        std::string_view c = character(position_);
        // A backslash and the character after it are copied together, both kept, so an escaped "|"
        // or "}" never ends the field. A backslash as the last character is an ordinary one.
        if (escapes && c == "\\" && position_ + 1 < characterCount()) {
            // An escaped character has no meaning of its own here.
            result.append(c);
            result.append(character(position_ + 1));
            position_ += 2;
            continue;
        }
        if (c == "{") {
            ++depth;
        } else if (c == "}") {
            if (depth == 0 && terminator == "}")
                return result;
            --depth;
        } else if (c == terminator && depth == 0) {
            return result;
        }
        result.append(c);
        ++position_;
    }
    throw failure();
}

// Consumes the tag, then count fields: all but the last end at "|", the last at "}", and each
// terminator is skipped. For "cb{2|red}" with count 2 the fields are "2" and "red", and position_
// ends after the brace.
std::vector<std::string> L::Parser::readFields(std::string_view tag, std::size_t count) {
    // Taken and cleared first, so the escaped form applies only to the element the backslash
    // preceded.
    const bool escaped = std::exchange(escapedElement_, false);
    advance(length(tag));
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < count; ++i) {
        std::string_view terminator = i + 1 < count ? "|" : "}";
        fields.push_back(escaped ? FieldEscaping::unescaped(readField(terminator, true)) : readUntil(terminator));
        advance(1);
    }
    return fields;
}

// An empty field reads as 0; an unreadable one fails with the whole layout text.
double L::Parser::number(const std::string& field) const {
    if (auto value = text::parseDecimalEmptyAsZero(field))
        return *value;
    throw failure();
}

// The closing brace is optional: if anything else follows, nothing is consumed and no error is
// raised.
void L::Parser::closeContainer() {
    skipWhitespace();
    if (peek(1) == "}")
        advance(1);
}

L L::Parser::parseLayout() {
    // The guard counts this level before the check, so exactly maxNestingDepth levels are accepted
    // and one more throws.
    DepthGuard guard(depth_);
    if (depth_ > maxNestingDepth)
        throw failure();
    skipWhitespace();
    // The bare word "empty" takes no braces; "\empty" fails below because "empty" is not in the
    // escapable list.
    if (peek(5) == "empty") {
        advance(5);
        return empty();
    }
    auto at = [&](std::string_view tag) { return peek(length(tag)) == tag; };
    if (peek(1) == "\\") {
        // An element in the escaped form: only the cases with text fields have one.
        advance(1);
        const std::string_view escapable[] = {categoryHeaderTag, iconTag,        typeLabelTag,
                                              typeBadgeTag,      dashedFrameTag, subtitleTextTag,
                                              pillBadgeTag,      stackedShadowTag, centeredGlyphTag};
        // Every tag listed here is read through readFields, which consumes escapedElement_.
        if (std::none_of(std::begin(escapable), std::end(escapable), at))
            throw failure();
        escapedElement_ = true;
    }
    if (at(categoryHeaderTag))
        return parseCategoryHeader();
    if (at(frameTag))
        return parseFrame();
    if (at(circleBorderTag))
        return parseCircleBorder();
    if (at(iconTag)) {
        auto fields = readFields(iconTag, 1);
        return icon(IconInfo::fromString(fields[0]));
    }
    if (at(nodeTextTag))
        return nodeText(SemanticColor::fromString(readFields(nodeTextTag, 1)[0]));
    if (at(paddedTag))
        return parsePadded();
    if (at(backgroundTag))
        return parseBackground();
    if (at(sizedTag))
        return parseSized();
    if (at(verticalTag))
        return parseVertical();
    if (at(horizontalTag))
        return parseHorizontal();
    if (at(overlayTag))
        return parseOverlay();
    if (at(accentBarTag))
        return parseAccentBar();
    if (at(typeLabelTag))
        return parseTypeLabel();
    if (at(typeBadgeTag))
        return parseTypeBadge();
    if (at(dashedFrameTag))
        return parseDashedFrame();
    if (at(italicNodeTextTag))
        return italicNodeText(SemanticColor::fromString(readFields(italicNodeTextTag, 1)[0]));
    if (at(subtitleTextTag)) {
        auto fields = readFields(subtitleTextTag, 2);
        std::string text = fields[0];
        return subtitleText(std::move(text), SemanticColor::fromString(fields[1]));
    }
    if (at(pillBadgeTag))
        return parsePillBadge();
    if (at(stackedShadowTag))
        return parseStackedShadow();
    if (at(centeredGlyphTag))
        return parseCenteredGlyph();
    throw failure();
}

// Reads elements up to a "}" or the end of the text, leaving the brace for the caller; commas
// between elements are optional, and an immediate "}" gives an empty list.
std::vector<L> L::Parser::parseLayoutList() {
    std::vector<L> list;
    // Every element read consumes at least its tag, so the loop ends.
    while (!atEnd() && peek(1) != "}") {
        list.push_back(parseLayout());
        skipWhitespace();
        if (peek(1) == ",") {
            advance(1);
            skipWhitespace();
        }
    }
    return list;
}

L L::Parser::parseCategoryHeader() {
    auto f = readFields(categoryHeaderTag, 4);
    std::string text = f[0];
    ZFont font = ZFont::fromString(f[1]);
    SemanticColor backgroundColor = SemanticColor::fromString(f[2]);
    return categoryHeader(std::move(text), font, std::move(backgroundColor), SemanticColor::fromString(f[3]));
}

L L::Parser::parseFrame() {
    auto f = readFields(frameTag, 3);
    double cornerRadius = number(f[0]);
    double borderWidth = number(f[1]);
    return frame(cornerRadius, borderWidth, SemanticColor::fromString(f[2]));
}

L L::Parser::parseCircleBorder() {
    auto f = readFields(circleBorderTag, 2);
    double borderWidth = number(f[0]);
    return circleBorder(borderWidth, SemanticColor::fromString(f[1]));
}

// The header field is read raw up to "|" without escapes; a "|" nested inside braces stays in the
// field.
L L::Parser::parsePadded() {
    advance(length(paddedTag));
    std::string insetsText = readUntil("|");
    advance(1);
    ZEdgeInsets insets = ZEdgeInsets::fromString(insetsText);
    L child = parseLayout();
    closeContainer();
    return padded(insets, std::move(child));
}

L L::Parser::parseBackground() {
    advance(length(backgroundTag));
    std::string backgroundText = readUntil("|");
    advance(1);
    NodeBackground nodeBackground = NodeBackground::fromString(backgroundText);
    L child = parseLayout();
    closeContainer();
    return background(std::move(nodeBackground), std::move(child));
}

// "sz{1.5|empty}" and "sz{1.5|empty" both give multiplier 1.5 around an empty layout, since the
// closing brace is optional.
L L::Parser::parseSized() {
    advance(length(sizedTag));
    std::string multiplierText = readUntil("|");
    advance(1);
    double multiplier = numberOrConversionError(multiplierText);
    L child = parseLayout();
    closeContainer();
    return sized(multiplier, std::move(child));
}

// Shared by both stacks: the spacing goes out through the parameter and the children are returned.
// For "v{4|empty,empty}" spacing becomes 4 and the list holds two empty layouts.
std::vector<L> L::Parser::parseStackHeader(std::string_view tag, double& spacing) {
    advance(length(tag));
    std::string spacingText = readUntil("|");
    advance(1);
    spacing = numberOrConversionError(spacingText);
    std::vector<L> children = parseLayoutList();
    closeContainer();
    return children;
}

L L::Parser::parseVertical() {
    double spacing = 0;
    std::vector<L> children = parseStackHeader(verticalTag, spacing);
    return vertical(std::move(children), spacing);
}

L L::Parser::parseHorizontal() {
    double spacing = 0;
    std::vector<L> children = parseStackHeader(horizontalTag, spacing);
    return horizontal(std::move(children), spacing);
}

// No header field: two children follow the tag directly with an optional "|" between them, so
// "o{empty|empty}" and "o{empty empty}" read alike.
L L::Parser::parseOverlay() {
    advance(length(overlayTag));
    L base = parseLayout();
    skipWhitespace();
    if (peek(1) == "|")
        advance(1);
    L over = parseLayout();
    closeContainer();
    return overlay(std::move(base), std::move(over));
}

L L::Parser::parseAccentBar() {
    auto f = readFields(accentBarTag, 2);
    double width = number(f[0]);
    return accentBar(width, SemanticColor::fromString(f[1]));
}

L L::Parser::parseTypeLabel() {
    auto f = readFields(typeLabelTag, 3);
    std::string text = f[0];
    ZFont font = ZFont::fromString(f[1]);
    return typeLabel(std::move(text), font, SemanticColor::fromString(f[2]));
}

L L::Parser::parseTypeBadge() {
    auto f = readFields(typeBadgeTag, 3);
    return typeBadge(f[0], f[1],
                     SemanticColor::fromString(f[2]));
}

// The fourth field passes through as text, so a dash pattern such as "3 3" is stored as written.
L L::Parser::parseDashedFrame() {
    auto f = readFields(dashedFrameTag, 4);
    double cornerRadius = number(f[0]);
    double borderWidth = number(f[1]);
    SemanticColor borderColor = SemanticColor::fromString(f[2]);
    return dashedFrame(cornerRadius, borderWidth, std::move(borderColor), f[3]);
}

L L::Parser::parsePillBadge() {
    auto f = readFields(pillBadgeTag, 3);
    std::string text = f[0];
    SemanticColor fill = SemanticColor::fromString(f[1]);
    return pillBadge(std::move(text), std::move(fill), SemanticColor::fromString(f[2]));
}

L L::Parser::parseStackedShadow() {
    auto f = readFields(stackedShadowTag, 5);
    double cornerRadius = number(f[0]);
    double borderWidth = number(f[1]);
    SemanticColor fill = SemanticColor::fromString(f[2]);
    SemanticColor border = SemanticColor::fromString(f[3]);
    return stackedShadow(cornerRadius, borderWidth, std::move(fill), std::move(border),
                         f[4]);
}

L L::Parser::parseCenteredGlyph() {
    auto f = readFields(centeredGlyphTag, 3);
    std::string text = f[0];
    ZFont font = ZFont::fromString(f[1]);
    return centeredGlyph(std::move(text), font, SemanticColor::fromString(f[2]));
}

} // namespace zgraph
