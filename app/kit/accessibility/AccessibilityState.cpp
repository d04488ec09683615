/*
 * Mirrors Qt's accessibility activation in a property for QML: the constructor reads the current
 * state, and later reports from Qt emit a signal only when the value differs.
 */
#include "AccessibilityState.h"

#include "kit/KitServices.h"

#include <QJSEngine>

namespace tarvik::kit {

AccessibilityState::AccessibilityState(QObject* parent)
    : QObject(parent)
    , m_active(QAccessible::isActive()) {
    QAccessible::installActivationObserver(this);
}

AccessibilityState::~AccessibilityState() {
    // Qt keeps a bare pointer to the observer, which must not outlive this object.
    QAccessible::removeActivationObserver(this);
}

AccessibilityState* AccessibilityState::create(QQmlEngine*, QJSEngine*) {
    auto* s = &KitServices::installed().accessibility();
    QJSEngine::setObjectOwnership(s, QJSEngine::CppOwnership);
    return s;
}

void AccessibilityState::accessibilityActiveChanged(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}

} // namespace tarvik::kit
