#include "Launch.h"

#include "model/core/Clock.h"
#include "model/core/Log.h"

#include <QPointer>

#include <atomic>
#include <exception>

namespace tarvik::model {

namespace {

std::atomic<std::size_t> g_running{0};

struct RunningMark {
    RunningMark() { ++g_running; }
    ~RunningMark() { --g_running; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
};

QCoro::Task<void> runLaunched(QPointer<QObject> owner, bool hadOwner, QCoro::Task<void> task, QString what) {
    const RunningMark mark;
    QString failure;
    try {
        co_await task;
        co_return;
    } catch (const ClockStopped&) {
        co_return; // the application (or a test's clock) is ending: nothing failed
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (hadOwner && !owner)
        co_return; // its owner is gone: nobody is left to care
    logWarn(
        QStringLiteral("[Task] %1 failed: %2").arg(what.isEmpty() ? QStringLiteral("task") : what, failure),
        QStringLiteral("Task"));
}

} // namespace

void launch(QObject* owner, QCoro::Task<void> task, const QString& what) {
    // The wrapper's own task is dropped here; its frame lives until the task ends.
    runLaunched(QPointer<QObject>(owner), owner != nullptr, std::move(task), what);
}

std::size_t runningLaunches() {
    return g_running.load();
}

} // namespace tarvik::model
