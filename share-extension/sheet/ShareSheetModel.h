/*
 * Holds the share sheet's state for a QML view and for the C++ host behind it. The data lists are
 * plain vectors, shown to QML through five list models, while single values are properties that a
 * QML binding reads again when their notify signal is emitted. User actions enter through the
 * invokable methods, the private coroutine tasks do the work that has to wait, and the outcome
 * leaves through the callbacks. Several properties share one signal, so a change to any value
 * behind a signal has to emit it.
 */
#pragma once

#include "ShareListModel.h"

#include "share-extension/ShareAttachment.h"
#include "share-extension/ShareRecords.h"
#include "share-extension/SharedDataService.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::share {

// Forward declarations are enough here, because Dependencies holds only pointers to these classes.
class ShareSheetLoader;
class ShareUploader;

// What the user chose when sending.
struct ShareChoice {
    // A plain string, unlike the fields below: a choice has to name a scene, while the rest may be
    // none.
    QString sceneId;
    std::optional<QString> message; // none when nothing was typed
    std::optional<QString> jobId;   // a follow-up to this job; none: a new job
    std::optional<QString> agentId; // the agent of a new job
};

// The state and rules of the share sheet: the worlds and scenes (the share cache at once, then the
// server's), the chosen scene's recent jobs and agents, the message, the transcription of a shared
// recording and the send action. It sends nothing of the share itself: send hands the choice to the
// host. Main thread.
class ShareSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the share program")

    Q_PROPERTY(tarvik::share::ShareListModel* orgs READ orgs CONSTANT)
    Q_PROPERTY(tarvik::share::ShareListModel* scenes READ visibleScenes CONSTANT)
    Q_PROPERTY(tarvik::share::ShareListModel* jobs READ jobs CONSTANT)
    Q_PROPERTY(tarvik::share::ShareListModel* agents READ agents CONSTANT)
    Q_PROPERTY(tarvik::share::ShareListModel* attachments READ attachments CONSTANT)

    Q_PROPERTY(QString selectedOrgId READ selectedOrgIdText NOTIFY selectionChanged)
    Q_PROPERTY(QString selectedSceneId READ selectedSceneIdText NOTIFY selectionChanged)
    Q_PROPERTY(QString orgMenuTitle READ orgMenuTitle NOTIFY selectionChanged)
    Q_PROPERTY(bool showsOrgMenu READ showsOrgMenu NOTIFY selectionChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY loadingChanged)
    Q_PROPERTY(bool isLoadingFromAPI READ isLoadingFromAPI NOTIFY loadingChanged)

    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(QString messagePlaceholder READ messagePlaceholder NOTIFY jobChanged)
    Q_PROPERTY(bool canSend READ canSend NOTIFY canSendChanged)
    Q_PROPERTY(bool isSharing READ isSharing NOTIFY sharingChanged)

    Q_PROPERTY(QString selectedJobId READ selectedJobIdText NOTIFY jobChanged)
    Q_PROPERTY(QString jobMenuTitle READ jobMenuTitle NOTIFY jobChanged)
    Q_PROPERTY(bool isLoadingJobs READ isLoadingJobs NOTIFY jobChanged)

    Q_PROPERTY(QString selectedAgentId READ selectedAgentIdText NOTIFY agentChanged)
    Q_PROPERTY(bool hasAgent READ hasAgent NOTIFY agentChanged)
    Q_PROPERTY(QString agentName READ agentName NOTIFY agentChanged)
    Q_PROPERTY(QString agentIcon READ agentIcon NOTIFY agentChanged)
    Q_PROPERTY(QColor agentColor READ agentColor NOTIFY agentChanged)
    Q_PROPERTY(bool showingAgentPicker READ showingAgentPicker WRITE setShowingAgentPicker NOTIFY
                   showingAgentPickerChanged)

    Q_PROPERTY(bool isTranscribing READ isTranscribing NOTIFY transcribingChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY accentChanged)

    // Set by the host: the sign-in alert, and a failure that came after the sheet was closed.
    Q_PROPERTY(QString alertText READ alertText NOTIFY alertChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY failureChanged)

  public:
    // The pointers start as null and own nothing, so the objects behind them have to outlive their
    // use by the model.
    struct Dependencies {
        SharedDataService* store = nullptr;
        ShareSheetLoader* loader = nullptr;
        ShareUploader* uploader = nullptr;
    };
    // The choice is passed by value, so the receiver keeps its own copy whatever happens to the
    // sheet. An empty std::function throws std::bad_function_call when it is called.
    struct Callbacks {
        std::function<void(ShareChoice)> onShare;
        std::function<void()> onCancel;         // also the close of a failure shown afterwards
        std::function<void()> onAlertDismissed; // the sign-in alert was closed
    };

    ShareSheetModel(Dependencies dependencies, std::vector<ShareAttachment> attachments, Callbacks callbacks,
                    QObject* parent = nullptr);
    ~ShareSheetModel() override;

    // The matching properties are CONSTANT, so QML may read a pointer once and keep it. New
    // content has to go into the existing model; a replaced model object would go unnoticed.
    ShareListModel* orgs() const { return m_orgsModel; }
    ShareListModel* visibleScenes() const { return m_scenesModel; }
    ShareListModel* jobs() const { return m_jobsModel; }
    ShareListModel* agents() const { return m_agentsModel; }
    ShareListModel* attachments() const { return m_attachmentsModel; }

    // These accessors return references to the members, so the value seen through them changes
    // with the next selection or load. Copy it before a co_await or before a call that may change
    // it.
    const std::optional<QString>& selectedOrgId() const { return m_selectedOrgId; }
    const std::optional<QString>& selectedSceneId() const { return m_selectedSceneId; }
    const std::optional<QString>& selectedJobId() const { return m_selectedJobId; }
    const std::optional<QString>& selectedAgentIdValue() const { return m_selectedAgentId; }
    const std::optional<QString>& error() const { return m_error; }
    const std::vector<SharedDataService::CachedOrg>& orgList() const { return m_orgs; }
    const std::vector<SharedDataService::CachedScene>& sceneList() const { return m_scenes; }
    const std::vector<ShareJob>& jobList() const { return m_jobs; }
    const std::vector<ShareAgent>& agentList() const { return m_agents; }

    // QML gets an empty string where the optional holds none. With no job chosen, selectedJobId()
    // is nullopt and selectedJobIdText() is "", the same empty id that selectJob takes for a new
    // job.
    QString selectedOrgIdText() const { return m_selectedOrgId.value_or(QString()); }
    QString selectedSceneIdText() const { return m_selectedSceneId.value_or(QString()); }
    QString selectedJobIdText() const { return m_selectedJobId.value_or(QString()); }
    QString selectedAgentIdText() const { return m_selectedAgentId.value_or(QString()); }
    QString errorText() const { return m_error.value_or(QString()); }
    bool isLoadingFromAPI() const { return m_isLoadingFromAPI; }
    bool isLoadingJobs() const { return m_isLoadingJobs; }
    bool isSharing() const { return m_isSharing; }
    // One flag for the whole sheet: it does not tell which attachment is being transcribed.
    bool isTranscribing() const { return m_isTranscribing; }
    bool showingAgentPicker() const { return m_showingAgentPicker; }
    void setShowingAgentPicker(bool showing);
    QString message() const { return m_message; }
    void setMessage(const QString& message);
    QString alertText() const { return m_alertText; }
    QString failureText() const { return m_failureText; }
    QColor accent() const { return m_accent; }

    // Derived values.
    std::optional<ShareAgent> selectedAgent() const;
    // Builds a new vector for the caller at each call, whereas sceneList() refers to the stored
    // scenes.
    std::vector<SharedDataService::CachedScene> visibleSceneList() const;
    bool canSend() const;
    QString messagePlaceholder() const;
    QString jobMenuTitle() const;
    QString orgMenuTitle() const;
    // With one org there is nothing to choose: a size of 1 gives false, 2 gives true. The value
    // comes from m_orgs but is notified by selectionChanged, so a load that changes the count
    // needs that signal even if the selection stays.
    bool showsOrgMenu() const { return m_orgs.size() >= 2; }
    // Goes by whether an agent is found, not by whether m_selectedAgentId holds an id.
    bool hasAgent() const { return selectedAgent().has_value(); }
    QString agentName() const;
    QString agentIcon() const;
    QColor agentColor() const;

    // The first showing: the cached lists and the start-up choice at once, then the server's.
    Q_INVOKABLE void loadInitialData();
    Q_INVOKABLE void selectOrg(const QString& orgId);
    Q_INVOKABLE void selectScene(const QString& sceneId);
    // An empty id chooses a new job.
    Q_INVOKABLE void selectJob(const QString& jobId);
    Q_INVOKABLE void selectAgent(const QString& agentId);
    // The transcription of the attachment at `index` into the message.
    Q_INVOKABLE void startTranscription(int index);
    Q_INVOKABLE void send();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void dismissAlert();

    // The host's.
    void showAlert(const QString& text);
    void showFailure(const QString& text);
    // The transcript joined to the message (two line feeds after a message that has text).
    void applyTranscript(const QString& transcript);

  Q_SIGNALS:
    // Also covers orgMenuTitle and showsOrgMenu.
    void selectionChanged();
    // Also announces the error text, so setting or clearing m_error needs this signal even when no
    // loading flag changes.
    void loadingChanged();
    void messageChanged();
    void canSendChanged();
    void sharingChanged();
    // Covers the job menu title, the message placeholder and isLoadingJobs besides the chosen job.
    void jobChanged();
    // The agent's name, icon and colour have no fields of their own, so this signal is what makes
    // QML ask for them again.
    void agentChanged();
    void showingAgentPickerChanged();
    void transcribingChanged();
    void accentChanged();
    void alertChanged();
    void failureChanged();

  private:
    void setSelectedScene(const std::optional<QString>& sceneId);
    void setSelectedOrg(const std::optional<QString>& orgId);
    void setSelectedJob(const std::optional<QString>& jobId);
    void setError(const std::optional<QString>& error);
    void setLoadingFromAPI(bool loading);
    void setLoadingJobs(bool loading);
    void setTranscribing(bool transcribing);
    void updateCanSend();
    // An ordinary method despite its signal-like name: QML cannot bind or connect to it.
    void sceneChanged(const std::optional<QString>& sceneId);
    void loadFromAPI();
    void startJobsLoad(const QString& sceneId);
    void startAgentsLoad(const QString& sceneId);
    // The lists are taken by value, so a caller that is done with them can move them in.
    void applyLoadedOrgs(std::vector<SharedDataService::CachedOrg> orgs,
                         std::vector<SharedDataService::CachedScene> scenes);
    void applyAgents(std::vector<ShareAgent> agents, const std::optional<QString>& defaultAgentId);
    void refreshLists();
    void refreshJobRows();
    void refreshAgentRows();
    std::optional<QString> firstSceneOf(const std::optional<QString>& orgId) const;

    // The tasks take their arguments by value because a coroutine keeps its parameters across a
    // suspension; a reference could dangle once the caller has returned. The model itself is not
    // kept alive by the coroutine.
    QCoro::Task<void> loadOrgsTask(QString token, std::vector<SharedDataService::CachedScene> known);
    // The generation marks which load an answer belongs to: when m_jobsGeneration stands at 2, an
    // answer started with 1 is out of date.
    QCoro::Task<void> loadJobsTask(QString sceneId, QString token, quint64 generation);
    QCoro::Task<void> loadAgentsTask(QString sceneId, QString token);
    QCoro::Task<void> transcribeTask(ShareAttachment file, QString token);

    Dependencies m_deps;
    std::vector<ShareAttachment> m_attachments;
    Callbacks m_callbacks;

    // These have no initialisers, so the constructor must set all five; the accessors return them
    // unchecked.
    ShareListModel* m_orgsModel;
    ShareListModel* m_scenesModel;
    ShareListModel* m_jobsModel;
    ShareListModel* m_agentsModel;
    ShareListModel* m_attachmentsModel;

    // Changing these vectors tells QML nothing by itself; the list models and signals have to
    // follow.
    std::vector<SharedDataService::CachedOrg> m_orgs;
    std::vector<SharedDataService::CachedScene> m_scenes;
    std::vector<ShareJob> m_jobs;
    std::vector<ShareAgent> m_agents;
    std::optional<QString> m_selectedOrgId;
    std::optional<QString> m_selectedSceneId;
    std::optional<QString> m_selectedJobId;
    std::optional<QString> m_selectedAgentId;
    std::optional<QString> m_error;
    QString m_message;
    QString m_alertText;
    QString m_failureText;
    // A default QColor is invalid until a colour is assigned.
    QColor m_accent;
    bool m_isLoadingFromAPI = false;
    bool m_isLoadingJobs = false;
    bool m_isSharing = false;
    bool m_isTranscribing = false;
    bool m_showingAgentPicker = false;
    bool m_canSend = false;
    quint64 m_jobsGeneration = 0; // the latest jobs load; older answers are dropped
};

} // namespace tarvik::share
