/*
 * Makes Tab and Shift+Tab move the focus out of multi-line text editors instead of typing into
 * them. It filters the key presses of one window at a time; setWindow moves the filter from the
 * old window to the new.
 */
#include "kit/keys/TabFocus.h"

#include <QKeyEvent>
#include <QQuickItem>

namespace tarvik::kit {

TabFocus::TabFocus(QObject* parent)
    : QObject(parent) {}

void TabFocus::setWindow(QQuickWindow* window) {
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    Q_EMIT windowChanged();
}

bool TabFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool forward = key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier;
    const bool backward =
        key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ShiftModifier);
    if (!forward && !backward)
        return false;
    QQuickItem* focus = m_window->activeFocusItem();
    // An editor keeps its Tab key by setting a true takesTab property; an absent property reads as
    // false.
    if (!focus || !focus->inherits("QQuickTextEdit") || focus->property("takesTab").toBool())
        return false;
    QQuickItem* next = focus->nextItemInFocusChain(forward);
    if (next && next != focus)
        next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Consumed even when there is nowhere to go, so no tab character is inserted.
    return true;
}

} // namespace tarvik::kit
