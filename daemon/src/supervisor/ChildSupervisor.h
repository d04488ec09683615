#pragma once

#include "Config.h"
#include "Context.h"
#include "SupervisorState.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace tarvikd {

// restart_count after a child that lived `uptime`: 0 after a long life, one more after a short one.
std::uint32_t next_restart_count(std::uint32_t restart_count, std::chrono::nanoseconds uptime,
                                 std::chrono::nanoseconds short_life = std::chrono::seconds(30));

// base << min(restart_count, 5), at most cap.
std::chrono::milliseconds backoff_delay(std::uint32_t restart_count,
                                        std::chrono::milliseconds base = std::chrono::milliseconds(200),
                                        std::chrono::milliseconds cap = std::chrono::milliseconds(5000));

// "200ms", "1.6s", "5s": milliseconds below one second, else seconds with the decimals needed.
std::string compact_duration(std::chrono::milliseconds delay);

// Owns the child: spawns it, pumps its output, watches its memory, reports unexpected deaths and
// restarts it after a back-off. Ends after a child has exited during shutdown; otherwise runs until
// cancelled, which kills a running child. Must run on a strand of its own: the pumps and the memory
// watcher of each child run on the same strand.
boost::asio::awaitable<void> supervise_child(const Context& context, DaemonConfig config,
                                             std::shared_ptr<SupervisorState> state);

} // namespace tarvikd
