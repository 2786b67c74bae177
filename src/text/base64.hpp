#pragma once
// Base64 of the standard alphabet, padded with "=", on one line.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zgraph::text {

[[nodiscard]] std::string toBase64(std::span<const std::uint8_t> bytes);

/// The bytes of base64 text. Characters outside the alphabet (line breaks, blanks, anything else)
/// are skipped; what remains must be whole groups of four with "=" only at the end of the last
/// group, else nothing. The empty text gives no bytes.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> fromBase64(std::string_view text);

} // namespace zgraph::text
