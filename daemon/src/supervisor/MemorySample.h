#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

namespace tarvikd {

// One reading of the memory watcher.
struct MemorySample {
    std::optional<std::uint64_t> child_rss;       // resident set of the child, bytes
    std::optional<std::uint64_t> container_usage; // memory in use by the control group, bytes
    std::chrono::steady_clock::time_point taken_at;
};

// The last 30 seconds of samples of the current child, oldest first.
struct MemoryHistory {
    std::mutex mutex;
    std::deque<MemorySample> samples;
};

} // namespace tarvikd
