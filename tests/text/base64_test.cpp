/*
 * Pins the Base64 reader and writer. Encoding uses the standard alphabet with '=' padding on a
 * single line. Decoding skips characters outside the alphabet and gives nullopt for incomplete
 * groups or misplaced padding.
 */
#include "text/base64.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace zgraph::text;

namespace {
std::vector<std::uint8_t> bytes(std::string_view s) { return {s.begin(), s.end()}; }
} // namespace

TEST(Base64, EncodesTheStandardAlphabetPaddedOnOneLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF\xBF", "+/+/"}};
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(toBase64(bytes(plain)), encoded);
        EXPECT_EQ(fromBase64(encoded), bytes(plain)) << encoded;
    }
    // 200 bytes encode to 268 characters, far beyond any usual line width, so a wrapping encoder
    // would leave a newline here.
    const std::vector<std::uint8_t> long_(200, 0xAB);
    EXPECT_EQ(toBase64(long_).find('\n'), std::string::npos);
    EXPECT_EQ(fromBase64(toBase64(long_)), long_);
}

TEST(Base64, SkipsCharactersOutsideTheAlphabet) {
    for (const char* text : {"Zm9v\nYmFy", "Zm9v\r\nYmFy\n", " Z m 9 v Y m F y ", "Zm9v*YmFy\xC3\xA9"}) {
        EXPECT_EQ(fromBase64(text), bytes("foobar")) << text;
    }
    EXPECT_EQ(fromBase64("Zg\n=="), bytes("f"));
    EXPECT_EQ(fromBase64(" \n"), bytes(""));
}

TEST(Base64, RejectsPartialGroupsAndMisplacedPadding) {
    // Refused: a group of fewer than four characters, three or more '=', '=' anywhere but the end
    // of the last group, and data after padding, even across a newline.
    for (const char* text : {"Zm9", "Zm9vY", "Zg=", "Z===", "====", "Zg=a", "=Zm9", "Zg==Zm9v", "Zg==\n=", "Zm=v"}) {
        EXPECT_EQ(fromBase64(text), std::nullopt) << text;
    }
}
