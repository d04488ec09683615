#pragma once

#include "release/Result.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace tarvikd::release {

struct HttpOptions {
    std::chrono::milliseconds connect_timeout{30000};
    std::chrono::milliseconds total_timeout{60000}; // connecting, redirects and the whole body
    long max_redirects = 5;
    std::uint64_t max_body = 1u << 20; // bodies above this are refused while reading
};

// GET into memory with a fresh client: http and https only, certificates verified, no proxy,
// no headers of our own. Errors: "GET <url>: <message>" before the body, "read <url>: <message>"
// while reading it.
Result<std::string> http_get(const std::string& url, const HttpOptions& options = {});

} // namespace tarvikd::release
