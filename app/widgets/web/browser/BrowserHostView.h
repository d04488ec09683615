#pragma once
// The place in a browser cell's layout where the asset's one web view is shown. It asks the
// registry for the view when it enters a window and gives it back when it leaves (or goes away);
// the view then moves to the host that entered a window most recently and is still in one, so a
// cell shown as a tile and in the detail sheet keeps one page, never reloaded.
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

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
    QString m_assetId;
};

} // namespace tarvik::widgets::web
