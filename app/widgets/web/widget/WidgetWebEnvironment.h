#pragma once
// What a web widget's bridge reaches outside itself, installed once by the composition root (tests
// fill their own). Every member may be empty: the bridge then leaves that part out.
#include "widgets/web/bridge/PageTokenSource.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace tarvik::model {
class Clock;
}

namespace tarvik::widgets::web {

class CellChromeHost;
class MapCameraStore;

struct WidgetWebEnvironment {
    PageTokenSource token;                    // server address and bearer token
    QNetworkAccessManager* network = nullptr; // the view-session request
    model::Clock* clock = nullptr;            // retries; the system clock when empty
    MapCameraStore* cameras = nullptr;
    CellChromeHost* chrome = nullptr;
    std::function<bool(const QUrl&)> isAddressLink;   // a link into the workspace
    std::function<void(const QUrl&)> openAddress;     // opens it inside the application
    std::function<void(const QUrl&)> openExternally;  // the default browser (http and https only reach it)
    std::function<void(const QString& message)> warn; // log lines of source "WebWidgetView"
    // The navigator's pending view fragment for an asset, taken (cleared) when it is this asset's.
    std::function<std::optional<QString>(const QString& assetId)> takePendingViewFragment;

    static WidgetWebEnvironment& shared();
};

} // namespace tarvik::widgets::web
