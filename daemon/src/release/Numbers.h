#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvikd::release {

// One optional leading "+", then decimal digits only, within 64 unsigned bits.
std::optional<std::uint64_t> parse_build_number(std::string_view text);

// One optional leading "+" or "-", then decimal digits only, within 32 signed bits.
std::optional<std::int32_t> parse_pid(std::string_view text);

} // namespace tarvikd::release
