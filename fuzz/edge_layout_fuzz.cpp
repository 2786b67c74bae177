// Edge layouts and shapes from arbitrary text: reading fails only with ZError, and whatever reads
// writes back to a text that reads again with the same parts.
#include "style/edge_layout.hpp"

#include "foundation/zerror.hpp"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

using namespace zgraph;

namespace {

template <typename T> bool samePresence(const std::optional<T>& a, const std::optional<T>& b) {
    return a.has_value() == b.has_value();
}

// Spline points are compared by count only, colour and style exactly, the optional parts by
// presence. The label text and arrowhead colour are compared only when the first layout has them.
// Their presence checks come earlier in the chain, so by then the second layout has them too.
bool sameParts(const EdgeLayoutData& a, const EdgeLayoutData& b) {
    return a.splinePoints.size() == b.splinePoints.size() && samePresence(a.arrowHead, b.arrowHead) &&
           samePresence(a.arrowTail, b.arrowTail) && a.color == b.color && a.style == b.style &&
           samePresence(a.penwidth, b.penwidth) && samePresence(a.label, b.label) &&
           samePresence(a.headLabel, b.headLabel) && samePresence(a.tailLabel, b.tailLabel) &&
           (!a.label || a.label->text == b.label->text) && (!a.arrowHead || a.arrowHead->color == b.arrowHead->color);
}

// Only ZError becomes an empty result. Any other exception leaves the target, and the fuzzer
// reports it as a crash.
template <typename T, typename Read> std::optional<T> readOrNothing(Read read) {
    try {
        return read();
    } catch (const ZError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto layout = readOrNothing<EdgeLayoutData>([&] { return EdgeLayoutData::fromString(text); })) {
        // The second read takes the first layout's own written text, so a layout that cannot read
        // what it wrote aborts.
        auto again = readOrNothing<EdgeLayoutData>([&] { return EdgeLayoutData::fromString(layout->asString()); });
        if (!again || !sameParts(*again, *layout))
            std::abort();
    }
    if (auto shape = readOrNothing<Shape>([&] { return Shape::deserialize(text); })) {
        auto again = readOrNothing<Shape>([&] { return Shape::deserialize(shape->serialize()); });
        // Shapes that read back are compared by case alone.
        if (!again || again->case_() != shape->case_())
            std::abort();
    }
    return 0;
}
