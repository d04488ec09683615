/*
 * Keeps one scene's event stream open across lost connections, expired sign-ins and network
 * outages. connect() starts run(), which calls streamOnce() in a loop; that opens a connection,
 * hands body lines to readEvent() and returns an Outcome: stop, retry at once or back off. Between
 * attempts the loop sleeps on a Wait and then probes the server. m_loop numbers the loops, so an
 * older one ends after connect() or stop(); the flag behind m_alive is shared with the coroutines
 * and outlives the service. After a co_await, test that flag before touching any member.
 */
#include "SceneStreamService.h"

#include "api/APIEnvironment.h"
#include "api/URLSafety.h"
#include "model/core/Log.h"
#include "services/NetworkMonitor.h"

#include <QNetworkRequest>
#include <QUrlQuery>

namespace tarvik::services::live {

namespace {

const QString kSource = QStringLiteral("SceneStream");

void debug(const QString& message) {
    model::logDebug(message, kSource);
}
void info(const QString& message) {
    model::logInfo(message, kSource);
}
void warn(const QString& message) {
    model::logWarn(message, kSource);
}

} // namespace

// One pending wait of the reconnect loop. It ends exactly once: by its timer or, earlier, by the
// network path coming back, whichever takes it first.
struct SceneStreamService::Wait {
    std::coroutine_handle<> handle;
    bool done = false;

    void finish() {
        if (done)
            return;
        // Set before resuming, because the loop runs on inside resume() and the other waker may
        // still call finish() later; that call must find the wait already done.
        done = true;
        if (auto h = std::exchange(handle, {}))
            h.resume();
    }

    struct Awaiter {
        std::shared_ptr<Wait> wait;
        // A sleep that completes at once calls finish() before any handle is stored. Suspending
        // then would hang the loop, so a finished wait is passed straight through.
        bool await_ready() const noexcept { return wait->done; }
        void await_suspend(std::coroutine_handle<> h) noexcept { wait->handle = h; }
        void await_resume() const noexcept {}
    };
};

SceneStreamService::SceneStreamService(Options options, QObject* parent)
    : QObject(parent)
    , m_environment(options.environment)
    , m_clock(options.clock ? options.clock : &model::Clock::system())
    , m_probe(std::move(options.probe))
    , m_makeMonitor(std::move(options.makeMonitor))
    , m_limits(options.limits) {
    Q_ASSERT(m_environment);
    if (!m_makeMonitor)
        m_makeMonitor = [] { return std::make_unique<SystemNetworkMonitor>(); };
    // Without a probe each server counts as answering, so the loop only backs off and never enters
    // polling.
    if (!m_probe)
        m_probe = []() -> QCoro::Task<bool> { co_return true; };
}

SceneStreamService::~SceneStreamService() {
    // Every suspended task of this service checks the flag when it resumes and ends there.
    *m_alive = false;
    ++m_loop;
    ++m_pulse;
    // The connection is owned by the coroutine frame of streamOnce(), so it is only cancelled
    // here. The pending next() then yields its end, and the frame unwinds through its own copy of
    // the flag.
    if (m_connection)
        m_connection->cancel();
}

void SceneStreamService::connect(const QString& sceneId, const std::optional<QString>& head) {
    // This number marks the new loop. If scene A runs as loop 1 and connect() is called for scene
    // B, B gets 2 and A's loop leaves at its next isCurrent() check.
    const quint64 loop = ++m_loop;
    if (auto* open = std::exchange(m_connection, nullptr))
        open->cancel();
    setConnected(false);
    setSceneId(sceneId);
    startNetworkMonitor();
    run(sceneId, head, loop);
}

void SceneStreamService::stop() {
    ++m_loop;
    if (auto* open = std::exchange(m_connection, nullptr))
        open->cancel();
    // Retires a debounce still sleeping in firePulse(), which compares its own number with this
    // one when it wakes.
    ++m_pulse;
    m_pulsePending = false;
    m_monitor.reset();
    setConnected(false);
    setSceneId(std::nullopt);
    m_onPulse = nullptr;
    m_onReconnect = nullptr;
}

void SceneStreamService::setConsoleLines(std::map<QString, std::vector<model::ConsoleLine>> lines) {
    if (lines == m_consoleLines)
        return;
    m_consoleLines = std::move(lines);
    Q_EMIT consoleLinesChanged();
}

void SceneStreamService::setConnected(bool connected) {
    if (m_isConnected == connected)
        return;
    m_isConnected = connected;
    Q_EMIT isConnectedChanged();
}

void SceneStreamService::setSceneId(std::optional<QString> id) {
    if (m_sceneId == id)
        return;
    m_sceneId = std::move(id);
    Q_EMIT sceneIdChanged();
}

void SceneStreamService::markConnected() {
    // Read before the flag is set, so the first connection emits hasConnectedOnceChanged without
    // calling m_onReconnect, and a later one does the reverse.
    const bool before = m_hasConnectedOnce;
    setConnected(true);
    if (!m_hasConnectedOnce) {
        m_hasConnectedOnce = true;
        Q_EMIT hasConnectedOnceChanged();
    }
    if (before && m_onReconnect)
        m_onReconnect();
}

void SceneStreamService::startNetworkMonitor() {
    m_monitor = m_makeMonitor();
    if (!m_monitor)
        return;
    // Reports come on the monitor's thread; the connection delivers them on this one.
    QObject::connect(m_monitor.get(), &NetworkMonitor::pathChanged, this,
                     [this](bool usable) { handlePathUpdate(usable); });
    m_monitor->start();
}

void SceneStreamService::handlePathUpdate(bool satisfied) {
    const bool before = std::exchange(m_networkPathSatisfied, satisfied);
    if (!satisfied || before)
        return;
    debug(QStringLiteral("[SceneStream] Network path restored, waking retry"));
    // m_wait is emptied before finish(), since the resumed loop may store its next wait there
    // before finish() returns; clearing it afterwards would lose that one.
    if (auto wait = std::exchange(m_wait, nullptr))
        wait->finish();
}

QCoro::Task<void> SceneStreamService::sleepOrWakeOnNetwork(std::chrono::milliseconds duration) {
    auto wait = std::make_shared<Wait>();
    m_wait = wait;
    // The timer holds the wait, not the service: it ends the wait even when the service is gone,
    // so the suspended loop always resumes and sees that for itself.
    [](model::Clock& clock, std::chrono::milliseconds d, std::shared_ptr<Wait> w) -> QCoro::Task<void> {
        try {
            co_await clock.sleep(d);
        } catch (...) {
            // The clock stopped: end the wait all the same, so the loop resumes and unwinds.
        }
        w->finish();
    }(*m_clock, duration, wait);
    Wait::Awaiter awaiter{wait};
    co_await awaiter;
}

// The id and head are taken by value because this coroutine outlives the arguments of connect().
// streamOnce() can take references, as this frame holds the values while it awaits.
QCoro::Task<void> SceneStreamService::run(QString sceneId, std::optional<QString> head, quint64 loop) {
    const auto alive = m_alive;
    int failures = 0;
    bool renewed = false;
    for (;;) {
        if (!*alive || !isCurrent(loop))
            co_return;
        const Outcome outcome = co_await streamOnce(sceneId, head, loop, renewed);
        if (!*alive || !isCurrent(loop) || outcome == Outcome::stop)
            co_return;
        if (outcome == Outcome::retryAtOnce)
            continue;

        // With the path up and the probe answering, the waits alternate: failures 0 waits 1 s and
        // becomes 1, then 1 waits 2 s and attempt 2 resets it to 0. With the path down but the
        // probe answering, they grow: 1, 2, 4, 8, 16, then 30 s.
        const int attempt = failures + 1;
        const auto delay = reconnectDelay(failures);
        debug(
            QStringLiteral("[SceneStream] Reconnecting in %1s (attempt %2)").arg(delay.count()).arg(attempt));
        co_await sleepOrWakeOnNetwork(delay);
        if (!*alive)
            co_return;
        const bool pathOK = m_networkPathSatisfied;
        const bool answers = co_await m_probe();
        if (!*alive)
            co_return;
        if (answers) {
            if (!isCurrent(loop))
                co_return;
            // With the path up, a server that answers its probe is tried again soon.
            failures = (pathOK && attempt >= 2) ? 0 : attempt;
            continue;
        }
        warn(QStringLiteral("[SceneStream] Server unreachable (captive portal?), polling until reachable"));
        for (;;) {
            if (!isCurrent(loop))
                co_return;
            co_await sleepOrWakeOnNetwork(pollInterval);
            if (!*alive)
                co_return;
            const bool back = co_await m_probe();
            if (!*alive)
                co_return;
            if (back) {
                info(QStringLiteral("[SceneStream] Server reachable again, reconnecting"));
                if (!isCurrent(loop))
                    co_return;
                failures = 0;
                break;
            }
        }
    }
}

QCoro::Task<SceneStreamService::Outcome> SceneStreamService::streamOnce(const QString& sceneId,
                                                                        const std::optional<QString>& head,
                                                                        quint64 loop, bool& renewed) {
    using Kind = EventStreamConnection::Step::Kind;
    const auto alive = m_alive;

    const auto segment = api::idPathSegment(sceneId);
    auto url = segment ? api::webURL(m_environment->currentServerURL() + QStringLiteral("/api/scenes/") +
                                     *segment + QStringLiteral("/stream"))
                       : std::nullopt;
    if (!url)
        co_return Outcome::stop;
    if (head && !head->isEmpty()) {
        QUrlQuery query;
        // Encoded beforehand so that separators inside the head stay part of its value: "a&b" is
        // sent as "a%26b".
        query.addQueryItem(QStringLiteral("head"), QString::fromLatin1(QUrl::toPercentEncoding(*head)));
        url->setQuery(query);
    }

    QNetworkRequest request(*url);
    request.setRawHeader("Accept", "text/event-stream");
    // Read anew for each attempt, so the retry after a renewed sign-in picks up the current token.
    if (const auto token = m_environment->currentToken())
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());

    auto connection = std::make_unique<EventStreamConnection>(request, m_limits);
    m_connection = connection.get();
    // Whatever way this connection ends, the service forgets it and shows it as closed.
    auto finish = [&](Outcome outcome) {
        // A superseded loop must leave the members alone: m_connection and the connected state may
        // already belong to its successor.
        if (*alive && isCurrent(loop)) {
            if (m_connection == connection.get())
                m_connection = nullptr;
            setConnected(false);
        }
        return outcome;
    };

    auto step = co_await connection->next();
    if (!*alive)
        co_return Outcome::stop;
    if (step.kind == Kind::end) {
        if (step.cancelled || !isCurrent(loop))
            co_return finish(Outcome::stop);
        if (step.notHttp)
            co_return finish(Outcome::stop);
        warn(QStringLiteral("[SceneStream] Connection lost: ") + step.error.value_or(QString()));
        co_return finish(Outcome::reconnect);
    }

    switch (step.status) {
    case 200:
        break;
    case 401:
    case 403: {
        warn(QStringLiteral("[SceneStream] Auth failed (%1)").arg(step.status));
        // Only a 401 is worth a renewal, and only one in a row: renewed lives in run(), so a
        // second 401 straight after the retry stops the loop.
        if (step.status == 401 && !renewed) {
            renewed = true;
            // Called for its cleanup alone; the result is dropped. It must precede reset(), or
            // m_connection would point to a freed connection while the renewal is awaited.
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
    case 404:
        warn(QStringLiteral("[SceneStream] Scene not found"));
        co_return finish(Outcome::stop);
    // Any other status is retried after the back-off, such as a 500, or a 302, since the
    // connection does not follow redirects.
    default:
        warn(QStringLiteral("[SceneStream] HTTP %1").arg(step.status));
        co_return finish(Outcome::reconnect);
    }

    markConnected();
    renewed = false; // a later expiry may renew again
    for (;;) {
        step = co_await connection->next();
        if (!*alive)
            co_return Outcome::stop;
        if (!isCurrent(loop))
            co_return finish(Outcome::stop);
        switch (step.kind) {
        case Kind::line:
            readEvent(step.line);
            // readEvent() can start a debounce whose callback belongs to the owner, so the service
            // is checked again before the next line is read.
            if (!*alive)
                co_return Outcome::stop;
            continue;
        case Kind::status:
            continue;
        case Kind::end:
            if (step.cancelled)
                co_return finish(Outcome::stop);
            if (step.error)
                warn(QStringLiteral("[SceneStream] Connection lost: ") + *step.error);
            // A clean end logs nothing but reconnects just like a failed one.
            co_return finish(Outcome::reconnect);
        }
    }
}

} // namespace tarvik::services::live
