#include "widgets/web/browser/BrowserHostView.h"

#include "widgets/web/browser/BrowserCellRegistry.h"

namespace tarvik::widgets::web {

BrowserHostView::BrowserHostView(QQuickItem* parent)
    : QQuickItem(parent) {
    setClip(true);
}

BrowserHostView::~BrowserHostView() {
    BrowserCellRegistry::shared().release(this);
}

void BrowserHostView::setAssetId(const QString& id) {
    if (id == m_assetId)
        return;
    if (!m_assetId.isEmpty())
        BrowserCellRegistry::shared().release(this);
    m_assetId = id;
    Q_EMIT assetIdChanged();
    claimIfShown();
}

void BrowserHostView::claimIfShown() {
    if (window() && !m_assetId.isEmpty())
        BrowserCellRegistry::shared().claim(this);
}

void BrowserHostView::fitView() {
    for (QQuickItem* child : childItems()) {
        if (BrowserCellRegistry::shared().isWebView(child)) {
            child->setPosition({0, 0});
            child->setSize(size());
        }
    }
}

void BrowserHostView::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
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

} // namespace tarvik::widgets::web
