#include "legacy/model/image.hpp"
#include "objectstore/binary_store.hpp"
#include "text/base64.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>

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

// The PNG with its header claiming the given pixel size, with a valid chunk checksum so that only
// the size can refuse it.
std::vector<std::uint8_t> claimingSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
    setBigEndian(png, 16, width);
    setBigEndian(png, 20, height);
    setBigEndian(png, 29, objectstore::crc32(std::span(png).subspan(12, 17)));
    return png;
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

    const std::pair<const char*, std::string> cases[] = {
        {"empty text", ""},
        {"not base64", "Zm9"},
        {"base64 of no image", zgraph::text::toBase64(std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'})},
        {"signature only", zgraph::text::toBase64(std::span(png).first(8))},
        {"truncated", zgraph::text::toBase64(truncated)},
        {"corrupt data", zgraph::text::toBase64(corruptData)},
        {"beyond the size limit", zgraph::text::toBase64(claimingSize(png, 20000, 20000))},
        {"beyond its data", zgraph::text::toBase64(claimingSize(png, maximumImageSide, maximumImageSide))},
    };
    for (const auto& [name, text] : cases) EXPECT_EQ(fromBase64String(text, {1, 1}), std::nullopt) << name;
}

TEST(Image, PngReadFailuresSayWhyBeforeAnyPixelIsAllocated) {
    const auto png = pngBytes(sampleImage());
    auto corruptData = png;
    corruptData[png.size() - 16] ^= 0xFF;
    // A tiny file claiming the largest size allowed would take 1 GiB of pixels; deflate cannot
    // hold that many rows in so few bytes. Full-width rows take at least 2049 bytes each, at one
    // bit per pixel, and deflate inflates a byte to 1032 at most.
    const auto rowsItHolds = static_cast<std::uint32_t>(1032 * png.size() / (1 + maximumImageSide / 8));
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        PngReadFailure failure;
    } cases[] = {
        {"no bytes", {}, PngReadFailure::notPng},
        {"no PNG", {'h', 'e', 'l', 'l', 'o'}, PngReadFailure::notPng},
        {"beyond the side limit", claimingSize(png, maximumImageSide + 1, 1), PngReadFailure::beyondSideLimit},
        {"beyond its data", claimingSize(png, maximumImageSide, maximumImageSide), PngReadFailure::beyondItsData},
        {"one row beyond its data", claimingSize(png, maximumImageSide, rowsItHolds + 1), PngReadFailure::beyondItsData},
        {"damaged", corruptData, PngReadFailure::damaged},
    };
    for (const auto& c : cases) {
        const auto result = imageFromPng(c.bytes, {1, 1});
        ASSERT_TRUE(std::holds_alternative<PngReadFailure>(result)) << c.name;
        EXPECT_EQ(std::get<PngReadFailure>(result), c.failure) << c.name;
    }
    // As many rows as the bytes could hold pass the bound and fail only on their data.
    EXPECT_EQ(std::get<PngReadFailure>(imageFromPng(claimingSize(png, maximumImageSide, rowsItHolds), {1, 1})),
              PngReadFailure::damaged);
}
