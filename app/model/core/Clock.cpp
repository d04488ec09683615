#include "Clock.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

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

namespace {

enum class SleepEnd { elapsed, stopped, cancelled };

// One sleep on the system clock: a timer that resumes the sleeper when it fires, or, when the
// relay is destroyed first (its host goes with the application or the thread), resumes it as
// stopped, or, when its token is cancelled first, as cancelled. Whichever comes first, the sleeper
// resumes exactly once.
class SleepRelay final : public QObject {
  public:
    SleepRelay(QObject* host, Clock::Duration duration, std::coroutine_handle<> handle, SleepEnd* end,
               const std::optional<CancellationToken>& cancel)
        : QObject(host)
        , m_handle(handle)
        , m_end(end) {
        // Waits are given in milliseconds and meant to the millisecond (a debounce of 350 ms): the
        // coarse default may fire 5 % early.
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { fire(SleepEnd::elapsed); });
        m_timer.start(std::max(duration, Clock::Duration::zero()));
        if (cancel)
            m_cancelled = cancel->subscribe([this] {
                m_timer.stop();
                fire(SleepEnd::cancelled);
            });
    }

    ~SleepRelay() override {
        if (auto handle = std::exchange(m_handle, {})) {
            *m_end = SleepEnd::stopped;
            handle.resume();
        }
    }

    SleepRelay(const SleepRelay&) = delete;
    SleepRelay& operator=(const SleepRelay&) = delete;

  private:
    void fire(SleepEnd end) {
        auto handle = std::exchange(m_handle, {});
        deleteLater();
        if (!handle)
            return;
        *m_end = end;
        handle.resume();
    }

    QTimer m_timer{this};
    std::coroutine_handle<> m_handle;
    SleepEnd* m_end;
    CancellationToken::Subscription m_cancelled;
};

// The parent of this thread's sleeps: a child of the application object on its thread (so the
// sleeps end while the application is destroyed), else an object deleted as the thread finishes.
QObject* sleepHost() {
    thread_local QPointer<QObject> host;
    if (!host) {
        auto* app = QCoreApplication::instance();
        QThread* thread = QThread::currentThread();
        if (app && app->thread() == thread) {
            host = new QObject(app);
        } else {
            auto* own = new QObject;
            QObject::connect(
                thread, &QThread::finished, own, [own] { delete own; }, Qt::DirectConnection);
            host = own;
        }
    }
    return host;
}

struct SystemSleep {
    Clock::Duration duration;
    std::optional<CancellationToken> cancel;
    SleepEnd end = SleepEnd::elapsed;

    bool await_ready() const noexcept { return cancel && cancel->isCancelled(); }
    void await_suspend(std::coroutine_handle<> handle) {
        new SleepRelay(sleepHost(), duration, handle, &end, cancel);
    }
    // True when the whole duration passed.
    bool await_resume() const {
        if (end == SleepEnd::stopped)
            throw ClockStopped();
        return end == SleepEnd::elapsed && !(cancel && cancel->isCancelled());
    }
};

} // namespace

QCoro::Task<void> SystemClock::sleep(Duration duration) {
    SystemSleep sleep{duration, std::nullopt};
    co_await sleep;
}

QCoro::Task<bool> SystemClock::sleepUnlessCancelled(Duration duration, CancellationToken cancel) {
    SystemSleep sleep{duration, std::move(cancel)};
    const bool elapsed = co_await sleep;
    co_return elapsed;
}

ManualClock::~ManualClock() {
    // Sleepers left now resume with ClockStopped, in deadline order; one that tries to sleep again
    // on this clock is stopped at once.
    m_stopped = true;
    while (!m_sleepers.empty()) {
        auto it = m_sleepers.begin();
        auto handle = it->second;
        m_sleepers.erase(it);
        handle.resume();
    }
}

QCoro::Task<void> ManualClock::sleep(Duration duration) {
    Awaiter awaiter{this, m_monotonic + duration};
    co_await awaiter;
}

QCoro::Task<bool> ManualClock::sleepUnlessCancelled(Duration duration, CancellationToken cancel) {
    CancellationToken::Subscription subscription; // ends before the frame does
    bool cut = false;
    CancellableAwaiter awaiter{this, m_monotonic + duration, &cancel, &subscription, &cut};
    const bool elapsed = co_await awaiter;
    co_return elapsed;
}

void ManualClock::CancellableAwaiter::await_suspend(std::coroutine_handle<> h) const {
    const auto at = clock->m_sleepers.emplace(deadline, h);
    // Not cancelled yet (await_ready saw to that), so the callback does not run here.
    *subscription = cancel->subscribe([sleepers = &clock->m_sleepers, at, h, cut = cut] {
        *cut = true;
        sleepers->erase(at);
        h.resume();
    });
}

bool ManualClock::CancellableAwaiter::await_resume() const {
    if (*cut || cancel->isCancelled())
        return false;
    if (clock->m_stopped)
        throw ClockStopped();
    return true;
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
