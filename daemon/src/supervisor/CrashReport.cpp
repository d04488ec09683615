/*
 * Turns the death of a child into a readable block on stderr and a JSON record kept in the shared
 * state. report_death() drives it: it reads the control group's counters, has the cause
 * classified, and condenses the memory samples and captured stderr into text. Both outputs are
 * built from those same pieces, so they agree on cause, status and memory. The stderr block
 * carries the whole recorder, the JSON just its tail. The recorder's mutex is taken first, and the
 * history's and last_crash's mutexes are each taken briefly inside it.
 */
#include "CrashReport.h"

#include "CgroupMemory.h"
#include "Utf8.h"
#include "common/JsonString.h"

#include <chrono>
#include <mutex>
#include <vector>

namespace tarvikd {

namespace {

std::string json_optional(const std::optional<std::string>& text) {
    return text ? json_string(*text) : "null";
}

std::string mb_pair(const MemorySample& s) {
    return format_mb(s.child_rss) + "/" + format_mb(s.container_usage);
}

// Rounds to the nearest tenth of a second in integers: 1.25 s gives (1,250,000,000 + 50,000,000) /
// 100,000,000 = 13, printed as "1.3".
std::string age_text(std::chrono::nanoseconds age) {
    const auto tenths = (age.count() + 50'000'000) / 100'000'000;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace

std::string CrashReport::to_json() const {
    std::string out = "{\"at\":" + std::to_string(at);
    out += ",\"cause\":" + json_string(cause);
    out += ",\"memory\":" + json_optional(memory);
    out += ",\"status\":" + json_string(status);
    out += ",\"stderr_tail\":" + json_string(stderr_tail);
    out += ",\"why\":" + json_optional(why);
    out += '}';
    return out;
}

DeathCause classify_death(const ChildOutcome& outcome, std::optional<std::uint64_t> oom_kills_after,
                          std::optional<std::uint64_t> limit) {
    if (outcome.signaled && outcome.signal == 9) {
        // The count must have risen across the child's life; kills from before the spawn prove
        // nothing. If either reading is missing, the death falls through to "sigkill".
        if (outcome.oom_kills_before && oom_kills_after && *oom_kills_after > *outcome.oom_kills_before) {
            if (limit)
                return {"oom",
                        "OOM-killed by the kernel (container limit " + std::to_string(*limit >> 20) + " MB)"};
            return {"oom", "OOM-killed by the kernel"};
        }
        return {"sigkill", "SIGKILL not sent by tarvikd \u2014 most likely the kernel OOM killer"};
    }
    return {"exit", std::nullopt};
}

std::optional<std::string> memory_summary(const std::deque<MemorySample>& samples) {
    if (samples.empty())
        return std::nullopt;
    const auto newest = samples.back().taken_at;
    std::vector<std::string> entries;
    std::chrono::nanoseconds threshold{0};
    // Walks from the newest sample back, so the last reading before the death is always listed
    // with age 0.0. The next entry must be at least 2 s older than the one just kept: ages 0, 0.5,
    // 1.0, 1.5, 2.1 and 4.0 keep 0 and 2.1, and 4.0 is passed over because the threshold is then
    // 4.1.
    for (auto it = samples.rbegin(); it != samples.rend(); ++it) {
        auto age = std::chrono::duration_cast<std::chrono::nanoseconds>(newest - it->taken_at);
        if (age.count() < 0)
            age = std::chrono::nanoseconds{0};
        if (age >= threshold) {
            entries.push_back("-" + age_text(age) + "s " + mb_pair(*it));
            threshold = age + std::chrono::seconds(2);
        }
    }
    std::string out;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!out.empty())
            out += " \u00B7 ";
        out += *it;
    }
    const MemorySample* peak = nullptr;
    std::uint64_t peak_key = 0;
    for (const auto& s : samples) {
        // Container usage ranks the samples; the child's own RSS stands in where usage is unknown.
        // With >= the later of two equal peaks wins, and the first sample is accepted whatever its
        // key, so peak is set after the loop.
        const std::uint64_t key = s.container_usage ? *s.container_usage : s.child_rss.value_or(0);
        if (!peak || key >= peak_key) {
            peak = &s;
            peak_key = key;
        }
    }
    out += " \u00B7 peak " + mb_pair(*peak);
    return out;
}

std::string utf8_tail(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return std::string(text);
    std::size_t start = text.size() - limit;
    while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        ++start;
    return std::string(text.substr(start));
}

void report_death(const Context& context, SupervisorState& state, const ChildOutcome& outcome) {
    // Read after the death, to be compared with the count taken before the spawn.
    const auto oom_after = read_oom_kill_count(context.cgroup);
    const bool maybe_oom = outcome.signaled && outcome.signal == 9;
    const auto limit = maybe_oom ? read_memory_limit(context.cgroup) : std::nullopt;
    const DeathCause cause = classify_death(outcome, oom_after, limit);

    // The recorder stays locked for the whole report, as the pump of a dead child may still be
    // passing on its last bytes; those wait and are recorded after the report has been made.
    std::lock_guard recorder_lock(state.flight_recorder_mutex);
    const std::string raw(state.flight_recorder.begin(), state.flight_recorder.end());
    // Converted before the tail is cut, because utf8_tail() finds boundaries only in valid UTF-8.
    // The byte count printed below is that of the converted text, which can differ from the raw
    // size.
    const std::string stderr_text = utf8_lossy(raw);

    std::optional<std::string> memory;
    {
        std::lock_guard lock(state.memory_history->mutex);
        memory = memory_summary(state.memory_history->samples);
    }

    std::string lines = "[tarvikd] \u2500\u2500 child died unexpectedly: " + outcome.status;
    if (cause.why)
        lines += " \u2014 " + *cause.why;
    lines += " \u2500\u2500\n";
    if (memory)
        lines += "[tarvikd] memory before death, child RSS / container MB: " + *memory + "\n";

    CrashReport report;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    report.at = now.count() < 0 ? 0 : std::chrono::duration_cast<std::chrono::seconds>(now).count();
    report.cause = cause.cause;
    report.memory = memory;
    report.status = outcome.status;
    report.stderr_tail = utf8_tail(stderr_text);
    report.why = cause.why;
    {
        std::lock_guard lock(state.last_crash_mutex);
        state.last_crash = report.to_json();
    }

    if (!stderr_text.empty()) {
        lines += "[tarvikd] flight recorder \u2014 last " + std::to_string(stderr_text.size()) +
                 " bytes of stderr:\n";
        lines += stderr_text;
        lines += "\n[tarvikd] \u2500\u2500 end flight recorder \u2500\u2500\n";
    } else {
        lines += "[tarvikd] flight recorder: (no stderr captured)\n";
    }
    // Queued as one chunk so that no other stderr output lands inside the report. write() does not
    // wait for the descriptor, so the recorder's mutex is not held during slow output.
    context.console.err().write(std::move(lines));
}

} // namespace tarvikd
