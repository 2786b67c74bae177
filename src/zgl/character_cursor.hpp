#pragma once
// A forward walk over the characters of a text: grapheme clusters, with every byte of ill-formed
// UTF-8 a character of its own (as `text::charactersOfAnyBytes` splits it), counted from 0.
//
// The text is split a piece at a time as the walk reaches it, not all at once: a character list
// of a whole text takes 16 bytes per byte of it. Characters of one ASCII byte, most of ZGL, are
// read from the text as they are and need no splitting.
#include <cstddef>
#include <string_view>
#include <vector>

namespace zgraph {

class CharacterCursor {
public:
    /// The text must outlive the cursor.
    explicit CharacterCursor(std::string_view text) noexcept : text_(text) {}

    [[nodiscard]] bool isAtEnd() const noexcept { return byte_ >= text_.size(); }
    /// The characters passed.
    [[nodiscard]] std::size_t offset() const noexcept { return offset_; }
    /// The bytes passed.
    [[nodiscard]] std::size_t byteOffset() const noexcept { return byte_; }
    [[nodiscard]] std::string_view text() const noexcept { return text_; }

    /// The current character, or the empty text at the end.
    [[nodiscard]] std::string_view peek() {
        if (aheadFirst_ < ahead_.size()) return ahead_[aheadFirst_];
        if (isSingleByteAt(byte_)) return {text_.data() + byte_, 1};
        return splitAhead(1) ? ahead_[aheadFirst_] : std::string_view();
    }
    /// The character after the current one, or the empty text past the end.
    [[nodiscard]] std::string_view peekNext();
    /// The current character's byte when the character is that one ASCII byte, else -1 (also at
    /// the end): every test for one ASCII character needs no more.
    [[nodiscard]] int peekByte() {
        if (aheadFirst_ == ahead_.size() && isSingleByteAt(byte_)) return text_[byte_];
        const std::string_view c = peek();
        return c.size() == 1 && isAscii(c[0]) ? c[0] : -1;
    }
    /// Steps past the current character when it is one ASCII byte and gives that byte; else -1
    /// (also at the end), staying put. `peekByte` and `advance` in one step.
    int takeByte() {
        if (aheadFirst_ < ahead_.size() || !isSingleByteAt(byte_)) {
            const int byte = peekByte();
            if (byte >= 0) advance();
            return byte;
        }
        ++offset_;
        ++splitBytes_;
        return text_[byte_++];
    }
    /// Steps past the current character and gives it; not at the end.
    std::string_view advance() {
        std::string_view c;
        if (aheadFirst_ < ahead_.size()) {
            c = ahead_[aheadFirst_++];
        } else if (isSingleByteAt(byte_)) {
            c = {text_.data() + byte_, 1};
            ++splitBytes_;
        } else {
            splitAhead(1);
            c = ahead_[aheadFirst_++];
        }
        ++offset_;
        byte_ += c.size();
        return c;
    }
    /// Steps past characters of one ASCII byte while `accepts` their byte, up to the character at
    /// `limit`; stops at any other character.
    template <class Accepts> void advanceBytesWhile(Accepts accepts, std::size_t limit = static_cast<std::size_t>(-1)) {
        if (aheadFirst_ < ahead_.size() || limit <= offset_) return;
        const char* const first = text_.data() + byte_;
        const char* const end = text_.data() + text_.size();
        const char* const stop = limit - offset_ < text_.size() - byte_ ? first + (limit - offset_) : end;
        // Few tests a byte: the run of accepted ASCII bytes first, then the cases that end it early.
        const char* at = first;
        for (;;) {
            while (at < stop && isAscii(*at) && *at != '\r' && accepts(*at)) ++at;
            // A carriage return is a character of its own unless its line feed follows.
            if (at < stop && *at == '\r' && accepts(*at) && !(at + 1 < end && at[1] == '\n')) {
                ++at;
                continue;
            }
            break;
        }
        // The last byte passed fuses with a byte above ASCII after it.
        if (at > first && at < end && !isAscii(*at)) --at;
        offset_ += static_cast<std::size_t>(at - first);
        byte_ = splitBytes_ = byte_ + static_cast<std::size_t>(at - first);
    }
    /// Steps on to the character at `offset` (or the end) and gives the bytes passed.
    std::string_view advanceTo(std::size_t offset) {
        const std::size_t from = byte_;
        advanceBytesWhile([](char) { return true; }, offset);
        while (offset_ < offset && !isAtEnd()) advance();
        return text_.substr(from, byte_ - from);
    }

    /// The bytes from the current character on that are each a character of their own: ASCII bytes
    /// up to the first carriage return, and up to the last one before a byte above ASCII, which may
    /// fuse with it. Empty where the walk stands on a character split off already.
    [[nodiscard]] std::string_view plainAhead() {
        if (aheadFirst_ < ahead_.size()) return {};
        if (plainEnd_ <= byte_) findPlainEnd();
        return text_.substr(byte_, plainEnd_ - byte_);
    }
    /// Steps past `bytes` bytes of `plainAhead`.
    void skipPlain(std::size_t bytes) noexcept {
        offset_ += bytes;
        byte_ = splitBytes_ = byte_ + bytes;
    }

private:
    /// Sets `plainEnd_` for the text from the current character on.
    void findPlainEnd() noexcept;
    [[nodiscard]] static bool isAscii(char byte) noexcept { return static_cast<unsigned char>(byte) < 0x80; }
    /// Whether the unsplit text at `at` starts with a character of one ASCII byte: one followed by
    /// another ASCII byte (not a carriage return's line feed) or by the end.
    [[nodiscard]] bool isSingleByteAt(std::size_t at) const noexcept {
        if (at >= text_.size() || !isAscii(text_[at])) return false;
        return at + 1 == text_.size() || (isAscii(text_[at + 1]) && !(text_[at] == '\r' && text_[at + 1] == '\n'));
    }
    /// Whether `count` characters from the current one on are split off (fewer only at the end).
    bool splitAhead(std::size_t count);

    std::string_view text_;
    // The characters from the current one on that are split off, from `aheadFirst_`; the text from
    // `splitBytes_` on is not.
    std::vector<std::string_view> ahead_;
    std::size_t aheadFirst_ = 0;
    std::size_t splitBytes_ = 0;
    std::size_t offset_ = 0;
    std::size_t byte_ = 0;
    // Where the plain bytes found last end: a fact of the text, so it holds while the walk is before.
    std::size_t plainEnd_ = 0;
};

} // namespace zgraph
