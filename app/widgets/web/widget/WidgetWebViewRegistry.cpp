/*
 * Holds the one shared registry and derives a page's origin from its live view.
 */
#include "widgets/web/widget/WidgetWebViewRegistry.h"

#include "device/browser/BrowserTools.h"

#include <QUrl>

namespace tarvik::widgets::web {

WidgetWebViewRegistry& WidgetWebViewRegistry::shared() {
    static WidgetWebViewRegistry registry;
    return registry;
}

QString pageSite(const QString& assetId) {
    QObject* view = WidgetWebViewRegistry::shared().view(assetId);
    // Read by property name, since the view is only a QObject; without one, the URL is empty.
    return view ? device::webOrigin(view->property("url").toUrl()) : QString();
}

} // namespace tarvik::widgets::web
