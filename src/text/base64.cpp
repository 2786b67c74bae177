/*
 * Encodes bytes three at a time into four characters of the standard alphabet. It decodes through
 * a 256-entry table that maps each character to its six-bit value, to a padding marker for '=', or
 * to a skip marker. Decoding collects four values per group, checks where padding sits, and
 * rejects any further value after the first padded group.
 */
#include "text/base64.hpp"

#include <array>

namespace zgraph::text {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int padding = 64;
constexpr int outside = -1;

constexpr std::array<int, 256> decodeTable = [] {
    std::array<int, 256> table{};
    table.fill(outside);
    // Every byte outside the alphabet keeps the skip marker, so the decoder can pass over line
    // breaks and blanks.
    for (std::size_t i = 0; i < alphabet.size(); ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    table['='] = padding;
    return table;
}();

} // namespace

std::string toBase64(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Bytes 1, 2 and 3 make 0x010203, which splits into the six-bit indexes 0, 16, 8 and 3.
        const std::uint32_t group = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) out += alphabet[(group >> shift) & 0x3F];
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
        out += alphabet[(group >> 18) & 0x3F];
        out += alphabet[(group >> 12) & 0x3F];
        // One leftover byte gives two characters and two '=', and two leftover bytes give three
        // characters and one '='.
        out += rest == 2 ? alphabet[(group >> 6) & 0x3F] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    std::array<int, 4> group{};
    std::size_t filled = 0;
    bool ended = false; // a group with padding was completed: nothing may follow
    for (const char c : text) {
        const int value = decodeTable[static_cast<unsigned char>(c)];
        if (value == outside) continue;
        if (ended) return std::nullopt;
        group[filled++] = value;
        if (filled < 4) continue;
        filled = 0;
        // Padding only as the last one or two of a group, and nothing but padding after it.
        const int pads = (group[3] == padding) + (group[2] == padding);
        if (group[0] == padding || group[1] == padding || (group[2] == padding && group[3] != padding)) return std::nullopt;
        const std::uint32_t bits = (std::uint32_t(group[0]) << 18) | (std::uint32_t(group[1]) << 12) |
                                   (pads < 2 ? std::uint32_t(group[2]) << 6 : 0) | (pads < 1 ? std::uint32_t(group[3]) : 0);
        out.push_back(static_cast<std::uint8_t>(bits >> 16));
        if (pads < 2) out.push_back(static_cast<std::uint8_t>(bits >> 8));
        if (pads < 1) out.push_back(static_cast<std::uint8_t>(bits));
        ended = pads > 0;
    }
    if (filled != 0) return std::nullopt;
    return out;
}

} // namespace zgraph::text
