#pragma once

#include "EventStreamConnection.h"
#include "model/core/Clock.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarvik::api {
class APIEnvironment;
}
namespace tarvik::model {
class Settings;
}

namespace tarvik::services::live {

// Keeps the list of worlds current while the main window is up. Holds one server-sent-event
// connection to "/api/me/stream" of the active account's server. A "memberships" event reloads the
// world list; a "hello" does so only when events may have been missed (the first connection after
// an account switch, and every reconnection). Each reload waits 0.3 s, so a burst of events gives
// one load.
//
// Reconnects with a capped back-off. A 401 renews the sign-in once and reconnects; a second 401, a
// 403, a 404, missing credentials or an unusable address end the stream until it is started again
// or the active account changes. Main thread only.
class UserStreamService : public QObject {
    Q_OBJECT
  public:
    using WorldListLoader = std::function<QCoro::Task<void>()>;

    struct Options {
        api::APIEnvironment* environment = nullptr; // the active account's server and token (required)
        model::Settings* sharedDefaults = nullptr;  // where the active account id is read (required)
        WorldListLoader loadWorldList;              // a fresh world-list load (not from a cached summary)
        model::Clock* clock = nullptr;              // Clock::system() when null
        EventStreamConnection::Limits limits;
    };

    static constexpr std::chrono::milliseconds refreshDebounce{300};

    explicit UserStreamService(Options options, QObject* parent = nullptr);
    ~UserStreamService() override;

    // Starts the stream for the active account, or restarts it when the active account changed;
    // nothing when a stream was started for the same account and not stopped since.
    void start();
    // Ends the stream and drops a pending world-list reload.
    void stop();

    bool isStarted() const { return m_streamStarted; }
    bool catchUpOnHello() const { return m_catchUpOnHello; }
    const std::optional<QString>& accountId() const { return m_accountId; }

  private:
    enum class Outcome { stop, ended, failed, retryAtOnce };

    bool isCurrent(quint64 loop) const { return loop == m_loop; }
    QCoro::Task<void> runLoop(quint64 loop);
    QCoro::Task<Outcome> connectOnce(quint64 loop, bool& renewed);
    void dispatch(const QByteArray& line);
    void scheduleRefresh();
    QCoro::Task<void> refreshWorldList(quint64 refresh);

    api::APIEnvironment* m_environment;
    model::Settings* m_sharedDefaults;
    WorldListLoader m_loadWorldList;
    model::Clock* m_clock;
    EventStreamConnection::Limits m_limits;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    bool m_streamStarted = false; // a stream task is registered (running or finished)
    quint64 m_loop = 0;
    quint64 m_refresh = 0;
    std::optional<QString> m_accountId;
    bool m_catchUpOnHello = false;
    EventStreamConnection* m_connection = nullptr;
};

} // namespace tarvik::services::live
