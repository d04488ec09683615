#pragma once

#include <optional>
#include <string>

namespace tarvikd::release {

// Asks for a password on the controlling terminal (/dev/tty) with echo off. nullopt when the
// process has no terminal. Nothing goes to the standard streams.
std::optional<std::string> prompt_password(const std::string& prompt);

} // namespace tarvikd::release
