/*
 * Turns each log call into one redacted line, written at once, and one structured entry kept in
 * memory, then sends the kept entries to the server as a single JSON request. log() writes its
 * line through diagnostic() before it queues the entry; flush() empties the queue first and works
 * on its own copy. The mutex covers only the queue, so it is not held while a line is written or a
 * reply is awaited. flush() reports through diagnostic(), which queues nothing, so a failed flush
 * adds no entries to the next one.
 */
#include "ShareLogger.h"

#include "model/core/Log.h"

#include "SharedDataService.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/URLSafety.h"
#include "model/coding/TKDate.h"
#include "model/core/Clock.h"
#include "services/LoggingService.h"

#include <QSysInfo>

namespace tarvik::share {

namespace {

QString upperLevel(services::LogLevel level) {
    switch (level) {
    case services::LogLevel::error:
        return QStringLiteral("ERROR");
    case services::LogLevel::warn:
        return QStringLiteral("WARN");
    case services::LogLevel::info:
        return QStringLiteral("INFO");
    }
    return QStringLiteral("INFO");
}

} // namespace

ShareLogger::ShareLogger(Options options)
    : m_options(std::move(options)) {
    // Calling an empty std::function throws, so the default goes in here once and diagnostic() can
    // call the writer unchecked. The store and the transport get no default: flush() needs both.
    if (!m_options.lineWriter)
        m_options.lineWriter = services::writeSystemLogLine;
    if (!m_options.clock)
        m_options.clock = &model::Clock::system();
}

void ShareLogger::diagnostic(const QString& text) const {
    // One line whatever the text holds (see LoggingService).
    m_options.lineWriter(
        model::escapedControlCharacters(services::redactSecrets(QStringLiteral("[TarvikShare] ") + text)));
}

void ShareLogger::log(services::LogLevel level, const QString& message, std::exception_ptr error,
                      const std::optional<QString>& sceneId) {
    services::LogEntry entry;
    entry.level = level;
    entry.message = services::redactSecrets(message);
    QString suffix;
    if (error) {
        const QString description = services::redactSecrets(api::describeError(error));
        // An error described as "timeout" turns the line "[WARN] slow" into "[WARN] slow -
        // timeout"; the entry keeps message and error apart.
        suffix = QStringLiteral(" - ") + description;
        entry.error = description;
        // Our errors carry no further fields: their detail map is empty.
        entry.stack = QStringLiteral("[:]");
    }
    diagnostic(QLatin1Char('[') + upperLevel(level) + QStringLiteral("] ") + entry.message + suffix);

    entry.context.sceneId = sceneId;
    entry.context.view = QStringLiteral("ShareExtension");
    entry.context.device = QStringLiteral("macOS");
    entry.context.osVersion = QSysInfo::prettyProductName();
    entry.context.appVersion = m_options.appVersion;
    entry.context.buildNumber = m_options.buildNumber;
    entry.timestamp = model::formatISO8601(m_options.clock->now(), false);

    std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(entry));
}

std::size_t ShareLogger::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

std::vector<services::LogEntry> ShareLogger::takeAll() {
    std::lock_guard lock(m_mutex);
    std::vector<services::LogEntry> taken;
    // The swap leaves the queue empty under the same lock, so an entry logged after this point
    // waits for the next flush.
    taken.swap(m_pending);
    return taken;
}

QCoro::Task<void> ShareLogger::flush() {
    std::vector<services::LogEntry> entries = takeAll();
    if (entries.empty())
        co_return;
    const std::optional<QString> token = m_options.store->authToken();
    if (!token) {
        diagnostic(QStringLiteral("No token for log flush, discarding %1 logs").arg(entries.size()));
        co_return;
    }
    const auto url = api::webURL(m_options.store->serverURL() + QStringLiteral("/api/logs"));
    if (!url)
        co_return;

    QByteArray body;
    try {
        body = model::plainJSONEncoder().encode(services::LogRequest{std::move(entries)});
    } catch (...) {
        diagnostic(QStringLiteral("Log flush failed: %1").arg(api::describeError(std::current_exception())));
        co_return;
    }
    api::APIRequest request = api::APIService::makeServiceRequest(*url, token);
    request.method = QByteArrayLiteral("POST");
    request.setJSONBody(std::move(body));
    try {
        const std::optional<api::HTTPReply> reply =
            co_await m_options.transport->sendHTTP(std::move(request));
        // 201 is the one status taken as success; a 200 would be reported here as "Log flush
        // returned 200".
        if (reply && reply->status != 201)
            diagnostic(QStringLiteral("Log flush returned %1").arg(reply->status));
    } catch (...) {
        diagnostic(QStringLiteral("Log flush failed: %1").arg(api::describeError(std::current_exception())));
    }
}

} // namespace tarvik::share
