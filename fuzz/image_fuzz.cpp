// Images from arbitrary base64 text: decoding yields none or an image whose pixels fill its pixel
// size, and that image encodes and decodes back unchanged. Base64 that decodes re-encodes to text
// that decodes to the same bytes.
#include "legacy/model/image.hpp"
#include "text/base64.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto bytes = zgraph::text::fromBase64(text)) {
        if (zgraph::text::fromBase64(zgraph::text::toBase64(*bytes)) != bytes) std::abort();
    }
    const auto image = ZembrelDataModel::fromBase64String(text, {2, 3});
    if (!image) return 0;
    if (image->pixelsWide == 0 || image->pixelsHigh == 0 || image->pixelsWide > ZembrelDataModel::maximumImageSide ||
        image->pixelsHigh > ZembrelDataModel::maximumImageSide ||
        image->rgba.size() != std::size_t{image->pixelsWide} * image->pixelsHigh * 4)
        std::abort();
    const auto encoded = ZembrelDataModel::toBase64String(*image);
    if (!encoded || ZembrelDataModel::fromBase64String(*encoded, image->size) != image) std::abort();
    return 0;
}
