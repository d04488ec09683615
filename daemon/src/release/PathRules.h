#pragma once

#include "release/Result.h"

#include <string>
#include <string_view>

namespace tarvikd::release {

// The path the installed bundle is moved aside to: the extension of the last component replaced
// by "old", or ".old" appended when it has none. A path without a last name (the root, ".",
// "..", empty) is an error: there is no aside path distinct from the path itself.
Result<std::string> backup_path(std::string_view path);

// The text after the last "." of a name, unless that "." is its first character.
std::string_view name_extension(std::string_view name, bool& has_extension);

} // namespace tarvikd::release
