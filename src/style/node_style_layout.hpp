#pragma once
// NodeStyleLayout: how a node looks, as a tree of visual elements (frames, backgrounds, icons,
// labels, badges, insets, stacks, overlays). Node types carry it as text in "node.style".
//
// Text form: each element is its tag (ending in "{"), its fields separated by "|", and "}"; the
// empty layout is "empty"; children are written inline and list elements joined by ",":
//
//     bg{a{box|#ffffffff}|pad{0.75,0.75,0.75,0.75|o{fr{9.0|1.5|#909088ff}|txt{#1a1816ff}}}}
//
// Colours are written as their light colour only and read back as literal colours; insets with
// two decimals.
//
// Text fields and escaping. Every text the stored form carries is written and read exactly as
// stored documents have it: text fields as they are, no character special, "\" included, so
// "cglyph{\|DM Sans;13.0|#000000ff}" is a glyph whose text is one backslash. Only an element with
// a text field that the stored form cannot carry (one that would not read back: a "|" or "}"
// outside balanced braces, an unbalanced "{") is written in an escaped form of its own: "\"
// before its tag, and in each of its text fields a "\" before every "\", "|", "{" and "}", as in
// "\pill{a\|b|#ff0000ff|#ffffffff}". No tag of the stored form starts with "\", so a reader of
// that form refuses every text holding such an element: no stored text is read differently. A
// field that no form carries (one starting with a combining mark, which joins the "|" before it)
// is refused by asString with ZError conversionError to "NodeStyleLayout".
#include "foundation/attribute_type.hpp"
#include "foundation/font.hpp"
#include "foundation/geometry.hpp"
#include "foundation/semantic_color.hpp"
#include "foundation/icon.hpp"
#include "style/node_shape.hpp"
#include "text/text.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace zgraph {

namespace detail {
template <typename T, typename Variant> struct IsAlternative : std::false_type {};
template <typename T, typename... Ts>
struct IsAlternative<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {};
} // namespace detail

class NodeStyleLayout {
public:
    class Parser;

    /// A child layout: never null, shared invisibly (layouts are immutable).
    class Child {
    public:
        Child(NodeStyleLayout layout);
        [[nodiscard]] const NodeStyleLayout& operator*() const noexcept { return *layout_; }
        [[nodiscard]] const NodeStyleLayout* operator->() const noexcept { return layout_.get(); }

    private:
        std::shared_ptr<const NodeStyleLayout> layout_;
    };

    // The cases, in declaration order (the order of `caseIndex`).
    struct CategoryHeader {
        std::string text;
        ZFont font;
        SemanticColor backgroundColor;
        SemanticColor textColor;
    };
    struct Frame {
        double cornerRadius;
        double borderWidth;
        SemanticColor borderColor;
    };
    struct CircleBorder {
        double borderWidth;
        SemanticColor borderColor;
    };
    struct Icon {
        IconInfo info;
    };
    struct NodeText {
        SemanticColor color;
    };
    struct Padded {
        ZEdgeInsets insets;
        Child child;
    };
    struct Background {
        NodeBackground background;
        Child child;
    };
    struct Sized {
        double multiplier;
        Child child;
    };
    struct Vertical {
        std::vector<NodeStyleLayout> children;
        double spacing;
    };
    struct Horizontal {
        std::vector<NodeStyleLayout> children;
        double spacing;
    };
    struct Overlay {
        Child base;
        Child overlay;
    };
    struct AccentBar {
        double width;
        SemanticColor color;
    };
    struct TypeLabel {
        std::string text;
        ZFont font;
        SemanticColor color;
    };
    struct TypeBadge {
        std::string glyph;
        std::string typeLabel;
        SemanticColor color;
    };
    struct DashedFrame {
        double cornerRadius;
        double borderWidth;
        SemanticColor borderColor;
        std::string dashPattern;
    };
    struct ItalicNodeText {
        SemanticColor color;
    };
    struct SubtitleText {
        std::string text;
        SemanticColor color;
    };
    struct PillBadge {
        std::string text;
        SemanticColor fill;
        SemanticColor textColor;
    };
    struct StackedShadow {
        double cornerRadius;
        double borderWidth;
        SemanticColor fill;
        SemanticColor border;
        std::string dash;
    };
    struct CenteredGlyph {
        std::string text;
        ZFont font;
        SemanticColor color;
    };
    struct Empty {};

    using Value = std::variant<CategoryHeader, Frame, CircleBorder, Icon, NodeText, Padded, Background, Sized,
                               Vertical, Horizontal, Overlay, AccentBar, TypeLabel, TypeBadge, DashedFrame,
                               ItalicNodeText, SubtitleText, PillBadge, StackedShadow, CenteredGlyph, Empty>;

    static constexpr std::string_view typeName = "NodeStyleLayout";

    /// The empty layout.
    NodeStyleLayout() : value_(Empty{}) {}
    /// From one of the case values above.
    template <typename Case>
    requires detail::IsAlternative<std::remove_cvref_t<Case>, Value>::value NodeStyleLayout(Case&& value)
        : value_(std::forward<Case>(value)) {}

    [[nodiscard]] static NodeStyleLayout categoryHeader(std::string text, ZFont font, SemanticColor backgroundColor,
                                          SemanticColor textColor);
    [[nodiscard]] static NodeStyleLayout frame(double cornerRadius, double borderWidth, SemanticColor borderColor);
    [[nodiscard]] static NodeStyleLayout circleBorder(double borderWidth, SemanticColor borderColor);
    [[nodiscard]] static NodeStyleLayout icon(IconInfo info);
    [[nodiscard]] static NodeStyleLayout nodeText(SemanticColor color);
    [[nodiscard]] static NodeStyleLayout padded(ZEdgeInsets insets, NodeStyleLayout child);
    [[nodiscard]] static NodeStyleLayout background(NodeBackground background, NodeStyleLayout child);
    [[nodiscard]] static NodeStyleLayout sized(double multiplier, NodeStyleLayout child);
    [[nodiscard]] static NodeStyleLayout vertical(std::vector<NodeStyleLayout> children, double spacing);
    [[nodiscard]] static NodeStyleLayout horizontal(std::vector<NodeStyleLayout> children, double spacing);
    [[nodiscard]] static NodeStyleLayout overlay(NodeStyleLayout base, NodeStyleLayout overlay);
    [[nodiscard]] static NodeStyleLayout accentBar(double width, SemanticColor color);
    [[nodiscard]] static NodeStyleLayout typeLabel(std::string text, ZFont font, SemanticColor color);
    [[nodiscard]] static NodeStyleLayout typeBadge(std::string glyph, std::string typeLabel, SemanticColor color);
    [[nodiscard]] static NodeStyleLayout dashedFrame(double cornerRadius, double borderWidth, SemanticColor borderColor,
                                       std::string dashPattern);
    [[nodiscard]] static NodeStyleLayout italicNodeText(SemanticColor color);
    [[nodiscard]] static NodeStyleLayout subtitleText(std::string text, SemanticColor color);
    [[nodiscard]] static NodeStyleLayout pillBadge(std::string text, SemanticColor fill, SemanticColor textColor);
    [[nodiscard]] static NodeStyleLayout stackedShadow(double cornerRadius, double borderWidth, SemanticColor fill,
                                         SemanticColor border, std::string dash);
    [[nodiscard]] static NodeStyleLayout centeredGlyph(std::string text, ZFont font, SemanticColor color);
    [[nodiscard]] static NodeStyleLayout empty() { return {}; }

    [[nodiscard]] const Value& value() const noexcept { return value_; }
    [[nodiscard]] std::size_t caseIndex() const noexcept { return value_.index(); }
    template <typename Case> [[nodiscard]] const Case* as() const noexcept { return std::get_if<Case>(&value_); }
    template <typename Case> [[nodiscard]] bool is() const noexcept { return std::holds_alternative<Case>(value_); }

    /// The tagged text form. Throws ZError conversionError to "NodeStyleLayout" only for a text
    /// field that no escaping lets read back: one that begins with a character joining the one
    /// before it (a combining mark), or ends with one joining the one after it.
    [[nodiscard]] std::string asString() const;
    /// One layout element from the start of the text; what follows it is ignored. Throws ZError.
    [[nodiscard]] static NodeStyleLayout fromString(std::string_view text);

    /// The direct children in visit order: the one child of padded, background and sized; the
    /// list of a stack; an overlay's base, then its overlay.
    [[nodiscard]] std::vector<const NodeStyleLayout*> children() const;

    /// Depth-first pre-order: the first result the visitor gives, or none.
    template <typename Visitor>
    [[nodiscard]] auto walk(Visitor&& visitor) const -> std::invoke_result_t<Visitor&, const NodeStyleLayout&> {
        if (auto result = visitor(*this))
            return result;
        for (const NodeStyleLayout* child : children())
            if (auto result = child->walk(visitor))
                return result;
        return {};
    }

    /// Every result the visitor gives, in depth-first pre-order.
    template <typename Visitor> [[nodiscard]] auto walkAll(Visitor&& visitor) const {
        using Result = typename std::invoke_result_t<Visitor&, const NodeStyleLayout&>::value_type;
        std::vector<Result> results;
        collect(visitor, results);
        return results;
    }

    /// The names of all icons in the tree, each once.
    [[nodiscard]] std::set<std::string, text::Less> extractIcons() const;
    /// Whether the tree shows the node's own text (nodeText or italicNodeText).
    [[nodiscard]] bool hasUserText() const;

    /// The outer size of a node drawn with this layout around a text block of the given size.
    [[nodiscard]] ZSize calculateSizeWithText(const ZSize& textSize) const;

    friend bool operator==(const NodeStyleLayout& a, const NodeStyleLayout& b);
    [[nodiscard]] std::size_t hash() const noexcept;

    // Preset layouts: ready-made trees for node types. Each call builds an equal tree; none fails.
    // Borders darkened from a colour and contrast colours are derived from the argument when the
    // tree is built. The ZColor forms take their colours as literal semantic colours.

    /// A white box with the node's text in black.
    [[nodiscard]] static NodeStyleLayout bareText();
    /// The empty layout.
    [[nodiscard]] static NodeStyleLayout hidden();
    /// An italic node text on a grey pill (concept map relations).
    [[nodiscard]] static NodeStyleLayout ghostPill();
    /// An italic node text in a dashed yellow card.
    [[nodiscard]] static NodeStyleLayout annotationNode();
    /// The annotation card in red.
    [[nodiscard]] static NodeStyleLayout warningNode();
    /// A filled rounded box without the node's text.
    [[nodiscard]] static NodeStyleLayout simpleRoundedBox(const SemanticColor& color);
    [[nodiscard]] static NodeStyleLayout simpleRoundedBox(const ZColor& color);
    [[nodiscard]] static NodeStyleLayout simpleRoundedText(const SemanticColor& color);
    [[nodiscard]] static NodeStyleLayout simpleRoundedText(const ZColor& color);
    [[nodiscard]] static NodeStyleLayout circle(const SemanticColor& color);
    [[nodiscard]] static NodeStyleLayout circle(const ZColor& color);
    [[nodiscard]] static NodeStyleLayout contentNode(const SemanticColor& fill, const SemanticColor& border,
                                                     const SemanticColor& textColor);
    [[nodiscard]] static NodeStyleLayout contentNode(const ZColor& fill, const ZColor& border,
                                                     const ZColor& textColor);
    /// The bare icon leaf.
    [[nodiscard]] static NodeStyleLayout iconOnly(IconInfo icon);
    [[nodiscard]] static NodeStyleLayout iconWithText(const SemanticColor& backgroundColor, IconInfo icon);
    [[nodiscard]] static NodeStyleLayout iconWithText(const ZColor& backgroundColor, IconInfo icon);
    [[nodiscard]] static NodeStyleLayout withCategory(std::string category,
                                                      const SemanticColor& categoryColor);
    [[nodiscard]] static NodeStyleLayout withCategory(std::string category, const ZColor& categoryColor);
    [[nodiscard]] static NodeStyleLayout
    withCategoryAndIcon(std::string category, const SemanticColor& categoryColor, IconInfo icon);
    [[nodiscard]] static NodeStyleLayout withCategoryAndIcon(std::string category,
                                                             const ZColor& categoryColor, IconInfo icon);
    [[nodiscard]] static NodeStyleLayout glyphCircle(const SemanticColor& fill, const SemanticColor& border,
                                                     std::string glyph, const SemanticColor& glyphColor,
                                                     double fontSize);
    /// The card with a type badge above the node's text; the type name is shown as given.
    [[nodiscard]] static NodeStyleLayout iconAccentStrip(const SemanticColor& backgroundColor,
                                                         const SemanticColor& borderColor,
                                                         const SemanticColor& textColor, std::string glyph,
                                                         std::string typeName);
    [[nodiscard]] static NodeStyleLayout iconAccentStrip(const ZColor& backgroundColor,
                                                         const ZColor& borderColor, const ZColor& textColor,
                                                         std::string glyph, std::string typeName);
    /// «stereotype» above the node's text, in a cylinder, a person, or else a box framed in its fill.
    [[nodiscard]] static NodeStyleLayout c4Element(std::string_view stereotype, const SemanticColor& fill,
                                                   const SemanticColor& textColor, NodeShape shape);
    /// The stacked card of a folded group: its label and a pill with the member count.
    [[nodiscard]] static NodeStyleLayout foldedGroupNode(std::string label, std::int64_t count,
                                                         const SemanticColor& fill,
                                                         const SemanticColor& border,
                                                         const SemanticColor& textColor);
    [[nodiscard]] static NodeStyleLayout foldedGroupNode(std::string label, std::int64_t count,
                                                         const ZColor& fill, const ZColor& border,
                                                         const ZColor& textColor);

private:
    template <typename Visitor, typename Result>
    void collect(Visitor& visitor, std::vector<Result>& results) const {
        if (auto result = visitor(*this))
            results.push_back(std::move(*result));
        for (const NodeStyleLayout* child : children())
            child->collect(visitor, results);
    }

    Value value_;
};

inline NodeStyleLayout::Child::Child(NodeStyleLayout layout)
    : layout_(std::make_shared<const NodeStyleLayout>(std::move(layout))) {}

/// The reader's cursor over a layout text, for readers that embed a layout. Positions count
/// characters (grapheme clusters). Nesting deeper than `maxNestingDepth` elements fails.
class NodeStyleLayout::Parser {
public:
    static constexpr std::size_t maxNestingDepth = 256;

    explicit Parser(std::string text);

    [[nodiscard]] const std::string& text() const noexcept { return text_; }
    [[nodiscard]] std::size_t position() const noexcept { return position_; }
    [[nodiscard]] bool atEnd() const noexcept { return position_ >= characterCount(); }

    /// One element, after skipping whitespace.
    NodeStyleLayout parseLayout();
    void skipWhitespace();
    /// The next `count` characters, fewer at the end.
    [[nodiscard]] std::string_view peek(std::size_t count) const;
    /// Forward by `count` characters, stopping at the end.
    void advance(std::size_t count);
    /// The field up to the terminator character outside braces; the position stays on the
    /// terminator. Throws at the end. No character is an escape here.
    std::string readUntil(std::string_view terminator);
    /// Elements up to a "}" (not consumed) or the end, optionally separated by ",".
    std::vector<NodeStyleLayout> parseLayoutList();

    // One per tagged case with fields to convert; each first advances past its tag.
    NodeStyleLayout parseCategoryHeader();
    NodeStyleLayout parseFrame();
    NodeStyleLayout parseCircleBorder();
    NodeStyleLayout parsePadded();
    NodeStyleLayout parseBackground();
    NodeStyleLayout parseSized();
    NodeStyleLayout parseVertical();
    NodeStyleLayout parseHorizontal();
    NodeStyleLayout parseOverlay();
    NodeStyleLayout parseAccentBar();
    NodeStyleLayout parseTypeLabel();
    NodeStyleLayout parseTypeBadge();
    NodeStyleLayout parseDashedFrame();
    NodeStyleLayout parsePillBadge();
    NodeStyleLayout parseStackedShadow();
    NodeStyleLayout parseCenteredGlyph();

private:
    [[nodiscard]] std::size_t characterCount() const noexcept { return boundaries_.size() - 1; }
    [[nodiscard]] std::string_view character(std::size_t index) const noexcept;
    [[nodiscard]] ZError failure() const;
    /// The element's fields after its tag: all but the last up to "|", the last up to "}".
    std::vector<std::string> readFields(std::string_view tag, std::size_t count);
    [[nodiscard]] double number(const std::string& field) const;
    /// After a container's children: an optional closing "}".
    void closeContainer();
    std::vector<NodeStyleLayout> parseStackHeader(std::string_view tag, double& spacing);
    /// readUntil; with `escapes` (inside an escaped element) a "\" takes the character after it
    /// along, whatever it is, and the escapes stay in the result.
    std::string readField(std::string_view terminator, bool escapes);

    std::string text_;
    bool escapedElement_ = false; // the element being read was written in the escaped form
    std::vector<std::size_t> boundaries_; // byte offset of each character, then the text's size
    std::size_t position_ = 0;
    std::size_t depth_ = 0;
};

} // namespace zgraph

template <> struct std::hash<zgraph::NodeStyleLayout> {
    [[nodiscard]] std::size_t operator()(const zgraph::NodeStyleLayout& layout) const noexcept { return layout.hash(); }
};
