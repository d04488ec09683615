#include "shell/entry/FramePacer.h"

#include <QObject>
#include <QQuickWindow>
#include <QScreen>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

namespace tarvik::shell {

std::chrono::nanoseconds FramePacer::intervalFor(double hertz) {
    // A screen that reports no rate, or one no display has, is taken at 60 a second.
    if (!(hertz >= 20 && hertz <= 1000))
        hertz = 60;
    return std::chrono::nanoseconds(static_cast<long long>(1e9 / hertz));
}

std::chrono::nanoseconds FramePacer::swapped(Clock::time_point now) {
    std::chrono::nanoseconds wait{0};
    if (m_shownBefore && now >= m_lastShown) {
        const auto since = now - m_lastShown;
        if (since < m_interval)
            wait = m_interval - since;
    }
    m_lastShown = now + wait;
    m_shownBefore = true;
    return wait;
}

void paceFrames(QQuickWindow* window) {
    if (!window)
        return;
    struct State {
        std::atomic<long long> intervalNs;
        FramePacer pacer{std::chrono::nanoseconds(0)};
    };
    auto state = std::make_shared<State>();
    const auto readScreen = [window, state] {
        const QScreen* screen = window->screen();
        state->intervalNs.store(FramePacer::intervalFor(screen ? screen->refreshRate() : 0).count());
    };
    readScreen();
    QObject::connect(window, &QWindow::screenChanged, window, readScreen);
    // Connected after the frame times' own (FrameTimes.h): a frame's swap is read before it waits.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, state] {
            // With the window's thread drawing (the basic render loop), holding it would hold the
            // input and timers too.
            if (QThread::currentThread() == window->thread())
                return;
            state->pacer.setInterval(std::chrono::nanoseconds(state->intervalNs.load()));
            const auto wait = state->pacer.swapped(FramePacer::Clock::now());
            if (wait.count() > 0)
                std::this_thread::sleep_for(wait);
        },
        Qt::DirectConnection);
}

} // namespace tarvik::shell
