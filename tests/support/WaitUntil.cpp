/*
 * Polls a condition about once a millisecond until it holds or the deadline passes, running the
 * calling thread's Qt events before each check where it has any.
 */
#include "WaitUntil.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <thread>

namespace tarvik::testing {

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const bool pump = QCoreApplication::instance() != nullptr &&
                      QAbstractEventDispatcher::instance(QThread::currentThread()) != nullptr;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (pump) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // One last check, for a condition another thread met since the check above.
            return done();
        }
        std::this_thread::sleep_for(1ms);
    }
}

} // namespace tarvik::testing
