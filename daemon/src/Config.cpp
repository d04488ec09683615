/*
 * Builds the daemon's configuration from the command line and environment variables. Numeric
 * settings pass through one strict 16-bit parser, and an unset or malformed variable falls back to
 * its default. The worker default comes from the CPU affinity mask, capped by the control group's
 * limit. A port conflict is reported in the config's error field while loading carries on, so a
 * caller has to check that field before using the ports.
 */
#include "Config.h"

#include "supervisor/CgroupMemory.h"

#include <algorithm>
#include <cstdlib>
#include <sched.h>
#include <thread>

namespace tarvikd {

// Accepts one optional plus sign and then digits only: "+80" gives 80, while "", "+", "-1" and "
// 80" give nothing.
std::optional<std::uint16_t> parse_u16(const std::string& text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '+')
        ++i;
    if (i == text.size())
        return std::nullopt;
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Checking after each digit keeps value at 65535 or less before the next multiplication,
        // so a long string cannot overflow 32 bits.
        if (value > 65535)
            return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

namespace {

std::string getenv_or_empty(const char* name) {
    const char* raw = std::getenv(name);
    return raw ? std::string(raw) : std::string();
}

} // namespace

std::uint16_t env_u16(const char* name, std::uint16_t fallback) {
    const char* raw = std::getenv(name);
    if (!raw)
        return fallback;
    return parse_u16(raw).value_or(fallback);
}

unsigned usable_cores(const CgroupFiles& group) {
    cpu_set_t set;
    CPU_ZERO(&set);
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    unsigned cores = ::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0
                         ? static_cast<unsigned>(CPU_COUNT(&set))
                         : std::max(1u, std::thread::hardware_concurrency());
    // A container given 2 cores' time on a 16-core machine runs 2 workers, not 16 taking turns.
    if (const auto limit = read_cpu_limit_cores(group))
        cores = std::min(cores, std::max(1u, *limit));
    return cores;
}

unsigned usable_cores() {
    return usable_cores(CgroupFiles::self());
}

DaemonConfig load_config(const std::vector<std::string>& args) {
    DaemonConfig config;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The first "--" ends the search; later ones belong to the child command. With nothing
        // after it, the default command below applies.
        if (args[i] == "--") {
            if (i + 1 < args.size())
                config.child_command.assign(args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
    }
    if (config.child_command.empty())
        config.child_command = {"bun", "run", "src/index.ts"};
    config.port = env_u16("PORT", 3000);
    if (config.port == 65535 && !parse_u16(getenv_or_empty("TARVIKD_CHILD_PORT")))
        // port + 1 does not fit 16 bits; wrapping to 0 would point the proxy at no port at all.
        config.error = "PORT 65535 leaves no default child port; set TARVIKD_CHILD_PORT";
    // The sum is computed as int and then narrowed: 3000 gives 3001.
    config.child_port = env_u16("TARVIKD_CHILD_PORT", static_cast<std::uint16_t>(config.port + 1));
    config.drain = std::chrono::seconds(env_u16("TARVIKD_DRAIN_SECS", 10));
    config.grace = std::chrono::seconds(env_u16("TARVIKD_GRACE_SECS", 25));
    // More workers than cores only adds context switches; 0 or an unreadable value is the default.
    const std::uint16_t workers = env_u16("TARVIKD_WORKERS", 0);
    config.workers = workers > 0 ? workers : usable_cores();
    return config;
}

} // namespace tarvikd
