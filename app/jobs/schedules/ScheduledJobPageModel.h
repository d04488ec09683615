#pragma once

#include "jobs/schedules/SchedulePickerModel.h"
#include "jobs/schedules/ScheduledJobServices.h"
#include "model/workspace/Job.h"
#include "services/jobs/SchedulePayload.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::jobs::schedules {

// The page of one scheduled job: what triggers it and when it runs next, its webhook address, what
// it runs, its runs, and the actions run now, pause or resume, re-schedule and delete. Everything
// it shows comes from the store's current copy of the job (the job it opened with when the store
// holds none); storeChanged() tells it to look again. Failures go to the log only, under
// "ScheduledJobDetailView"; the webhook address (anyone holding it can post) is never logged.
// Main thread.
class ScheduledJobPageModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the scheduled-job loading view")
    Q_PROPERTY(QString jobId READ jobId CONSTANT)
    Q_PROPERTY(QString sceneId READ sceneId CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool hasSchedule READ hasSchedule NOTIFY changed)
    Q_PROPERTY(QString triggerSymbol READ triggerSymbol NOTIFY changed)
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY changed)
    // The live countdown to the next run; empty while paused or without a next run.
    Q_PROPERTY(QString nextRunText READ nextRunText NOTIFY clockTicked)
    Q_PROPERTY(bool showsNextRun READ showsNextRun NOTIFY changed)
    Q_PROPERTY(QString webhookURL READ webhookURL NOTIFY changed)
    Q_PROPERTY(bool offersEditSchedule READ offersEditSchedule NOTIFY changed)
    // "program", "prompt" or "" (nothing to show).
    Q_PROPERTY(QString runsWhat READ runsWhat NOTIFY changed)
    Q_PROPERTY(QVariantList steps READ steps NOTIFY changed)
    Q_PROPERTY(QString prompt READ prompt NOTIFY changed)
    Q_PROPERTY(bool promptIsLong READ promptIsLong NOTIFY changed)
    Q_PROPERTY(bool showingFullPrompt READ showingFullPrompt NOTIFY changed)
    // Rows of {id, sceneId, title, ago, symbol, tone ("accent", "success", "failure")}.
    Q_PROPERTY(QVariantList runs READ runRows NOTIFY runsChanged)
    Q_PROPERTY(tarvik::jobs::schedules::SchedulePickerModel* schedulePicker READ schedulePicker NOTIFY
                   schedulePickerChanged)

  public:
    ScheduledJobPageModel(ScheduledJobServices services, model::Job initialJob, QObject* parent = nullptr);
    ~ScheduledJobPageModel() override;

    static constexpr int longPromptLength = 400;

    // The store's job with the page's id in the page's scene, else the job the page opened with.
    model::Job job() const;
    const std::vector<model::Job>& runs() const { return m_runs; }

    QString jobId() const { return m_initialJob.id; }
    QString sceneId() const { return m_initialJob.sceneId; }
    QString title() const { return job().title; }
    bool hasSchedule() const { return job().schedule.has_value(); }
    QString triggerSymbol() const;
    QString summary() const;
    bool isPaused() const { return m_isPaused; }
    QString nextRunText() const;
    bool showsNextRun() const;
    QString webhookURL() const;
    bool offersEditSchedule() const;
    QString runsWhat() const;
    QVariantList steps() const;
    QString prompt() const;
    bool promptIsLong() const;
    bool showingFullPrompt() const { return m_showingFullPrompt; }
    QVariantList runRows() const;
    SchedulePickerModel* schedulePicker() const { return m_picker; }

    // The icon and tone of a run's status.
    static QString runStatusSymbol(const model::Job& run);
    static QString runStatusTone(const model::Job& run);

    // Each showing: loads the scene, then the runs.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void togglePause();
    Q_INVOKABLE void runNow();
    // Opens the schedule picker over the job's schedule; its "Done" re-schedules the job.
    Q_INVOKABLE void editSchedule();
    Q_INVOKABLE void closeSchedulePicker();
    Q_INVOKABLE void deleteTrigger();
    Q_INVOKABLE void copyWebhookURL();
    Q_INVOKABLE void toggleFullPrompt();
    Q_INVOKABLE void openRun(int index);
    Q_INVOKABLE void tick() { Q_EMIT clockTicked(); }

    // The picker's result.
    void applySchedule(std::optional<services::SchedulePayload> payload);

  public Q_SLOTS:
    // The store changed: the job is read again; a new `enabled` of its schedule sets isPaused.
    void storeChanged();

  Q_SIGNALS:
    void changed();
    void runsChanged();
    void clockTicked();
    void schedulePickerChanged();
    // A successful delete: the presenter pops the page.
    void dismissed();
    // A run row was chosen: the presenter shows that job's page.
    void openJob(const QString& sceneId, const QString& jobId);
    // An action's task ended (tests wait on it).
    void actionFinished(const QString& action);

  private:
    QCoro::Task<void> appearTask(quint64 appearance);
    QCoro::Task<void> pauseTask();
    QCoro::Task<void> runNowTask();
    QCoro::Task<void> scheduleTask(services::SchedulePayload payload);
    QCoro::Task<void> deleteTask();
    QCoro::Task<void> loadRuns();

    ScheduledJobServices m_services;
    model::Job m_initialJob;
    bool m_isPaused = true;
    std::optional<bool> m_lastEnabled; // the schedule's `enabled` as last seen in the store
    bool m_showingFullPrompt = false;
    std::vector<model::Job> m_runs;
    QPointer<SchedulePickerModel> m_picker;
    quint64 m_appearance = 0;
};

} // namespace tarvik::jobs::schedules
