#include "legacy/model/image.hpp"
#include "objectstore/binary_store.hpp"
#include "text/base64.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace ZembrelDataModel;

namespace {

Image sampleImage() {
    Image image{.size = {3, 2}, .pixelsWide = 3, .pixelsHigh = 2, .rgba = {}};
    // Distinct colours and partial alpha, which a premultiplying round trip would lose.
    for (std::uint8_t i = 0; i < 6; ++i)
        image.rgba.insert(image.rgba.end(), {std::uint8_t(40 * i), std::uint8_t(255 - 30 * i), 7, std::uint8_t(50 + 41 * i)});
    return image;
}

std::vector<std::uint8_t> pngBytes(const Image& image) { return *zgraph::text::fromBase64(*toBase64String(image)); }

void setBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

} // namespace

TEST(Image, RoundTripsThroughBase64PngLosslessly) {
    const Image image = sampleImage();
    const auto text = toBase64String(image);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(fromBase64String(*text, image.size), image);

    // The size in points is the one given; the pixels stay as decoded.
    const auto drawnLarger = fromBase64String(*text, {30, 20});
    ASSERT_TRUE(drawnLarger);
    EXPECT_EQ(drawnLarger->size.width, 30);
    EXPECT_EQ(drawnLarger->pixelsWide, 3u);
    EXPECT_EQ(drawnLarger->rgba, image.rgba);

    // Line breaks inside the text change nothing.
    std::string wrapped;
    for (std::size_t i = 0; i < text->size(); i += 16) wrapped += text->substr(i, 16) + "\r\n";
    EXPECT_EQ(fromBase64String(wrapped, image.size), image);
}

TEST(Image, ImagesWithoutMatchingPixelsHaveNoText) {
    EXPECT_EQ(toBase64String(Image{}), std::nullopt);
    Image short_ = sampleImage();
    short_.rgba.pop_back();
    EXPECT_EQ(toBase64String(short_), std::nullopt);
}

TEST(Image, DamagedOrHostileTextGivesNoImage) {
    const auto png = pngBytes(sampleImage());
    auto truncated = png;
    truncated.resize(png.size() - 20);
    auto corruptData = png;
    corruptData[png.size() - 16] ^= 0xFF; // inside the compressed pixels or their checksum

    // Header claiming more pixels than the limit, with a valid chunk checksum so only the limit
    // refuses it.
    auto huge = png;
    setBigEndian(huge, 16, 20000);
    setBigEndian(huge, 20, 20000);
    setBigEndian(huge, 29, objectstore::crc32(std::span(huge).subspan(12, 17)));

    const std::pair<const char*, std::string> cases[] = {
        {"empty text", ""},
        {"not base64", "Zm9"},
        {"base64 of no image", zgraph::text::toBase64(std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'})},
        {"signature only", zgraph::text::toBase64(std::span(png).first(8))},
        {"truncated", zgraph::text::toBase64(truncated)},
        {"corrupt data", zgraph::text::toBase64(corruptData)},
        {"beyond the size limit", zgraph::text::toBase64(huge)},
    };
    for (const auto& [name, text] : cases) EXPECT_EQ(fromBase64String(text, {1, 1}), std::nullopt) << name;
}
