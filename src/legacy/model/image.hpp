#pragma once
// Images of legacy documents: RGBA pixels with a size in points, stored as base64 text of their
// PNG encoding.
#include "foundation/geometry.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ZembrelDataModel {

struct Image {
    /// The size it is drawn at; the pixels need not match it.
    zgraph::ZSize size{};
    std::uint32_t pixelsWide = 0;
    std::uint32_t pixelsHigh = 0;
    /// Row by row, four bytes per pixel (red, green, blue, alpha; not premultiplied).
    std::vector<std::uint8_t> rgba{};

    friend bool operator==(const Image&, const Image&) = default;
};

/// The largest width and height read from a document; larger images are refused, not allocated.
inline constexpr std::uint32_t maximumImageSide = 16384;

/// Base64 of the image's PNG encoding (lossless), or nothing for an image without pixels or whose
/// pixel bytes do not match its pixel size.
[[nodiscard]] std::optional<std::string> toBase64String(const Image& image);

/// Why PNG bytes give no image.
enum class PngReadFailure {
    /// No PNG signature and header.
    notPng,
    /// Without pixels, or wider or higher than maximumImageSide.
    beyondSideLimit,
    /// More pixels than the bytes can hold, however well compressed: a hostile header.
    beyondItsData,
    /// The pixel data does not decode.
    damaged,
};

/// The image of PNG bytes, given the size, or why there is none. The pixels are allocated only
/// once the header's size has passed the side limit and what the bytes can hold.
[[nodiscard]] std::variant<Image, PngReadFailure> imageFromPng(std::span<const std::uint8_t> png, zgraph::ZSize size);

/// The image of base64 PNG text, given the size (imageFromPng); nothing for text that is no base64
/// (see zgraph::text::fromBase64) or bytes that give no image.
[[nodiscard]] std::optional<Image> fromBase64String(std::string_view text, zgraph::ZSize size);

} // namespace ZembrelDataModel
