#pragma once

#include "release/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tarvikd::release {

struct Artifact {
    std::string url;
    std::string sha256;
    std::uint64_t size = 0;
    bool operator==(const Artifact&) const = default;
};

struct Manifest {
    std::string product;
    std::string channel;
    std::string version;
    std::uint64_t build = 0;
    std::optional<std::string> commit;
    std::optional<std::string> published_at;
    std::optional<std::string> notes_url;
    std::optional<std::uint64_t> min_build;
    std::optional<std::uint8_t> rollout;
    std::unordered_map<std::string, Artifact> artifacts;
    bool operator==(const Manifest&) const = default;
};

// Strict reader of a manifest document: one JSON value (an object, or the array of its ten
// values), duplicate known keys refused, integers only as plain literals, at most 127 levels of
// nesting. Errors read "<message> at line <l> column <c>".
Result<Manifest> parse_manifest(std::string_view bytes);

} // namespace tarvikd::release
