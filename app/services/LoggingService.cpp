/*
 * Masks each log call, writes it at once as a line through the line writer, then queues it for
 * upload to the server and account active at that moment. Queued entries collect in m_pending and
 * leave when a batch is full, when the flush timer runs out, when the network returns or when
 * flush() is called. Entries whose upload fails go back to the front of that queue, whose length
 * is bounded. The coroutines keep a share of m_alive and check it after each wait of their own,
 * because the service may be destroyed meanwhile.
 */
#include "LoggingService.h"

#include "api/URLSafety.h"
#include "model/async/Launch.h"
#include "model/async/Signals.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"

#include <QCoreApplication>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QUrl>

#include <syslog.h>

#include <algorithm>
#include <mutex>

namespace tarvik::services {

namespace {
LoggingService* g_shared = nullptr;
} // namespace

namespace {

constexpr int kUploadTimeoutMs = 60'000;
constexpr int kProbeTimeoutMs = 5'000;

// Debug lines read INFO too; the "[DEBUG] " that logCall() puts before the message tells them
// apart.
QString levelText(model::LogLevel level) {
    switch (level) {
    case model::LogLevel::error:
        return QStringLiteral("ERROR");
    case model::LogLevel::warn:
        return QStringLiteral("WARN");
    case model::LogLevel::info:
    case model::LogLevel::debug:
        return QStringLiteral("INFO");
    }
    return QStringLiteral("INFO");
}

LogLevel entryLevel(model::LogLevel level) {
    switch (level) {
    case model::LogLevel::error:
        return LogLevel::error;
    case model::LogLevel::warn:
        return LogLevel::warn;
    case model::LogLevel::info:
    case model::LogLevel::debug:
        return LogLevel::info;
    }
    return LogLevel::info;
}

} // namespace

// A current world decides alone, even when it lacks the flag. Without one, a single world with the
// flag on is enough, and an empty list gives false.
bool debugLoggingEnabled(const std::optional<FeatureFlags>& currentWorld,
                         const std::vector<FeatureFlags>& worlds) {
    const auto flagOf = [](const FeatureFlags& flags) {
        const auto it = flags.find(QStringLiteral("debugLogging"));
        return it != flags.end() && it->second;
    };
    if (currentWorld)
        return flagOf(*currentWorld);
    return std::any_of(worlds.begin(), worlds.end(), flagOf);
}

void writeSystemLogLine(const QString& line) {
    // openlog() keeps the pointer to the name it is given, so the name must be a literal or
    // otherwise last as long as the process. The once-flag covers first calls from several
    // threads.
    static std::once_flag opened;
    std::call_once(opened, [] { openlog("run.tarvik.client", LOG_PID, LOG_USER); });
    const QByteArray utf8 = line.toUtf8();
    // The line is passed as an argument, not as the format, so a "%" in a message is printed as it
    // stands.
    syslog(LOG_NOTICE, "%s", utf8.constData());
}

QString redactSecrets(const QString& text) {
    return model::maskSecrets(text);
}

// Gives, for example, "[14:03:07.250] [WARN] Slow reply - timed out"; without an error the line
// ends after the message.
QString formatLogLine(const QDateTime& time, model::LogLevel level, const QString& message,
                      const std::optional<QString>& error) {
    QString line = QLatin1Char('[') +
                   QLocale::system().toString(time.time(), QStringLiteral("HH:mm:ss.zzz")) +
                   QStringLiteral("] [") + levelText(level) + QStringLiteral("] ") + message;
    if (error)
        line += QStringLiteral(" - ") + *error;
    return line;
}

// The clock, monitor, line writer and version texts have fallbacks, but sharedDefaults has none
// here and is dereferenced at once, so it must be set.
LoggingService::LoggingService(Options options, QObject* parent)
    : QObject(parent)
    , m_settings(options.sharedDefaults)
    , m_clock(options.clock ? options.clock : &model::Clock::system())
    , m_monitor(options.monitor ? std::move(options.monitor) : std::make_unique<SystemNetworkMonitor>())
    , m_lineWriter(options.lineWriter ? std::move(options.lineWriter) : LineWriter(writeSystemLogLine))
    , m_appVersion(!options.appVersion.isEmpty() ? options.appVersion
                   : !QCoreApplication::applicationVersion().isEmpty()
                       ? QCoreApplication::applicationVersion()
                       : QStringLiteral("unknown"))
    , m_buildNumber(options.buildNumber.isEmpty() ? QStringLiteral("unknown") : options.buildNumber)
    , m_network(new QNetworkAccessManager(this)) {
    // Runs before the log sink is installed, so that the first entry arriving through it already
    // finds a destination.
    refreshDestination();
    // The destination is a cached copy of three settings, renewed when one of them changes. Log
    // calls then need only a short lock and no settings read.
    connect(
        m_settings, &model::Settings::keyChanged, this,
        [this](const QString& key) {
            if (key == ServerConfig::activeServerKey || key == ServerConfig::serverURLKey ||
                key == ServerConfig::activeAccountKey)
                refreshDestination();
        },
        Qt::DirectConnection); // at once, on the thread that changed the key
    // Installed without ownership: the destructor takes it out again.
    model::setLogSink(
        std::shared_ptr<model::LogSink>(std::shared_ptr<void>(), static_cast<model::LogSink*>(this)));
}

// Waiting coroutines share m_alive and return without touching a member once it is false. The two
// comparisons leave the shared pointer and the log sink alone when another instance has taken them
// over.
LoggingService::~LoggingService() {
    *m_alive = false;
    if (g_shared == this)
        g_shared = nullptr;
    if (model::logSink().get() == static_cast<model::LogSink*>(this))
        model::setLogSink(nullptr);
}

LoggingService* LoggingService::shared() {
    return g_shared;
}
void LoggingService::setShared(LoggingService* service) {
    g_shared = service;
}

void LoggingService::setAccountProvider(std::shared_ptr<LogAccountProvider> provider) {
    m_accounts = std::move(provider);
}
void LoggingService::setFlagProvider(std::shared_ptr<LogFlagProvider> provider) {
    m_flags = std::move(provider);
}

void LoggingService::error(const QString& message, const std::optional<LogError>& error,
                           const QString& source, const LogMetadata& metadata) {
    logCall(model::LogLevel::error, message, error, source, metadata);
}
void LoggingService::warn(const QString& message, const QString& source, const LogMetadata& metadata) {
    logCall(model::LogLevel::warn, message, std::nullopt, source, metadata);
}
void LoggingService::info(const QString& message, const QString& source, const LogMetadata& metadata) {
    logCall(model::LogLevel::info, message, std::nullopt, source, metadata);
}
void LoggingService::debug(const QString& message, const QString& source, const LogMetadata& metadata) {
    logCall(model::LogLevel::debug, message, std::nullopt, source, metadata);
}

// The entry point for what arrives through the log sink; it joins the direct calls in logCall().
// Its error is a single text, so the localized text and the details stay empty.
void LoggingService::write(const model::LogEntry& entry) {
    std::optional<LogError> error;
    if (entry.error)
        error = LogError{*entry.error, std::nullopt, std::nullopt};
    logCall(entry.level, entry.message, error, entry.source, entry.metadata);
}

void LoggingService::logCall(model::LogLevel level, const QString& message,
                             const std::optional<LogError>& error, const QString& source,
                             const LogMetadata& metadata) {
    const QString masked =
        redactSecrets(level == model::LogLevel::debug ? QStringLiteral("[DEBUG] ") + message : message);
    std::optional<QString> maskedError;
    if (error)
        maskedError = redactSecrets(error->description);
    // One line in the system log whatever the message holds: a name with a line break cannot forge
    // another line, nor an escape sequence reach a terminal.
    m_lineWriter(model::escapedControlCharacters(
        formatLogLine(m_clock->now().toDateTime().toLocalTime(), level, masked, maskedError)));

    // The entry belongs to the account active now, even when the queueing step runs after a switch.
    const LogDestination destination = currentDestination();
    // Errors are queued for upload in any case; the other levels need the debug flag, and without
    // a flag provider they stay in the local log.
    const bool always = level == model::LogLevel::error;
    // m_pending has no lock, so the entry is copied over to the service's own thread, where the
    // flag is read as well. Qt drops the call if the service is destroyed first. The error travels
    // unmasked because enqueue() picks the text to upload and masks it there.
    QMetaObject::invokeMethod(
        this,
        [this, level, masked, error, source, metadata, destination, always] {
            if (!always && !(m_flags && m_flags->debugLoggingEnabled()))
                return;
            enqueue(entryLevel(level), masked, error, source, metadata, destination);
        },
        Qt::QueuedConnection);
}

// The settings are read before the lock is taken, so a thread that is logging waits only for the
// move.
void LoggingService::refreshDestination() {
    LogDestination destination{ServerConfig::currentServerURL(*m_settings),
                               m_settings->text(ServerConfig::activeAccountKey)};
    std::lock_guard lock(m_destinationLock);
    m_destination = std::move(destination);
}

LogDestination LoggingService::currentDestination() const {
    std::lock_guard lock(m_destinationLock);
    return m_destination;
}

// Fills in what is the same for the whole application, plus the user and the source; the scene,
// organisation and conversation ids are added by enqueue().
LogContext LoggingService::makeContext(const QString& source) const {
    LogContext context;
    if (m_accounts)
        context.userId = m_accounts->currentUserId();
    context.view = source;
    context.device = QStringLiteral("macOS");
    context.osVersion = QSysInfo::prettyProductName();
    context.appVersion = m_appVersion;
    context.buildNumber = m_buildNumber;
    return context;
}

void LoggingService::enqueue(LogLevel level, const QString& maskedMessage,
                             const std::optional<LogError>& error, const QString& source,
                             const LogMetadata& metadata, const LogDestination& destination) {
    LogEntry entry;
    entry.level = level;
    entry.message = maskedMessage;
    entry.context = makeContext(source);
    // Of the metadata only these three keys are uploaded, and a missing one leaves its field
    // absent.
    const auto take = [&](const char* key, std::optional<QString>& field) {
        const auto it = metadata.find(QString::fromLatin1(key));
        if (it != metadata.end())
            field = it->second;
    };
    take("sceneId", entry.context.sceneId);
    take("orgId", entry.context.orgId);
    take("conversationId", entry.context.conversationId);
    if (error) {
        // The localized text is preferred for the upload, whereas the local line shows the
        // description. Both this text and the details are masked here, as logCall() has masked
        // only the description.
        entry.error = redactSecrets(error->localizedDescription.value_or(error->description));
        if (error->details)
            entry.stack = redactSecrets(*error->details);
    }
    entry.timestamp = model::formatISO8601(m_clock->now(), false);

    m_pending.push_back(Pending{std::move(entry), destination});
    trimPending();
    // Below a full batch each new entry puts the flush off again. A full one leaves without
    // waiting, or stays queued while there is no connection.
    if (m_pending.size() < maxBatchSize)
        scheduleFlush();
    else
        model::launch(this, runFlush(false), QStringLiteral("log upload"));
}

// The deadline counts from the newest entry: with an interval of 5 seconds, say, entries at 0 and
// 3 seconds leave together at 8. The reply list is emptied before the loop because abort() can
// emit finished at once, and runFlush() then erases from that same list.
void LoggingService::scheduleFlush() {
    m_flushDeadline = m_clock->monotonicNow() + flushInterval;
    // An upload that the timer started gives way to the new entry: it fails as cancelled and its
    // batch goes back to the queue, to leave with the next flush.
    for (const auto& reply : std::exchange(m_timerReplies, {}))
        if (reply)
            reply->abort();
    // One sleeping timer is enough: when it wakes it reads the deadline again and sleeps on if
    // that has moved.
    if (!m_timerSleeping) {
        m_timerSleeping = true;
        model::launch(this, flushTimer(), QStringLiteral("log flush timer"));
    }
}

QCoro::Task<void> LoggingService::flushTimer() {
    const auto alive = m_alive;
    model::Clock* clock = m_clock;
    for (;;) {
        // Computed anew on each round, since entries logged during the sleep move the deadline.
        const auto remaining = m_flushDeadline - clock->monotonicNow();
        if (remaining <= model::Clock::Duration::zero())
            break;
        co_await clock->sleep(remaining);
        if (!*alive)
            co_return;
    }
    // Cleared before the upload starts, so that an entry logged while it runs can start a new
    // timer.
    m_timerSleeping = false;
    co_await runFlush(true);
}

// Its replies are not listed in m_timerReplies, so a new entry does not abort them.
QCoro::Task<void> LoggingService::flush() {
    return runFlush(false);
}

QCoro::Task<void> LoggingService::runFlush(bool fromTimer) {
    // Without a connection the entries stay queued; handleNetworkRestored() starts the upload
    // later.
    if (m_pending.empty() || !m_isConnected)
        co_return;
    const auto alive = m_alive;
    std::vector<Pending> batch;
    // The whole queue is taken before the first wait. Entries logged during the upload go into the
    // emptied queue, and a second run cannot send the same ones again.
    batch.swap(m_pending);

    // Entries leave for the server they were logged under, in their order.
    std::vector<std::pair<LogDestination, std::vector<Pending>>> groups;
    // Entries logged under A, B, A become two uploads: A with the first and third, then B with the
    // second.
    for (auto& p : batch) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return g.first == p.destination; });
        if (it == groups.end()) {
            groups.emplace_back(p.destination, std::vector<Pending>{});
            it = groups.end() - 1;
        }
        it->second.push_back(std::move(p));
    }

    std::vector<Pending> failed;
    for (auto& [destination, items] : groups) {
        const auto token = m_accounts ? m_accounts->token(destination) : std::nullopt;
        if (!token || token->isEmpty())
            continue; // nobody to send them as: dropped
        const auto url = api::webURL(destination.serverURL + QStringLiteral("/api/logs"));
        if (!url)
            continue; // nowhere to send them: lost
        LogRequest body;
        // Copied, not moved, because the items themselves go back to the queue if the upload
        // fails.
        for (const auto& p : items)
            body.logs.push_back(p.entry);
        QByteArray bytes;
        try {
            bytes = model::plainJSONEncoder().encode(body);
        } catch (const model::EncodingError&) {
            // An encoding failure keeps this group for a later flush and goes on with the next
            // one.
            std::move(items.begin(), items.end(), std::back_inserter(failed));
            continue;
        }
        QNetworkRequest request(*url);
        request.setTransferTimeout(kUploadTimeoutMs);
        // The token stays with the server it belongs to.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::SameOriginRedirectPolicy);
        request.setRawHeader("Content-Type", "application/json");
        request.setRawHeader("Authorization", QByteArrayLiteral("Bearer ") + token->toUtf8());
        QNetworkReply* reply = m_network->post(request, bytes);
        if (fromTimer)
            m_timerReplies.emplace_back(reply);
        ++m_uploadsInFlight;
        // Resumes also when the reply goes with the network manager (this service destroyed).
        auto finished = model::signalOrGone(reply, &QNetworkReply::finished);
        co_await finished;
        // After the service is gone neither its members nor the reply may be used, so the run ends
        // here with the rest of its batch.
        if (!*alive)
            co_return;
        --m_uploadsInFlight;
        std::erase_if(m_timerReplies, [reply](const QPointer<QNetworkReply>& r) { return !r || r == reply; });
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        const bool transportFailed = reply->error() != QNetworkReply::NoError;
        reply->deleteLater();
        // When the server has answered, only 201 counts as delivered, so 200 or 401 puts the group
        // back, and a transport error after a 201 does not. Without a status, as after an abort
        // before the answer, the transport error decides.
        if (status.isValid() ? status.toInt() != 201 : transportFailed)
            std::move(items.begin(), items.end(), std::back_inserter(failed));
    }

    // The failed entries go back ahead of those logged meanwhile; the oldest beyond the bound go.
    m_pending.insert(m_pending.begin(), std::make_move_iterator(failed.begin()),
                     std::make_move_iterator(failed.end()));
    // Needed again here, because the returned entries and the new ones together can exceed the
    // bound. No timer is started for them; they leave with the next flush.
    trimPending();
}

// Drops from the front, where the oldest are: with a bound of 100 and 130 entries waiting, the
// first 30 go.
void LoggingService::trimPending() {
    if (m_pending.size() > maxPendingLogs)
        m_pending.erase(m_pending.begin(),
                        m_pending.begin() + static_cast<std::ptrdiff_t>(m_pending.size() - maxPendingLogs));
}

// Connected before the start so that the monitor's first report is not missed. Each call adds
// another connection, so it should be called once.
void LoggingService::startNetworkMonitor() {
    connect(m_monitor.get(), &NetworkMonitor::pathChanged, this,
            [this](bool usable) { handleNetworkRestored(usable); });
    m_monitor->start();
}

// Runs for every report, also for a lost connection. Only the change from unusable to usable
// starts an upload, so repeated reports of a working network do not.
void LoggingService::handleNetworkRestored(bool usable) {
    const bool wasConnected = m_isConnected;
    m_isConnected = usable;
    if (!usable || wasConnected || m_pending.empty())
        return;
    model::launch(this, runFlush(false), QStringLiteral("log upload"));
}

// Sends a HEAD request without a token. An unusable address, a timeout and a status other than 200
// all give false, as does the service being destroyed during the wait.
QCoro::Task<bool> LoggingService::probeServer() {
    const auto url = api::webURL(ServerConfig::currentServerURL(*m_settings) + QStringLiteral("/health"));
    if (!url)
        co_return false;
    const auto alive = m_alive;
    QNetworkRequest request(*url);
    request.setTransferTimeout(kProbeTimeoutMs);
    QNetworkReply* reply = m_network->head(request);
    auto finished = model::signalOrGone(reply, &QNetworkReply::finished);
    co_await finished;
    if (!*alive)
        co_return false;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    reply->deleteLater();
    co_return status.isValid() && status.toInt() == 200;
}

// Returns copies of the waiting entries. Those in an upload under way are not among them, as
// runFlush() has taken them out of the queue.
std::vector<LogEntry> LoggingService::pendingLogs() const {
    std::vector<LogEntry> out;
    out.reserve(m_pending.size());
    for (const auto& p : m_pending)
        out.push_back(p.entry);
    return out;
}

} // namespace tarvik::services
