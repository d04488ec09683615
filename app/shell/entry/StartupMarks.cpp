#include "shell/entry/StartupMarks.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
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

void mark(const char* name) {
    std::fprintf(stderr, "tarvik-mark %s\n", name);
    std::fflush(stderr);
}

} // namespace

void installStartupMarks(QQuickWindow* window) {
    if (!window || !qEnvironmentVariableIsSet("TARVIK_STARTUP_MARKS"))
        return;
    struct State {
        bool firstFrame = false;
        bool listInLastFrame = false; // the list was shown when the last frame was made
        QMetaObject::Connection swapped;
    };
    auto state = std::make_shared<State>();
    // Swaps arrive from the render thread; the checks run on the window's thread, after the frame.
    state->swapped = QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, state] {
        if (!state->firstFrame) {
            state->firstFrame = true;
            mark("first-frame");
        }
        if (state->listInLastFrame) {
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
