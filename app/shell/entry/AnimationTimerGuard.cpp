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
    m_watch.setSingleShot(true);
    m_watch.setInterval(kWatch);
    connect(&m_watch, &QTimer::timeout, this, &AnimationTimerGuard::watchEnded);
}

AnimationTimerGuard::~AnimationTimerGuard() = default;

void AnimationTimerGuard::watch(QQuickWindow* window) {
    connect(window, &QQuickWindow::frameSwapped, this, &AnimationTimerGuard::frameDrawn,
            Qt::QueuedConnection);
}

void AnimationTimerGuard::frameDrawn() {
    ++m_frames;
    if (!m_watch.isActive())
        m_watch.start();
}

void AnimationTimerGuard::watchEnded() {
    if (m_frames >= kFramesInWatch && m_animation)
        QMetaObject::invokeMethod(m_animation.get(), "start");
    m_frames = 0;
}

} // namespace tarvik::shell
