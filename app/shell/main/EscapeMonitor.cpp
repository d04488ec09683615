#include "EscapeMonitor.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace tarvik::shell {

EscapeMonitor::EscapeMonitor(QObject* parent)
    : QObject(parent) {}

EscapeMonitor::~EscapeMonitor() {
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

void EscapeMonitor::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    if (auto* app = QCoreApplication::instance()) {
        if (active && !m_installed)
            app->installEventFilter(this);
        else if (!active && m_installed)
            app->removeEventFilter(this);
        m_installed = active;
    }
    Q_EMIT activeChanged();
}

namespace {

// Whether a popup (a menu, a sheet, a dialog) shows in the window's overlay: it lies over whatever
// the monitor guards and takes Escape itself. Tool tips do not count.
bool popupShows(QQuickWindow* window) {
    if (!window || !window->contentItem())
        return false;
    for (QQuickItem* layer : window->contentItem()->childItems()) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        for (QQuickItem* item : layer->childItems()) {
            if (!item->isVisible() || !item->inherits("QQuickPopupItem"))
                continue;
            if (item->parent() && item->parent()->inherits("QQuickToolTip"))
                continue;
            return true;
        }
    }
    return false;
}

} // namespace

QQuickWindow* EscapeMonitor::window() const {
    if (const auto* item = qobject_cast<const QQuickItem*>(parent()); item && item->window())
        return item->window();
    return qobject_cast<QQuickWindow*>(QGuiApplication::focusWindow());
}

bool EscapeMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (!m_active || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || popupShows(window()))
        return QObject::eventFilter(watched, event); // what is on top takes it
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the key from the shortcuts, so that the press itself comes here.
        event->accept();
        return true;
    }
    Q_EMIT activated();
    return true;
}

} // namespace tarvik::shell
