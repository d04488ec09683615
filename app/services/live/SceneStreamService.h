#pragma once

#include "SceneJobState.h"
#include "model/core/Clock.h"
#include "model/widgets/ConsoleLine.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include "EventStreamConnection.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::api {
class APIEnvironment;
}

namespace tarvik::services {
class NetworkMonitor;
}

namespace tarvik::services::live {

// Keeps the scene that a scene page shows current. Holds one server-sent-event connection to
// "/api/scenes/<id>/stream" of the active server; every "pulse", "delta" or "snapshot" event restarts
// a 300 ms trailing debounce after which `onPulse` is called (the page then reloads the scene). A
// refused or dropped connection is reconnected with a capped back-off; a wait ends early when the
// network path comes back; while the server does not answer its health probe, it is probed every
// five seconds until it does.
//
// Main thread only. The connection does not go through the API client: it carries only the Accept
// and Authorization headers. A 401 renews the sign-in once and reconnects; a second 401, a 403 or a
// 404 ends the loop until connect() is called again.
class SceneStreamService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(bool hasConnectedOnce READ hasConnectedOnce NOTIFY hasConnectedOnceChanged)
    Q_PROPERTY(QString sceneId READ sceneIdText NOTIFY sceneIdChanged)

  public:
    using Probe = std::function<QCoro::Task<bool>()>;
    using MonitorFactory = std::function<std::unique_ptr<NetworkMonitor>()>;

    struct Options {
        api::APIEnvironment* environment = nullptr; // server address, token, renewal (required)
        model::Clock* clock = nullptr;              // Clock::system() when null
        Probe probe;                                // whether the server answers; required
        MonitorFactory makeMonitor;                 // SystemNetworkMonitor when empty
        EventStreamConnection::Limits limits;
    };

    static constexpr std::chrono::milliseconds pulseDebounce{300};
    static constexpr std::chrono::seconds pollInterval{5};

    explicit SceneStreamService(Options options, QObject* parent = nullptr);
    ~SceneStreamService() override;

    // Streams `sceneId` from `head` (an empty head asks from the start), ending any earlier
    // stream. Keeps a pending debounce, the callbacks and hasConnectedOnce.
    void connect(const QString& sceneId, const std::optional<QString>& head);
    // Ends the stream and the path watch, drops a pending debounce and both callbacks.
    void stop();

    void setOnPulse(std::function<void()> callback) { m_onPulse = std::move(callback); }
    void setOnReconnect(std::function<void()> callback) { m_onReconnect = std::move(callback); }

    bool isConnected() const { return m_isConnected; }
    bool hasConnectedOnce() const { return m_hasConnectedOnce; }
    const std::optional<QString>& sceneId() const { return m_sceneId; }
    QString sceneIdText() const { return m_sceneId.value_or(QString()); }
    bool isPulsePending() const { return m_pulsePending; }

    // Per-job state that the views read. Nothing in the stream writes them.
    const std::map<QString, SceneJobState>& jobs() const { return m_jobs; }
    const std::map<QString, std::vector<model::ConsoleLine>>& consoleLines() const { return m_consoleLines; }
    void setConsoleLines(std::map<QString, std::vector<model::ConsoleLine>> lines);

    // One line of the stream, as the connection hands it over (public so tests can feed lines).
    void readEvent(const QByteArray& line);
    // Records a path report (the monitor's, on the main thread).
    void handlePathUpdate(bool satisfied);

  Q_SIGNALS:
    void isConnectedChanged();
    void hasConnectedOnceChanged();
    void sceneIdChanged();
    void jobsChanged();
    void consoleLinesChanged();

  private:
    enum class Outcome { stop, reconnect, retryAtOnce };
    struct Wait;

    bool isCurrent(quint64 loop) const { return loop == m_loop; }
    QCoro::Task<void> run(QString sceneId, std::optional<QString> head, quint64 loop);
    QCoro::Task<Outcome> streamOnce(const QString& sceneId, const std::optional<QString>& head, quint64 loop,
                                    bool& renewed);
    QCoro::Task<void> sleepOrWakeOnNetwork(std::chrono::milliseconds duration);
    void startNetworkMonitor();
    void markConnected();
    void setConnected(bool connected);
    void setSceneId(std::optional<QString> id);
    void handleEventType(const QString& type);
    QCoro::Task<void> firePulse(quint64 pulse);

    api::APIEnvironment* m_environment;
    model::Clock* m_clock;
    Probe m_probe;
    MonitorFactory m_makeMonitor;
    EventStreamConnection::Limits m_limits;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    std::map<QString, SceneJobState> m_jobs;
    std::map<QString, std::vector<model::ConsoleLine>> m_consoleLines;
    bool m_isConnected = false;
    std::function<void()> m_onPulse;
    std::function<void()> m_onReconnect;
    quint64 m_loop = 0;  // the running loop; a new number ends the older one
    quint64 m_pulse = 0; // the pending debounce; a new number cancels the older one
    bool m_pulsePending = false;
    std::optional<QString> m_sceneId;
    bool m_hasConnectedOnce = false;
    std::unique_ptr<NetworkMonitor> m_monitor;
    std::shared_ptr<Wait> m_wait; // the wake-up slot of the current wait
    bool m_networkPathSatisfied = true;
    EventStreamConnection* m_connection = nullptr; // the open connection of the current loop
};

} // namespace tarvik::services::live
