#pragma once

#include "model/core/Cancellation.h"
#include "model/core/Clock.h"
#include "services/device/HostFacts.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace tarvik::api {
class APIService;
}

namespace tarvik::services {

// Tells the workspace server once a minute that this computer, the asset that stands for it in a
// scene, is alive: POST "/api/assets/<assetId>/heartbeat" with its name, system version, processor
// and uptime. The data store starts it once it recognises the computer's asset; from then on it
// ticks for the rest of the run. Every heartbeat reads the server address and the token afresh, so
// after an account or server switch the next one goes to the newly active server. Main thread.
class DeviceHeartbeatService final : public QObject {
    Q_OBJECT

  public:
    static constexpr std::chrono::seconds heartbeatInterval{60};

    explicit DeviceHeartbeatService(api::APIService& transport, model::Clock& clock = model::Clock::system(),
                                    std::function<HostFacts()> hostFacts = &HostFacts::current,
                                    QObject* parent = nullptr);
    ~DeviceHeartbeatService() override;

    static DeviceHeartbeatService* shared();
    static void setShared(DeviceHeartbeatService* service);

    // Records the asset, sends one heartbeat at once and (re)starts the 60 s ticks.
    void start(const QString& assetId);
    // One heartbeat for the recorded asset. Never fails: without an asset or a token, or with a bad
    // address, nothing is sent; transfer failures are ignored; a status other than 200 is logged.
    QCoro::Task<void> sendHeartbeat();

    bool hasTimer() const { return m_running; }
    const std::optional<QString>& assetId() const { return m_assetId; }

  private:
    static QCoro::Task<void> tick(QPointer<DeviceHeartbeatService> self, model::Clock& clock,
                                  model::Generation::Value generation);

    api::APIService& m_transport;
    model::Clock& m_clock;
    std::function<HostFacts()> m_hostFacts;
    std::optional<QString> m_assetId;
    bool m_running = false;
    model::Generation m_timer; // each start() makes the previous ticks stop
};

} // namespace tarvik::services
