#pragma once

#include "release/HttpGet.h"
#include "release/Unpack.h"

#include <chrono>
#include <functional>
#include <string>

namespace tarvikd::release {

// What the release tool takes from its build settings, gathered so that tests can run the
// subcommands in-process against a key, a server and time limits of their own.
struct ReleaseContext {
    std::string public_key_base64; // the release public key
    std::string default_base;      // release server when --base is absent
    std::string default_platform;  // artifact key when --platform is absent
    std::string team_id;           // signing team expected in a bundle signature
    HttpOptions manifest_http;     // manifest and signature downloads
    HttpOptions archive_http;      // archive downloads
    UnpackLimits unpack_limits;    // what a downloaded archive may unpack to
    std::chrono::milliseconds wait_limit{120000};
    std::chrono::milliseconds wait_step{200};
    // rename(2); tests replace it to simulate a failing file system.
    std::function<int(const char*, const char*)> rename;
    // Whether a password may be asked for on the terminal.
    bool allow_prompt = true;

    // The settings this program was built with.
    static ReleaseContext built_in();
};

} // namespace tarvikd::release
