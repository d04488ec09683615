#include "shell/entry/StartupMarks.h"

#include <QQuickItem>
#include <QQuickWindow>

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
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "tarvik-mark %s %.3f\n", name, double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6);
    std::fflush(stderr);
}

} // namespace

void startupMark(const char* name) {
    if (marksWanted())
        mark(name);
}

void installStartupMarks(QQuickWindow* window) {
    if (!window || !marksWanted())
        return;
    struct State {
        bool firstFrame = false;
        bool listInLastFrame = false; // the list was shown when the last frame was made
        bool drawn = false;
        QMetaObject::Connection swapped;
    };
    auto state = std::make_shared<State>();
    // Swaps arrive from the render thread; the checks run on the window's thread, after the frame.
    state->swapped = QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, state] {
        if (!state->firstFrame) {
            state->firstFrame = true;
            mark("first-frame");
        }
        if (state->drawn)
            return; // a swap signalled before the disconnection below
        if (state->listInLastFrame) {
            state->drawn = true;
            mark("scenes-drawn");
            QObject::disconnect(state->swapped);
            return;
        }
        if (listShown(window)) {
            // The next frame is made from this state: once it is swapped, the rows are on screen.
            state->listInLastFrame = true;
            window->update();
        }
    });
}

} // namespace tarvik::shell
