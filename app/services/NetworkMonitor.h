#pragma once

#include <QObject>

namespace tarvik::services {

// Reports whether the network path is usable. Reports come on the monitor's thread.
class NetworkMonitor : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // Starts reporting; an implementation may report the current state at once.
    virtual void start() = 0;

  Q_SIGNALS:
    void pathChanged(bool usable);
};

// The system's view through QNetworkInformation. Only a known disconnection counts as unusable;
// without a backend no report ever comes, so the path stays usable.
class SystemNetworkMonitor final : public NetworkMonitor {
    Q_OBJECT
  public:
    using NetworkMonitor::NetworkMonitor;
    void start() override;
};

} // namespace tarvik::services
