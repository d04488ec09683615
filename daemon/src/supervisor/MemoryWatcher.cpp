/*
 * Samples the memory of one child and its control group at a fixed interval, keeps a sliding
 * history for the crash report and warns on the console when usage nears the limit. The handle
 * starts a coroutine on the given executor and shares a timer and two flags with it. cancel() sets
 * a flag and cuts the timer's wait short; the coroutine sets the other flag when it gives up by
 * itself. The flags are plain bools, so handle and coroutine must stay on one strand, while the
 * history has a mutex for readers elsewhere.
 */
#include "MemoryWatcher.h"

#include "Utf8.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <cmath>
#include <cstdio>

namespace tarvikd {

namespace asio = boost::asio;

std::optional<std::uint64_t> read_child_rss(const std::string& proc_root, std::uint32_t pid) {
    const auto text = read_text_file(proc_root + "/" + std::to_string(pid) + "/status");
    if (!text)
        return std::nullopt;
    std::string_view rest = *text;
    constexpr std::string_view key = "VmRSS:";
    while (!rest.empty()) {
        const auto nl = rest.find('\n');
        const std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        if (line.substr(0, key.size()) != key)
            continue;
        const auto kib = parse_u64(first_token(line.substr(key.size())));
        // Rejects a value whose conversion to bytes would overflow. A line of "VmRSS: 1234 kB"
        // yields 1234 * 1024 = 1263616.
        if (!kib || *kib > UINT64_MAX / 1024)
            return std::nullopt;
        return *kib * 1024;
    }
    return std::nullopt;
}

std::optional<std::string> memory_warning(const MemorySample& sample, std::optional<std::uint64_t> limit,
                                          std::optional<std::chrono::steady_clock::time_point> last_warning,
                                          std::chrono::seconds interval) {
    if (!sample.container_usage || !limit)
        return std::nullopt;
    const auto usage = static_cast<double>(*sample.container_usage);
    const auto cap = static_cast<double>(*limit);
    if (!(usage >= 0.8 * cap))
        return std::nullopt;
    if (last_warning) {
        const auto since = sample.taken_at - *last_warning;
        // The gap is truncated to whole seconds before the comparison: 29.9 s counts as 29 and
        // stays silent, while 30.0 s allows the next warning.
        if (since.count() < 0 || std::chrono::duration_cast<std::chrono::seconds>(since) < interval)
            return std::nullopt;
    }
    char pct[32];
    // Rounded to a whole percent: 450 MB of 512 MB is 87.9 and prints as 88.
    std::snprintf(pct, sizeof pct, "%.0f", usage * 100.0 / cap);
    return "memory high: child RSS " + format_mb(sample.child_rss) + " MB, container " +
           std::to_string(*sample.container_usage >> 20) + "/" + std::to_string(*limit >> 20) + " MB (" +
           pct + "%)";
}

void push_sample(MemoryHistory& history, const MemorySample& sample, std::chrono::seconds window) {
    std::lock_guard lock(history.mutex);
    history.samples.push_back(sample);
    // A sample exactly window old is kept. The one just pushed has age zero, so it survives for
    // any window that is not negative.
    while (!history.samples.empty() && sample.taken_at - history.samples.front().taken_at > window)
        history.samples.pop_front();
}

// Owned jointly by the handle and the coroutine, whose keep argument holds it alive. Without that,
// the references to the timer and flags would dangle once the handle is destroyed during a wait.
struct MemoryWatcher::Shared {
    explicit Shared(asio::any_io_executor ex)
        : timer(std::move(ex)) {}
    asio::steady_timer timer;
    bool cancelled = false;
    bool finished = false;
};

namespace {

asio::awaitable<void> watch_memory(const Context& context, std::shared_ptr<MemoryHistory> history,
                                   std::uint32_t pid, std::shared_ptr<void> keep, bool& cancelled,
                                   bool& finished, asio::steady_timer& timer) {
    // Read once per child, so a limit changed while it runs is not noticed until the next watcher.
    const auto limit = read_memory_limit(context.cgroup);
    std::optional<std::chrono::steady_clock::time_point> last_warning;
    {
        std::lock_guard lock(history->mutex);
        // Drops the previous child's samples, so that a crash report does not mix two lives.
        history->samples.clear();
    }
    while (!cancelled) {
        MemorySample sample;
        sample.taken_at = std::chrono::steady_clock::now();
        sample.child_rss = read_child_rss(context.proc_root, pid);
        sample.container_usage = read_memory_usage(context.cgroup);
        // One missing reading is tolerated, as the other is still worth recording. With neither,
        // the watcher ends without storing the empty sample.
        if (!sample.child_rss && !sample.container_usage) {
            finished = true;
            co_return;
        }
        if (auto warning = memory_warning(sample, limit, last_warning, context.tuning.warning_interval)) {
            context.console.say(*warning);
            last_warning = sample.taken_at;
        }
        push_sample(*history, sample, context.tuning.memory_window);
        timer.expires_after(context.tuning.memory_interval);
        boost::system::error_code ec;
        // The error of a cancelled wait is ignored on purpose: the loop condition sees the flag
        // and ends the coroutine.
        co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
    }
    (void)keep;
}

} // namespace

MemoryWatcher::MemoryWatcher(const Context& context, std::shared_ptr<MemoryHistory> history,
                             std::uint32_t pid, asio::any_io_executor executor)
    : shared_(std::make_shared<Shared>(executor)) {
    auto& s = *shared_;
    asio::co_spawn(executor,
                   watch_memory(context, std::move(history), pid, shared_, s.cancelled, s.finished, s.timer),
                   asio::detached);
}

MemoryWatcher::~MemoryWatcher() {
    cancel();
}

void MemoryWatcher::cancel() {
    // Set before the timer is cancelled, and enough by itself when no wait is pending, such as
    // before the coroutine's first step.
    shared_->cancelled = true;
    shared_->timer.cancel();
}

bool MemoryWatcher::finished() const {
    return shared_->finished;
}

} // namespace tarvikd
