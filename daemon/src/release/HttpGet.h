#pragma once

#include "release/Result.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvikd::release {

// Where the public web roots come from: the authorities Debian's ca-certificates package ships
// from the common web root set, one PEM file each. Authorities a machine adds to its own store
// (/usr/local/share/ca-certificates, /etc/ssl/certs) are not among them and are never trusted.
inline constexpr const char* kPublicRootsFolder = "/usr/share/ca-certificates/mozilla";

struct HttpOptions {
    std::chrono::milliseconds connect_timeout{30000};
    std::chrono::milliseconds total_timeout{60000}; // connecting, redirects and the whole body
    long max_redirects = 5;
    std::uint64_t max_body = 1u << 20;              // bodies above this are refused while reading
    std::string trusted_roots = kPublicRootsFolder; // every *.crt and *.pem in it, nothing else
};

// Receives the body as it arrives; false stops the transfer (the receiver keeps its own error).
using BodySink = std::function<bool(std::string_view chunk)>;

// GET with a fresh client: http and https only, certificates verified against the trusted roots
// alone, no proxy, no headers of our own. The body goes to `sink` piece by piece, never more than
// max_body in all. Errors: "GET <url>: <message>" before the body, "read <url>: <message>" while
// reading it (a sink that stops the transfer included).
Result<Done> http_get_into(const std::string& url, const HttpOptions& options, const BodySink& sink);

// The same into memory.
Result<std::string> http_get(const std::string& url, const HttpOptions& options = {});

} // namespace tarvikd::release
