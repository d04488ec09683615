#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarvikd {

// Configuration of supervisor mode: the environment and the arguments after "--".
struct DaemonConfig {
    std::vector<std::string> child_command;
    std::uint16_t port = 3000;
    std::uint16_t child_port = 3001;
    std::chrono::seconds drain{10};
    std::chrono::seconds grace{25};
    // Threads that run the relayed connections (TARVIKD_WORKERS); by default one per core the
    // process may run on (usable_cores).
    unsigned workers = 1;
    // Set when the environment gives a configuration the daemon cannot run with; supervisor mode
    // then refuses to start and prints it.
    std::string error;
};

// Reads an unsigned 16-bit decimal ("+"? digits) from the environment; the default on any fault.
std::uint16_t env_u16(const char* name, std::uint16_t fallback);

// Parses the text the way env_u16 does; nullopt when it does not parse.
std::optional<std::uint16_t> parse_u16(const std::string& text);

struct CgroupFiles;

// The cores this process may run on: its affinity mask, cut to its control group's processor
// quota where it has one (read from `group`, or the daemon's own); at least 1.
unsigned usable_cores(const CgroupFiles& group);
unsigned usable_cores();

// Builds the configuration from the environment and the given arguments (program name first).
DaemonConfig load_config(const std::vector<std::string>& args);

} // namespace tarvikd
