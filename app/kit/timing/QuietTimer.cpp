/*
 * Runs a one-shot wait on a QBasicTimer whose active state is itself the `running` value, so no
 * separate flag has to be kept in step.
 */
#include "kit/timing/QuietTimer.h"

#include <QTimerEvent>

#include <algorithm>

namespace tarvik::kit {

QuietTimer::QuietTimer(QObject* parent)
    : QObject(parent) {}

void QuietTimer::setInterval(int interval) {
    interval = std::max(0, interval);
    if (interval == m_interval)
        return;
    m_interval = interval;
    if (m_timer.isActive())
        m_timer.start(m_interval, this);
    Q_EMIT intervalChanged();
}

void QuietTimer::setRunning(bool running) {
    if (running == m_timer.isActive())
        return;
    if (running)
        m_timer.start(m_interval, this);
    else
        m_timer.stop();
    Q_EMIT runningChanged();
}

void QuietTimer::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    // A basic timer repeats until stopped. Stopping it before the signals lets a handler find
    // `running` false and start the next wait.
    m_timer.stop();
    Q_EMIT runningChanged();
    Q_EMIT triggered();
}

} // namespace tarvik::kit
