#pragma once

#include "AIConsentGate.h"
#include "ComposerAgents.h"
#include "ComposerCapture.h"
#include "ComposerDictation.h"
#include "ComposerHost.h"
#include "ComposerLog.h"
#include "ComposerMentions.h"
#include "ComposerRules.h"
#include "ComposerScheduling.h"
#include "JobComposerServices.h"

#include "jobs/agents/AgentPickerModel.h"
#include "jobs/inputs/AnchorChips.h"
#include "jobs/inputs/ComposerAttachmentManager.h"
#include "jobs/inputs/ComposerTextInputModel.h"
#include "jobs/inputs/LocationPickerModel.h"
#include "jobs/inputs/MentionSuggestions.h"
#include "jobs/schedules/SchedulePickerModel.h"
#include "kit/toast/ToastState.h"
#include "model/assets/Agent.h"
#include "model/core/Clock.h"
#include "model/workspace/Job.h"
#include "model/workspace/ScheduleConfig.h"
#include "model/workspace/TKScene.h"
#include "services/jobs/SchedulePayload.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace tarvik::services {
class UploadService;
}

namespace tarvik::jobs::composer {

// The view model of the job composer bar, in scene mode (starts new jobs in its scene) or in
// follow-up mode (hands messages to a job page). The features live apart: the derived values
// in ComposerRules, the consent question in AIConsentGate, the agents in ComposerAgents, who can
// be mentioned in ComposerMentions, scheduled jobs in ComposerScheduling, dictation in
// ComposerDictation, screenshots, screen recordings and annotation in ComposerCapture. This
// object holds the text (its text input is the one owner) and what goes with it, shares them
// with its host page, and sends. Main thread.
class JobComposerModel : public QObject,
                         private ComposerAgents::Host,
                         private ComposerMentions::Host,
                         private ComposerScheduling::Host,
                         private ComposerDictation::Host {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that hosts the composer")
    Q_PROPERTY(QString sceneId READ sceneId NOTIFY sceneChanged)
    Q_PROPERTY(QString inputText READ inputText WRITE setInputText NOTIFY changed)
    Q_PROPERTY(bool inputHasText READ inputHasText WRITE setInputHasText NOTIFY changed)
    Q_PROPERTY(bool isCompact READ isCompact WRITE setCompact NOTIFY changed)
    Q_PROPERTY(bool isFollowUp READ isFollowUp NOTIFY changed)
    Q_PROPERTY(bool isStreaming READ isStreaming NOTIFY changed)
    Q_PROPERTY(bool isLoadingMessages READ isLoadingMessages NOTIFY changed)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    Q_PROPERTY(bool hasText READ hasText NOTIFY changed)
    Q_PROPERTY(bool canSend READ canSend NOTIFY changed)
    Q_PROPERTY(bool showsSendButton READ showsSendButton NOTIFY changed)
    Q_PROPERTY(bool showsStopButton READ showsStopButton NOTIFY changed)
    Q_PROPERTY(bool showsAgentChip READ showsAgentChip NOTIFY changed)
    Q_PROPERTY(bool showsSeparateStopButton READ showsSeparateStopButton NOTIFY changed)
    Q_PROPERTY(bool hasDraftContent READ hasDraftContent NOTIFY changed)
    Q_PROPERTY(bool canRunPrivately READ canRunPrivately NOTIFY changed)
    Q_PROPERTY(bool isPrivateRun READ isPrivateRun WRITE setPrivateRun NOTIFY changed)
    Q_PROPERTY(bool showsPrivateStripes READ showsPrivateStripes NOTIFY changed)
    Q_PROPERTY(bool isCreatingJob READ isCreatingJob NOTIFY changed)
    Q_PROPERTY(bool askingAIConsent READ askingAIConsent NOTIFY changed)
    Q_PROPERTY(tarvik::settings::profile::AIConsent* aiConsent READ aiConsent CONSTANT)
    Q_PROPERTY(bool isDropTargeted READ isDropTargeted WRITE setDropTargeted NOTIFY changed)
    Q_PROPERTY(int anchorCount READ anchorCount NOTIFY changed)
    Q_PROPERTY(bool needsFullWidth READ needsFullWidth NOTIFY changed)
    Q_PROPERTY(bool showsScheduleChip READ showsScheduleChip NOTIFY changed)
    Q_PROPERTY(bool hasPendingSchedule READ hasPendingSchedule NOTIFY changed)
    Q_PROPERTY(QString scheduleSummary READ scheduleSummary NOTIFY changed)
    Q_PROPERTY(bool agentSupportsImages READ agentSupportsImages NOTIFY changed)
    Q_PROPERTY(bool offersLocation READ offersLocation NOTIFY changed)
    Q_PROPERTY(tarvik::device::VoiceTranscriptionManager* voice READ voice CONSTANT)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY changed)
    Q_PROPERTY(bool isTranscribing READ isTranscribing NOTIFY changed)
    Q_PROPERTY(bool offersScreenRecording READ offersScreenRecording CONSTANT)
    Q_PROPERTY(bool isScreenRecording READ isScreenRecording NOTIFY changed)
    Q_PROPERTY(bool isEditingSchedule READ isEditingSchedule NOTIFY changed)
    Q_PROPERTY(bool isCapturingScreenshot READ isCapturingScreenshot NOTIFY changed)
    Q_PROPERTY(int annotatingAttachmentIndex READ annotatingAttachmentIndex NOTIFY annotationChanged)
    Q_PROPERTY(bool annotationHasPicture READ annotationHasPicture NOTIFY annotationChanged)
    Q_PROPERTY(QImage annotationPicture READ annotationPicture NOTIFY annotationChanged)
    Q_PROPERTY(QString editingTitle READ editingTitle NOTIFY changed)
    Q_PROPERTY(QString agentIcon READ agentIcon NOTIFY agentChanged)
    Q_PROPERTY(QString agentColor READ agentColor NOTIFY agentChanged)
    Q_PROPERTY(QString agentName READ agentName NOTIFY agentChanged)
    Q_PROPERTY(tarvik::jobs::inputs::ComposerAttachmentManager* attachments READ attachments CONSTANT)
    Q_PROPERTY(tarvik::kit::ToastState* toast READ toast CONSTANT)
    Q_PROPERTY(tarvik::jobs::inputs::ComposerTextInputModel* textInput READ textInput CONSTANT)
    Q_PROPERTY(tarvik::jobs::inputs::AnchorChipRowModel* anchorChips READ anchorChips CONSTANT)
    Q_PROPERTY(tarvik::jobs::inputs::MentionSuggestionsModel* mentions READ mentions CONSTANT)
    Q_PROPERTY(bool showsMentions READ showsMentions NOTIFY showsMentionsChanged)

  public:
    static constexpr auto logSource = composerLogSource;
    static constexpr QLatin1String firstJobKey{"hasCreatedFirstJob"};
    static constexpr QLatin1String effortKey{"composer.reasoningEffort"};
    static QString privateRunKey(const QString& sceneId);

    JobComposerModel(JobComposerServices services, QObject* parent = nullptr);
    ~JobComposerModel() override;

    // --- inputs ---------------------------------------------------------------------------------
    const QString& sceneId() const { return m_sceneId; }
    // A new scene drops the loads of the old one; call load() to start the new scene's.
    void setSceneId(const QString& sceneId);
    const std::optional<ComposerFollowUp>& followUp() const { return m_followUp; }
    void setFollowUp(std::optional<ComposerFollowUp> followUp);
    // The text the composer sends: its text input's, which holds it.
    const QString& inputText() const;
    void setInputText(const QString& text);
    bool inputHasText() const { return m_inputHasText; }
    void setInputHasText(bool value);
    bool isCompact() const { return m_compact.value_or(false); }
    void setCompact(bool compact);
    Q_INVOKABLE void setWidths(double composer, double controls, double lead);
    std::vector<model::AnchorRef> anchors() const;
    void setAnchors(std::vector<model::AnchorRef> anchors);
    QSet<QString> selectedAssetIds() const;
    void setSelectedAssetIds(QSet<QString> ids);
    // Tells the composer that a bound value changed outside it.
    Q_INVOKABLE void bindingsChanged() { Q_EMIT changed(); }
    // The hosting page whose cells, chips, selection and schedule requests the composer follows
    // (its bindings are made by whoever makes the composer). Gone with `object`.
    void setHost(QObject* object, ComposerHost* host);

    // Whether the host shows this composer's scene (it shares its values only then).
    bool sharesHostScene() const;
    // Hands what the input still holds of the typing to the composer at once.
    void flushTyping();
    // A scene composer set aside while its page shows another scene, kept for what it holds.
    bool isParked() const { return m_parked; }
    void setParked(bool parked) { m_parked = parked; }

  public Q_SLOTS:
    // The host changed: its cells are read again and its schedule requests taken.
    void hostChanged();
    // The host's text changed (a restored draft, a suggestion): the input shows it.
    void hostTextChanged();

  public:
    // --- state ----------------------------------------------------------------------------------
    inputs::ComposerAttachmentManager* attachments() const { return m_attachments.get(); }
    kit::ToastState* toast() const { return m_toast.get(); }
    inputs::ComposerTextInputModel* textInput() const { return m_textInput.get(); }
    inputs::AnchorChipRowModel* anchorChips() const { return m_anchorChips.get(); }
    // The cells the anchor chips name.
    void setEnrichedAssets(std::vector<model::Asset> assets) { shareEnrichedAssets(std::move(assets)); }
    // The cells as the host holds them; the same list again changes nothing.
    void shareEnrichedAssets(store::SharedValue<std::vector<model::Asset>> assets);
    ComposerAgents& agents() const { return *m_agents; }
    const model::Agent& selectedAgent() const { return m_agents->selected(); }
    void selectAgent(const model::Agent& agent) { m_agents->select(agent); }
    const std::vector<model::Agent>& availableAgents() const { return m_agents->available(); }
    void setAgentLists(std::vector<model::Agent> agents, std::optional<QString> defaultAgentId,
                       std::vector<model::RecommendedAgent> recommended) {
        m_agents->setLists(std::move(agents), std::move(defaultAgentId), std::move(recommended));
    }
    const std::optional<services::SchedulePayload>& pendingSchedule() const { return m_pendingSchedule; }
    void setPendingSchedule(std::optional<services::SchedulePayload> schedule);
    bool isPrivateRun() const { return m_isPrivateRun; }
    // Stores the choice under the scene's key at once.
    void setPrivateRun(bool value);
    bool isCreatingJob() const { return m_isCreatingJob; }
    bool askingAIConsent() const { return m_consent->asking(); }
    bool isDropTargeted() const { return m_isDropTargeted; }
    void setDropTargeted(bool value);
    AIConsentGate& consent() const { return *m_consent; }
    settings::profile::AIConsent* aiConsent() const { return &m_consent->consent(); }

    // --- derived ----------------------------------------------------------------------------------
    ComposerSnapshot snapshot() const;
    QString placeholder() const { return rules::placeholder(snapshot()); }
    bool hasText() const { return rules::hasText(snapshot()); }
    bool canSend() const { return rules::canSend(snapshot()); }
    bool showsSendButton() const { return rules::showsSendButton(snapshot()); }
    bool showsStopButton() const { return rules::showsStopButton(snapshot()); }
    bool showsAgentChip() const { return rules::showsAgentChip(snapshot()); }
    // The compact layout's own stop button while a follow-up streams (its send button never stops).
    bool showsSeparateStopButton() const {
        const auto s = snapshot();
        return rules::isCompact(s) && s.followUpStreaming && !s.isRecording;
    }
    bool hasDraftContent() const { return rules::hasDraftContent(snapshot()); }
    bool canRunPrivately() const { return rules::canRunPrivately(snapshot()); }
    bool showsPrivateStripes() const { return m_isPrivateRun && canRunPrivately(); }
    bool isFollowUp() const { return m_followUp.has_value(); }
    bool isStreaming() const { return m_followUp && m_followUp->isStreaming; }
    bool isLoadingMessages() const { return m_followUp && m_followUp->isLoading; }
    int anchorCount() const { return int(anchors().size()); }
    bool needsFullWidth() const { return m_needsFullWidth; }
    bool showsScheduleChip() const { return rules::showsScheduleChip(snapshot()); }
    bool hasPendingSchedule() const { return m_pendingSchedule.has_value(); }
    QString scheduleSummary() const { return rules::scheduleSummary(m_pendingSchedule); }
    bool agentSupportsImages() const {
        return rules::agentSupportsImages(m_agents->selected(), m_agents->modelCatalog());
    }
    QString agentIcon() const { return selectedAgent().icon; }
    QString agentColor() const { return selectedAgent().color; }
    QString agentName() const { return selectedAgent().displayName; }
    std::optional<QString> effectiveReasoningEffort() const;
    // The scene's world among the store's root scenes.
    std::optional<model::TKScene> sceneWorld() const;
    Q_INVOKABLE void appendToInput(const QString& text);

    // --- sending ----------------------------------------------------------------------------------
    // Return in the input and the send button.
    Q_INVOKABLE void submit();
    // Return in the text input: sends only with text or an attachment, every attachment uploaded.
    void submitFromInput();
    // The send button: stops the streaming answer when it is the stop button, else submits.
    Q_INVOKABLE void sendButtonTapped();
    Q_INVOKABLE void stop();
    void sendFollowUp(const ComposerFollowUp& followUp);
    void startJob();
    // The consent sheet's two answers and its closing.
    Q_INVOKABLE void agreeToAI() { m_consent->agree(); }
    Q_INVOKABLE void finishConsent() { m_consent->finish(); }

    // --- pickers ----------------------------------------------------------------------------------
    // The agent picker over the loaded lists: a chosen row becomes the user's agent, an edit in it
    // reloads the lists. Owned by `owner`.
    Q_INVOKABLE tarvik::jobs::agents::AgentPickerModel* makeAgentPicker(QObject* owner) {
        return m_agents->makePicker(owner);
    }
    // The schedule picker seeded with the pending schedule; "Done" replaces it (none for "Now").
    Q_INVOKABLE tarvik::jobs::schedules::SchedulePickerModel* makeSchedulePicker(QObject* owner) {
        return m_scheduling->makePicker(owner);
    }

    // --- photos and places ----------------------------------------------------------------------
    // The photo sheet's choice (images and movies, the first 20 taken) becomes attachments.
    Q_INVOKABLE void addPhotos(const QList<QUrl>& files);
    // "Location" in the plus menu: the current world turns location attachments on, and this
    // computer's position can be asked.
    bool offersLocation() const;
    // The location sheet; the chosen place becomes a location attachment (never uploaded). Owned by
    // `owner`; null when no location is offered.
    Q_INVOKABLE tarvik::jobs::inputs::LocationPickerModel* makeLocationPicker(QObject* owner);

    // --- a chip's annotate and transcribe -------------------------------------------------------
    // The chip's annotate action: the annotation sheet opens for the attachment at `index`.
    Q_INVOKABLE void annotateAttachment(int index) { m_capture->annotate(index); }
    // The annotation sheet closed.
    Q_INVOKABLE void endAnnotation() { m_capture->endAnnotation(); }
    // -1 while no attachment is annotated.
    int annotatingAttachmentIndex() const { return m_capture->annotatingIndex(); }
    // Whether the annotated index still points at an attachment with a picture (the sheet draws
    // over it; otherwise it has no content), and that picture.
    bool annotationHasPicture() const { return !annotationPicture().isNull(); }
    QImage annotationPicture() const { return m_capture->annotationPicture(); }
    // The chip's transcribe action: the uploaded audio or movie is transcribed and the transcript
    // goes after the input's text.
    Q_INVOKABLE void transcribeAttachment(int index);

    // --- dictation, capture and shortcuts --------------------------------------------------------
    ComposerDictation& dictation() const { return *m_dictation; }
    // Null when the composer offers no dictation.
    device::VoiceTranscriptionManager* voice() const { return m_dictation->voice(); }
    bool isRecording() const { return m_dictation->isRecording(); }
    bool isTranscribing() const { return m_dictation->isTranscribing(); }
    Q_INVOKABLE void micButtonTapped() { m_dictation->micButtonTapped(); }
    ComposerCapture& capture() const { return *m_capture; }
    bool offersScreenRecording() const { return m_capture->offersScreenRecording(); }
    bool isScreenRecording() const { return m_capture->isScreenRecording(); }
    Q_INVOKABLE void toggleScreenRecording() { m_capture->toggleScreenRecording(); }
    bool isCapturingScreenshot() const { return m_capture->isCapturingScreenshot(); }
    Q_INVOKABLE void captureScreenshot() { m_capture->captureScreenshot(); }
    // The key sequence of one of the composer's shortcuts ("compose.attach", …), empty without one.
    Q_INVOKABLE static QString shortcutSequence(const QString& id);
    // "compose.private": flips the private run where one is offered.
    Q_INVOKABLE void togglePrivateRun();

    // --- scheduled jobs -------------------------------------------------------------------------
    ComposerScheduling& scheduling() const { return *m_scheduling; }
    bool isEditingSchedule() const { return m_scheduling->isEditing(); }
    QString editingTitle() const { return m_scheduling->editingTitle(); }
    // Edits the scheduled job: from its schedule cell, else the store's job, else the server.
    Q_INVOKABLE void editScheduledJob(const QString& jobId) { m_scheduling->edit(jobId, *m_enrichedAssets); }
    Q_INVOKABLE void endEditing() { m_scheduling->endEditing(); }
    Q_INVOKABLE void deleteEditedJob() { m_scheduling->deleteEdited(); }
    Q_INVOKABLE void scheduleExistingJob(const QString& jobId) { m_scheduling->scheduleExisting(jobId); }

    // --- mentions -------------------------------------------------------------------------------------
    inputs::MentionSuggestionsModel* mentions() const { return m_mentions->list(); }
    // The suggestions list shows (never while a scheduled job is edited).
    bool showsMentions() const { return m_mentions->shows(); }
    const std::vector<model::SceneMember>& mentionRoster() const { return m_mentions->roster(); }
    void setMentionRoster(std::vector<model::SceneMember> roster) {
        m_mentions->setRoster(std::move(roster));
    }
    std::vector<inputs::MentionCandidate> mentionCandidates() const { return m_mentions->candidates(); }
    std::vector<inputs::MentionCandidate> mentionSuggestions() const { return m_mentions->suggestions(); }
    void insertMention(const inputs::MentionCandidate& candidate) { m_mentions->insert(candidate); }
    QCoro::Task<void> loadMentionRoster() { return m_mentions->loadRoster(); }

    // --- loading ------------------------------------------------------------------------------------
    // The mention roster, and the private-run choice, then the agents (cache, then server), then
    // the model catalogue.
    Q_INVOKABLE void load();
    QCoro::Task<void> loadComposerContext();

  Q_SIGNALS:
    // The bar opens the schedule picker (after an existing job's prompt came in).
    void schedulePickerRequested();
    // The input takes (true) or leaves (false) the keyboard focus.
    void focusRequested(bool focused);
    void changed();
    // After the mention rows followed a change (bindings to `changed` run before they do).
    void showsMentionsChanged();
    void agentChanged();
    void sceneChanged();
    void annotationChanged();

  private:
    model::WebViewMessage buildMessage(bool newJob) const;
    std::optional<model::TKScene> scene() const;
    QString worldId() const;
    std::optional<bool> worldConsentFlag() const;
    // What the agents, the mentions, the scheduled jobs and dictation reach of the composer.
    QString mentionSceneId() const override { return m_sceneId; }
    bool holdsMentions() const override { return m_scheduling->isEditing(); }
    QString agentSceneId() const override { return m_sceneId; }
    QString agentWorldId() const override { return worldId(); }
    std::optional<QString> followUpAgentId() const override {
        return m_followUp ? m_followUp->agentId : std::nullopt;
    }
    void agentChosen(const model::Agent& agent, bool byUser) override;
    QString draftSceneId() const override { return m_sceneId; }
    ComposerDraft draft() const override { return {inputText(), anchors(), m_pendingSchedule}; }
    void setDraft(ComposerDraft draft) override;
    QString draftText() const override { return inputText(); }
    void setDraftText(const QString& text) override { setInputText(text); }
    void setDraftSchedule(std::optional<services::SchedulePayload> schedule) override {
        setPendingSchedule(std::move(schedule));
    }
    void appendDraftText(const QString& text) override { appendToInput(text); }
    void requestFocus(bool focused) override { Q_EMIT focusRequested(focused); }
    void requestSchedulePicker() override { Q_EMIT schedulePickerRequested(); }
    void scheduledStartEnded(std::optional<ScheduledStart> refused) override;
    QString dictationWorldId() const override { return worldId(); }
    void passConsent(std::function<void()> then) override;
    void sendDictated() override;
    // Hands the composer's values to the text input, the chips and the mention list.
    void syncParts();
    // The text input's text changed: the host keeps it as its draft.
    void inputTextChanged();

    JobComposerServices m_services;
    std::unique_ptr<services::UploadService> m_uploads;
    std::unique_ptr<inputs::ComposerAttachmentManager> m_attachments;
    std::unique_ptr<kit::ToastState> m_toast;
    std::unique_ptr<settings::profile::AIConsent> m_ownConsent;
    std::unique_ptr<AIConsentGate> m_consent;
    std::unique_ptr<inputs::ComposerTextInputModel> m_textInput;
    std::unique_ptr<inputs::AnchorChipRowModel> m_anchorChips;
    // The parts that signal (dictation, capture) go before the ones the composer reads.
    std::unique_ptr<ComposerScheduling> m_scheduling;
    std::unique_ptr<ComposerMentions> m_mentions;
    std::unique_ptr<ComposerAgents> m_agents;
    std::unique_ptr<ComposerDictation> m_dictation;
    std::unique_ptr<ComposerCapture> m_capture;
    QString m_sceneId;
    std::optional<ComposerFollowUp> m_followUp;
    bool m_inputHasText = false;
    // The text comes from the host: it is not written back.
    bool m_takingHostText = false;
    std::optional<bool> m_compact;
    double m_composerWidth = 0, m_controlsWidth = 0, m_leadWidth = 0;
    std::vector<model::AnchorRef> m_anchors;
    QSet<QString> m_selectedAssetIds;
    std::optional<services::SchedulePayload> m_pendingSchedule;
    bool m_isPrivateRun = false;
    bool m_isCreatingJob = false;
    bool m_isDropTargeted = false;
    bool m_needsFullWidth = false;
    store::SharedValue<std::vector<model::Asset>> m_enrichedAssets;
    QPointer<QObject> m_hostObject;
    ComposerHost* m_host = nullptr;
    bool m_parked = false;
};

} // namespace tarvik::jobs::composer
