#pragma once

#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "services/LogEntry.h"
#include "services/NetworkMonitor.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace tarvik::model {
class Settings;
}

namespace tarvik::services {

using LogMetadata = std::map<QString, QString>;

// An error attached to a log call.
struct LogError {
    QString description;                         // full text: the " - " part of the line
    std::optional<QString> localizedDescription; // the entry's "error"; description when absent
    std::optional<QString> details;              // the entry's "stack", when the error has any
};

// The server and account that were active when an entry was logged: its upload goes there.
struct LogDestination {
    QString serverURL;
    std::optional<QString> accountId;
    friend bool operator==(const LogDestination&, const LogDestination&) = default;
};

// What logging needs of the signed-in account. Main thread.
class LogAccountProvider {
  public:
    virtual ~LogAccountProvider() = default;
    virtual std::optional<QString> currentUserId() const = 0;
    // The bearer token for an upload to the destination: the token filed under its account when it
    // names one, else the token of its server; nothing when none is stored.
    virtual std::optional<QString> token(const LogDestination& destination) const = 0;
};

// Whether warn, info and debug entries are queued. Main thread.
class LogFlagProvider {
  public:
    virtual ~LogFlagProvider() = default;
    virtual bool debugLoggingEnabled() const = 0;
};

using FeatureFlags = std::map<QString, bool>;
// The flag "debugLogging" of the current world; with no current world, whether any world has it.
bool debugLoggingEnabled(const std::optional<FeatureFlags>& currentWorld,
                         const std::vector<FeatureFlags>& worlds);

// Writes one line to the system log (syslog(3), which reaches the journal) as it is.
void writeSystemLogLine(const QString& line);
// Masks token query parameters and bearer credentials.
QString redactSecrets(const QString& text);
// "[HH:mm:ss.SSS] [LEVEL] message[ - error]" with local time; texts already masked.
QString formatLogLine(const QDateTime& time, model::LogLevel level, const QString& message,
                      const std::optional<QString>& error);

// The process-wide log. Each call writes one masked line to the system log on the caller's thread
// and may queue an entry that is uploaded in batches to "/api/logs" of the server it was logged
// under. Installs itself as the process-wide log sink while it exists.
class LoggingService : public QObject, public model::LogSink {
    Q_OBJECT
  public:
    using LineWriter = std::function<void(const QString& line)>;

    struct Options {
        model::Settings* sharedDefaults = nullptr; // required: the shared settings file
        model::Clock* clock = nullptr;             // Clock::system() when null
        std::unique_ptr<NetworkMonitor> monitor;   // SystemNetworkMonitor when null
        LineWriter lineWriter;                     // syslog(3) when empty
        QString appVersion;                        // the application version, else "unknown"
        QString buildNumber;                       // "unknown" when empty
    };

    static constexpr std::size_t maxBatchSize = 10;
    static constexpr std::chrono::seconds flushInterval{30};
    // A failed batch is put back only while fewer entries than this wait, and the queue never holds
    // more (the oldest entries go first), also while offline.
    static constexpr std::size_t maxPendingLogs = 100;

    explicit LoggingService(Options options, QObject* parent = nullptr);
    ~LoggingService() override;

    // The instance the application installed (nullptr before).
    static LoggingService* shared();
    static void setShared(LoggingService* service);

    // The application passes an AuthLogAccountProvider over its authentication service; with no
    // provider there is nobody to upload as, and every flush drops the queue.
    void setAccountProvider(std::shared_ptr<LogAccountProvider> provider);
    void setFlagProvider(std::shared_ptr<LogFlagProvider> provider);

    // Any thread; never wait for the network or the queue.
    void error(const QString& message, const std::optional<LogError>& error, const QString& source,
               const LogMetadata& metadata = {});
    void warn(const QString& message, const QString& source, const LogMetadata& metadata = {});
    void info(const QString& message, const QString& source, const LogMetadata& metadata = {});
    void debug(const QString& message, const QString& source, const LogMetadata& metadata = {});

    // The process-wide sink: entries from model::log().
    void write(const model::LogEntry& entry) override;

    // The rest runs on the service's (main) thread.
    // Starts watching the network path (the composition root's start, not the constructor): a
    // path that comes back flushes what waits.
    void startNetworkMonitor();
    // Records the path state; a usable path after an unusable one flushes a non-empty queue.
    void handleNetworkRestored(bool usable);
    // Whether the active server answers HEAD "/health" with 200.
    QCoro::Task<bool> probeServer();
    // Uploads everything queued.
    QCoro::Task<void> flush();

    std::vector<LogEntry> pendingLogs() const;
    bool isConnected() const { return m_isConnected; }
    // Uploads sent and not yet answered.
    std::size_t uploadsInFlight() const { return m_uploadsInFlight; }

  private:
    struct Pending {
        LogEntry entry;
        LogDestination destination;
    };

    void logCall(model::LogLevel level, const QString& message, const std::optional<LogError>& error,
                 const QString& source, const LogMetadata& metadata);
    void enqueue(LogLevel level, const QString& maskedMessage, const std::optional<LogError>& error,
                 const QString& source, const LogMetadata& metadata, const LogDestination& destination);
    LogContext makeContext(const QString& source) const;
    // Drops the oldest entries beyond maxPendingLogs.
    void trimPending();
    // Reads the active server and account again (at creation and when one of their keys changes).
    void refreshDestination();
    LogDestination currentDestination() const;
    void scheduleFlush();
    QCoro::Task<void> flushTimer();
    QCoro::Task<void> runFlush(bool fromTimer);

    model::Settings* m_settings;
    model::Clock* m_clock;
    std::unique_ptr<NetworkMonitor> m_monitor;
    LineWriter m_lineWriter;
    QString m_appVersion;
    QString m_buildNumber;
    QNetworkAccessManager* m_network;
    std::shared_ptr<LogAccountProvider> m_accounts;
    std::shared_ptr<LogFlagProvider> m_flags;

    // Where new entries go: kept, so that a log call does not read the settings file.
    mutable std::mutex m_destinationLock;
    LogDestination m_destination;

    std::vector<Pending> m_pending;
    bool m_isConnected = true;
    // The delayed flush: one sleeper at a time, moved on by each new entry.
    model::Clock::Duration m_flushDeadline{0};
    bool m_timerSleeping = false;
    std::vector<QPointer<QNetworkReply>> m_timerReplies;
    std::size_t m_uploadsInFlight = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace tarvik::services
