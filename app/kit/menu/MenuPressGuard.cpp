#include "kit/menu/MenuPressGuard.h"

#include <QQuickItem>

namespace tarvik::kit {

MenuPressGuard::MenuPressGuard(QObject* parent)
    : PointerLayer(parent) {
    setModal(true);
}

void MenuPressGuard::setMenu(QObject* menu) {
    if (menu == target())
        return;
    setTarget(menu);
    Q_EMIT menuChanged();
}

QQuickItem* MenuPressGuard::passThrough() const {
    return qobject_cast<QQuickItem*>(m_passThrough.data());
}

void MenuPressGuard::setPassThrough(QQuickItem* item) {
    if (item == m_passThrough)
        return;
    m_passThrough = item;
    Q_EMIT passThroughChanged();
}

void MenuPressGuard::beforePress() {
    // A menu lays its rows out at the next frame; a press already queued when it opened (a quick
    // hand, a busy machine) comes before that, when the menu is still one row high. Laid out now,
    // twice: the first pass sizes the menu from the rows it reaches, the second lays every row out
    // in the height that gives (the menu takes its place at once). The press then finds the row
    // drawn where it lands.
    if (QQuickItem* content = target() ? target()->property("contentItem").value<QQuickItem*>() : nullptr) {
        content->ensurePolished();
        content->ensurePolished();
    }
}

bool MenuPressGuard::passes(QPointF scenePoint) const {
    const QQuickItem* bar = passThrough();
    return bar && bar->isVisible() && bar->contains(bar->mapFromScene(scenePoint));
}

PointerLayer::Outside MenuPressGuard::pressOutside(QPointF scenePoint) {
    if (passes(scenePoint))
        return Outside::pass;
    QMetaObject::invokeMethod(target(), "close");
    return Outside::take;
}

} // namespace tarvik::kit
