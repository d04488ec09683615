#pragma once

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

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
// The text with every control character escaped ("\n", "\t", "\x1b", "\u2028", ...) and its
// backslashes doubled: for names that come from outside (files, links), so that they can neither
// forge a log line nor send escape sequences to a terminal.
QString escapedForLog(const QString& text);
// Only the control characters escaped, backslashes left as they are: what a line written to the
// system log or a terminal goes through, so that it stays one line whatever it holds.
QString escapedControlCharacters(const QString& text);

// Installs the process-wide sink (nullptr restores the standard-error fallback). Thread-safe.
void setLogSink(std::shared_ptr<LogSink> sink);
std::shared_ptr<LogSink> logSink();

void log(LogEntry entry);

// While one lives, the entries its thread logs are kept in `entries` instead of written: for work done
// on another thread whose lines its caller writes itself, where they fall in its own order.
class HeldLog {
  public:
    explicit HeldLog(std::vector<LogEntry>& entries);
    ~HeldLog();
    HeldLog(const HeldLog&) = delete;
    HeldLog& operator=(const HeldLog&) = delete;

  private:
    friend void log(LogEntry entry);
    std::vector<LogEntry>& m_entries;
    HeldLog* m_before;
};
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
