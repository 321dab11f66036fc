#pragma once
// Standard Base64 (the "+/" alphabet, "=" padding), the text form of binary data in receipts,
// signatures and saved images.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

[[nodiscard]] std::string Base64Encode(std::span<const std::uint8_t> bytes);
// The bytes of the text.
[[nodiscard]] std::string Base64Encode(std::string_view text);
// Strict: only the alphabet, in groups of four, with padding at the end only; none otherwise.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace Engine
