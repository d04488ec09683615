#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvikd::release {

// Standard Base64 with "=" fill.
std::string encode_base64(std::string_view bytes);

// Strict standard Base64 with padding; nullopt when the text is not exactly that.
std::optional<std::string> decode_base64_strict(std::string_view text);

// Lenient decoding of a wrapped key file: line feeds, carriage returns and "=" are skipped
// anywhere, any other byte outside the standard alphabet gives nullopt, left-over bits are dropped.
std::optional<std::string> decode_base64_lenient(std::string_view text);

} // namespace tarvikd::release
