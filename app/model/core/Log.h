#pragma once

#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace tarvik::model {

enum class LogLevel { error, warn, info, debug };

struct LogEntry {
    LogLevel level = LogLevel::info;
    QString message; // carries its component tag: "[DataStore] loaded 3 worlds"
    QString source;  // the source file or component name
    std::optional<QString> error;
    std::map<QString, QString> metadata;
};

// Where log entries go. The logging service installs itself at start-up; until then (and in tests
// that install nothing) entries are written to standard error, masked.
class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(const LogEntry& entry) = 0;
};

// The text with token query parameters and bearer credentials masked ("<redacted>"). Every path a
// log line takes applies it, the standard-error fallback included.
QString maskSecrets(const QString& text);

// Installs the process-wide sink (nullptr restores the standard-error fallback). Thread-safe.
void setLogSink(std::shared_ptr<LogSink> sink);
std::shared_ptr<LogSink> logSink();

void log(LogEntry entry);
inline void logInfo(const QString& message, const QString& source = {}) {
    log({LogLevel::info, message, source, {}, {}});
}
inline void logWarn(const QString& message, const QString& source = {}) {
    log({LogLevel::warn, message, source, {}, {}});
}
inline void logDebug(const QString& message, const QString& source = {}) {
    log({LogLevel::debug, message, source, {}, {}});
}
inline void logError(const QString& message, const std::optional<QString>& error = {},
                     const QString& source = {}) {
    log({LogLevel::error, message, source, error, {}});
}

} // namespace tarvik::model
