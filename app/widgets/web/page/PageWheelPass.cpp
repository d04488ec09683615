/*
 * Filters the wheel events of a web view's items and lets go of those its page cannot use. setView
 * starts watchItems, which puts the filter on the view and its descendants and runs again when the
 * view's children change. For a wheel event, eventFilter reads the page's position through pageOf
 * and lets pageScrolls decide.
 */
#include "widgets/web/page/PageWheelPass.h"

#include <QSizeF>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace tarvik::widgets::web {

PageWheelPass::PageWheelPass(QObject* parent)
    : QObject(parent) {}

void PageWheelPass::setView(QQuickItem* view) {
    if (m_view == view)
        return;
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    for (const auto& item : std::as_const(m_watched))
        if (item)
            item->removeEventFilter(this);
    m_watched.clear();
    m_view = view;
    if (view) {
        // The view draws through items of its own, which it may make again (a new renderer).
        connect(view, &QQuickItem::childrenChanged, this, &PageWheelPass::watchItems);
        watchItems();
    }
    Q_EMIT viewChanged();
}

void PageWheelPass::watchItems() {
    if (!m_view)
        return;
    // The list grows while it is walked, which reaches grandchildren and deeper items too; hence
    // the index, since appending would invalidate iterators.
    QList<QQuickItem*> items{m_view.data()};
    for (qsizetype i = 0; i < items.size(); ++i)
        items += items[i]->childItems();
    for (QQuickItem* item : std::as_const(items)) {
        if (std::find(m_watched.begin(), m_watched.end(), item) != m_watched.end())
            continue;
        item->installEventFilter(this);
        m_watched.push_back(item);
    }
    m_watched.removeIf([](const QPointer<QQuickItem>& item) { return item.isNull(); });
}

// Needs a view; eventFilter checks for one first. A view 600 high at zoom 2 shows 300 page pixels.
// A missing zoom reads as 0, and the floor of 0.01 keeps the division defined.
PageWheelPass::Page PageWheelPass::pageOf() const {
    const double zoom = std::max(m_view->property("zoomFactor").toDouble(), 0.01);
    Page page;
    page.scrollY = m_view->property("scrollPosition").toPointF().y();
    page.contentHeight = m_view->property("contentsSize").toSizeF().height();
    page.viewportHeight = m_view->height() / zoom;
    return page;
}

bool PageWheelPass::pageScrolls(QPoint angleDelta, QPoint pixelDelta, const Page& page) {
    const QPoint delta = angleDelta.isNull() ? pixelDelta : angleDelta;
    if (delta.y() == 0 || std::abs(delta.x()) > std::abs(delta.y()))
        return true;
    // Half a pixel absorbs fractional positions. With content 1000 and viewport 600, a page at
    // 399.7 counts as at its bottom (999.7 is not below 999.5), while one at 399 still scrolls.
    if (delta.y() > 0)
        return page.scrollY > 0.5;
    return page.scrollY + page.viewportHeight < page.contentHeight - 0.5;
}

bool PageWheelPass::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || !m_view)
        return QObject::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (pageScrolls(wheel->angleDelta(), wheel->pixelDelta(), pageOf()))
        return false;
    // Not taken: the window goes on to the items beneath.
    wheel->ignore();
    return true;
}

} // namespace tarvik::widgets::web
