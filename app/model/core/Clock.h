#pragma once

#include "model/coding/TKDate.h"
#include "model/core/Cancellation.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <coroutine>
#include <exception>
#include <map>
#include <memory>

namespace tarvik::model {

// What a sleep ends with when its clock goes away before the deadline: the application quitting
// with timers still set, or a test's manual clock destroyed with sleepers left. The sleeping
// coroutine resumes with this exception instead of waiting forever, so its frame (and every frame
// awaiting it) unwinds and is freed; `launch` drops it without a log line.
class ClockStopped final : public std::exception {
  public:
    const char* what() const noexcept override { return "the clock stopped"; }
};

// Time as the code sees it: wall-clock now, a monotonic now and a sleep. Injected everywhere a
// back-off, a debounce or an age limit is computed, so tests use a ManualClock and never sleep.
class Clock {
  public:
    using Duration = std::chrono::milliseconds;
    virtual ~Clock() = default;
    virtual TKDate now() const = 0;
    virtual Duration monotonicNow() const = 0;
    virtual QCoro::Task<void> sleep(Duration duration) = 0;
    // A sleep that `cancel` cuts short: cancelled (on this clock's thread), it resumes the sleeper at
    // once. True when the whole duration passed, false when it was cut short (or the token was
    // cancelled before). A stopped clock ends it with ClockStopped, as it ends sleep().
    virtual QCoro::Task<bool> sleepUnlessCancelled(Duration duration, CancellationToken cancel) = 0;

    // The process-wide system clock.
    static Clock& system();
};

class SystemClock final : public Clock {
  public:
    TKDate now() const override;
    Duration monotonicNow() const override;
    QCoro::Task<void> sleep(Duration duration) override;
    QCoro::Task<bool> sleepUnlessCancelled(Duration duration, CancellationToken cancel) override;
};

// A clock that moves only when told. Sleepers resume, in deadline order, inside advance(); those
// left when the clock is destroyed resume there with ClockStopped.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(TKDate start = TKDate::fromReference(800000000.0))
        : m_now(start) {}
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    TKDate now() const override { return m_now; }
    Duration monotonicNow() const override { return m_monotonic; }
    QCoro::Task<void> sleep(Duration duration) override;
    QCoro::Task<bool> sleepUnlessCancelled(Duration duration, CancellationToken cancel) override;

    void advance(Duration by);
    void setNow(TKDate now) { m_now = now; }
    std::size_t sleeperCount() const { return m_sleepers.size(); }

  private:
    struct Awaiter {
        ManualClock* clock;
        Duration deadline;
        bool await_ready() const noexcept { return clock->m_stopped || deadline <= clock->m_monotonic; }
        void await_suspend(std::coroutine_handle<> h) { clock->m_sleepers.emplace(deadline, h); }
        void await_resume() const {
            if (clock->m_stopped)
                throw ClockStopped();
        }
    };
    using Sleepers = std::multimap<Duration, std::coroutine_handle<>>;
    // A sleep its token may cut short: it leaves the sleepers and resumes at once. Plain values
    // only, as it may be copied: the subscription and the mark live in the sleeping frame.
    struct CancellableAwaiter {
        ManualClock* clock;
        Duration deadline;
        const CancellationToken* cancel;
        CancellationToken::Subscription* subscription;
        bool* cut;
        bool await_ready() const noexcept {
            return clock->m_stopped || deadline <= clock->m_monotonic || cancel->isCancelled();
        }
        void await_suspend(std::coroutine_handle<> h) const;
        bool await_resume() const;
    };
    TKDate m_now;
    Duration m_monotonic{0};
    Sleepers m_sleepers;
    bool m_stopped = false;
};

} // namespace tarvik::model
