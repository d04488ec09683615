#pragma once

#include "services/LogEntry.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Clock;
}

namespace tarvik::share {

class SharedDataService;

// The share flow's log. Each entry is written at once to the system log and queued in memory; a
// flush sends the whole queue in one POST "/api/logs" with the account's token and empties it. Nothing
// is stored on disk, retried or queued again. Any thread: the queue is held under one mutex.
class ShareLogger {
  public:
    using LineWriter = std::function<void(const QString& line)>;

    struct Options {
        const SharedDataService* store = nullptr;
        api::APIService* transport = nullptr;
        const model::Clock* clock = nullptr;
        LineWriter lineWriter; // the system log when empty
        std::optional<QString> appVersion;
        std::optional<QString> buildNumber;
    };

    explicit ShareLogger(Options options);

    // Writes "[TarvikShare] [LEVEL] message[ - error]" and queues the entry (view "ShareExtension").
    void log(services::LogLevel level, const QString& message, std::exception_ptr error = {},
             const std::optional<QString>& sceneId = std::nullopt);
    // Takes the queue and sends it; failures only reach the system log. Never throws.
    QCoro::Task<void> flush();

    // Writes one diagnostic line ("[TarvikShare] " + text) to the system log only.
    void diagnostic(const QString& text) const;

    std::size_t pendingCount() const;

  private:
    std::vector<services::LogEntry> takeAll();

    Options m_options;
    mutable std::mutex m_mutex;
    std::vector<services::LogEntry> m_pending;
};

} // namespace tarvik::share
