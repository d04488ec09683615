/*
 * Presents one scheduled job and runs its actions as coroutines against the installed services.
 * Most getters read through job(), so after a store change storeChanged() only has to signal for
 * the views to fetch current values; the paused state, the runs and the open picker are held here
 * instead. The coroutines keep a QPointer to the model and test it after waiting, before they
 * touch members again. Editing goes through a picker model owned by the page, whose result comes
 * back through applySchedule().
 */
#include "jobs/schedules/ScheduledJobPageModel.h"

#include "api/APIError.h"
#include "jobs/schedules/RelativeText.h"
#include "jobs/schedules/SchedulePickerModel.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "services/jobs/JobsService.h"

#include <QVariantMap>

namespace tarvik::jobs::schedules {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString logSource = u"ScheduledJobDetailView"_s;

void logFailure(const QString& what, const std::exception_ptr& error) {
    model::logError(what + api::describeError(error), std::nullopt, logSource);
}

// Keeps three cases apart: no schedule gives nullopt, a paused one false and an active one true,
// so storeChanged() can tell a vanished schedule from a paused one.
std::optional<bool> enabledOf(const model::Job& job) {
    if (!job.schedule)
        return std::nullopt;
    return job.schedule->enabled;
}

} // namespace

ScheduledJobPageModel::ScheduledJobPageModel(ScheduledJobServices services, model::Job initialJob,
                                             QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_initialJob(std::move(initialJob)) {
    // A job without a schedule starts paused.
    m_isPaused = !(m_initialJob.schedule && m_initialJob.schedule->enabled);
    // The baseline for storeChanged(), taken before the watch begins so that the first
    // notification has a value to compare with.
    m_lastEnabled = enabledOf(job());
    if (m_services.watchStore)
        m_services.watchStore(this, [this] { storeChanged(); });
}

ScheduledJobPageModel::~ScheduledJobPageModel() = default;

// Searches the store on each call and returns a copy. A getter that needs several fields of the
// schedule therefore takes it once, so that the fields belong together.
model::Job ScheduledJobPageModel::job() const {
    if (m_services.jobs)
        for (const model::Job& held : m_services.jobs(m_initialJob.sceneId))
            if (held.id == m_initialJob.id)
                return held;
    return m_initialJob;
}

QString ScheduledJobPageModel::triggerSymbol() const {
    const auto schedule = job().schedule;
    // An absent trigger kind does not equal the text, so such a schedule gets the clock, as does a
    // job without a schedule.
    return schedule && schedule->triggerKind == u"webhook"_s ? u"bolt.horizontal.circle"_s : u"clock"_s;
}

QString ScheduledJobPageModel::summary() const {
    const auto schedule = job().schedule;
    return schedule ? schedule->summary() : QString();
}

bool ScheduledJobPageModel::showsNextRun() const {
    // Uses the page's own paused state, so the next run disappears as soon as a pause is asked
    // for, before the store confirms it.
    return job().nextRunAt.has_value() && !m_isPaused;
}

QString ScheduledJobPageModel::nextRunText() const {
    const auto next = job().nextRunAt;
    if (!next || m_isPaused)
        return {};
    const model::TKDate now = m_services.clock ? m_services.clock->now() : model::TKDate::systemNow();
    return relativeDistance(*next, now);
}

QString ScheduledJobPageModel::webhookURL() const {
    const auto schedule = job().schedule;
    return schedule && schedule->inboundURL ? *schedule->inboundURL : QString();
}

bool ScheduledJobPageModel::offersEditSchedule() const {
    const auto schedule = job().schedule;
    // Editing is withheld only for a trigger kind that is present and is not "timer"; a job
    // without a schedule, or a schedule without a kind, can still be edited.
    return !(schedule && schedule->triggerKind && *schedule->triggerKind != u"timer"_s);
}

QString ScheduledJobPageModel::runsWhat() const {
    const auto schedule = job().schedule;
    if (!schedule)
        return {};
    // Tested before the prompt, so a schedule that has both counts as a program.
    if (schedule->isProgram())
        return u"program"_s;
    if (schedule->prompt && !schedule->prompt->isEmpty())
        return u"prompt"_s;
    return {};
}

QVariantList ScheduledJobPageModel::steps() const {
    QVariantList rows;
    const auto schedule = job().schedule;
    if (schedule && schedule->steps)
        for (const auto& step : *schedule->steps)
            rows.push_back(QVariantMap{{u"title"_s, step.title}, {u"depth"_s, step.depth}});
    return rows;
}

QString ScheduledJobPageModel::prompt() const {
    const auto schedule = job().schedule;
    return schedule && schedule->prompt ? *schedule->prompt : QString();
}

bool ScheduledJobPageModel::promptIsLong() const {
    // The limit itself still counts as short: a size of 400 gives false, 401 gives true. The size
    // is in UTF-16 units, so a character outside the basic plane counts twice.
    return prompt().size() > longPromptLength;
}

QString ScheduledJobPageModel::runStatusSymbol(const model::Job& run) {
    // The symbol is derived from the tone, so the two cannot disagree about a run.
    const QString tone = runStatusTone(run);
    if (tone == u"accent"_s)
        return u"circle.dotted"_s;
    return tone == u"success"_s ? u"checkmark.circle.fill"_s : u"xmark.circle.fill"_s;
}

QString ScheduledJobPageModel::runStatusTone(const model::Job& run) {
    if (run.isRunning())
        return u"accent"_s;
    // A failed run is finished, but it is marked as the failure it is.
    if (run.runStatus == u"failed"_s)
        return u"failure"_s;
    // A run that is neither running nor finished also ends up as a failure.
    return run.isFinished() ? u"success"_s : u"failure"_s;
}

QVariantList ScheduledJobPageModel::runRows() const {
    QVariantList rows;
    const model::TKDate now = m_services.clock ? m_services.clock->now() : model::TKDate::systemNow();
    for (const model::Job& run : m_runs)
        rows.push_back(QVariantMap{{u"id"_s, run.id},
                                   {u"sceneId"_s, run.sceneId},
                                   {u"title"_s, run.title},
                                   {u"ago"_s, QString(relativeDistance(run.createdAt, now) + u" ago"_s)},
                                   {u"symbol"_s, runStatusSymbol(run)},
                                   {u"tone"_s, runStatusTone(run)}});
    return rows;
}

void ScheduledJobPageModel::storeChanged() {
    const auto enabled = enabledOf(job());
    // Compared with the last value seen in the store, not with m_isPaused, so unrelated store
    // changes do not undo a toggle still on its way. If the store says true and the user pauses, a
    // change that still says true leaves the page paused; the later false then sets the same state
    // again.
    if (enabled != m_lastEnabled) {
        m_lastEnabled = enabled;
        // When the schedule has vanished there is no value to follow, and the page keeps its
        // paused state.
        if (enabled)
            m_isPaused = !*enabled;
    }
    Q_EMIT changed();
    // nextRunText is bound to clockTicked and not to changed, so a new run time needs this signal
    // as well.
    Q_EMIT clockTicked();
}

void ScheduledJobPageModel::appear() {
    // Each showing takes a new number; one whose scene load ends after a later showing has begun
    // stops there and leaves the runs to the later one.
    model::launch(this, appearTask(++m_appearance), u"scheduled job appearance"_s);
}

QCoro::Task<void> ScheduledJobPageModel::appearTask(quint64 appearance) {
    QPointer<ScheduledJobPageModel> self(this);
    if (m_services.loadScene)
        co_await m_services.loadScene(m_initialJob.sceneId);
    if (!self || appearance != m_appearance)
        co_return;
    co_await loadRuns();
    if (self)
        Q_EMIT actionFinished(u"appear"_s);
}

QCoro::Task<void> ScheduledJobPageModel::loadRuns() {
    QPointer<ScheduledJobPageModel> self(this);
    std::vector<model::Job> runs;
    try {
        if (m_services.fetchRuns)
            runs = co_await m_services.fetchRuns(m_initialJob.id, m_initialJob.sceneId);
    } catch (...) {
        // A failed fetch empties the list, so runs from an earlier load are not kept.
        runs.clear();
    }
    if (!self)
        co_return;
    m_runs = std::move(runs);
    Q_EMIT runsChanged();
}

void ScheduledJobPageModel::togglePause() {
    model::launch(this, pauseTask(), u"scheduled job pause"_s);
}

QCoro::Task<void> ScheduledJobPageModel::pauseTask() {
    QPointer<ScheduledJobPageModel> self(this);
    const auto token = m_services.token ? m_services.token() : std::nullopt;
    if (!token || !m_services.jobsService) {
        Q_EMIT actionFinished(u"pause"_s);
        co_return;
    }
    // Flipped before the request so the page answers at once. From running, m_isPaused becomes
    // true and the payload carries enabled = false. The test above comes first, so without a token
    // or a service nothing flips.
    m_isPaused = !m_isPaused;
    Q_EMIT changed();
    services::SchedulePayload payload;
    payload.enabled = !m_isPaused;
    const QString id = job().id;
    std::exception_ptr failure;
    try {
        co_await m_services.jobsService->updateSchedule(id, std::nullopt, payload, *token);
    } catch (...) {
        // The exception is carried out of the handler so that the pointer can be tested before the
        // members are rolled back.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_isPaused = !m_isPaused;
        Q_EMIT changed();
        logFailure(u"Failed to toggle pause: "_s, failure);
    }
    Q_EMIT actionFinished(u"pause"_s);
}

void ScheduledJobPageModel::runNow() {
    model::launch(this, runNowTask(), u"scheduled job run"_s);
}

QCoro::Task<void> ScheduledJobPageModel::runNowTask() {
    QPointer<ScheduledJobPageModel> self(this);
    const auto token = m_services.token ? m_services.token() : std::nullopt;
    if (!token || !m_services.jobsService) {
        Q_EMIT actionFinished(u"run"_s);
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await m_services.jobsService->triggerSchedule(job().id, *token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        logFailure(u"Failed to trigger job: "_s, failure);
        Q_EMIT actionFinished(u"run"_s);
        co_return;
    }
    model::Clock& clock = m_services.clock ? *m_services.clock : model::Clock::system();
    // The scene and the runs are read again one second after the trigger was accepted. A stopped
    // clock only cuts the wait short; the reload still follows.
    try {
        co_await clock.sleep(1s);
    } catch (const model::ClockStopped&) {
    }
    if (!self)
        co_return;
    if (m_services.loadScene)
        co_await m_services.loadScene(m_initialJob.sceneId);
    if (!self)
        co_return;
    co_await loadRuns();
    if (self)
        Q_EMIT actionFinished(u"run"_s);
}

void ScheduledJobPageModel::editSchedule() {
    if (m_picker)
        m_picker->deleteLater();
    // An installed preview takes precedence, and the jobs client serves as the fallback. With
    // neither, the picker works without previews.
    SchedulePickerServices::Preview preview = m_services.preview;
    if (!preview && m_services.jobsService)
        preview = SchedulePickerServices::through(*m_services.jobsService);
    SchedulePickerServices services{std::move(preview), m_services.token, m_services.clock, m_services.zone};
    QPointer<ScheduledJobPageModel> self(this);
    // The page owns the picker. On "Done" the picker calls this callback first and then emits
    // finished, so the payload has been handed over before closeSchedulePicker() runs.
    m_picker = new SchedulePickerModel(
        std::move(services), job().schedule,
        [self](std::optional<services::SchedulePayload> payload) {
            if (self)
                self->applySchedule(std::move(payload));
        },
        this);
    connect(m_picker, &SchedulePickerModel::finished, this, &ScheduledJobPageModel::closeSchedulePicker);
    Q_EMIT schedulePickerChanged();
}

void ScheduledJobPageModel::closeSchedulePicker() {
    if (!m_picker)
        return;
    // This runs inside the picker's own finished signal, so the picker must outlive the call;
    // deleteLater() puts the deletion off until control is back in the event loop.
    m_picker->deleteLater();
    // The pointer would clear itself only on deletion, so it is reset now for the views to see no
    // picker when the signal arrives.
    m_picker = nullptr;
    Q_EMIT schedulePickerChanged();
}

void ScheduledJobPageModel::applySchedule(std::optional<services::SchedulePayload> payload) {
    if (!payload)
        return; // "Now" sends nothing
    model::launch(this, scheduleTask(std::move(*payload)), u"scheduled job re-schedule"_s);
}

QCoro::Task<void> ScheduledJobPageModel::scheduleTask(services::SchedulePayload payload) {
    QPointer<ScheduledJobPageModel> self(this);
    const auto token = m_services.token ? m_services.token() : std::nullopt;
    if (!token || !m_services.jobsService) {
        Q_EMIT actionFinished(u"schedule"_s);
        co_return;
    }
    try {
        // No page state changes here; the new schedule shows once the store's copy of the job has
        // changed and storeChanged() is called.
        co_await m_services.jobsService->updateSchedule(job().id, std::nullopt, payload, *token);
    } catch (...) {
        // Logging uses no member, so it can come before the pointer test and a failure is logged
        // even if the page has closed.
        logFailure(u"Failed to update schedule: "_s, std::current_exception());
    }
    if (self)
        Q_EMIT actionFinished(u"schedule"_s);
}

void ScheduledJobPageModel::deleteTrigger() {
    model::launch(this, deleteTask(), u"scheduled job delete"_s);
}

QCoro::Task<void> ScheduledJobPageModel::deleteTask() {
    QPointer<ScheduledJobPageModel> self(this);
    std::exception_ptr failure;
    try {
        if (m_services.deleteJob)
            co_await m_services.deleteJob(job());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // A failed delete leaves the page open, since only the other branch emits dismissed.
    if (failure)
        logFailure(u"Failed to delete scheduled job: "_s, failure);
    else
        Q_EMIT dismissed();
    Q_EMIT actionFinished(u"delete"_s);
}

void ScheduledJobPageModel::copyWebhookURL() {
    const QString url = webhookURL();
    // An empty address is not copied, so the clipboard keeps what it held.
    if (!url.isEmpty() && m_services.copyText)
        m_services.copyText(url);
}

void ScheduledJobPageModel::toggleFullPrompt() {
    m_showingFullPrompt = !m_showingFullPrompt;
    Q_EMIT changed();
}

void ScheduledJobPageModel::openRun(int index) {
    // The negative test comes before the cast, which would turn -1 into a huge unsigned number.
    if (index < 0 || static_cast<std::size_t>(index) >= m_runs.size())
        return;
    Q_EMIT openJob(m_runs[static_cast<std::size_t>(index)].sceneId,
                   m_runs[static_cast<std::size_t>(index)].id);
}

} // namespace tarvik::jobs::schedules
