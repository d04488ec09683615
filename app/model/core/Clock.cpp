#include "Clock.h"

#include <QCoro/QCoroTimer>

namespace tarvik::model {

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

TKDate SystemClock::now() const {
    return TKDate::systemNow();
}

Clock::Duration SystemClock::monotonicNow() const {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

QCoro::Task<void> SystemClock::sleep(Duration duration) {
    co_await QCoro::sleepFor(duration);
}

QCoro::Task<void> ManualClock::sleep(Duration duration) {
    co_await Awaiter{this, m_monotonic + duration};
}

void ManualClock::advance(Duration by) {
    const Duration target = m_monotonic + by;
    m_now = m_now.addingSeconds(std::chrono::duration<double>(by).count());
    // Step through deadlines so that a sleeper resumed here sees the time of its own deadline and can
    // sleep again within the same advance.
    while (!m_sleepers.empty() && m_sleepers.begin()->first <= target) {
        auto it = m_sleepers.begin();
        m_monotonic = std::max(m_monotonic, it->first);
        auto handle = it->second;
        m_sleepers.erase(it);
        handle.resume();
    }
    m_monotonic = target;
}

} // namespace tarvik::model
