#pragma once

#include "Context.h"
#include "MemorySample.h"
#include "SupervisorState.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace tarvikd {

// How one attempt to run the child ended.
struct ChildOutcome {
    std::string status; // "exit status: 1", "signal: 9 (SIGKILL)", ...
    bool signaled = false;
    int signal = 0;                                // meaningful only when signaled
    std::optional<std::uint64_t> oom_kills_before; // read just before the spawn
};

// What the next child receives in TARVIKD_LAST_CRASH, as one compact JSON object.
struct CrashReport {
    std::int64_t at = 0;               // wall clock, whole seconds since 1970
    std::string cause;                 // "oom", "sigkill" or "exit"
    std::optional<std::string> memory; // the memory summary
    std::string status;
    std::string stderr_tail; // at most 4096 bytes, starting on a character boundary
    std::optional<std::string> why;

    // Members in the order at, cause, memory, status, stderr_tail, why.
    std::string to_json() const;
};

struct DeathCause {
    std::string cause;
    std::optional<std::string> why;
};

// Classifies a death from the outcome, the OOM-kill count after it and the group's limit.
DeathCause classify_death(const ChildOutcome& outcome, std::optional<std::uint64_t> oom_kills_after,
                          std::optional<std::uint64_t> limit);

// "-<age>s <rss>/<container>" entries at least 2 s apart, oldest first, then " · peak <pair>";
// none for an empty history.
std::optional<std::string> memory_summary(const std::deque<MemorySample>& samples);

// The last `limit` bytes of valid UTF-8 text, moved forward to the first character boundary.
std::string utf8_tail(std::string_view text, std::size_t limit = 4096);

// Prints the death and the flight recorder on stderr and stores the report in last_crash.
void report_death(const Context& context, SupervisorState& state, const ChildOutcome& outcome);

} // namespace tarvikd
