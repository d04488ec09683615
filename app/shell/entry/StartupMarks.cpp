#include "shell/entry/StartupMarks.h"

#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

namespace {

QQuickItem* findByName(QQuickItem* item, const QString& name) {
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = findByName(child, name))
            return found;
    }
    return nullptr;
}

// Whether the list is on screen with its rows, nothing above it faded.
bool listShown(QQuickWindow* window) {
    QQuickItem* list = findByName(window->contentItem(), u"sidebarSceneList"_s);
    if (!list || !list->isVisible() || list->property("count").toInt() <= 0 || list->height() <= 0)
        return false;
    for (QQuickItem* item = list; item; item = item->parentItem()) {
        if (item->opacity() < 1.0)
            return false;
    }
    return true;
}

bool marksWanted() {
    static const bool wanted = qEnvironmentVariableIsSet("TARVIK_STARTUP_MARKS");
    return wanted;
}

void mark(const char* name) {
    std::fprintf(stderr, "tarvik-mark %s %.3f\n", name, marksClockMs());
    std::fflush(stderr);
}

} // namespace

double marksClockMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void startupMark(const char* name) {
    if (marksWanted())
        mark(name);
}

void installStartupMarks(QQuickWindow* window) {
    if (!window || !marksWanted())
        return;
    // Both signals come on the thread that renders the window: the render thread (the window's
    // thread waits while a frame takes its state over) or the window's own thread. The list is
    // looked at as the frame takes its state over, and the marks are written as that frame is
    // swapped onto the screen, not when the window's thread is next free to hear of it (it is
    // making the pages then).
    struct State {
        std::atomic<bool> firstFrame = false;
        std::atomic<bool> listInFrame = false; // the frame being rendered shows the list
        std::atomic<bool> drawn = false;
    };
    auto state = std::make_shared<State>();
    // The engine's warnings (a page that could not be made, a script's error) go to the log; for
    // the reader of the marks they are written beside them too, so that a figure taken over a
    // broken page is not mistaken for a fast one.
    if (QQmlEngine* engine = qmlEngine(window)) {
        QObject::connect(engine, &QQmlEngine::warnings, window, [](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings)
                std::fprintf(stderr, "tarvik-qml-warning %s\n", warning.toString().toLocal8Bit().constData());
            std::fflush(stderr);
        });
    }
    QObject::connect(
        window, &QQuickWindow::afterSynchronizing, window,
        [window, state] {
            if (!state->drawn.load())
                state->listInFrame.store(listShown(window));
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [state] {
            if (!state->firstFrame.exchange(true))
                mark("first-frame");
            if (state->listInFrame.load() && !state->drawn.exchange(true))
                mark("scenes-drawn");
        },
        Qt::DirectConnection);
}

} // namespace tarvik::shell
