#pragma once
// The web view that shows each asset's page now (web widgets and browser cells), so that code that
// knows only an asset id (the view-eval tool, the browser tools) reaches the live page. Entries are
// weak and never removed; registering again replaces. Main thread.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

namespace tarvik::widgets::web {

class WidgetWebViewRegistry {
  public:
    static WidgetWebViewRegistry& shared();
    void registerView(const QString& assetId, QObject* view) {
        m_byAsset.insert(assetId, QPointer<QObject>(view));
    }
    // The live view, or nullptr when none was registered or it is gone.
    QObject* view(const QString& assetId) const { return m_byAsset.value(assetId).data(); }

  private:
    QHash<QString, QPointer<QObject>> m_byAsset;
};

// The origin of the page shown for `assetId` (device::webOrigin); empty when none is on screen.
QString pageSite(const QString& assetId);

} // namespace tarvik::widgets::web
