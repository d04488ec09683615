/*
 * Runs the composer's scheduled jobs: public calls change the draft through Host at once and
 * launch a coroutine for the server's part. An edit is held in two fields, the job being edited
 * and the draft it displaced, which beginEditing fills and endEditing clears. Saving and deleting
 * copy what they need, end the edit and then go to the server; a failed save opens the edit again.
 * Coroutines hold a QPointer to this object and check it after an await before they use members,
 * since the composer may be gone by then.
 */
#include "ComposerScheduling.h"

#include "ComposerLog.h"
#include "ComposerRules.h"

#include "jobs/schedules/SchedulePickerModel.h"
#include "kit/toast/ToastState.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "services/auth/AuthService.h"
#include "services/jobs/JobsService.h"
#include "store/DataStore.h"

#include <QPointer>
#include <QTimeZone>

#include <chrono>
#include <exception>

namespace tarvik::jobs::composer {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString scheduleType = u"tarvik/schedule"_s;

// A cell belongs to the job by type and external id, or by its own id alone: for job "sub_7" that
// is "ast_schedule_sub_7". The lookup in edit accepts the same two forms, so a change here belongs
// there too.
bool isScheduleCellOf(const model::Asset& asset, const QString& jobId) {
    return (asset.type == scheduleType && asset.externalId == jobId) ||
           asset.id == u"ast_schedule_"_s + jobId;
}

// The prompt comes from the argument, not from `config.prompt`, because callers may have settled
// on another text.
services::SchedulePayload payloadOf(const model::ScheduleConfig& config, const QString& prompt) {
    services::SchedulePayload p;
    p.cron = config.cron;
    p.intervalSeconds = config.intervalSeconds;
    p.enabled = config.enabled;
    p.anchors = config.anchors;
    p.runAs = config.runAs;
    p.prompt = prompt;
    return p;
}

// `config` with the schedule, anchors, run-as and prompt a payload carries.
model::ScheduleConfig withPayload(model::ScheduleConfig config, const services::SchedulePayload& payload) {
    config.cron = payload.cron;
    config.intervalSeconds = payload.intervalSeconds;
    config.enabled = payload.enabled;
    config.prompt = payload.prompt;
    config.anchors = payload.anchors;
    config.runAs = payload.runAs;
    return config;
}

// A prompt the server keeps in quotes ("…") is edited without them.
QString unquoted(QString prompt) {
    // The size check matters for a lone quote mark, which both starts and ends with one and would
    // come out empty. A quoted Hi has 4 characters, and mid(1, 2) leaves Hi.
    if (prompt.size() > 1 && prompt.startsWith(u'"') && prompt.endsWith(u'"'))
        return prompt.mid(1, prompt.size() - 2);
    return prompt;
}

} // namespace

ComposerScheduling::ComposerScheduling(Services services, Host& host)
    : m_services(services)
    , m_host(host) {}

void ComposerScheduling::create(ScheduledStart start) {
    model::launch(this, createScheduledJob(std::move(start)), u"scheduled job"_s);
}

QCoro::Task<void> ComposerScheduling::createScheduledJob(ScheduledStart start) {
    const QPointer<ComposerScheduling> self(this);
    // Read before the await, so the reload below concerns the scene the job was created in even if
    // the host has moved on.
    const QString sceneId = m_host.draftSceneId();
    try {
        auto create = m_services.jobs->createSubscription(sceneId, start.text, start.schedule, start.token);
        co_await std::move(create);
    } catch (const std::exception& e) {
        // Logging needs no member of this object, so it comes before the check and the failure is
        // recorded even when the composer is gone.
        logComposerError(u"Failed to create scheduled job: "_s + describeFailure(e));
        if (!self)
            co_return;
        // Everything goes back, the schedule too: a second send must not run the prompt at once.
        m_host.scheduledStartEnded(std::move(start));
        m_services.toast.setToast(
            kit::Toast{u"Failed to send — check your connection"_s, kit::ToastStyle::Error});
        co_return;
    }
    if (!self)
        co_return;
    auto reload = m_services.store.loadScene(sceneId);
    co_await std::move(reload);
    if (!self)
        co_return;
    // Success is reported after the reload, so the host hears of it once loadScene has finished.
    // An empty value means there is nothing to put back.
    m_host.scheduledStartEnded(std::nullopt);
}

schedules::SchedulePickerModel* ComposerScheduling::makePicker(QObject* owner) {
    schedules::SchedulePickerServices services;
    // Without a jobs service the picker gets no preview but can still choose a schedule.
    if (m_services.jobs)
        services.preview = schedules::SchedulePickerServices::through(*m_services.jobs);
    auto* auth = &m_services.auth;
    // The token is read when the picker asks for it, so a renewed one is picked up. The lambda and
    // the clock pointer refer to services that must outlive the picker.
    services.token = [auth] { return auth->currentToken(); };
    services.clock = &m_services.clock;
    services.zone = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    std::optional<model::ScheduleConfig> existing;
    if (const auto pending = m_host.draft().schedule)
        existing = withPayload({}, *pending);
    // The picker belongs to `owner` and may outlive this object, so its callback checks before it
    // reaches the host.
    const QPointer<ComposerScheduling> self(this);
    return new schedules::SchedulePickerModel(
        std::move(services), std::move(existing),
        [self](std::optional<services::SchedulePayload> schedule) {
            if (self)
                self->m_host.setDraftSchedule(std::move(schedule));
        },
        owner);
}

void ComposerScheduling::edit(const QString& jobId, const std::vector<model::Asset>& cells) {
    for (const auto& asset : cells) {
        if (asset.type == scheduleType && asset.externalId == jobId) {
            if (const auto schedule = asset.scheduleConfig()) {
                beginEditing(jobId, asset.name, schedule->prompt.value_or(QString()), *schedule);
                return;
            }
            // The cell was found but has no readable schedule, so the search stops and the store's
            // job is tried next.
            break;
        }
        if (asset.id == u"ast_schedule_"_s + jobId) {
            if (const auto schedule = asset.scheduleConfig()) {
                beginEditing(jobId, asset.name, schedule->prompt.value_or(QString()), *schedule);
                return;
            }
            break;
        }
    }
    // A stored job counts just when it carries a schedule; otherwise the server is asked. The
    // schedule's own prompt goes before the job's.
    if (const auto held = m_services.store.job(jobId, m_host.draftSceneId()); held && held->schedule) {
        const QString prompt =
            held->schedule->prompt ? *held->schedule->prompt : held->prompt.value_or(QString());
        beginEditing(held->id, held->title, prompt, *held->schedule);
        return;
    }
    model::launch(this, loadScheduledJobRemotely(jobId), u"scheduled job for editing"_s);
}

void ComposerScheduling::beginEditing(const QString& jobId, const QString& title, const QString& prompt,
                                      const model::ScheduleConfig& config) {
    // The draft is kept on entering the first edit alone. Going from job A straight to job B
    // leaves the user's own draft in place; saving it again would store A's text and bring that
    // back at the end.
    if (!m_editingJob)
        m_draftBeforeEdit = m_host.draft();
    // This job is built locally from the arguments, so its times are the moment the edit began and
    // not those of the stored job. Saving and deleting later rely on its id and schedule.
    model::Job job;
    job.id = jobId;
    job.sceneId = m_host.draftSceneId();
    job.title = title;
    job.schedule = config;
    job.prompt = prompt;
    job.createdAt = m_services.clock.now();
    job.updatedAt = job.createdAt;
    job.status = model::JobStatus::active;
    job.messageCount = 0;
    m_editingJob = std::move(job);
    // Must follow the saving of the old draft above, since it overwrites the composer's text,
    // anchors and schedule.
    m_host.setDraft(
        {prompt, config.anchors.value_or(std::vector<model::AnchorRef>{}), payloadOf(config, prompt)});
    m_host.requestFocus(true);
}

// Call it just while an edit is open, as the callers here do: with no kept draft it empties the
// composer.
void ComposerScheduling::endEditing() {
    // Cleared before the host is called, so isEditing() is already false while the draft goes
    // back.
    m_editingJob.reset();
    if (m_draftBeforeEdit) {
        ComposerDraft draft = std::move(*m_draftBeforeEdit);
        m_draftBeforeEdit.reset();
        // Worked out before the draft is moved away: the input takes the focus again if there is
        // text to go on with.
        const bool focus = !draft.text.isEmpty();
        m_host.setDraft(std::move(draft));
        m_host.requestFocus(focus);
    } else {
        m_host.setDraft({});
        m_host.requestFocus(false);
    }
}

void ComposerScheduling::editedCellsChanged(const std::vector<model::Asset>& cells) {
    if (!m_editingJob)
        return;
    // One matching cell is enough to keep the edit open; with none left, as when the job was
    // deleted elsewhere, the user's draft returns.
    for (const auto& asset : cells)
        if (isScheduleCellOf(asset, m_editingJob->id))
            return;
    endEditing();
}

void ComposerScheduling::saveEdit() {
    if (!m_editingJob || !m_services.jobs)
        return;
    // Without a token the edit stays open and the typed text remains in the composer.
    const auto token = m_services.auth.currentToken();
    if (!token)
        return;
    // Draft and job must be copied before endEditing, which puts the earlier draft back and clears
    // m_editingJob.
    const ComposerDraft draft = m_host.draft();
    const QString text = draft.text.trimmed();
    services::SchedulePayload payload;
    if (draft.schedule) {
        payload.cron = draft.schedule->cron;
        payload.intervalSeconds = draft.schedule->intervalSeconds;
        payload.enabled = draft.schedule->enabled;
        payload.runAs = draft.schedule->runAs;
    }
    payload.prompt = text;
    // Unnamed anchors get their letters here, so the payload goes out with names on all of them.
    payload.anchors = rules::namedAnchors(draft.anchors);
    model::Job job = *m_editingJob;
    endEditing();
    model::launch(this, updateScheduledJob(std::move(job), text, std::move(payload), *token),
                  u"scheduled job update"_s);
}

QCoro::Task<void> ComposerScheduling::updateScheduledJob(model::Job job, QString text,
                                                         services::SchedulePayload payload, QString token) {
    const QPointer<ComposerScheduling> self(this);
    const QString sceneId = m_host.draftSceneId();
    try {
        auto update = m_services.jobs->updateSchedule(
            job.id, text.isEmpty() ? std::nullopt : std::optional(text), payload, token);
        co_await std::move(update);
    } catch (const std::exception& e) {
        logComposerError(u"[SceneDetail] Failed to save scheduled job: "_s + describeFailure(e));
        if (!self)
            co_return;
        // The edit is not lost: the composer takes it up again with what was typed.
        model::ScheduleConfig config = withPayload(job.schedule.value_or(model::ScheduleConfig{}), payload);
        config.prompt = text;
        // saveEdit has already put the earlier draft back, so beginEditing sets it aside again and
        // a later cancel still returns it.
        beginEditing(job.id, job.title, text, config);
        m_services.toast.setToast(
            kit::Toast{u"Failed to save — check your connection"_s, kit::ToastStyle::Error});
        co_return;
    }
    if (!self)
        co_return;
    auto reload = m_services.store.loadScene(sceneId);
    co_await std::move(reload);
}

void ComposerScheduling::deleteEdited() {
    if (!m_editingJob)
        return;
    // Copied first, because endEditing clears the field the job is read from.
    model::Job job = *m_editingJob;
    endEditing();
    model::launch(this, deleteScheduledJob(std::move(job)), u"scheduled job delete"_s);
}

QCoro::Task<void> ComposerScheduling::deleteScheduledJob(model::Job job) {
    const QPointer<ComposerScheduling> self(this);
    const QString sceneId = m_host.draftSceneId();
    try {
        // A job with a schedule or a "sub_" id is removed through the jobs service, followed by a
        // scene reload; others go through the store.
        if (job.schedule || job.id.startsWith(u"sub_"_s)) {
            const auto token = m_services.auth.currentToken();
            if (!token || !m_services.jobs)
                co_return;
            auto remove = m_services.jobs->deleteSchedule(job.id, *token);
            co_await std::move(remove);
            if (!self)
                co_return;
            auto reload = m_services.store.loadScene(sceneId);
            co_await std::move(reload);
        } else {
            auto remove = m_services.store.deleteJob(job);
            co_await std::move(remove);
        }
    } catch (const std::exception& e) {
        logComposerError(u"[SceneDetail] Failed to delete scheduled job: "_s + describeFailure(e));
        if (self)
            m_services.toast.setToast(
                kit::Toast{u"Failed to delete — check your connection"_s, kit::ToastStyle::Error});
        co_return;
    }
    // deleteEdited has already ended the edit, so this matters when the same job was opened again
    // while the request ran. An edit of another job is left alone.
    if (self && m_editingJob && m_editingJob->id == job.id)
        endEditing();
}

QCoro::Task<void> ComposerScheduling::loadScheduledJobRemotely(QString jobId) {
    const QPointer<ComposerScheduling> self(this);
    const auto token = m_services.auth.currentToken();
    if (!token || !m_services.jobs)
        co_return;
    services::JobResponse response;
    try {
        auto fetch = m_services.jobs->fetchJob(jobId, *token);
        response = co_await std::move(fetch);
    } catch (const std::exception& e) {
        logComposerError(u"[SceneDetail] Failed to edit scheduled job "_s + jobId + u": "_s +
                         describeFailure(e));
        co_return;
    }
    // Nothing in the composer changes until the response is in, so a failed load leaves the draft
    // as it was.
    if (!self)
        co_return;
    const QString title = response.job.title.value_or(u"Scheduled Job"_s);
    QString prompt;
    // The first user message serves as the prompt; later ones are follow-ups and are ignored.
    // Without one the prompt stays empty.
    for (const auto& message : response.messages) {
        if (message.role == u"user"_s) {
            prompt = message.content.value_or(QString());
            break;
        }
    }
    prompt = unquoted(prompt);
    model::ScheduleConfig config;
    if (response.job.schedule) {
        config = *response.job.schedule;
    } else {
        // With no schedule in the response, the edit starts from an enabled configuration that has
        // neither a cron nor an interval set here.
        config.enabled = true;
        config.prompt = prompt;
    }
    beginEditing(jobId, title, prompt, config);
}

void ComposerScheduling::scheduleExisting(const QString& jobId) {
    model::launch(this, fetchPromptForScheduling(jobId), u"prompt for scheduling"_s);
}

QCoro::Task<void> ComposerScheduling::fetchPromptForScheduling(QString jobId) {
    const QPointer<ComposerScheduling> self(this);
    const auto token = m_services.auth.currentToken();
    if (!token || !m_services.jobs)
        co_return;
    std::optional<QString> prompt;
    try {
        auto fetch = m_services.jobs->fetchJobPrompt(jobId, *token);
        prompt = co_await std::move(fetch);
    } catch (const std::exception& e) {
        logComposerError(u"[SceneDetail] Failed to fetch job prompt for scheduling: "_s + describeFailure(e));
        co_return;
    }
    // A missing or empty prompt leaves the composer untouched and opens no picker.
    if (!self || !prompt || prompt->isEmpty())
        co_return;
    // This replaces the text without starting an edit, so the existing job is not what a later
    // send would update.
    m_host.setDraftText(*prompt);
    m_host.requestFocus(true);
    // The picker opens over the filled-in composer a moment later.
    co_await m_services.clock.sleep(std::chrono::milliseconds(300));
    // The sleep is another point where the composer may go away, so the pointer is checked again.
    if (self)
        m_host.requestSchedulePicker();
}

} // namespace tarvik::jobs::composer
