/*
 * Runs one coroutine loop per started stream, which opens a connection, reads its lines until it
 * ends and then waits before the next try. Data lines that carry a known event type lead to a
 * delayed world-list load. Two counters steer the coroutines: raising m_loop retires the running
 * loop, and raising m_refresh retires a pending load. Since each suspended coroutine may resume
 * after the service is gone, it holds the shared m_alive flag and tests it before it touches a
 * member.
 */
#include "UserStreamService.h"

#include "model/coding/CodingJSON.h"

#include "api/APIEnvironment.h"
#include "api/URLSafety.h"
#include "model/coding/Coding.h"
#include "model/coding/DecodingError.h"
#include "model/core/Log.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"

#include <QNetworkRequest>

namespace tarvik::services::live {

namespace {

const QString kSource = QStringLiteral("UserStream");

// The "type" text of a data line's JSON object; nothing for anything else.
std::optional<QString> eventType(const QByteArray& payload) {
    // A line that is not valid JSON makes the parser throw; the catch turns that into "no type",
    // so one bad line is skipped and the connection stays open.
    try {
        const boost::json::value json = model::parseJSON(payload);
        const auto* object = json.if_object();
        if (!object)
            return std::nullopt;
        const model::KeyedReader reader(*object, model::plainJSONDecoder().options(), {});
        return reader.lenient<QString>("type");
    } catch (const model::DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

UserStreamService::UserStreamService(Options options, QObject* parent)
    : QObject(parent)
    , m_environment(options.environment)
    , m_sharedDefaults(options.sharedDefaults)
    , m_loadWorldList(std::move(options.loadWorldList))
    , m_clock(options.clock ? options.clock : &model::Clock::system())
    , m_limits(options.limits) {
    Q_ASSERT(m_environment && m_sharedDefaults);
}

// The flag is cleared first, so a coroutine that resumes because of the cancel below, or at a
// later time, finds it false and returns without touching members.
UserStreamService::~UserStreamService() {
    *m_alive = false;
    ++m_loop;
    ++m_refresh;
    if (m_connection)
        m_connection->cancel();
}

// A second call for the same account changes nothing, even when the loop has already ended by
// itself, because m_streamStarted is cleared only by stop(). For another account the old loop is
// retired before its connection is cancelled, so it cannot reconnect.
void UserStreamService::start() {
    const std::optional<QString> account = m_sharedDefaults->text(ServerConfig::activeAccountKey);
    if (m_streamStarted) {
        if (m_accountId == account)
            return;
        ++m_loop;
        if (auto* open = std::exchange(m_connection, nullptr))
            open->cancel();
    }
    // Compared before m_accountId is overwritten. With no earlier account this gives false; going
    // from account "a" to "b" gives true. stop() keeps the old id, so a switch made while stopped
    // is noticed too.
    m_catchUpOnHello = m_accountId.has_value() && m_accountId != account;
    m_accountId = account;
    m_streamStarted = true;
    runLoop(++m_loop);
}

void UserStreamService::stop() {
    m_streamStarted = false;
    ++m_loop;
    if (auto* open = std::exchange(m_connection, nullptr))
        open->cancel();
    ++m_refresh;
}

// The loop number is tested before each attempt and again after it, because start() or stop() may
// have run during the await. `renewed` lives here, outside the single attempt, so that the retry
// after a renewal still knows one was made.
QCoro::Task<void> UserStreamService::runLoop(quint64 loop) {
    const auto alive = m_alive;
    int failures = 0;
    bool renewed = false;
    for (;;) {
        if (!*alive || !isCurrent(loop))
            co_return;
        const Outcome outcome = co_await connectOnce(loop, renewed);
        if (!*alive || !isCurrent(loop))
            co_return;
        switch (outcome) {
        case Outcome::stop:
            co_return;
        case Outcome::retryAtOnce:
            continue;
        case Outcome::ended:
            // A stream that was accepted and ended without an error clears the count: after three
            // failures in a row the delay is computed from 3, after such an end from 0.
            failures = 0;
            break;
        case Outcome::failed:
            ++failures;
            break;
        }
        // Events may have been sent while no connection was open, so the next "hello" must cause a
        // load. The immediate retry after a renewal skips both this line and the delay.
        m_catchUpOnHello = true;
        co_await m_clock->sleep(reconnectDelay(failures));
    }
}

QCoro::Task<UserStreamService::Outcome> UserStreamService::connectOnce(quint64 loop, bool& renewed) {
    using Kind = EventStreamConnection::Step::Kind;
    const auto alive = m_alive;

    const auto token = m_environment->currentToken();
    if (!token)
        co_return Outcome::stop;
    const auto url = api::webURL(m_environment->currentServerURL() + QStringLiteral("/api/me/stream"));
    if (!url)
        co_return Outcome::stop;

    QNetworkRequest request(*url);
    request.setRawHeader("Accept", "text/event-stream");
    request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    auto connection = std::make_unique<EventStreamConnection>(request, m_limits);
    m_connection = connection.get();
    // Clears m_connection only while it still points at this attempt's connection; start() or
    // stop() may have emptied it, and a newer loop may have stored its own.
    auto finish = [&](Outcome outcome) {
        if (*alive && m_connection == connection.get())
            m_connection = nullptr;
        return outcome;
    };

    auto step = co_await connection->next();
    if (!*alive)
        co_return Outcome::stop;
    if (step.kind == Kind::end) {
        if (step.cancelled || !isCurrent(loop))
            co_return finish(Outcome::stop);
        if (!step.notHttp)
            model::logDebug(QStringLiteral("[UserStream] Connection lost: ") + step.error.value_or(QString()),
                            kSource);
        co_return finish(Outcome::failed);
    }
    if (step.status == 401 || step.status == 403 || step.status == 404) {
        model::logWarn(QStringLiteral("[UserStream] HTTP %1 — not reconnecting").arg(step.status), kSource);
        // The refused connection is unregistered and then destroyed before the renewal is awaited,
        // so m_connection never points at a freed object while start() or stop() can run.
        if (step.status == 401 && !renewed) {
            renewed = true;
            finish(Outcome::stop);
            connection.reset();
            bool ok = false;
            try {
                ok = co_await m_environment->renewSignIn();
            } catch (...) {
                ok = false;
            }
            if (!*alive || !isCurrent(loop))
                co_return Outcome::stop;
            co_return ok ? Outcome::retryAtOnce : Outcome::stop;
        }
        co_return finish(Outcome::stop);
    }
    if (step.status != 200) {
        model::logWarn(QStringLiteral("[UserStream] HTTP %1").arg(step.status), kSource);
        co_return finish(Outcome::failed);
    }

    // An accepted stream restores the right to one renewal, so a token that expires hours later
    // can be renewed again. Without this, the second expiry in one loop would end it.
    renewed = false;
    for (;;) {
        step = co_await connection->next();
        if (!*alive)
            co_return Outcome::stop;
        if (!isCurrent(loop))
            co_return finish(Outcome::stop);
        if (step.kind == Kind::line) {
            dispatch(step.line);
            continue;
        }
        if (step.kind != Kind::end)
            continue;
        if (step.cancelled)
            co_return finish(Outcome::stop);
        if (step.error) {
            model::logDebug(QStringLiteral("[UserStream] Connection lost: ") + *step.error, kSource);
            co_return finish(Outcome::failed);
        }
        co_return finish(Outcome::ended);
    }
}

void UserStreamService::dispatch(const QByteArray& line) {
    // The space is part of the prefix, so event names, blank lines and "data:" without a space are
    // ignored.
    static const QByteArray prefix = QByteArrayLiteral("data: ");
    if (!line.startsWith(prefix))
        return;
    const auto type = eventType(line.mid(prefix.size()));
    if (!type)
        return;
    if (*type == u"hello") {
        if (m_catchUpOnHello)
            scheduleRefresh();
        m_catchUpOnHello = false;
    } else if (*type == u"memberships") {
        scheduleRefresh();
    }
}

// Each call retires the load still waiting. Events at 0, 100 and 200 ms give numbers 1, 2 and 3;
// only number 3 still matches when its wait ends, so one load starts at 500 ms.
void UserStreamService::scheduleRefresh() {
    refreshWorldList(++m_refresh);
}

QCoro::Task<void> UserStreamService::refreshWorldList(quint64 refresh) {
    const auto alive = m_alive;
    model::Clock& clock = *m_clock;
    co_await clock.sleep(refreshDebounce);
    // The number is tested only before the load: stop() or a newer event cancels a waiting load,
    // while one that has begun runs on.
    if (!*alive || refresh != m_refresh)
        co_return;
    model::logDebug(QStringLiteral("[UserStream] memberships → refresh world list"), kSource);
    if (m_loadWorldList)
        co_await m_loadWorldList();
}

} // namespace tarvik::services::live
