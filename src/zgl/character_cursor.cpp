#include "zgl/character_cursor.hpp"

#include "text/character_list.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace zgraph {

// Between two ASCII bytes other than a carriage return and its line feed a character always ends:
// every rule that joins characters needs a byte above ASCII. So the text splits into the same
// characters piece by piece, each piece ending at such a pair, as it does whole.
bool CharacterCursor::splitAhead(std::size_t count) {
    // Small pieces: ASCII text is read without splitting, so a piece covers little more than the
    // other characters.
    constexpr std::size_t pieceBytes = 64;
    const auto isCertainEnd = [&](std::size_t at) {
        return at == text_.size() ||
               (isAscii(text_[at - 1]) && isAscii(text_[at]) && !(text_[at - 1] == '\r' && text_[at] == '\n'));
    };
    while (ahead_.size() - aheadFirst_ < count && splitBytes_ < text_.size()) {
        std::size_t end = std::min(text_.size(), splitBytes_ + pieceBytes);
        while (!isCertainEnd(end)) ++end;
        const std::string_view piece = text_.substr(splitBytes_, end - splitBytes_);
        splitBytes_ = end;
        // The characters passed go first: the list keeps its storage from piece to piece.
        ahead_.erase(ahead_.begin(), ahead_.begin() + static_cast<std::ptrdiff_t>(aheadFirst_));
        aheadFirst_ = 0;
        // A piece has no more characters than bytes: room for them all is made before they come,
        // not grown to a character at a time.
        if (const std::size_t room = ahead_.size() + piece.size(); room > ahead_.capacity())
            ahead_.reserve(std::max(room, 2 * pieceBytes));
        text::appendCharactersOfAnyBytes(piece, ahead_);
    }
    return ahead_.size() - aheadFirst_ >= count;
}

void CharacterCursor::findPlainEnd() noexcept {
    // Eight bytes at a time: whether any is above ASCII or a carriage return.
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    const char* const first = text_.data() + byte_;
    const char* const end = text_.data() + text_.size();
    const char* at = first;
    for (; end - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        const std::uint64_t returns = word ^ (ones * '\r');
        if (((word | ((returns - ones) & ~returns)) & highs) != 0) break;
    }
    while (at < end && isAscii(*at) && *at != '\r') ++at;
    // A byte above ASCII may fuse with the one before it; a carriage return is left to `advance`.
    if (at < end && !isAscii(*at) && at > first) --at;
    plainEnd_ = byte_ + static_cast<std::size_t>(at - first);
}

std::string_view CharacterCursor::peekNext() {
    if (aheadFirst_ == ahead_.size() && isSingleByteAt(byte_) && isSingleByteAt(byte_ + 1))
        return text_.substr(byte_ + 1, 1);
    return splitAhead(2) ? ahead_[aheadFirst_ + 1] : std::string_view();
}

} // namespace zgraph
