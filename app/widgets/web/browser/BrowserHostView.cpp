/*
 * Hosts an asset's web view as a child item, claimed from BrowserCellRegistry once the host has
 * both an asset id and a window. It is released when the host leaves the window, changes its id or
 * is destroyed. Children the registry recognises as web views are kept at the host's size. Wheel
 * events reach the SwipeLayer first, which passes them to swipe(); that describes the page to
 * PageSwipe and calls goBack or goForward on the view if the answer says so.
 */
#include "widgets/web/browser/BrowserHostView.h"

#include "widgets/web/browser/BrowserCellRegistry.h"

#include <QSizeF>
#include <QWheelEvent>

#include <algorithm>

namespace tarvik::widgets::web {

// Above the view, the host's size: it sees wheel events first and hands every one on (ignored, the
// event goes to the page beneath). Clicks and hovering never reach it.
class SwipeLayer : public QQuickItem {
  public:
    explicit SwipeLayer(BrowserHostView* host)
        : QQuickItem(host)
        , m_host(host) {
        // Keeps the layer above a web view added later at the default z of 0.
        setZ(1);
        setAcceptedMouseButtons(Qt::NoButton);
        setAcceptHoverEvents(false);
    }

  protected:
    void wheelEvent(QWheelEvent* event) override {
        m_host->swipe(*event);
        event->ignore();
    }

  private:
    BrowserHostView* m_host;
};

BrowserHostView::BrowserHostView(QQuickItem* parent)
    : QQuickItem(parent)
    , m_swipeLayer(new SwipeLayer(this)) {
    setClip(true);
}

BrowserHostView::~BrowserHostView() {
    BrowserCellRegistry::shared().release(this);
}

void BrowserHostView::setAssetId(const QString& id) {
    if (id == m_assetId)
        return;
    // The registry is handed only the host, so the release comes while assetId() still returns the
    // old id.
    if (!m_assetId.isEmpty())
        BrowserCellRegistry::shared().release(this);
    m_assetId = id;
    Q_EMIT assetIdChanged();
    claimIfShown();
}

// Does nothing until both id and window are there. They may come in either order: setAssetId()
// ends here, and entering a window claims through itemChange().
void BrowserHostView::claimIfShown() {
    if (window() && !m_assetId.isEmpty())
        BrowserCellRegistry::shared().claim(this);
}

void BrowserHostView::fitView() {
    m_swipeLayer->setSize(size());
    for (QQuickItem* child : childItems()) {
        if (BrowserCellRegistry::shared().isWebView(child)) {
            child->setPosition({0, 0});
            child->setSize(size());
        }
    }
}

void BrowserHostView::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemChildAddedChange && BrowserCellRegistry::shared().isWebView(value.item))
        m_swipe = PageSwipe(); // a page that comes in has no swipe under way
    // A host without an id has nothing to claim yet; setAssetId() does it later.
    if (change != ItemSceneChange || m_assetId.isEmpty())
        return;
    if (value.window)
        BrowserCellRegistry::shared().claim(this);
    else
        BrowserCellRegistry::shared().release(this);
}

void BrowserHostView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    fitView();
}

void BrowserHostView::swipe(const QWheelEvent& wheel) {
    QQuickItem* view = nullptr;
    for (QQuickItem* child : childItems())
        if (BrowserCellRegistry::shared().isWebView(child))
            view = child;
    if (!view)
        return;
    // The page's scroll position and size are in its own (zoomed) pixels.
    const double zoom = std::max(view->property("zoomFactor").toDouble(), 0.01);
    const double scrollX = view->property("scrollPosition").toPointF().x();
    const double contentWidth = view->property("contentsSize").toSizeF().width();
    // A view 800 wide at zoom 2 shows 400 page pixels. With contents 1000 wide, the right edge
    // counts as reached from a scrollX of 599.5.
    const double viewportWidth = view->width() / zoom;
    PageSwipe::Page page;
    page.scrollX = scrollX;
    // The half pixel allows for fractional scroll positions. A page no wider than the view is at
    // both edges at once.
    page.atLeftEdge = scrollX <= 0.5;
    page.atRightEdge = scrollX + viewportWidth >= contentWidth - 0.5;
    page.canGoBack = view->property("canGoBack").toBool();
    page.canGoForward = view->property("canGoForward").toBool();
    PageSwipe::Wheel step;
    step.angleDelta = wheel.angleDelta();
    step.pixelDelta = wheel.pixelDelta();
    step.phase = wheel.phase();
    step.time = wheel.timestamp();
    // m_swipe carries the gesture from event to event, so each wheel event must be fed exactly
    // once.
    switch (m_swipe.feed(step, page)) {
    case PageSwipe::Step::Back:
        QMetaObject::invokeMethod(view, "goBack");
        break;
    case PageSwipe::Step::Forward:
        QMetaObject::invokeMethod(view, "goForward");
        break;
    case PageSwipe::Step::None:
        break;
    }
}

} // namespace tarvik::widgets::web
