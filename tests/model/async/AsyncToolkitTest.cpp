// The async toolkit: owner-tied launches, waits that end when their source goes, the shared
// in-flight operation, the worker hand-off, work alongside a worker's own and the cancellation token
// that tells its subscribers.

#include "model/async/Alongside.h"
#include "model/async/Launch.h"
#include "model/async/SharedFlight.h"
#include "model/async/Signals.h"
#include "model/async/Worker.h"
#include "model/core/Cancellation.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tarvik::model {
namespace {

using namespace std::chrono_literals;

// Keeps log entries for the tests to inspect. The mutex lets one thread write while another reads.
class Recorded : public LogSink {
  public:
    void write(const LogEntry& entry) override {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(entry);
    }
    std::vector<LogEntry> entries() const {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }

  private:
    mutable std::mutex m_mutex;
    std::vector<LogEntry> m_entries;
};

class AsyncToolkitTest : public ::testing::Test {
  protected:
    // Each test gets a fresh fixture and so an empty log. The sink is set outside the fixture, so
    // TearDown has to take it out again before the next test.
    void SetUp() override { setLogSink(log); }
    void TearDown() override { setLogSink(nullptr); }
    std::shared_ptr<Recorded> log = std::make_shared<Recorded>();
};

// A signal to wait on.
class Source : public QObject {
    Q_OBJECT
  Q_SIGNALS:
    void fired();
};

// Gives true once fired is emitted, and false when the source is destroyed first or is null.
QCoro::Task<bool> waitForFired(Source* source) {
    auto fired = signalOrGone(source, &Source::fired);
    const bool signalled = co_await fired;
    co_return signalled;
}

TEST_F(AsyncToolkitTest, AWaitEndsOnTheSignalOrWhenItsSourceGoes) {
    auto source = std::make_unique<Source>();
    bool done = false;
    bool result = false;
    // The lambda captures nothing and takes what it needs as parameters, which are kept in the
    // coroutine frame. The closure is a temporary that is gone after this statement while the
    // frame is still suspended, so captures would dangle.
    launch(nullptr, [](Source* s, bool& d, bool& r) -> QCoro::Task<void> {
        r = co_await waitForFired(s);
        d = true;
    }(source.get(), done, result));
    EXPECT_FALSE(done);
    // Emitting resumes the waiting frame directly, without an event loop, so done is already true
    // on the next line.
    Q_EMIT source->fired();
    EXPECT_TRUE(done);
    EXPECT_TRUE(result);

    done = false;
    result = true;
    launch(nullptr, [](Source* s, bool& d, bool& r) -> QCoro::Task<void> {
        r = co_await waitForFired(s);
        d = true;
    }(source.get(), done, result));
    source.reset(); // the frame resumes instead of waiting forever
    EXPECT_TRUE(done);
    EXPECT_FALSE(result);

    EXPECT_FALSE(QCoro::waitFor(waitForFired(nullptr)));
    EXPECT_EQ(runningLaunches(), 0u);
}

TEST_F(AsyncToolkitTest, ALaunchedTaskLogsItsFailureOnlyWhileItsOwnerLives) {
    ManualClock clock;
    const auto failing = [](Clock& c) -> QCoro::Task<void> {
        co_await c.sleep(1s);
        throw std::runtime_error("boom");
    };
    auto owner = std::make_unique<QObject>();
    launch(owner.get(), failing(clock), QStringLiteral("upload"));
    launch(owner.get(), failing(clock), QStringLiteral("upload"));
    EXPECT_EQ(runningLaunches(), 2u);
    clock.advance(1s);
    EXPECT_EQ(runningLaunches(), 0u);
    ASSERT_EQ(log->entries().size(), 2u);
    EXPECT_EQ(log->entries().front().message, QStringLiteral("[Task] upload failed: boom"));
    EXPECT_EQ(log->entries().front().level, LogLevel::warn);

    launch(owner.get(), failing(clock), QStringLiteral("upload"));
    // The owner goes while the task still sleeps, so its failure adds no third entry.
    owner.reset();
    clock.advance(1s);
    EXPECT_EQ(runningLaunches(), 0u);
    EXPECT_EQ(log->entries().size(), 2u); // nobody is left to care
}

// Sleeps whose clock goes away resume with ClockStopped instead of waiting forever: the frames
// unwind (nothing is left running to leak), code after the sleep does not run, and nothing is
// logged as a failure. A sleeper that tries to sleep again on the ending clock is stopped at once.
TEST_F(AsyncToolkitTest, SleepsEndWhenTheirClockGoes) {
    int after = 0;
    int stopped = 0;
    // These closures capture by reference and are named outside the clock's block, so they are
    // still alive when the clock's end resumes the frames.
    const auto sleeper = [&](Clock& c, std::chrono::milliseconds d) -> QCoro::Task<void> {
        co_await c.sleep(d);
        ++after;
    };
    // Its first sleep is stopped by the clock's end; the next two are begun on the clock as it
    // ends and throw at once, which makes three.
    const auto stubborn = [&](Clock& c) -> QCoro::Task<void> {
        for (int i = 0; i < 3; ++i) {
            try {
                co_await c.sleep(1h);
            } catch (const ClockStopped&) {
                ++stopped;
            }
        }
    };
    QObject owner;
    {
        ManualClock clock;
        launch(&owner, sleeper(clock, 1s), QStringLiteral("short"));
        launch(&owner, sleeper(clock, 1h), QStringLiteral("long"));
        launch(&owner, stubborn(clock), QStringLiteral("stubborn"));
        // Ends the 1 s sleep alone: after becomes 1, and the two hour-long sleepers stay running
        // until the block closes.
        clock.advance(1s);
        EXPECT_EQ(after, 1);
        EXPECT_EQ(runningLaunches(), 2u);
    }
    EXPECT_EQ(runningLaunches(), 0u);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(stopped, 3);
    EXPECT_TRUE(log->entries().empty());
}

// The callers drop the returned task and watch outcome, which must outlive the sleep. It is atomic
// because the nap may run on another thread than the one reading it.
QCoro::Task<void> napOnTheSystemClock(std::chrono::milliseconds d, std::atomic<int>* outcome) {
    try {
        co_await Clock::system().sleep(d);
        *outcome = 1;
    } catch (const ClockStopped&) {
        *outcome = 2;
    }
}

TEST_F(AsyncToolkitTest, ASystemSleepWakesOrEndsWithItsThread) {
    std::atomic<int> outcome{0}; // 1: woke, 2: stopped
    QThread thread;
    QObject context; // deleted here once its thread has finished
    context.moveToThread(&thread);
    thread.start();
    // Starts the nap on the other thread and blocks until it has suspended there, so outcome is
    // still 0 below. For an object living on the calling thread, this connection type would
    // deadlock.
    QMetaObject::invokeMethod(
        &context, [&] { napOnTheSystemClock(1h, &outcome); }, Qt::BlockingQueuedConnection);
    EXPECT_EQ(outcome.load(), 0);
    // Ends the event loop the sleep depends on; once wait has returned, the frame must already
    // have resumed with ClockStopped.
    thread.quit();
    thread.wait();
    EXPECT_EQ(outcome.load(), 2);

    std::atomic<int> shortNap{0};
    napOnTheSystemClock(1ms, &shortNap);
    const QDeadlineTimer patience(30s);
    // The nap lives on this thread, so its timer fires only while events are processed. One round
    // waits at most about 50 ms, and the 30 s limit keeps a sleep that never ends from hanging the
    // test.
    while (shortNap.load() == 0 && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(shortNap.load(), 1);
}

// A wait given in milliseconds is kept to the millisecond: Qt's coarse timers may fire 5 % early,
// so a debounce of 350 ms would now and then end at 333 ms.
TEST_F(AsyncToolkitTest, ASystemSleepRunsOnAPreciseTimer) {
    std::atomic<int> outcome{0};
    napOnTheSystemClock(2ms, &outcome);
    std::vector<QTimer*> running;
    // Finds the sleep's timer as a child of the application object, told apart by its 2 ms
    // interval. No events have been processed since the nap began, so it can't have fired yet.
    for (QTimer* timer : QCoreApplication::instance()->findChildren<QTimer*>())
        if (timer->isActive() && timer->interval() == 2)
            running.push_back(timer);
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running.front()->timerType(), Qt::PreciseTimer);
    const QDeadlineTimer patience(30s);
    // The nap holds a pointer to outcome, so it has to finish before this test returns.
    while (outcome.load() == 0 && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(outcome.load(), 1);
}

// A sleep its token cuts short ends at once with false, on either clock, and leaves nothing
// sleeping; one that runs its course ends with true; a token cancelled before cuts it at once.
TEST_F(AsyncToolkitTest, ACancelledSleepEndsAtOnceAndLeavesNothingSleeping) {
    // Leaves out empty if the sleep throws, which keeps the endings apart: false for cut short,
    // true for run to its end, empty for stopped with its clock or still asleep.
    const auto nap = [](Clock& c, std::chrono::milliseconds d, CancellationToken t,
                        std::optional<bool>* out) -> QCoro::Task<void> {
        *out = co_await c.sleepUnlessCancelled(d, t);
    };
    QObject owner;
    ManualClock manual;
    for (Clock* clock : std::initializer_list<Clock*>{&manual, &Clock::system()}) {
        SCOPED_TRACE(clock == &manual ? "manual clock" : "system clock");
        std::optional<bool> cut;
        CancellationToken token;
        launch(&owner, nap(*clock, 1h, token, &cut));
        EXPECT_FALSE(cut);
        // Cancelling resumes the sleeper before it returns, on the system clock too, with no
        // events processed.
        token.cancel();
        EXPECT_EQ(cut, false);
        EXPECT_EQ(runningLaunches(), 0u);
        EXPECT_EQ(manual.sleeperCount(), 0u);

        std::optional<bool> early;
        // The token is already cancelled here, so the nap ends inside launch although an hour was
        // asked for.
        launch(&owner, nap(*clock, 1h, token, &early));
        EXPECT_EQ(early, false);
        EXPECT_EQ(runningLaunches(), 0u);
    }
    std::optional<bool> whole;
    CancellationToken untouched;
    launch(&owner, nap(manual, 1s, untouched, &whole));
    manual.advance(1s);
    EXPECT_EQ(whole, true);
    untouched.cancel(); // after its end: nothing to cut
    EXPECT_EQ(whole, true);

    std::optional<bool> stopped;
    {
        ManualClock ending;
        launch(&owner, nap(ending, 1h, CancellationToken{}, &stopped));
    }
    EXPECT_FALSE(stopped); // ended by ClockStopped, dropped without a line
    EXPECT_EQ(runningLaunches(), 0u);
    EXPECT_TRUE(log->entries().empty());
}

struct Counter {
    int starts = 0;
};

QCoro::Task<int> slowAnswer(Clock& clock, Counter& counter, int value, bool fail) {
    ++counter.starts;
    co_await clock.sleep(1s);
    if (fail)
        throw std::runtime_error("refused");
    co_return value;
}

TEST_F(AsyncToolkitTest, CallersMeanwhileShareOneFlightAndItsOutcome) {
    ManualClock clock;
    Counter counter;
    SharedFlight<int> flight;
    std::vector<int> answers;
    std::vector<QString> errors;
    // Launches one caller, which files the shared answer or the error text. Everything goes in as
    // parameters because the inner closure is gone once the launch statement ends.
    const auto ask = [&](int value, bool fail) {
        launch(nullptr,
               [](SharedFlight<int>& f, Clock& c, Counter& n, int v, bool x, std::vector<int>& out,
                  std::vector<QString>& errs) -> QCoro::Task<void> {
                   try {
                       // The operation is passed as a function, so a caller who joins a running
                       // flight leaves it uncalled.
                       const int answer = co_await f.share([&c, &n, v, x] { return slowAnswer(c, n, v, x); });
                       out.push_back(answer);
                   } catch (const std::exception& e) {
                       errs.push_back(QString::fromUtf8(e.what()));
                   }
               }(flight, clock, counter, value, fail, answers, errors));
    };

    ask(7, false);
    ask(8, false); // joins: its own operation never starts
    ask(9, false);
    EXPECT_TRUE(flight.isRunning());
    // Ends the one flight; its 7 goes to all three callers, and the 8 and 9 are never computed.
    clock.advance(1s);
    EXPECT_EQ(counter.starts, 1);
    EXPECT_EQ(answers, (std::vector<int>{7, 7, 7}));
    EXPECT_FALSE(flight.isRunning());

    ask(1, true);
    // Joins the failing flight and gets its error, although its own operation would have succeeded
    // with 2.
    ask(2, false);
    clock.advance(1s);
    EXPECT_EQ(counter.starts, 2); // a new flight after the last one ended
    EXPECT_EQ(errors, (std::vector<QString>{QStringLiteral("refused"), QStringLiteral("refused")}));
    EXPECT_EQ(runningLaunches(), 0u);
}

TEST_F(AsyncToolkitTest, AFlightOutlivesItsHolder) {
    ManualClock clock;
    Counter counter;
    auto flight = std::make_unique<SharedFlight<int>>();
    std::vector<int> answers;
    for (int i = 0; i < 2; ++i) {
        launch(nullptr, [](QCoro::Task<int> t, std::vector<int>& out) -> QCoro::Task<void> {
            out.push_back(co_await t);
        }(flight->share([&] { return slowAnswer(clock, counter, 5, false); }), answers));
    }
    // Both callers are still waiting; the operation goes on without the holder and answers 5 to
    // both.
    flight.reset();
    clock.advance(1s);
    EXPECT_EQ(answers, (std::vector<int>{5, 5}));
    EXPECT_EQ(runningLaunches(), 0u);
}

TEST_F(AsyncToolkitTest, WorkRunsOnAWorkerAndComesBackWithItsValueOrItsError) {
    QThread* const caller = QThread::currentThread();
    // Starts as the calling thread, so the check below fails unless the work really stored another
    // one.
    QThread* ranOn = caller;
    const int value = QCoro::waitFor(onWorker(nullptr, [&ranOn] {
        ranOn = QThread::currentThread();
        return 42;
    }));
    EXPECT_EQ(value, 42);
    EXPECT_NE(ranOn, caller);

    const auto failing = []() -> QCoro::Task<QString> {
        try {
            // The return type is spelled out because a body that only throws would be deduced as
            // void, the case tried further down.
            co_await onWorker(nullptr, []() -> int { throw std::runtime_error("disk full"); });
        } catch (const std::runtime_error& e) {
            co_return QString::fromUtf8(e.what());
        }
        co_return QString();
    };
    EXPECT_EQ(QCoro::waitFor(failing()), QStringLiteral("disk full"));

    const auto failingVoid = []() -> QCoro::Task<QString> {
        try {
            co_await onWorker(nullptr, [] { throw std::runtime_error("gone"); });
        } catch (const std::runtime_error& e) {
            co_return QString::fromUtf8(e.what());
        }
        co_return QString();
    };
    EXPECT_EQ(QCoro::waitFor(failingVoid()), QStringLiteral("gone"));
}

// A large result (a decoded scene) comes back to the awaiting thread moved, never copied there.
TEST_F(AsyncToolkitTest, WorkResultComesBackWithoutACopy) {
    struct Counted {
        // Shared by a value and its copies and handed on by moves, so the total can be read from
        // the last one.
        std::shared_ptr<std::atomic<int>> copies = std::make_shared<std::atomic<int>>(0);
        std::vector<int> rows;
        Counted() = default;
        Counted(const Counted& other)
            : copies(other.copies)
            , rows(other.rows) {
            ++*copies;
        }
        Counted(Counted&&) = default;
        // Deleted so that no copy can slip past the count kept in the copy constructor.
        Counted& operator=(const Counted&) = delete;
        Counted& operator=(Counted&&) = default;
    };
    const auto twice = []() -> QCoro::Task<Counted> {
        auto made = onWorker(nullptr, [] {
            Counted result;
            result.rows.assign(5000, 7);
            return result;
        });
        Counted first = co_await std::move(made);
        co_return std::move(first);
    };
    const Counted got = QCoro::waitFor(twice());
    EXPECT_EQ(got.rows.size(), 5000u);
    EXPECT_EQ(got.copies->load(), 0);
}

// A pool of one thread, kept busy until let go.
class BusyPool {
  public:
    // Returns only once the sole thread is inside its job, so work handed in afterwards finds no
    // free thread.
    BusyPool() {
        m_pool.setMaxThreadCount(1);
        m_pool.start([this] {
            std::unique_lock lock(m_mutex);
            m_started = true;
            m_changed.notify_all();
            // Waiting releases the mutex, which lets the constructor see m_started. One condition
            // variable serves both flags, hence the predicates.
            m_changed.wait(lock, [this] { return m_free; });
        });
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_started; });
    }
    ~BusyPool() {
        // The job uses the mutex and the condition variable, which are destroyed before the pool
        // because they are declared after it. So it has to be freed and finished here; without
        // letGo, waitForDone would never return.
        letGo();
        m_pool.waitForDone();
    }
    QThreadPool* pool() { return &m_pool; }
    void letGo() {
        std::lock_guard lock(m_mutex);
        m_free = true;
        m_changed.notify_all();
    }

  private:
    QThreadPool m_pool;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_free = false;
};

TEST(AlongsideTest, WorkRunsOnAFreeThreadOrByTheTakerWhenNoneIsFree) {
    QThread* const caller = QThread::currentThread();
    {
        QThreadPool pool;
        pool.setMaxThreadCount(1);
        std::atomic<QThread*> ranOn = caller;
        Alongside<int> work(
            [&ranOn] {
                ranOn = QThread::currentThread();
                return 7;
            },
            &pool);
        EXPECT_EQ(work.take(), 7);
        EXPECT_NE(ranOn.load(), caller);
    }
    // Every thread of the pool busy: the taker does the work itself, at once.
    BusyPool busy;
    // Starts as null, so the check needs the work to have run, and on the caller.
    std::atomic<QThread*> ranOn = nullptr;
    Alongside<QString> work(
        [&ranOn] {
            ranOn = QThread::currentThread();
            return QStringLiteral("done here");
        },
        busy.pool());
    EXPECT_EQ(work.take(), QStringLiteral("done here"));
    EXPECT_EQ(ranOn.load(), caller);
}

TEST(AlongsideTest, AFailureComesBackToTheTakerAndWorkNotTakenIsDropped) {
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy);
        BusyPool busyPool;
        QThreadPool freePool;
        Alongside<int> failing([]() -> int { throw std::runtime_error("no digest"); },
                               busy ? busyPool.pool() : &freePool);
        try {
            failing.take();
            ADD_FAILURE() << "took a value";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "no digest");
        }
    }
    // Going without taking it (its taker failed first), work that no thread has started never runs.
    std::atomic<bool> ran = false;
    {
        BusyPool busy;
        {
            // Destroyed at the inner brace while the pool's thread is still held, so no thread can
            // have begun its work.
            Alongside<int> dropped(
                [&ran] {
                    ran = true;
                    return 1;
                },
                busy.pool());
        }
        // Gives the thread its chance to run leftover work, and the pool's destructor waits for
        // it, so ran is final when read below.
        busy.letGo();
    }
    EXPECT_FALSE(ran.load());
}

TEST(CancellationTokenTest, SubscribersAreToldOnceAndAtOnce) {
    const CancellationToken token;
    int told = 0;
    int unsubscribedTold = 0;
    auto subscription = token.subscribe([&told] { ++told; });
    {
        // The returned object holds the subscription; destroyed at the closing brace, it must not
        // be told of the later cancel.
        auto gone = token.subscribe([&unsubscribedTold] { ++unsubscribedTold; });
    }
    const CancellationToken copy = token; // copies share the flag
    EXPECT_FALSE(copy.isCancelled());
    copy.cancel();
    copy.cancel();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(unsubscribedTold, 0);

    int late = 0;
    auto lateSubscription = token.subscribe([&late] { ++late; }); // already cancelled: called now
    EXPECT_EQ(late, 1);
}

TEST(CancellationTokenTest, ACancelFromAnotherThreadReachesTheSubscriber) {
    const CancellationToken token;
    std::atomic<int> told = 0;
    auto subscription = token.subscribe([&told] { ++told; });
    std::unique_ptr<QThread> thread(QThread::create([token] { token.cancel(); }));
    thread->start();
    // This thread is blocked and processes no events, so the callback must run on the cancelling
    // thread, hence the atomic count.
    thread->wait();
    EXPECT_EQ(told.load(), 1);
}

} // namespace
} // namespace tarvik::model

#include "AsyncToolkitTest.moc"
