#include "kit/menu/MenuPressGuard.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTouchEvent>

#include <algorithm>

namespace tarvik::kit {

namespace {

QQuickItem* contentItemOf(QObject* menu) {
    return menu ? menu->property("contentItem").value<QQuickItem*>() : nullptr;
}

} // namespace

MenuPressGuard::MenuPressGuard(QObject* parent)
    : QObject(parent) {}

MenuPressGuard::~MenuPressGuard() {
    watch(nullptr);
}

void MenuPressGuard::setMenu(QObject* menu) {
    if (menu == m_menu)
        return;
    QObject::disconnect(m_visibleConnection);
    m_menu = menu;
    if (menu)
        m_visibleConnection = connect(menu, SIGNAL(visibleChanged()), this, SLOT(follow()));
    follow();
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

bool MenuPressGuard::menuShows() const {
    return m_menu && m_menu->property("visible").toBool();
}

void MenuPressGuard::follow() {
    if (!menuShows() && !m_holding) {
        watch(nullptr);
        return;
    }
    QQuickItem* content = contentItemOf(m_menu);
    if (content && content->window())
        watch(content->window());
}

void MenuPressGuard::watch(QQuickWindow* window) {
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

bool MenuPressGuard::outside(QPointF scenePoint) const {
    // The menu's panel is the overlay's child that holds its content; popups stacked after it
    // (a submenu, a tooltip of an entry) count as the menu.
    QQuickItem* panel = contentItemOf(m_menu);
    while (panel && panel->parentItem() && !panel->parentItem()->inherits("QQuickOverlay"))
        panel = panel->parentItem();
    QQuickItem* overlay = panel ? panel->parentItem() : nullptr;
    if (!overlay)
        return false; // not shown in an overlay: nothing to guard
    QList<QQuickItem*> stack = overlay->childItems();
    std::stable_sort(stack.begin(), stack.end(),
                     [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    const auto from = std::find(stack.cbegin(), stack.cend(), panel);
    return std::none_of(from, stack.cend(), [scenePoint](QQuickItem* item) {
        return item->isVisible() && item->contains(item->mapFromScene(scenePoint));
    });
}

bool MenuPressGuard::takePress(QPointF scenePoint) {
    if (m_holding)
        return true; // another button of the held press
    if (!menuShows())
        return false;
    // A menu lays its rows out at the next frame; a press already queued when it opened (a quick
    // hand, a busy machine) comes before that, when the menu is still one row high. Laid out now,
    // twice: the first pass sizes the menu from the rows it reaches, the second lays every row out
    // in the height that gives (the menu takes its place at once). The press then finds the row
    // drawn where it lands.
    if (QQuickItem* content = contentItemOf(m_menu)) {
        content->ensurePolished();
        content->ensurePolished();
    }
    if (!outside(scenePoint))
        return false;
    if (QQuickItem* bar = passThrough();
        bar && bar->isVisible() && bar->contains(bar->mapFromScene(scenePoint)))
        return false;
    m_holding = true;
    QMetaObject::invokeMethod(m_menu, "close");
    return true;
}

bool MenuPressGuard::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return takePress(static_cast<QMouseEvent*>(event)->scenePosition());
    case QEvent::TouchBegin: {
        const auto* touch = static_cast<QTouchEvent*>(event);
        return !touch->points().isEmpty() && takePress(touch->points().first().scenePosition());
    }
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
        return m_holding;
    case QEvent::MouseButtonRelease:
        if (!m_holding)
            return false;
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
            m_holding = false;
            follow();
        }
        return true;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (!m_holding)
            return false;
        m_holding = false;
        follow();
        return true;
    default:
        return false;
    }
}

} // namespace tarvik::kit
