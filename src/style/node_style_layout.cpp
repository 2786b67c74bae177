/*
 * Builds, compares, hashes, walks and writes layout trees, leaving reading to Parser. The
 * factories wrap single children in Child, so copies of a parent share immutable subtrees.
 * Equality and hashing both run over the per-case fields tuples, so a member counts in either only
 * if its fields overload lists it. Writing chooses, per leaf element, the plain or the escaped
 * form. It checks each text field by parsing it back through Parser before using that form.
 */
#include "style/node_style_layout.hpp"

#include "foundation/hash.hpp"
#include "foundation/zerror.hpp"
#include "style/field_escaping.hpp"
#include "text/numbers.hpp"

#include <tuple>
#include <utility>

namespace zgraph {

using L = NodeStyleLayout;

// --- construction ---

L L::categoryHeader(std::string text, ZFont font, SemanticColor backgroundColor, SemanticColor textColor) {
    return CategoryHeader{std::move(text), font, std::move(backgroundColor), std::move(textColor)};
}
L L::frame(double cornerRadius, double borderWidth, SemanticColor borderColor) {
    return Frame{cornerRadius, borderWidth, std::move(borderColor)};
}
L L::circleBorder(double borderWidth, SemanticColor borderColor) {
    return CircleBorder{borderWidth, std::move(borderColor)};
}
L L::icon(IconInfo info) {
    return Icon{std::move(info)};
}
L L::nodeText(SemanticColor color) {
    return NodeText{std::move(color)};
}
// Child moves the subtree into shared storage; copying the returned layout shares that subtree
// instead of duplicating it.
L L::padded(ZEdgeInsets insets, L child) {
    return Padded{insets, Child(std::move(child))};
}
L L::background(NodeBackground background, L child) {
    return Background{std::move(background), Child(std::move(child))};
}
L L::sized(double multiplier, L child) {
    return Sized{multiplier, Child(std::move(child))};
}
L L::vertical(std::vector<L> children, double spacing) {
    return Vertical{std::move(children), spacing};
}
L L::horizontal(std::vector<L> children, double spacing) {
    return Horizontal{std::move(children), spacing};
}
L L::overlay(L base, L overlay) {
    return Overlay{Child(std::move(base)), Child(std::move(overlay))};
}
L L::accentBar(double width, SemanticColor color) {
    return AccentBar{width, std::move(color)};
}
L L::typeLabel(std::string text, ZFont font, SemanticColor color) {
    return TypeLabel{std::move(text), font, std::move(color)};
}
L L::typeBadge(std::string glyph, std::string typeLabel, SemanticColor color) {
    return TypeBadge{std::move(glyph), std::move(typeLabel), std::move(color)};
}
L L::dashedFrame(double cornerRadius, double borderWidth, SemanticColor borderColor,
                 std::string dashPattern) {
    return DashedFrame{cornerRadius, borderWidth, std::move(borderColor), std::move(dashPattern)};
}
L L::italicNodeText(SemanticColor color) {
    return ItalicNodeText{std::move(color)};
}
L L::subtitleText(std::string text, SemanticColor color) {
    return SubtitleText{std::move(text), std::move(color)};
}
L L::pillBadge(std::string text, SemanticColor fill, SemanticColor textColor) {
    return PillBadge{std::move(text), std::move(fill), std::move(textColor)};
}
L L::stackedShadow(double cornerRadius, double borderWidth, SemanticColor fill, SemanticColor border,
                   std::string dash) {
    return StackedShadow{cornerRadius, borderWidth, std::move(fill), std::move(border), std::move(dash)};
}
L L::centeredGlyph(std::string text, ZFont font, SemanticColor color) {
    return CenteredGlyph{std::move(text), font, std::move(color)};
}

// --- fields, for equality and hashing in declaration order ---

namespace {

// Each overload ties its members by reference in declaration order; that order fixes both the
// pairwise comparison and the hash value.
auto fields(const L::CategoryHeader& c) {
    return std::tie(c.text, c.font, c.backgroundColor, c.textColor);
}
auto fields(const L::Frame& c) {
    return std::tie(c.cornerRadius, c.borderWidth, c.borderColor);
}
auto fields(const L::CircleBorder& c) {
    return std::tie(c.borderWidth, c.borderColor);
}
auto fields(const L::Icon& c) {
    return std::tie(c.info);
}
auto fields(const L::NodeText& c) {
    return std::tie(c.color);
}
auto fields(const L::Padded& c) {
    return std::tie(c.insets, c.child);
}
auto fields(const L::Background& c) {
    return std::tie(c.background, c.child);
}
auto fields(const L::Sized& c) {
    return std::tie(c.multiplier, c.child);
}
auto fields(const L::Vertical& c) {
    return std::tie(c.children, c.spacing);
}
auto fields(const L::Horizontal& c) {
    return std::tie(c.children, c.spacing);
}
auto fields(const L::Overlay& c) {
    return std::tie(c.base, c.overlay);
}
auto fields(const L::AccentBar& c) {
    return std::tie(c.width, c.color);
}
auto fields(const L::TypeLabel& c) {
    return std::tie(c.text, c.font, c.color);
}
auto fields(const L::TypeBadge& c) {
    return std::tie(c.glyph, c.typeLabel, c.color);
}
auto fields(const L::DashedFrame& c) {
    return std::tie(c.cornerRadius, c.borderWidth, c.borderColor, c.dashPattern);
}
auto fields(const L::ItalicNodeText& c) {
    return std::tie(c.color);
}
auto fields(const L::SubtitleText& c) {
    return std::tie(c.text, c.color);
}
auto fields(const L::PillBadge& c) {
    return std::tie(c.text, c.fill, c.textColor);
}
auto fields(const L::StackedShadow& c) {
    return std::tie(c.cornerRadius, c.borderWidth, c.fill, c.border, c.dash);
}
auto fields(const L::CenteredGlyph& c) {
    return std::tie(c.text, c.font, c.color);
}
// With no fields, two Empty layouts are always equal, and their hash is the case index alone.
auto fields(const L::Empty&) {
    return std::tuple<>();
}

template <typename T> bool fieldEqual(const T& a, const T& b) {
    return a == b;
}
// String fields compare with text::equal and hash with text::hash, keeping equality and hashing
// paired.
bool fieldEqual(const std::string& a, const std::string& b) {
    return text::equal(a, b);
}
// Children compare by the layouts they point to, not by pointer, so two separately built equal
// trees are equal.
bool fieldEqual(const L::Child& a, const L::Child& b) {
    return *a == *b;
}

template <typename T> std::size_t fieldHash(const T& value) {
    return std::hash<T>{}(value);
}
// Doubles hash through hashDouble rather than std::hash<double>.
std::size_t fieldHash(double value) {
    return hashDouble(value);
}
std::size_t fieldHash(const std::string& value) {
    return text::hash(value);
}
std::size_t fieldHash(const L::Child& child) {
    return child->hash();
}
std::size_t fieldHash(const std::vector<L>& children) {
    // Seeding with the size and chaining hashCombine makes the result depend on both the length
    // and the order of the list.
    std::size_t h = std::hash<std::size_t>{}(children.size());
    for (const L& child : children)
        h = hashCombine(h, child.hash());
    return h;
}

} // namespace

bool operator==(const L& a, const L& b) {
    // Equal indices guarantee that the std::get below finds the same alternative in b.
    if (a.caseIndex() != b.caseIndex())
        return false;
    return std::visit(
        [&](const auto& x) {
            const auto& y = std::get<std::decay_t<decltype(x)>>(b.value_);
            // The outer apply unpacks a's fields and the inner one unpacks b's; the && fold
            // compares them pairwise and stops at the first difference.
            return std::apply(
                [&](const auto&... xs) {
                    return std::apply([&](const auto&... ys) { return (fieldEqual(xs, ys) && ...); },
                                      fields(y));
                },
                fields(x));
        },
        a.value_);
}

std::size_t L::hash() const noexcept {
    return std::visit(
        [&](const auto& c) {
            // Seeding with the case index keeps cases with identical field lists apart, such as
            // NodeText and ItalicNodeText with the same colour.
            std::size_t h = std::hash<std::size_t>{}(caseIndex());
            std::apply([&](const auto&... xs) { ((h = hashCombine(h, fieldHash(xs))), ...); }, fields(c));
            return h;
        },
        value_);
}

// --- walks ---

std::vector<const L*> L::children() const {
    // The returned pointers refer into this layout and stay valid while it lives; leaves give an
    // empty list.
    if (const auto* c = as<Padded>())
        return {&*c->child};
    if (const auto* c = as<Background>())
        return {&*c->child};
    if (const auto* c = as<Sized>())
        return {&*c->child};
    if (const auto* c = as<Overlay>())
        return {&*c->base, &*c->overlay};
    const std::vector<L>* list = nullptr;
    // A layout holds one alternative, so at most one of these two assigns.
    if (const auto* c = as<Vertical>())
        list = &c->children;
    if (const auto* c = as<Horizontal>())
        list = &c->children;
    std::vector<const L*> out;
    if (list)
        for (const L& child : *list)
            out.push_back(&child);
    return out;
}

std::set<std::string, text::Less> L::extractIcons() const {
    // walkAll returns every icon name in pre-order, repeats included; building the set drops the
    // duplicates and orders the names by text::Less.
    auto names = walkAll([](const L& layout) -> std::optional<std::string> {
        if (const auto* c = layout.as<Icon>())
            return c->info.iconName;
        return std::nullopt;
    });
    return {names.begin(), names.end()};
}

bool L::hasUserText() const {
    // walk stops at the first NodeText or ItalicNodeText in pre-order; a tree with neither gives
    // nullopt, hence false.
    auto found = walk([](const L& layout) -> std::optional<bool> {
        if (layout.is<NodeText>() || layout.is<ItalicNodeText>())
            return true;
        return std::nullopt;
    });
    return found.value_or(false);
}

// --- text form ---

namespace {

// Whether the written field, between a separator and its terminator, reads back as the original:
// as it is (the stored form) or, in an escaped element, unescaped.
bool readsBack(const std::string& written, std::string_view original, std::string_view terminator, bool escaped) {
    // The field in an element, after its tag or a "|" (a combining mark at its start would join
    // either): a first field as the text of a subtitle, a last one as the pattern of a dashed frame.
    const std::string mark = escaped ? "\\" : "";
    // A field before "}" is tried as the last field of a dashed frame; any other field is tried as
    // the first field of a subtitle.
    const bool last = terminator == "}";
    // Example: written "a|b" before "|" gives "stxt{a|b|#000000ff}". Either the colour field fails
    // to read, or the text read is "a" rather than "a|b"; either way the answer is false.
    L::Parser parser(last ? mark + "dfr{0|0|#000000ff|" + written + "}" : mark + "stxt{" + written + "|#000000ff}");
    try {
        L layout = parser.parseLayout();
        // Leftover characters mean the field closed the element early, for instance through a
        // stray "}".
        if (!parser.atEnd())
            return false;
        return last ? layout.as<L::DashedFrame>()->dashPattern == original
                    : layout.as<L::SubtitleText>()->text == original;
    } catch (const ZError&) {
        // A parse error here means the form does not carry the field; it is answered as false
        // rather than passed on.
        return false;
    }
}

// One field of a leaf element: `text` marks a text field (free text, escaped when needed).
struct Field {
    std::string value;
    bool text = false;
};

// A leaf element: its tag and fields in the stored form when every text field reads back so,
// else in the escaped form ("\" before the tag, text fields escaped); a text field that reads
// back in neither is refused.
std::string leaf(std::string_view tag, const std::vector<Field>& fields) {
    // The last field ends at "}", every other field at "|".
    auto terminator = [&](std::size_t i) { return std::string_view(i + 1 < fields.size() ? "|" : "}"); };
    bool plain = true;
    // The loop stops at the first text field that fails plainly; from then on the whole element is
    // written escaped.
    for (std::size_t i = 0; i < fields.size() && plain; ++i)
        if (fields[i].text && !readsBack(fields[i].value, fields[i].value, terminator(i), false))
            plain = false;
    std::string out = plain ? std::string(tag) : "\\" + std::string(tag);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out.push_back('|');
        // In the escaped form only text fields are escaped; numbers, fonts and colours are written
        // unchanged.
        if (plain || !fields[i].text) {
            out += fields[i].value;
            continue;
        }
        std::string escaped = FieldEscaping::escaped(fields[i].value);
        // A field that fails even after escaping, such as one starting with a combining mark,
        // makes asString throw with that field's value.
        if (!readsBack(escaped, fields[i].value, terminator(i), true))
            throw ZError::conversionError(fields[i].value, std::string(L::typeName));
        out += escaped;
    }
    return out + "}";
}

Field text(std::string_view value) {
    return {std::string(value), true};
}

Field plain(std::string value) {
    return {std::move(value), false};
}

std::string number(double value) {
    return text::shortestNumberText(value);
}

// Commas go only between children, so an empty list writes "" and one child writes just its own
// text.
std::string joined(const std::vector<L>& children) {
    std::string out;
    for (const L& child : children) {
        if (!out.empty())
            out.push_back(',');
        out += child.asString();
    }
    return out;
}

struct Writer {
    std::string operator()(const L::CategoryHeader& c) const {
        return leaf("cat{", {text(c.text), plain(c.font.asString()), plain(c.backgroundColor.asString()),
                             plain(c.textColor.asString())});
    }
    // Frame has no text field, so it is written directly, with no readsBack check or escaping.
    std::string operator()(const L::Frame& c) const {
        return "fr{" + number(c.cornerRadius) + "|" + number(c.borderWidth) + "|" + c.borderColor.asString() +
               "}";
    }
    std::string operator()(const L::CircleBorder& c) const {
        return "cb{" + number(c.borderWidth) + "|" + c.borderColor.asString() + "}";
    }
    // The icon info's string form is treated as free text, so an icon name holding "|" or "}"
    // switches the element to the escaped form.
    std::string operator()(const L::Icon& c) const { return leaf("ic{", {text(c.info.asString())}); }
    std::string operator()(const L::NodeText& c) const { return "txt{" + c.color.asString() + "}"; }
    std::string operator()(const L::Padded& c) const {
        return "pad{" + c.insets.asString() + "|" + c.child->asString() + "}";
    }
    std::string operator()(const L::Background& c) const {
        return "bg{" + c.background.asString() + "|" + c.child->asString() + "}";
    }
    std::string operator()(const L::Sized& c) const {
        return "sz{" + number(c.multiplier) + "|" + c.child->asString() + "}";
    }
    std::string operator()(const L::Vertical& c) const {
        return "v{" + number(c.spacing) + "|" + joined(c.children) + "}";
    }
    std::string operator()(const L::Horizontal& c) const {
        return "h{" + number(c.spacing) + "|" + joined(c.children) + "}";
    }
    std::string operator()(const L::Overlay& c) const {
        return "o{" + c.base->asString() + "|" + c.overlay->asString() + "}";
    }
    std::string operator()(const L::AccentBar& c) const {
        return "abar{" + number(c.width) + "|" + c.color.asString() + "}";
    }
    std::string operator()(const L::TypeLabel& c) const {
        return leaf("tlbl{", {text(c.text), plain(c.font.asString()), plain(c.color.asString())});
    }
    std::string operator()(const L::TypeBadge& c) const {
        return leaf("tbdg{", {text(c.glyph), text(c.typeLabel), plain(c.color.asString())});
    }
    std::string operator()(const L::DashedFrame& c) const {
        // The dash pattern is the last field, so readsBack tests it against "}".
        return leaf("dfr{", {plain(number(c.cornerRadius)), plain(number(c.borderWidth)),
                             plain(c.borderColor.asString()), text(c.dashPattern)});
    }
    std::string operator()(const L::ItalicNodeText& c) const { return "itxt{" + c.color.asString() + "}"; }
    std::string operator()(const L::SubtitleText& c) const {
        return leaf("stxt{", {text(c.text), plain(c.color.asString())});
    }
    std::string operator()(const L::PillBadge& c) const {
        return leaf("pill{", {text(c.text), plain(c.fill.asString()), plain(c.textColor.asString())});
    }
    std::string operator()(const L::StackedShadow& c) const {
        return leaf("stshdw{", {plain(number(c.cornerRadius)), plain(number(c.borderWidth)), plain(c.fill.asString()),
                                plain(c.border.asString()), text(c.dash)});
    }
    std::string operator()(const L::CenteredGlyph& c) const {
        return leaf("cglyph{", {text(c.text), plain(c.font.asString()), plain(c.color.asString())});
    }
    // Empty is a bare word without braces, matching the "empty" of the text form.
    std::string operator()(const L::Empty&) const { return "empty"; }
};

} // namespace

// Writer dispatches on the case; container overloads recurse through their children's asString.
std::string L::asString() const {
    return std::visit(Writer{}, value_);
}

L L::fromString(std::string_view text) {
    // The text is copied into the parser. Unlike readsBack, this does not check atEnd, so trailing
    // text after the first element is accepted.
    Parser parser{std::string(text)};
    return parser.parseLayout();
}

} // namespace zgraph
