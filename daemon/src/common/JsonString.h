#pragma once

#include <string>
#include <string_view>

namespace tarvikd {

// Appends `text` as a JSON string literal: \" \\ \b \f \n \r \t, \u00xx (lower-case hex) for the
// other control characters, every other byte as it is. The caller hands in valid UTF-8.
void append_json_string(std::string& out, std::string_view text);

// The same, as a string of its own.
std::string json_string(std::string_view text);

} // namespace tarvikd
