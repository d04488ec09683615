#pragma once

#include <chrono>
#include <functional>

namespace tarvik::testing {

using namespace std::chrono_literals;

// The time a wait gives up after unless told otherwise.
inline constexpr std::chrono::milliseconds kDefaultWait = 5s;

// Waits until `done` is true or `timeout` has passed; returns the last value of `done`. On a thread
// with a Qt event dispatcher (the main thread of a test) pending events are processed while waiting,
// so a client that runs on that thread's event loop makes progress.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kDefaultWait);

} // namespace tarvik::testing
