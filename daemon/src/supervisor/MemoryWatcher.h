#pragma once

#include "Context.h"
#include "MemorySample.h"

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tarvikd {

// The child's resident set from "<proc_root>/<pid>/status" ("VmRSS:" in kibibytes), in bytes.
std::optional<std::uint64_t> read_child_rss(const std::string& proc_root, std::uint32_t pid);

// The "memory high" text (without the "[tarvikd] " prefix) when this sample calls for a warning:
// usage and limit known, usage at least 80 % of the limit, and no warning within `interval`.
std::optional<std::string> memory_warning(const MemorySample& sample, std::optional<std::uint64_t> limit,
                                          std::optional<std::chrono::steady_clock::time_point> last_warning,
                                          std::chrono::seconds interval = std::chrono::seconds(30));

// Pushes the sample and drops samples more than `window` older than it from the front.
void push_sample(MemoryHistory& history, const MemorySample& sample,
                 std::chrono::seconds window = std::chrono::seconds(30));

// The memory watcher of one child. Runs on the executor it is started on (the supervisor's strand);
// cancel() must be called on that same executor. Destroying the handle cancels the watcher.
class MemoryWatcher {
  public:
    MemoryWatcher(const Context& context, std::shared_ptr<MemoryHistory> history, std::uint32_t pid,
                  boost::asio::any_io_executor executor);
    ~MemoryWatcher();
    MemoryWatcher(const MemoryWatcher&) = delete;
    MemoryWatcher& operator=(const MemoryWatcher&) = delete;

    void cancel();
    // True once the watcher has ended by itself (a cycle without any reading).
    bool finished() const;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

} // namespace tarvikd
