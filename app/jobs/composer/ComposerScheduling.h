#pragma once

#include "jobs/inputs/ChatAttachment.h"
#include "model/assets/Asset.h"
#include "model/workspace/Job.h"
#include "model/workspace/ScheduleConfig.h"
#include "services/jobs/SchedulePayload.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik::kit {
class ToastState;
}
namespace tarvik::model {
class Clock;
}
namespace tarvik::services {
class AuthService;
class JobsService;
} // namespace tarvik::services
namespace tarvik::store {
class DataStore;
}

namespace tarvik::jobs::schedules {
class SchedulePickerModel;
}

namespace tarvik::jobs::composer {

// What a scheduled job takes from the composer: its text, its anchors and its schedule. Also what
// the composer held before an edit began, put back when the edit ends.
struct ComposerDraft {
    QString text;
    std::vector<model::AnchorRef> anchors;
    std::optional<services::SchedulePayload> schedule;
};

// What a scheduled creation takes from the composer, put back when the server refuses it.
struct ScheduledStart {
    QString text;
    std::vector<inputs::ChatAttachment> attachments;
    QSet<QString> selectedAssetIds;
    std::vector<model::AnchorRef> anchors;
    services::SchedulePayload schedule;
    QString token;
};

// The composer's scheduled jobs: picking the schedule of a send, creating one from a send with it, editing
// one (found in its schedule cell, the store or the server) in the composer and saving or deleting it, and
// turning an existing job's prompt into a new schedule. An edit takes the composer's draft and gives it back
// when it ends. Main thread.
class ComposerScheduling : public QObject {
    Q_OBJECT
  public:
    // What the scheduled jobs reach of the composer that holds them.
    class Host {
      public:
        virtual ~Host() = default;
        virtual QString draftSceneId() const = 0;
        virtual ComposerDraft draft() const = 0;
        // Sets the text, then the anchors, then the schedule.
        virtual void setDraft(ComposerDraft draft) = 0;
        virtual void setDraftText(const QString& text) = 0;
        virtual void setDraftSchedule(std::optional<services::SchedulePayload> schedule) = 0;
        virtual void requestFocus(bool focused) = 0;
        virtual void requestSchedulePicker() = 0;
        // A scheduled creation ended; `refused` holds what it took when the server refused it.
        virtual void scheduledStartEnded(std::optional<ScheduledStart> refused) = 0;
    };

    struct Services {
        store::DataStore& store;
        services::AuthService& auth;
        // Null: nothing is created, edited on the server or deleted there.
        services::JobsService* jobs;
        model::Clock& clock;
        kit::ToastState& toast;
    };

    ComposerScheduling(Services services, Host& host);

    const std::optional<model::Job>& editingJob() const { return m_editingJob; }
    const std::optional<ComposerDraft>& draftBeforeEdit() const { return m_draftBeforeEdit; }
    bool isEditing() const { return m_editingJob.has_value(); }
    QString editingTitle() const { return m_editingJob ? m_editingJob->title : QString(); }

    // Creates the scheduled job on the server and reloads the scene (needs `jobs`).
    void create(ScheduledStart start);
    // Edits the scheduled job: from its schedule cell among `cells`, else the store's job, else the
    // server.
    void edit(const QString& jobId, const std::vector<model::Asset>& cells);
    void beginEditing(const QString& jobId, const QString& title, const QString& prompt,
                      const model::ScheduleConfig& config);
    // Leaves the edit (the banner's cancel); the draft from before it comes back.
    void endEditing();
    // While editing: the edit ends when its schedule cell is no longer among `cells`.
    void editedCellsChanged(const std::vector<model::Asset>& cells);
    // The send while editing: the edit ends at once and the server is updated behind it.
    void saveEdit();
    // "Delete" in the confirmation: the edit ends and the scheduled job is deleted.
    void deleteEdited();
    // Puts an existing job's first prompt into the composer and then asks for the schedule picker.
    void scheduleExisting(const QString& jobId);
    // The schedule picker seeded with the composer's schedule; "Done" replaces it (none for "Now").
    // Owned by `owner`.
    schedules::SchedulePickerModel* makePicker(QObject* owner);

  private:
    QCoro::Task<void> createScheduledJob(ScheduledStart start);
    QCoro::Task<void> updateScheduledJob(model::Job job, QString text, services::SchedulePayload payload,
                                         QString token);
    QCoro::Task<void> deleteScheduledJob(model::Job job);
    QCoro::Task<void> loadScheduledJobRemotely(QString jobId);
    QCoro::Task<void> fetchPromptForScheduling(QString jobId);

    Services m_services;
    Host& m_host;
    std::optional<model::Job> m_editingJob;
    std::optional<ComposerDraft> m_draftBeforeEdit;
};

} // namespace tarvik::jobs::composer
