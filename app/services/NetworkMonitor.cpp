/*
 * Turns the reachability of Qt's process-wide QNetworkInformation instance into pathChanged
 * reports.
 */
#include "NetworkMonitor.h"

#include <QNetworkInformation>

namespace tarvik::services {

void SystemNetworkMonitor::start() {
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return;
    auto* info = QNetworkInformation::instance();
    if (!info)
        return;
    connect(info, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability r) {
                Q_EMIT pathChanged(r != QNetworkInformation::Reachability::Disconnected);
            });
    // reachabilityChanged only fires on later changes, so the state at start is reported here
    // once.
    Q_EMIT pathChanged(info->reachability() != QNetworkInformation::Reachability::Disconnected);
}

} // namespace tarvik::services
