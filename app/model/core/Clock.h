#pragma once

#include "model/coding/TKDate.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <map>
#include <memory>

namespace tarvik::model {

// Time as the code sees it: wall-clock now, a monotonic now and a sleep. Injected everywhere a
// back-off, a debounce or an age limit is computed, so tests use a ManualClock and never sleep.
class Clock {
  public:
    using Duration = std::chrono::milliseconds;
    virtual ~Clock() = default;
    virtual TKDate now() const = 0;
    virtual Duration monotonicNow() const = 0;
    virtual QCoro::Task<void> sleep(Duration duration) = 0;

    // The process-wide system clock.
    static Clock& system();
};

class SystemClock final : public Clock {
  public:
    TKDate now() const override;
    Duration monotonicNow() const override;
    QCoro::Task<void> sleep(Duration duration) override;
};

// A clock that moves only when told. Sleepers resume, in deadline order, inside advance().
class ManualClock final : public Clock {
  public:
    explicit ManualClock(TKDate start = TKDate::fromReference(800000000.0))
        : m_now(start) {}

    TKDate now() const override { return m_now; }
    Duration monotonicNow() const override { return m_monotonic; }
    QCoro::Task<void> sleep(Duration duration) override;

    void advance(Duration by);
    void setNow(TKDate now) { m_now = now; }
    std::size_t sleeperCount() const { return m_sleepers.size(); }

  private:
    struct Awaiter {
        ManualClock* clock;
        Duration deadline;
        bool await_ready() const noexcept { return deadline <= clock->m_monotonic; }
        void await_suspend(std::coroutine_handle<> h) { clock->m_sleepers.emplace(deadline, h); }
        void await_resume() const noexcept {}
    };
    TKDate m_now;
    Duration m_monotonic{0};
    std::multimap<Duration, std::coroutine_handle<>> m_sleepers;
};

} // namespace tarvik::model
