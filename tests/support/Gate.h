#pragma once

#include "WaitUntil.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tarvik::testing {

// A one-way gate that a route handler waits on and the test opens, for answers that must wait until
// the test says so (no real sleeps). Handlers run on server threads; open() may be called anywhere.
class Gate {
  public:
    // Opens the gate; every waiter and every later wait passes at once.
    void open();
    bool isOpen() const;
    // Called by a handler: blocks until the gate opens or `timeout` passes; true when it opened.
    bool wait(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Number of handlers that are blocked in wait() right now.
    int waiting() const;
    // Waits (pumping the caller's event loop) until at least `count` handlers are blocked in wait().
    bool waitForWaiters(int count = 1, std::chrono::milliseconds timeout = kDefaultWait) const;

  private:
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = false;
    int m_waiting = 0;
};

} // namespace tarvik::testing
