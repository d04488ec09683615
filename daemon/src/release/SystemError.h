#pragma once

#include <string>
#include <string_view>

namespace tarvikd::release {

// "<description> (os error <number>)" for an errno value.
std::string os_error_text(int error_number);

// Whole-file helpers that report failures as os_error_text.
bool read_whole_file(const std::string& path, std::string& out, std::string& error);
// Creates or replaces the file; `mode` is applied also when the file existed.
bool write_whole_file(const std::string& path, std::string_view data, std::string& error,
                      unsigned mode = 0644);

// The text without surrounding ASCII white space.
std::string_view trim_ascii(std::string_view text);

} // namespace tarvikd::release
