/*
 * Loads a page's job and keeps it fresh through launched coroutines that hand their results to the
 * host. loadJob() is the one path for that data, server first and then cache; opening, hydration
 * and refreshes go through it. refreshJob() decides whether a load is due, for both the poll and
 * the activation check. These coroutines share state such as m_wasOnline and can interleave at a
 * co_await, so after waiting they check that the loader still exists before they touch it.
 */
#include "jobs/browser/JobPageLoader.h"

#include "jobs/browser/JobPageRules.h"

#include "api/APIError.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "services/auth/AuthService.h"
#include "services/jobs/JobsService.h"
#include "store/cache/CacheService.h"

#include <QPointer>

#include <chrono>
#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::jobs::browser {

namespace {

const QString kSource = u"JobDetailView"_s;

} // namespace

JobPageLoader::JobPageLoader(const JobPageServices& services, Host& host, QString sceneId)
    : m_services(services)
    , m_host(host)
    , m_sceneId(std::move(sceneId)) {}

// Without a connectivity hook the network counts as up.
bool JobPageLoader::isConnected() const {
    return m_services.isConnected ? m_services.isConnected() : true;
}

void JobPageLoader::start() {
    model::launch(this, openingTask(), u"[JobDetailView] opening"_s);
    startPoll();
}

void JobPageLoader::stop() {
    ++m_pollGeneration; // the poll loop ends at its next wake
}

void JobPageLoader::hydrate() {
    if (isNewJob(m_host.jobId()) || m_hasHydrated)
        return;
    // Set before the launch, so a second call during the load does not start another.
    m_hasHydrated = true;
    model::launch(this, loadJob(), u"[JobDetailView] hydration"_s);
}

QCoro::Task<void> JobPageLoader::openingTask() {
    QPointer<JobPageLoader> self(this);
    if (!isNewJob(m_host.jobId()) && !m_host.hasJob()) {
        co_await loadJob();
        if (!self)
            co_return;
        m_hasHydrated = true;
    }
    // Starts the age count for the poll even when the job was already held and nothing was loaded.
    m_lastHardRefreshAt = m_services.clock.now();
    m_wasOnline = isConnected();
}

void JobPageLoader::startPoll() {
    // Raising the number retires an older loop: one started as 3 finds 4 at its next check and
    // ends.
    const quint64 generation = ++m_pollGeneration;
    model::launch(this, pollLoop(generation), u"[JobDetailView] poll"_s);
}

QCoro::Task<void> JobPageLoader::pollLoop(quint64 generation) {
    QPointer<JobPageLoader> self(this);
    model::Clock& clock = m_services.clock;
    const auto live = [&] { return self && self->m_pollGeneration == generation; };
    while (live()) {
        // Read anew each round, so a failure shortens the next wait to 5 seconds and a recovery
        // brings back 30.
        const int seconds = m_host.loadError() ? errorPollSeconds : pollSeconds;
        try {
            co_await clock.sleep(std::chrono::seconds(seconds));
        } catch (const model::ClockStopped&) {
            co_return;
        } catch (...) {
        }
        if (!live())
            co_return;
        const bool online = isConnected();
        // The network has just returned, so the job is loaded whatever its age. A chat failure
        // that still stands is then cleared without a probe.
        if (online && !m_wasOnline) {
            co_await refreshJob(true);
            if (!live())
                co_return;
            if (m_host.loadError())
                m_host.serverAnswered();
        } else if (m_host.loadError()) {
            // While the chat failure stands, the round only probes and refreshes nothing. Without
            // a probe hook the server is taken to answer.
            const bool answers = m_services.probeServer ? co_await m_services.probeServer() : true;
            if (!live())
                co_return;
            if (answers)
                m_host.serverAnswered();
        } else {
            co_await refreshJob(false);
            if (!live())
                co_return;
        }
        m_wasOnline = online;
    }
}

void JobPageLoader::applicationActivated() {
    model::launch(this, activationCheck(), u"[JobDetailView] activation"_s);
}

QCoro::Task<void> JobPageLoader::activationCheck() {
    QPointer<JobPageLoader> self(this);
    const bool online = isConnected();
    // Read before the first await, as the poll loop may change m_wasOnline in the meantime.
    const bool wasOnline = m_wasOnline;
    if (online && !wasOnline) {
        co_await refreshJob(true);
        if (!self)
            co_return;
    }
    if (m_host.loadError()) {
        const bool answers = m_services.probeServer ? co_await m_services.probeServer() : true;
        if (!self)
            co_return;
        if (answers)
            m_host.serverAnswered();
    }
    if (online && wasOnline) {
        co_await refreshJob(false);
        if (!self)
            co_return;
    }
    m_wasOnline = online;
}

QCoro::Task<void> JobPageLoader::loadJob() {
    QPointer<JobPageLoader> self(this);
    const QString jobId = m_host.jobId();
    const QString sceneId = m_sceneId;
    services::JobsService& jobs = m_services.jobs;
    store::CacheService& cache = m_services.cache;
    model::Clock& clock = m_services.clock;
    // A load answers only for the job it was started for.
    const auto current = [&] { return self && self->m_host.jobId() == jobId; };

    std::optional<services::JobResponse> response;
    // Kept for after the try block, because the cache must be awaited and co_await is not allowed
    // in a catch handler.
    std::exception_ptr failure;
    const auto token = m_services.auth.currentToken();
    if (!token) {
        // Being signed out is treated as a failed fetch, so a cached conversation can still be
        // shown.
        failure = std::make_exception_ptr(services::JobsServiceError::unauthorized());
    } else {
        try {
            response = co_await jobs.fetchJob(jobId, *token);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!current())
        co_return;
    if (response) {
        const model::Conversation conversation =
            services::JobsService::toConversation(*response, sceneId, clock.now());
        m_host.conversationLoaded(conversation);
        co_await cache.saveConversation(conversation);
        if (!current())
            co_return;
        m_host.jobLoaded(jobFromResponse(*response, conversation, jobId, sceneId, clock.now()));
        co_return;
    }
    model::logError(u"Failed to load job: "_s + api::describeError(failure), std::nullopt, kSource);
    auto cached = co_await cache.loadConversation(jobId);
    if (!current())
        co_return;
    if (!cached) {
        m_host.nothingLoaded();
        co_return;
    }
    model::logInfo(u"Loaded conversation from cache"_s, kSource);
    model::Job job = jobFromConversation(*cached, jobId, sceneId);
    m_host.cachedConversationLoaded(std::move(*cached), std::move(job));
}

QCoro::Task<void> JobPageLoader::refreshJob(bool hard) {
    QPointer<JobPageLoader> self(this);
    m_host.refreshChat();
    const auto now = m_services.clock.now();
    // A soft refresh loads only past the limit: at exactly 120 seconds it stops here, at 121 it
    // goes on.
    if (!hard && m_lastHardRefreshAt && now.secondsSince(*m_lastHardRefreshAt) <= hardRefreshAgeSeconds)
        co_return;
    if (m_isRefreshingJob)
        co_return;
    m_isRefreshingJob = true;
    co_await loadJob();
    if (!self)
        co_return;
    // Stamped after a failed load too, since loadJob() returns normally then; soft refreshes wait
    // out the full age before they load again.
    m_lastHardRefreshAt = m_services.clock.now();
    m_isRefreshingJob = false;
}

} // namespace tarvik::jobs::browser
