/*
 * Calls a callback when the font database or the application's font changes, or the application is
 * destroyed, by pairing signal connections with an event filter.
 */
#include "widgets/text/BoundedCache.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

namespace tarvik::widgets {

FontChangeWatch::FontChangeWatch(std::function<void()> changed)
    : m_changed(std::move(changed)) {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(app, &QGuiApplication::fontDatabaseChanged, this, [this] { m_changed(); });
        QObject::connect(app, &QObject::destroyed, this, [this] { m_changed(); });
        // The application's font is told by an event to the application.
        app->installEventFilter(this);
    }
}

bool FontChangeWatch::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ApplicationFontChange && watched == QCoreApplication::instance())
        m_changed();
    // The font event is only observed: returning false lets it go on to the application.
    return false;
}

} // namespace tarvik::widgets
