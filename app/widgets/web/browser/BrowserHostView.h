#pragma once
// The place in a browser cell's layout where the asset's one web view is shown. It asks the
// registry for the view when it enters a window and gives it back when it leaves (or goes away);
// the view then moves to the host that entered a window most recently and is still in one, so a
// cell shown as a tile and in the detail sheet keeps one page, never reloaded.
//
// While it holds the view, a sideways two-finger swipe on a touchpad over the page goes back or
// forward in the page's history where the page cannot scroll further that way (PageSwipe). A layer
// of the host's own, above the view, sees each wheel event and lets it go on to the page, which
// still scrolls as before; it takes no clicks.
#include "widgets/web/browser/PageSwipe.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QWheelEvent;

namespace tarvik::widgets::web {

class BrowserHostView : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString assetId READ assetId WRITE setAssetId NOTIFY assetIdChanged)

  public:
    explicit BrowserHostView(QQuickItem* parent = nullptr);
    ~BrowserHostView() override;

    QString assetId() const { return m_assetId; }
    void setAssetId(const QString& id);

    // Claims the view now when the host is in a window (the cell calls it once the view exists).
    void claimIfShown();
    // Sizes the view it holds to the host.
    void fitView();

  Q_SIGNALS:
    void assetIdChanged();
    // The registry moved the web view into this host.
    void claimed(QObject* view);

  protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

  private:
    friend class SwipeLayer;
    // A wheel event over the page, seen by the host's own layer above the view on its way to it.
    void swipe(const QWheelEvent& wheel);

    QString m_assetId;
    QQuickItem* m_swipeLayer;
    PageSwipe m_swipe;
};

} // namespace tarvik::widgets::web
