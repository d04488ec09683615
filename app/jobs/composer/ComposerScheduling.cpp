// The composer's scheduled jobs beyond creation: editing one (from its cell, the store or the
// server), saving and deleting it, and turning an existing job's prompt into a new schedule.
#include "JobComposerModel.h"

#include "kit/keys/ShortcutRow.h"
#include "model/async/Launch.h"
#include "model/core/Log.h"
#include "services/auth/AuthService.h"
#include "services/jobs/JobsService.h"
#include "store/DataStore.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <chrono>
#include <exception>

namespace tarvik::jobs::composer {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString scheduleType = u"tarvik/schedule"_s;

QString describe(const std::exception& e) {
    if (const auto* described = dynamic_cast<const model::DescribedError*>(&e))
        return described->errorDescription();
    return QString::fromUtf8(e.what());
}

void logError(const QString& message) {
    model::logError(message, std::nullopt, QString::fromLatin1(JobComposerModel::logSource));
}

bool isScheduleCellOf(const model::Asset& asset, const QString& jobId) {
    return (asset.type == scheduleType && asset.externalId == jobId) ||
           asset.id == u"ast_schedule_"_s + jobId;
}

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

// A prompt the server keeps in quotes ("…") is edited without them.
QString unquoted(QString prompt) {
    if (prompt.size() > 1 && prompt.startsWith(u'"') && prompt.endsWith(u'"'))
        return prompt.mid(1, prompt.size() - 2);
    return prompt;
}

} // namespace

void JobComposerModel::captureScreenshot() {
    if (m_isCapturingScreenshot)
        return;
    m_isCapturingScreenshot = true;
    Q_EMIT changed();
    QImage image;
    if (m_services.grabScreen) {
        image = m_services.grabScreen();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        image = screen->grabWindow(0).toImage();
    }
    if (!image.isNull())
        m_attachments->addCameraImage(image);
    m_isCapturingScreenshot = false;
    Q_EMIT changed();
}

QString JobComposerModel::shortcutSequence(const QString& id) {
    const kit::ShortcutRow* row = kit::ShortcutRow::lookup(id);
    return row ? row->portableSequence() : QString();
}

void JobComposerModel::togglePrivateRun() {
    if (canRunPrivately())
        setPrivateRun(!m_isPrivateRun);
}

void JobComposerModel::setHost(QObject* object, ComposerHost* host) {
    m_hostObject = object;
    m_host = host;
    if (!object || !host)
        return;
    for (const char* signal : {SIGNAL(enrichedAssetsChanged()), SIGNAL(anchorsChanged()),
                               SIGNAL(selectionChanged()), SIGNAL(scheduleRequestsChanged())})
        if (object->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal + 1).constData()) >=
            0)
            connect(object, signal, this, SLOT(hostChanged()));
    if (object->metaObject()->indexOfSignal("composerTextChanged()") >= 0)
        connect(object, SIGNAL(composerTextChanged()), this, SLOT(hostTextChanged()));
    hostTextChanged();
    hostChanged();
}

void JobComposerModel::hostChanged() {
    if (!sharesHostScene())
        return; // the page shows another scene now: its cells and requests are not this composer's
    shareEnrichedAssets(m_host->composerAssets());
    if (const auto edit = m_host->takeEditScheduleJob())
        editScheduledJob(*edit);
    if (const auto source = m_host->takeScheduleSourceJob())
        scheduleExistingJob(*source);
    Q_EMIT changed();
}

QString JobComposerModel::editingTitle() const {
    return m_editingJob ? m_editingJob->title : QString();
}

void JobComposerModel::editScheduledJob(const QString& jobId) {
    for (const auto& asset : *m_enrichedAssets) {
        if (asset.type == scheduleType && asset.externalId == jobId) {
            if (const auto schedule = asset.scheduleConfig()) {
                beginEditing(jobId, asset.name, schedule->prompt.value_or(QString()), *schedule);
                return;
            }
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
    if (const auto held = m_services.store.job(jobId, m_sceneId); held && held->schedule) {
        const QString prompt =
            held->schedule->prompt ? *held->schedule->prompt : held->prompt.value_or(QString());
        beginEditing(held->id, held->title, prompt, *held->schedule);
        return;
    }
    model::launch(this, loadScheduledJobRemotely(jobId), u"scheduled job for editing"_s);
}

void JobComposerModel::beginEditing(const QString& jobId, const QString& title, const QString& prompt,
                                    const model::ScheduleConfig& config) {
    if (!m_editingJob)
        m_draftBeforeEdit = EditDraft{inputText(), anchors(), m_pendingSchedule};
    model::Job job;
    job.id = jobId;
    job.sceneId = m_sceneId;
    job.title = title;
    job.schedule = config;
    job.prompt = prompt;
    job.createdAt = m_services.clock.now();
    job.updatedAt = job.createdAt;
    job.status = model::JobStatus::active;
    job.messageCount = 0;
    m_editingJob = std::move(job);
    setInputText(prompt);
    setAnchors(config.anchors.value_or(std::vector<model::AnchorRef>{}));
    setPendingSchedule(payloadOf(config, prompt));
    Q_EMIT focusRequested(true);
}

void JobComposerModel::endEditing() {
    m_editingJob.reset();
    if (m_draftBeforeEdit) {
        EditDraft draft = std::move(*m_draftBeforeEdit);
        m_draftBeforeEdit.reset();
        const bool focus = !draft.text.isEmpty();
        setInputText(draft.text);
        setAnchors(std::move(draft.anchors));
        setPendingSchedule(std::move(draft.schedule));
        Q_EMIT focusRequested(focus);
    } else {
        setInputText({});
        setAnchors({});
        setPendingSchedule(std::nullopt);
        Q_EMIT focusRequested(false);
    }
}

void JobComposerModel::checkEditedScheduleStillThere() {
    if (!m_editingJob)
        return;
    for (const auto& asset : *m_enrichedAssets)
        if (isScheduleCellOf(asset, m_editingJob->id))
            return;
    endEditing();
}

void JobComposerModel::saveScheduledEdit() {
    if (!m_editingJob || !m_services.jobs)
        return;
    const auto token = m_services.auth.currentToken();
    if (!token)
        return;
    const QString text = inputText().trimmed();
    services::SchedulePayload payload;
    if (m_pendingSchedule) {
        payload.cron = m_pendingSchedule->cron;
        payload.intervalSeconds = m_pendingSchedule->intervalSeconds;
        payload.enabled = m_pendingSchedule->enabled;
        payload.runAs = m_pendingSchedule->runAs;
    }
    payload.prompt = text;
    payload.anchors = rules::namedAnchors(anchors());
    model::Job job = *m_editingJob;
    endEditing();
    model::launch(this, updateScheduledJob(std::move(job), text, std::move(payload), *token),
                  u"scheduled job update"_s);
}

QCoro::Task<void> JobComposerModel::updateScheduledJob(model::Job job, QString text,
                                                       services::SchedulePayload payload, QString token) {
    const QPointer<JobComposerModel> self(this);
    const QString sceneId = m_sceneId;
    try {
        auto update = m_services.jobs->updateSchedule(
            job.id, text.isEmpty() ? std::nullopt : std::optional(text), payload, token);
        co_await std::move(update);
    } catch (const std::exception& e) {
        logError(u"[SceneDetail] Failed to save scheduled job: "_s + describe(e));
        if (!self)
            co_return;
        // The edit is not lost: the composer takes it up again with what was typed.
        model::ScheduleConfig config = job.schedule.value_or(model::ScheduleConfig{});
        config.cron = payload.cron;
        config.intervalSeconds = payload.intervalSeconds;
        config.enabled = payload.enabled;
        config.runAs = payload.runAs;
        config.anchors = payload.anchors;
        config.prompt = text;
        beginEditing(job.id, job.title, text, config);
        m_toast->setToast(kit::Toast{u"Failed to save — check your connection"_s, kit::ToastStyle::Error});
        co_return;
    }
    if (!self)
        co_return;
    auto reload = m_services.store.loadScene(sceneId);
    co_await std::move(reload);
}

void JobComposerModel::deleteEditedJob() {
    if (!m_editingJob)
        return;
    model::Job job = *m_editingJob;
    endEditing();
    model::launch(this, deleteScheduledJob(std::move(job)), u"scheduled job delete"_s);
}

QCoro::Task<void> JobComposerModel::deleteScheduledJob(model::Job job) {
    const QPointer<JobComposerModel> self(this);
    const QString sceneId = m_sceneId;
    try {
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
        logError(u"[SceneDetail] Failed to delete scheduled job: "_s + describe(e));
        if (self)
            m_toast->setToast(
                kit::Toast{u"Failed to delete — check your connection"_s, kit::ToastStyle::Error});
        co_return;
    }
    if (self && m_editingJob && m_editingJob->id == job.id)
        endEditing();
}

QCoro::Task<void> JobComposerModel::loadScheduledJobRemotely(QString jobId) {
    const QPointer<JobComposerModel> self(this);
    const auto token = m_services.auth.currentToken();
    if (!token || !m_services.jobs)
        co_return;
    services::JobResponse response;
    try {
        auto fetch = m_services.jobs->fetchJob(jobId, *token);
        response = co_await std::move(fetch);
    } catch (const std::exception& e) {
        logError(u"[SceneDetail] Failed to edit scheduled job "_s + jobId + u": "_s + describe(e));
        co_return;
    }
    if (!self)
        co_return;
    const QString title = response.job.title.value_or(u"Scheduled Job"_s);
    QString prompt;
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
        config.enabled = true;
        config.prompt = prompt;
    }
    beginEditing(jobId, title, prompt, config);
}

void JobComposerModel::scheduleExistingJob(const QString& jobId) {
    model::launch(this, fetchPromptForScheduling(jobId), u"prompt for scheduling"_s);
}

QCoro::Task<void> JobComposerModel::fetchPromptForScheduling(QString jobId) {
    const QPointer<JobComposerModel> self(this);
    const auto token = m_services.auth.currentToken();
    if (!token || !m_services.jobs)
        co_return;
    std::optional<QString> prompt;
    try {
        auto fetch = m_services.jobs->fetchJobPrompt(jobId, *token);
        prompt = co_await std::move(fetch);
    } catch (const std::exception& e) {
        logError(u"[SceneDetail] Failed to fetch job prompt for scheduling: "_s + describe(e));
        co_return;
    }
    if (!self || !prompt || prompt->isEmpty())
        co_return;
    setInputText(*prompt);
    Q_EMIT focusRequested(true);
    // The picker opens over the filled-in composer a moment later.
    co_await m_services.clock.sleep(std::chrono::milliseconds(300));
    if (self)
        Q_EMIT schedulePickerRequested();
}

} // namespace tarvik::jobs::composer
