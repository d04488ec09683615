/*
 * Holds what the composer bar will send, keeps its parts in step with it, and turns it into a
 * message or a scheduled start. The constructor makes the parts, several of which call back
 * through private Host interfaces; setters store a value and emit `changed`, on which syncParts
 * passes the new state on. A send runs from submit through the consent gate to sendFollowUp or
 * startJob, which collect the content before they clear the fields. Anchors and selected cells may
 * live outside this object, so they are read through their getters. After setSceneId, load() must
 * run to fetch the new scene's data.
 */
#include "JobComposerModel.h"

#include "kit/keys/ShortcutRow.h"
#include "model/async/Launch.h"
#include "services/auth/AuthService.h"
#include "services/jobs/JobsService.h"
#include "services/upload/UploadService.h"
#include "store/DataStore.h"
#include "store/drafts/ComposerDraftStore.h"

#include <QScopedValueRollback>
#include <QUuid>

#include <algorithm>

namespace tarvik::jobs::composer {

using namespace Qt::Literals::StringLiterals;

// Gives each scene its own stored choice: scene "s1" is kept under "composer.private.s1".
QString JobComposerModel::privateRunKey(const QString& sceneId) {
    return u"composer.private."_s + sceneId;
}

// The initialisers read m_services and *m_uploads, and members are built in the order the class
// declares them, so those two must stay declared ahead of m_attachments.
JobComposerModel::JobComposerModel(JobComposerServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_uploads(std::make_unique<services::UploadService>(m_services.api))
    , m_attachments(
          std::make_unique<inputs::ComposerAttachmentManager>(m_services.api, *m_uploads, m_services.clock))
    , m_toast(std::make_unique<kit::ToastState>(m_services.clock))
    , m_textInput(std::make_unique<inputs::ComposerTextInputModel>(m_services.clock)) {
    settings::profile::AIConsent* consent = m_services.aiConsent;
    // A consent object passed in is used as it is; without one the composer makes and owns its
    // own. m_ownConsent is declared before m_consent, so the gate built on it is destroyed first.
    if (!consent) {
        m_ownConsent = std::make_unique<settings::profile::AIConsent>(m_services.api, m_services.auth,
                                                                      m_services.defaults);
        consent = m_ownConsent.get();
    }
    m_consent = std::make_unique<AIConsentGate>(*consent);
    connect(m_consent.get(), &AIConsentGate::askingChanged, this, &JobComposerModel::changed);
    connect(m_attachments.get(), &inputs::ComposerAttachmentManager::attachmentsChanged, this,
            &JobComposerModel::changed);
    connect(&m_services.store, &store::DataStore::revisionChanged, this, &JobComposerModel::changed);
    connect(&m_services.store, &store::DataStore::currentOrganizationChanged, this,
            &JobComposerModel::changed);
    // A photo choice loads into attachments; the loader empties the choice when it is done.
    connect(m_attachments.get(), &inputs::ComposerAttachmentManager::selectedPhotosChanged, this, [this] {
        const QList<QUrl> chosen = m_attachments->selectedPhotos();
        // An empty choice starts no load, so the loader's own emptying cannot set off another
        // round.
        if (!chosen.isEmpty())
            model::launch(this, m_attachments->loadSelectedPhotos(chosen), u"photos"_s);
    });

    // The Host bases are private, so the conversion of *this has to happen inside the class. The
    // parts keep calling back into this object, which owns them.
    m_agents = std::make_unique<ComposerAgents>(
        ComposerAgents::Services{m_services.store, m_services.api, m_services.cache, m_services.defaults,
                                 m_services.agentPickerHooks},
        static_cast<ComposerAgents::Host&>(*this));
    connect(m_agents.get(), &ComposerAgents::selectedChanged, this, [this] {
        Q_EMIT agentChanged();
        Q_EMIT changed();
    });
    m_dictation = std::make_unique<ComposerDictation>(m_services.makeVoice ? m_services.makeVoice() : nullptr,
                                                      static_cast<ComposerDictation::Host&>(*this));
    connect(m_dictation.get(), &ComposerDictation::changed, this, &JobComposerModel::changed);
    m_capture = std::make_unique<ComposerCapture>(
        *m_attachments, m_services.grabScreen,
        m_services.makeScreenRecorder ? m_services.makeScreenRecorder() : nullptr);
    connect(m_capture.get(), &ComposerCapture::changed, this, &JobComposerModel::changed);
    connect(m_capture.get(), &ComposerCapture::annotationChanged, this, &JobComposerModel::annotationChanged);
    // Made before the mentions, because holdsMentions() answers them through m_scheduling.
    m_scheduling = std::make_unique<ComposerScheduling>(
        ComposerScheduling::Services{m_services.store, m_services.auth, m_services.jobs, m_services.clock,
                                     *m_toast},
        static_cast<ComposerScheduling::Host&>(*this));
    m_textInput->onSubmit = [this] { submitFromInput(); };
    m_textInput->onHasTextChange = [this](bool hasText) { setInputHasText(hasText); };
    m_textInput->onOverflowChange = [this](bool overflows) {
        // syncParts gives the input a new width on each `changed`, which may lead back here.
        // Emitting on a real flip alone keeps that from going round without end.
        if (overflows == m_needsFullWidth)
            return;
        m_needsFullWidth = overflows;
        Q_EMIT changed();
    };
    m_textInput->onImagePaste = [this] { return m_attachments->pasteFromClipboard(); };
    connect(m_textInput.get(), &inputs::ComposerTextInputModel::textChanged, this,
            &JobComposerModel::inputTextChanged);
    connect(this, &JobComposerModel::focusRequested, m_textInput.get(),
            &inputs::ComposerTextInputModel::setFocused);
    m_anchorChips = std::make_unique<inputs::AnchorChipRowModel>();
    // Edits made in the chip row take the same way as any other anchor change, so a bound host
    // receives them too.
    connect(m_anchorChips.get(), &inputs::AnchorChipRowModel::anchorsEdited, this,
            [this](const std::vector<model::AnchorRef>& anchors) { setAnchors(anchors); });
    m_mentions = std::make_unique<ComposerMentions>(m_services.store, m_services.api,
                                                    static_cast<ComposerMentions::Host&>(*this));
    connect(m_mentions.get(), &ComposerMentions::rosterChanged, this, &JobComposerModel::changed);
    connect(m_mentions.get(), &ComposerMentions::showsChanged, this, &JobComposerModel::showsMentionsChanged);
    m_textInput->onMoveHighlight = [this](int delta) { return m_mentions->takeKey(delta); };
    // Connected last because syncParts reaches the input, chips, dictation, scheduling and
    // mentions; an earlier `changed` would find some of them still null. The direct call then
    // gives the parts their first values.
    connect(this, &JobComposerModel::changed, this, &JobComposerModel::syncParts);
    syncParts();
}

// Runs on each `changed`, so it pushes state to the parts and emits nothing itself. The values are
// computed afresh from snapshot() and the getters rather than carried by the signal.
void JobComposerModel::syncParts() {
    m_textInput->setPlaceholder(placeholder());
    m_textInput->setDisabled(isLoadingMessages());
    m_textInput->setSingleLineWidth(rules::inputAvailableWidth(snapshot()));
    auto current = anchors();
    // The chips are reset for a real difference only, since most `changed` signals have nothing to
    // do with anchors.
    if (current != m_anchorChips->anchors())
        m_anchorChips->setAnchors(std::move(current));
    m_mentions->sync();
}

void JobComposerModel::shareEnrichedAssets(store::SharedValue<std::vector<model::Asset>> assets) {
    // The host tells every change of its anchors and selection too, with the same list.
    if (assets.sharesWith(m_enrichedAssets))
        return;
    // Ids are compared in order. If cell b gets new content, a, b stays a, b: the chips receive
    // the new list but the scheduling part is not told. A cell added, removed or moved tells both.
    const bool idsChanged =
        !std::ranges::equal(*assets, *m_enrichedAssets, {}, &model::Asset::id, &model::Asset::id);
    // Kept before the next line moves `assets` away; the last step reads the kept copy.
    m_enrichedAssets = assets;
    m_anchorChips->setAssets(std::move(assets));
    if (idsChanged)
        m_scheduling->editedCellsChanged(*m_enrichedAssets);
}

void JobComposerModel::submitFromInput() {
    // Return while a mention is typed takes the highlighted suggestion and sends nothing.
    if (m_mentions->insertHighlighted())
        return;
    // Return with an upload still running does nothing and keeps the content. Unlike the send
    // button, it never stops a streaming answer.
    const auto s = snapshot();
    if (rules::hasContentToSend(s) && s.allAttachmentsUploaded)
        submit();
}

// Defined here because the header only forward-declares UploadService, and destroying a unique_ptr
// needs the complete type.
JobComposerModel::~JobComposerModel() = default;

// --- inputs -------------------------------------------------------------------------------------

void JobComposerModel::setSceneId(const QString& sceneId) {
    if (sceneId == m_sceneId)
        return;
    // The id changes before the loads and roster are dropped and the signals go out, so listeners
    // already see the new scene. m_isPrivateRun keeps its value until load() reads the one stored
    // for this scene.
    m_sceneId = sceneId;
    m_agents->dropLoads();
    m_mentions->clearRoster();
    Q_EMIT sceneChanged();
    Q_EMIT changed();
}

// An empty value puts the composer in scene mode. There is no test for equality, so each call
// emits.
void JobComposerModel::setFollowUp(std::optional<ComposerFollowUp> followUp) {
    m_followUp = std::move(followUp);
    Q_EMIT changed();
}

const QString& JobComposerModel::inputText() const {
    return m_textInput->text();
}

void JobComposerModel::setInputText(const QString& text) {
    m_textInput->setText(text);
}

void JobComposerModel::inputTextChanged() {
    // The hosting page keeps the text as its scene's draft. Typing that reaches a composer whose
    // scene the page has left (the last keys before a switch) is still that scene's draft.
    if (!m_takingHostText) {
        // There are three cases: a host on this scene gets the text, a host on another scene
        // leaves it to be saved as this scene's draft, and without a live host nothing is stored.
        if (sharesHostScene())
            m_host->setComposerText(inputText());
        else if (m_hostObject && m_host)
            m_services.drafts.save(inputText(), store::ComposerDraftStore::Context::scene(m_sceneId));
    }
    Q_EMIT changed();
}

bool JobComposerModel::sharesHostScene() const {
    // m_host is a raw pointer that is not cleared when the page dies. The QPointer m_hostObject
    // is, so it must be tested before m_host is used.
    return m_hostObject && m_host && m_host->composerSceneId() == m_sceneId;
}

void JobComposerModel::hostTextChanged() {
    if (!sharesHostScene())
        return;
    // The page's own text: nothing to hand back.
    const QScopedValueRollback taking(m_takingHostText, true);
    // The flag is up only during this call and is put back on leaving, so later typing is written
    // to the host again.
    setInputText(m_host->composerText());
}

void JobComposerModel::flushTyping() {
    m_textInput->flushTyping();
}

QString JobComposerModel::shortcutSequence(const QString& id) {
    const kit::ShortcutRow* row = kit::ShortcutRow::lookup(id);
    return row ? row->portableSequence() : QString();
}

void JobComposerModel::togglePrivateRun() {
    if (canRunPrivately())
        setPrivateRun(!m_isPrivateRun);
}

// With a null argument the composer is left without a host and nothing is connected.
void JobComposerModel::setHost(QObject* object, ComposerHost* host) {
    m_hostObject = object;
    m_host = host;
    if (!object || !host)
        return;
    // The host is known here as a plain QObject, so signals are looked up by name and those it
    // lacks are skipped. SIGNAL() puts one code character before the signature; `signal + 1` steps
    // over it to get, for example, "anchorsChanged()".
    for (const char* signal : {SIGNAL(enrichedAssetsChanged()), SIGNAL(anchorsChanged()),
                               SIGNAL(selectionChanged()), SIGNAL(scheduleRequestsChanged())})
        if (object->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal + 1).constData()) >=
            0)
            connect(object, signal, this, SLOT(hostChanged()));
    if (object->metaObject()->indexOfSignal("composerTextChanged()") >= 0)
        connect(object, SIGNAL(composerTextChanged()), this, SLOT(hostTextChanged()));
    // The text comes first, since hostChanged may start a schedule edit, and the scheduling part
    // works on the draft through its Host interface.
    hostTextChanged();
    hostChanged();
}

void JobComposerModel::hostChanged() {
    if (!sharesHostScene())
        return; // the page shows another scene now: its cells and requests are not this composer's
    // The cells must be in place before a request is taken, as editScheduledJob searches
    // m_enrichedAssets. Because the scene test came earlier, a request for another scene's page is
    // left with the host.
    shareEnrichedAssets(m_host->composerAssets());
    if (const auto edit = m_host->takeEditScheduleJob())
        editScheduledJob(*edit);
    if (const auto source = m_host->takeScheduleSourceJob())
        scheduleExistingJob(*source);
    Q_EMIT changed();
}

void JobComposerModel::setInputHasText(bool value) {
    if (value == m_inputHasText)
        return;
    m_inputHasText = value;
    Q_EMIT changed();
}

void JobComposerModel::setCompact(bool compact) {
    if (m_compact == compact)
        return;
    m_compact = compact;
    Q_EMIT changed();
}

// The widths feed snapshot(), from which syncParts derives the input's single-line width once
// `changed` goes out.
void JobComposerModel::setWidths(double composer, double controls, double lead) {
    m_composerWidth = composer;
    m_controlsWidth = controls;
    m_leadWidth = lead;
    Q_EMIT changed();
}

// A bound getter wins over m_anchors, which then plays no part. The getter and setter are tested
// separately, so a binding should supply both.
std::vector<model::AnchorRef> JobComposerModel::anchors() const {
    return m_services.anchors.get ? m_services.anchors.get() : m_anchors;
}

void JobComposerModel::setAnchors(std::vector<model::AnchorRef> anchors) {
    if (m_services.anchors.set)
        m_services.anchors.set(std::move(anchors));
    else
        m_anchors = std::move(anchors);
    // Emitted after the value is stored, because syncParts reads the anchors back at once. A bound
    // host that signals its own change can cause a second `changed`.
    Q_EMIT changed();
}

QSet<QString> JobComposerModel::selectedAssetIds() const {
    return m_services.selectedAssetIds.get ? m_services.selectedAssetIds.get() : m_selectedAssetIds;
}

void JobComposerModel::setSelectedAssetIds(QSet<QString> ids) {
    if (m_services.selectedAssetIds.set)
        m_services.selectedAssetIds.set(std::move(ids));
    else
        m_selectedAssetIds = std::move(ids);
    Q_EMIT changed();
}

void JobComposerModel::setPendingSchedule(std::optional<services::SchedulePayload> schedule) {
    m_pendingSchedule = std::move(schedule);
    Q_EMIT changed();
}

void JobComposerModel::setPrivateRun(bool value) {
    // Stored even when the member already has this value. If false is chosen before load() has
    // read a stored true, the member is false already, but the stored value still has to change.
    m_services.defaults.setFlag(privateRunKey(m_sceneId), value);
    if (value == m_isPrivateRun)
        return;
    m_isPrivateRun = value;
    Q_EMIT changed();
}

void JobComposerModel::setDropTargeted(bool value) {
    if (value == m_isDropTargeted)
        return;
    m_isDropTargeted = value;
    Q_EMIT changed();
}

// --- derived ------------------------------------------------------------------------------------

std::optional<model::TKScene> JobComposerModel::scene() const {
    return m_services.store.scene(m_sceneId);
}

QString JobComposerModel::worldId() const {
    const auto held = scene();
    // A scene the store does not hold stands for its own world, so callers still get an id.
    return held ? held->worldId() : m_sceneId;
}

std::optional<model::TKScene> JobComposerModel::sceneWorld() const {
    const QString world = worldId();
    for (const auto& root : m_services.store.rootScenes())
        if (root.id == world)
            return root;
    return std::nullopt;
}

// Has three outcomes: true, false, or no value when the world is not among the root scenes or
// lacks the flag. The consent gate receives the difference.
std::optional<bool> JobComposerModel::worldConsentFlag() const {
    const auto world = sceneWorld();
    if (!world)
        return std::nullopt;
    const auto found = world->featureFlags.flags.find(u"aiConsent"_s);
    if (found == world->featureFlags.flags.end())
        return std::nullopt;
    return found->second;
}

// A fresh copy on each call, so the rules work on one consistent set of values and never on live
// members. A new input to a rule has to be filled in here.
ComposerSnapshot JobComposerModel::snapshot() const {
    ComposerSnapshot s;
    // Passed on as an optional: a layout that was never set stays unset, and the rules decide from
    // the widths and the rest.
    s.compact = m_compact;
    s.inputText = inputText();
    s.inputHasText = m_inputHasText;
    const auto& list = m_attachments->attachments();
    s.attachmentCount = int(list.size());
    for (const auto& a : list) {
        // One attachment that is not uploaded is enough to clear the flag. Two photos and a place
        // give attachmentCount 3 and placeCount 1.
        if (a.uploadStatus.kind != inputs::UploadStatus::Kind::uploaded)
            s.allAttachmentsUploaded = false;
        if (a.locationAttachment)
            ++s.placeCount;
    }
    s.uploadsInProgress = m_attachments->hasUploadsInProgress();
    s.isRecording = isRecording();
    s.isTranscribing = isTranscribing();
    s.followUp = m_followUp.has_value();
    s.followUpStreaming = m_followUp && m_followUp->isStreaming;
    s.createsJob = m_followUp && m_followUp->createsJob;
    s.isPrivateRun = m_isPrivateRun;
    for (const auto& destination : m_services.store.layerDestinations(m_sceneId))
        if (destination.value == u"mine"_s)
            s.hasPrivateLayer = true;
    s.hasPendingSchedule = m_pendingSchedule.has_value();
    s.editingJob = m_scheduling->isEditing();
    s.needsFullWidth = m_needsFullWidth;
    s.composerWidth = m_composerWidth;
    s.controlsWidth = m_controlsWidth;
    s.leadWidth = m_leadWidth;
    return s;
}

std::optional<QString> JobComposerModel::effectiveReasoningEffort() const {
    return rules::effectiveReasoningEffort(m_services.defaults.text(effortKey).value_or(QString()),
                                           selectedAgent());
}

void JobComposerModel::appendToInput(const QString& text) {
    // Typing the input has not handed over yet would be missing from inputText(), and so lost when
    // the joined text is set.
    flushTyping();
    setInputText(rules::appendToInput(inputText(), text));
}

// --- sending ------------------------------------------------------------------------------------

void JobComposerModel::submit() {
    // What the field shows is what goes, however the send was asked for.
    flushTyping();
    // Saving an edited scheduled job runs no agent: no consent is asked.
    if (m_scheduling->isEditing()) {
        m_scheduling->saveEdit();
        return;
    }
    if (m_followUp) {
        m_consent->pass(worldConsentFlag(), [this] {
            // The gate may run this later, after the user has answered, so the follow-up is looked
            // up again: it may have been replaced or removed meanwhile.
            if (m_followUp)
                sendFollowUp(*m_followUp);
        });
    } else {
        m_consent->pass(worldConsentFlag(), [this] { startJob(); });
    }
}

void JobComposerModel::sendButtonTapped() {
    // A press that left the focus in the field has not handed its typing over yet.
    flushTyping();
    // The order decides what the one button means: stop a streaming answer first, then finish a
    // recording, and only then submit.
    if (showsStopButton()) {
        stop();
        return;
    }
    if (isRecording()) {
        model::launch(m_dictation.get(), m_dictation->finishAndSend(), u"dictation"_s);
        return;
    }
    if (canSend())
        submit();
}

void JobComposerModel::stop() {
    if (m_followUp && m_followUp->onStop)
        m_followUp->onStop();
}

// Reads the composer without changing it, so it must run before the fields are cleared. A new
// job's message carries the scene id and no locations; a follow-up carries locations and no scene
// id.
model::WebViewMessage JobComposerModel::buildMessage(bool newJob) const {
    model::WebViewMessage message;
    message.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    message.text = inputText().trimmed();
    // While the agent is still a placeholder, agentId is left unset rather than filled with an id
    // that names no agent.
    if (!selectedAgent().isPlaceholder())
        message.agentId = selectedAgent().id;
    const auto ids = selectedAssetIds();
    // QSet has no defined order, so the order of assetIds carries no meaning.
    message.assetIds.assign(ids.begin(), ids.end());
    message.files = m_attachments->fileRefs();
    for (const auto& file : message.files)
        message.fileUrls.push_back(file.url);
    if (!newJob)
        for (const auto& a : m_attachments->attachments())
            if (a.locationAttachment)
                message.locations.push_back(*a.locationAttachment);
    const auto current = anchors();
    if (!current.empty())
        message.anchors = rules::namedAnchors(current);
    if (newJob)
        message.sceneId = m_sceneId;
    // The stored choice can be on where a private run is not offered, so both are asked.
    message.isPrivate = m_isPrivateRun && canRunPrivately();
    message.reasoningEffort = effectiveReasoningEffort();
    return message;
}

void JobComposerModel::sendFollowUp(const ComposerFollowUp& followUp) {
    // Refuses before anything is touched: with one of three files still uploading, text, files and
    // chips all stay.
    if (const int missing = m_attachments->notUploadedCount(); missing > 0) {
        m_toast->setToast(kit::Toast{rules::notUploadedToast(missing), kit::ToastStyle::Error});
        return;
    }
    const auto message = buildMessage(false);
    setInputText({});
    m_attachments->removeAll();
    setSelectedAssetIds({});
    setAnchors({});
    // Called after the clearing, so anything the page puts into the composer in response is not
    // wiped.
    if (followUp.onSend)
        followUp.onSend(message);
}

void JobComposerModel::startJob() {
    // Stops a second start while one is under way. For a scheduled start the flag stays up until
    // scheduledStartEnded lowers it.
    if (m_isCreatingJob)
        return;
    // This and the tests that follow return before any field is cleared, so a refused start loses
    // nothing.
    if (!m_services.auth.currentToken()) {
        logComposerError(u"Failed to create job: No auth token"_s);
        return;
    }
    // Files that are still on their way would be dropped by the clearing below: refuse, as a
    // follow-up does, and keep everything.
    if (const int missing = m_attachments->notUploadedCount(); missing > 0) {
        m_toast->setToast(kit::Toast{rules::notUploadedToast(missing), kit::ToastStyle::Error});
        return;
    }
    if (m_pendingSchedule) {
        if (!m_services.jobs)
            return;
        m_isCreatingJob = true;
        // Collects the content before the clearing below, as it is the only copy left to restore
        // from if the start is refused.
        ScheduledStart start{inputText().trimmed(), m_attachments->attachments(),
                             selectedAssetIds(),    anchors(),
                             *m_pendingSchedule,    *m_services.auth.currentToken()};
        setInputText({});
        m_attachments->removeAll();
        // Reset without a signal of its own; the two setters after it emit `changed`.
        m_pendingSchedule.reset();
        setSelectedAssetIds({});
        setAnchors({});
        m_scheduling->create(std::move(start));
        return;
    }
    // Nothing the message would carry (no text, at most places): no job starts, and the
    // composer keeps what it holds.
    if (!rules::hasContentToSend(snapshot()))
        return;
    m_isCreatingJob = true;
    Q_EMIT changed();
    const QString text = inputText().trimmed();
    const auto message = buildMessage(true);

    setInputText({});
    m_attachments->removeAll();
    m_pendingSchedule.reset();
    setSelectedAssetIds({});
    setAnchors({});

    // Uses the `unsentJob` context, apart from the scene draft that typing and clearing write to,
    // so the text outlives the emptied input.
    m_services.drafts.save(text, store::ComposerDraftStore::Context::unsentJob(m_sceneId));
    // A missing flag counts as false, and the flag is written once, on the first job.
    if (!m_services.defaults.flag(firstJobKey).value_or(false))
        m_services.defaults.setFlag(firstJobKey, true);
    if (m_services.onStartNewJob)
        m_services.onStartNewJob(message);
    // On this path the flag covers only the call to onStartNewJob; it does not wait for the job
    // itself.
    m_isCreatingJob = false;
    Q_EMIT changed();
}

void JobComposerModel::scheduledStartEnded(std::optional<ScheduledStart> refused) {
    // A value means the start was refused: it holds what startJob took out, and the setters put it
    // back. No value leaves the composer empty.
    if (refused) {
        setInputText(refused->text);
        m_attachments->setAttachments(std::move(refused->attachments));
        setSelectedAssetIds(std::move(refused->selectedAssetIds));
        setAnchors(std::move(refused->anchors));
        setPendingSchedule(std::move(refused->schedule));
    }
    m_isCreatingJob = false;
    Q_EMIT changed();
}

// Replaces text, anchors and schedule together. Attachments and selected cells are not part of a
// draft and stay as they are.
void JobComposerModel::setDraft(ComposerDraft draft) {
    setInputText(draft.text);
    setAnchors(std::move(draft.anchors));
    setPendingSchedule(std::move(draft.schedule));
}

void JobComposerModel::passConsent(std::function<void()> then) {
    // Lets the parts ask the same consent question, with the same world flag, as a typed send.
    m_consent->pass(worldConsentFlag(), std::move(then));
}

void JobComposerModel::sendDictated() {
    // With an upload still running nothing is sent, and the input keeps its text for a later send.
    if (snapshot().allAttachmentsUploaded)
        submit();
}

// --- agents -------------------------------------------------------------------------------------

void JobComposerModel::agentChosen(const model::Agent& agent, bool byUser) {
    // Without a follow-up there is no one to tell: a new job's message reads the selected agent
    // when it is built.
    if (m_followUp && m_followUp->onAgentChange)
        m_followUp->onAgentChange(agent, byUser);
}

// --- loading ------------------------------------------------------------------------------------

void JobComposerModel::load() {
    // The two loads do not wait for each other, so neither may rely on the other's result.
    model::launch(this, loadMentionRoster(), u"mention roster"_s);
    model::launch(this, loadComposerContext(), u"composer context"_s);
}

QCoro::Task<void> JobComposerModel::loadComposerContext() {
    // QCoro tasks start at once, so this part runs within load(), before the agents are awaited.
    // The member is set directly because setPrivateRun would write the value just read back to the
    // defaults.
    const bool stored = m_services.defaults.flag(privateRunKey(m_sceneId)).value_or(false);
    if (stored != m_isPrivateRun) {
        m_isPrivateRun = stored;
        Q_EMIT changed();
    }
    co_await m_agents->load();
}

} // namespace tarvik::jobs::composer
