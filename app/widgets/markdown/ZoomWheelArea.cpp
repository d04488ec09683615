/*
 * Keeps an event filter on the item's window while the item is visible, so wheel turns over its
 * bounds are taken before the window deals with them. itemChange() picks the window, watch() moves
 * the filter to it, and eventFilter() hands wheel events to handle(), whose result says whether
 * the window still gets the event. With Ctrl a turn becomes a zoom signal; otherwise a copy goes
 * to the scroll target.
 */
#include "ZoomWheelArea.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QWheelEvent>

namespace tarvik::widgets {

// An angle of -240 gives -2, and 30 pixels without an angle give 0.25. A purely sideways turn
// gives 0, which handle() does not signal.
double wheelNotches(QPoint angleDelta, QPoint pixelDelta) {
    if (angleDelta.y() != 0)
        return angleDelta.y() / 120.0;
    return pixelDelta.y() / 120.0;
}

ZoomWheelArea::ZoomWheelArea(QQuickItem* parent)
    : QQuickItem(parent) {}

ZoomWheelArea::~ZoomWheelArea() {
    watch(nullptr);
}

void ZoomWheelArea::setScrollTarget(QQuickItem* target) {
    if (m_scrollTarget == target)
        return;
    m_scrollTarget = target;
    Q_EMIT scrollTargetChanged();
}

void ZoomWheelArea::itemChange(ItemChange change, const ItemChangeData& value) {
    // The window is watched only while the area shows (a closed sheet costs the window nothing).
    if (change == ItemSceneChange)
        watch(isVisible() ? value.window : nullptr);
    else if (change == ItemVisibleHasChanged)
        watch(value.boolValue ? window() : nullptr);
    QQuickItem::itemChange(change, value);
}

void ZoomWheelArea::watch(QQuickWindow* window) {
    if (m_watched == window)
        return;
    // The guarded pointer reads null once the window is destroyed, so a dead window is never
    // called.
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = window;
    // Installed after the overlay's own filter (made with the window), so this one runs first.
    if (window)
        window->installEventFilter(this);
}

bool ZoomWheelArea::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && watched == m_watched)
        return handle(*static_cast<QWheelEvent*>(event));
    return QQuickItem::eventFilter(watched, event);
}

bool ZoomWheelArea::handle(QWheelEvent& wheel) {
    if (!isVisible() || !isEnabled() || !contains(mapFromScene(wheel.position())))
        return false;
    wheel.accept();
    if (wheel.modifiers().testFlag(Qt::ControlModifier)) {
        const double notches = wheelNotches(wheel.angleDelta(), wheel.pixelDelta());
        if (notches != 0)
            Q_EMIT zoomWheel(notches);
        // Ctrl+wheel is consumed even at 0 notches, so it never scrolls the target.
        return true;
    }
    if (!m_scrollTarget)
        return false;
    // A wheel position is local to its receiver, so it is mapped from the scene into the target's
    // own coordinates.
    QWheelEvent local(m_scrollTarget->mapFromScene(wheel.position()), wheel.globalPosition(),
                      wheel.pixelDelta(), wheel.angleDelta(), wheel.buttons(), wheel.modifiers(),
                      wheel.phase(), wheel.inverted(), wheel.source(), wheel.pointingDevice());
    // The constructor takes no timestamp, so the original one is carried over by hand.
    local.setTimestamp(wheel.timestamp());
    QCoreApplication::sendEvent(m_scrollTarget, &local);
    return true;
}

} // namespace tarvik::widgets
