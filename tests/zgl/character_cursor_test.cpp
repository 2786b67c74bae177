// The character cursor walks the characters of the whole text split at once, whether it steps one
// character at a time, runs over ASCII bytes or jumps to an offset.
#include "zgl/character_cursor.hpp"

#include "text/text.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

using namespace zgraph;

namespace {

const std::vector<std::string> sources{
    "",
    "node a -> b\n",
    "a\r\nb\r\r\n\r",
    "e\xCC\x81x \"\xCC\x81\" \xD8\x80\"c",
    "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA/ /\xFF\xC0/",
    "ab \r\xCC\x81 \r \rx\r\n/\r",
};

} // namespace

TEST(CharacterCursor, WalksTheCharactersOfTheWholeText) {
    for (const std::string& source : sources) {
        const std::vector<std::string_view> expected = text::charactersOfAnyBytes(source);
        CharacterCursor stepping(source);
        for (const std::string_view c : expected) {
            ASSERT_EQ(stepping.peek(), c) << source;
            EXPECT_EQ(stepping.peekByte(), c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x80 ? c[0] : -1);
            EXPECT_EQ(stepping.advance(), c) << source;
        }
        EXPECT_TRUE(stepping.isAtEnd()) << source;
        EXPECT_EQ(stepping.offset(), expected.size()) << source;

        // Runs of ASCII bytes stop before a character of more bytes, a carriage return's line feed
        // included, and at the limit.
        CharacterCursor running(source);
        while (!running.isAtEnd()) {
            const std::size_t before = running.offset();
            running.advanceBytesWhile([](int c) { return c != '/'; }, before + 3);
            ASSERT_LE(running.offset(), before + 3) << source;
            std::size_t byte = 0;
            for (std::size_t i = 0; i < running.offset(); ++i) byte += expected[i].size();
            ASSERT_EQ(running.byteOffset(), byte) << source;
            if (running.offset() == before) running.advance();
        }

        // Jumps to every offset, and past the end.
        for (std::size_t to = 0; to <= expected.size() + 1; ++to) {
            CharacterCursor jumping(source);
            const std::string_view passed = jumping.advanceTo(to);
            std::string joined;
            for (std::size_t i = 0; i < std::min(to, expected.size()); ++i) joined += expected[i];
            EXPECT_EQ(passed, joined) << source << " to " << to;
            EXPECT_EQ(jumping.offset(), std::min(to, expected.size())) << source;
        }
    }
}
