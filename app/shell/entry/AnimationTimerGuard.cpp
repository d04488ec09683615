/*
 * Counts drawn frames in two watches and starts a tiny QML animation when a watch ends with enough
 * of them. A frame starts the timer of a watch that is at rest, and the timeout judges the count
 * and clears it, so the next frame opens a new period. If the animation could not be made, frames
 * are ignored.
 */
#include "shell/entry/AnimationTimerGuard.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>

namespace tarvik::shell {

namespace {
Q_LOGGING_CATEGORY(lcGuard, "tarvik.shell.animations")
} // namespace

AnimationTimerGuard::AnimationTimerGuard(QQmlEngine* engine, QObject* parent)
    : QObject(parent) {
    QQmlComponent component(engine);
    component.setData(QByteArrayLiteral(R"(import QtQuick
QtObject {
    id: guard
    property real spare
    property NumberAnimation run: NumberAnimation {
        target: guard; property: "spare"; from: 0; to: 1; duration: 1
    }
    function start() { if (!run.running) run.start() }
})"),
                      QUrl());
    m_animation.reset(component.create());
    if (!m_animation) {
        qCWarning(lcGuard) << "the animation timer's guard could not be made:" << component.errorString();
        return;
    }
    setUp(m_quick, kQuickWatch, kFramesInQuickWatch);
    setUp(m_long, kWatch, kFramesInWatch);
}

void AnimationTimerGuard::setUp(Watch& watch, std::chrono::milliseconds length, int needed) {
    watch.needed = needed;
    watch.timer.setSingleShot(true);
    watch.timer.setInterval(length);
    connect(&watch.timer, &QTimer::timeout, this, [this, &watch] { watchEnded(watch); });
}

AnimationTimerGuard::~AnimationTimerGuard() = default;

void AnimationTimerGuard::watch(QQuickWindow* window) {
    // Queued, because the counters have no lock and a QTimer must be started from its own thread.
    connect(window, &QQuickWindow::frameSwapped, this, &AnimationTimerGuard::frameDrawn,
            Qt::QueuedConnection);
}

void AnimationTimerGuard::frameDrawn() {
    if (!m_animation)
        return;
    for (Watch* watch : {&m_quick, &m_long}) {
        ++watch->frames;
        // A running timer is left alone: restarting it at each frame would put off the timeout for
        // as long as frames kept coming.
        if (!watch->timer.isActive())
            watch->timer.start();
    }
}

void AnimationTimerGuard::watchEnded(Watch& watch) {
    // In the quick watch 8 frames start the animation and 7 do not; the count is cleared either
    // way, so separate short bursts never add up.
    if (watch.frames >= watch.needed)
        QMetaObject::invokeMethod(m_animation.get(), "start");
    watch.frames = 0;
}

} // namespace tarvik::shell
