/*
 * Reads, writes, compares and hashes node backgrounds, a variant of four cases. Three of the cases
 * carry a shape and three carry a colour. shape() and color() let comparison and hashing treat
 * every case alike: a case with no shape answers box, and a case with no colour answers null.
 * asString writes each case as a tag in braces, and fromString reads the same tags back through
 * innerText and shapeAndColor. fromString also accepts a bare "clear" as a clear box.
 */
#include "style/node_shape.hpp"

#include "foundation/hash.hpp"
#include "foundation/zerror.hpp"
#include "text/text.hpp"

namespace zgraph {

NodeShape NodeBackground::shape() const noexcept {
    return std::visit(
        [](const auto& c) {
            // The requires-expression is decided at compile time for each alternative; Pill is the
            // only case without a shape member, so a pill reports box.
            if constexpr (requires { c.shape; })
                return c.shape;
            else
                return NodeShape::box;
        },
        value_);
}

const SemanticColor* NodeBackground::color() const noexcept {
    return std::visit(
        [](const auto& c) -> const SemanticColor* {
            // Clear is the only case without a colour member; the pointer refers into value_ and
            // stays valid only while this background lives unchanged.
            if constexpr (requires { c.color; })
                return &c.color;
            else
                return nullptr;
        },
        value_);
}

std::string NodeBackground::asString() const {
    auto shapeText = [](NodeShape s) { return std::string(rawValue(s)); };
    if (const auto* c = std::get_if<Appearance>(&value_))
        return "a{" + shapeText(c->shape) + "|" + c->color.asString() + "}";
    if (const auto* c = std::get_if<Solid>(&value_))
        return "s{" + shapeText(c->shape) + "|" + c->color.asString() + "}";
    if (const auto* c = std::get_if<Clear>(&value_))
        return "clear{" + shapeText(c->shape) + "}";
    // The three checks above leave Pill as the only case, so std::get finds it.
    return "pill{" + std::get<Pill>(value_).color.asString() + "}";
}

namespace {

// The text between the tag and the closing "}", when the text has both.
std::optional<std::string_view> innerText(std::string_view text, std::string_view tag) {
    // Example: "a{box|#ffffffff}" with tag "a{" passes both checks and yields "box|#ffffffff";
    // "a{box" fails the brace check and gives nullopt.
    if (!text::startsWith(text, tag) || !text::endsWith(text, "}"))
        return std::nullopt;
    // The tag and the brace are ASCII characters of their own, so their bytes are exactly these,
    // and a text holding both is at least one byte longer than the tag.
    return text.substr(tag.size(), text.size() - tag.size() - 1);
}

// "shape|colour", or a colour alone on a box.
std::pair<NodeShape, SemanticColor> shapeAndColor(std::string_view inner) {
    // With at most one split, only the first "|" divides: "circle|#ff0000ff" gives {"circle",
    // "#ff0000ff"}, while "#ff0000ff" stays one piece and is read as a colour on a box. Empty
    // pieces are kept, so "|#ff0000ff" gives an empty shape text.
    auto pieces = text::split(inner, '|', {.omitEmpty = false, .maxSplits = 1});
    if (pieces.size() == 1)
        return {NodeShape::box, SemanticColor::fromString(inner)};
    // Any text other than an exact case name, the empty text included, throws a conversion error
    // from the NodeShape reader.
    NodeShape shape = zgraph::fromString<NodeShape>(pieces[0]);
    return {shape, SemanticColor::fromString(pieces[1])};
}

} // namespace

NodeBackground NodeBackground::fromString(std::string_view text) {
    // The bare word is tested first; every other form needs a tag and a closing brace.
    if (text == "clear")
        return clear(NodeShape::box);
    if (auto inner = innerText(text, "a{")) {
        auto [shape, color] = shapeAndColor(*inner);
        return appearance(shape, std::move(color));
    }
    if (auto inner = innerText(text, "s{")) {
        auto [shape, color] = shapeAndColor(*inner);
        return solid(shape, std::move(color));
    }
    if (auto inner = innerText(text, "clear{"))
        return clear(zgraph::fromString<NodeShape>(*inner));
    if (auto inner = innerText(text, "pill{"))
        return pill(SemanticColor::fromString(*inner));
    // Reached for text with no known tag or no closing brace, such as "a{box".
    throw ZError::conversionError(std::string(text), "NodeBackground");
}

bool operator==(const NodeBackground& a, const NodeBackground& b) {
    // Matching indices mean both sides hold the same case, so the colour pointers below are either
    // both null (Clear) or both set.
    if (a.value_.index() != b.value_.index())
        return false;
    if (a.shape() != b.shape())
        return false;
    const SemanticColor* ca = a.color();
    const SemanticColor* cb = b.color();
    // ca is null only for Clear, and then cb is null too, so cb is dereferenced only when it
    // points at a colour.
    return ca == nullptr || *ca == *cb;
}

} // namespace zgraph

std::size_t
std::hash<zgraph::NodeBackground>::operator()(const zgraph::NodeBackground& background) const noexcept {
    // The hash mixes the same parts that operator== compares (case index, shape, and the colour
    // when present), so equal backgrounds hash equal.
    std::size_t h = std::hash<std::size_t>{}(background.value().index());
    h = zgraph::hashCombine(h, std::hash<zgraph::NodeShape>{}(background.shape()));
    if (const auto* color = background.color())
        h = zgraph::hashCombine(h, std::hash<zgraph::SemanticColor>{}(*color));
    return h;
}
