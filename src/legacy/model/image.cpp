#include "legacy/model/image.hpp"

#include "text/base64.hpp"

#include <png.h>

#include <memory>
#include <utility>

namespace ZembrelDataModel {

namespace {

// libpng's simplified interface catches its own errors and answers them with 0; the image
// structure's resources are released by png_image_free on every path.
struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

// Deflate codes a run of 258 bytes in two bits at best, so compressed data holds at most 1032
// times its own size.
constexpr std::uint64_t mostInflatedBytesPerByte = 1032;

// The fewest bytes of decompressed pixel rows an image of this size needs: one bit per pixel and
// one filter byte per row (interlacing only adds to it).
std::uint64_t fewestRowBytes(std::uint32_t width, std::uint32_t height) {
    return std::uint64_t{height} * (1 + (std::uint64_t{width} + 7) / 8);
}

} // namespace

std::optional<std::string> toBase64String(const Image& image) {
    if (image.pixelsWide == 0 || image.pixelsHigh == 0 || image.pixelsWide > maximumImageSide ||
        image.pixelsHigh > maximumImageSide)
        return std::nullopt;
    if (image.rgba.size() != std::size_t{image.pixelsWide} * image.pixelsHigh * 4) return std::nullopt;
    PngImage png;
    png.image.width = image.pixelsWide;
    png.image.height = image.pixelsHigh;
    png.image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) return std::nullopt;
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png.image, bytes.data(), &size, 0, image.rgba.data(), 0, nullptr)) return std::nullopt;
    bytes.resize(size);
    return zgraph::text::toBase64(bytes);
}

std::variant<Image, PngReadFailure> imageFromPng(std::span<const std::uint8_t> png, zgraph::ZSize size) {
    PngImage decoder;
    if (png.empty() || !png_image_begin_read_from_memory(&decoder.image, png.data(), png.size()))
        return PngReadFailure::notPng;
    const std::uint32_t width = decoder.image.width;
    const std::uint32_t height = decoder.image.height;
    if (width == 0 || height == 0 || width > maximumImageSide || height > maximumImageSide)
        return PngReadFailure::beyondSideLimit;
    if (fewestRowBytes(width, height) > mostInflatedBytesPerByte * png.size()) return PngReadFailure::beyondItsData;
    decoder.image.format = PNG_FORMAT_RGBA;
    Image image;
    image.size = size;
    image.pixelsWide = width;
    image.pixelsHigh = height;
    image.rgba.resize(PNG_IMAGE_SIZE(decoder.image));
    if (!png_image_finish_read(&decoder.image, nullptr, image.rgba.data(), 0, nullptr)) return PngReadFailure::damaged;
    return image;
}

std::optional<Image> fromBase64String(std::string_view text, zgraph::ZSize size) {
    const auto bytes = zgraph::text::fromBase64(text);
    if (!bytes) return std::nullopt;
    auto image = imageFromPng(*bytes, size);
    if (auto* decoded = std::get_if<Image>(&image)) return std::move(*decoded);
    return std::nullopt;
}

} // namespace ZembrelDataModel
