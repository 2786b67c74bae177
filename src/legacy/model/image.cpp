#include "legacy/model/image.hpp"

#include "text/base64.hpp"

#include <png.h>

#include <memory>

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

std::optional<Image> fromBase64String(std::string_view text, zgraph::ZSize size) {
    const auto bytes = zgraph::text::fromBase64(text);
    if (!bytes || bytes->empty()) return std::nullopt;
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, bytes->data(), bytes->size())) return std::nullopt;
    if (png.image.width == 0 || png.image.height == 0 || png.image.width > maximumImageSide ||
        png.image.height > maximumImageSide)
        return std::nullopt;
    png.image.format = PNG_FORMAT_RGBA;
    Image image;
    image.size = size;
    image.pixelsWide = png.image.width;
    image.pixelsHigh = png.image.height;
    image.rgba.resize(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, image.rgba.data(), 0, nullptr)) return std::nullopt;
    return image;
}

} // namespace ZembrelDataModel
