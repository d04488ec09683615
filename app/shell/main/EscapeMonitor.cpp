#include "EscapeMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>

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

bool EscapeMonitor::eventFilter(QObject* watched, QEvent* event) {
    if (!m_active || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the key from the shortcuts, so that the press itself comes here.
        event->accept();
        return true;
    }
    Q_EMIT activated();
    return true;
}

} // namespace tarvik::shell
