/*
 * One mutex guards the open flag and the waiter count, so a handler blocked in wait() and a test
 * polling through waitForWaiters() agree on both.
 */
#include "Gate.h"

namespace tarvik::testing {

void Gate::open() {
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
    }
    m_cv.notify_all();
}

bool Gate::isOpen() const {
    std::lock_guard lock(m_mutex);
    return m_open;
}

bool Gate::wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    ++m_waiting;
    // The predicate absorbs spurious wake-ups and lets an already open gate pass.
    const bool opened = m_cv.wait_for(lock, timeout, [this] { return m_open; });
    --m_waiting;
    return opened;
}

int Gate::waiting() const {
    std::lock_guard lock(m_mutex);
    return m_waiting;
}

bool Gate::waitForWaiters(int count, std::chrono::milliseconds timeout) const {
    return waitUntil([&] { return waiting() >= count; }, timeout);
}

} // namespace tarvik::testing
