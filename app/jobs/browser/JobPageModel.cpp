/*
 * Keeps the state of one job page and links the chat page, the follow-up composer, the data store
 * and navigation. Construction only fills in state and connects signals; appear() starts the
 * loader, and disappear() stops it and flushes drafts, with m_shown marking the time between. Chat
 * page events and loader callbacks change members through small setters that emit the matching
 * signals, while requests to the chat page go out as values with new ids. A page may begin as
 * "new" and later take a real job id through onJobCreated(), so drafts, the first message and the
 * job record are routed by the current m_jobId.
 */
#include "jobs/browser/JobPageModel.h"

#include "jobs/browser/JobPageRules.h"

#include "loomwork/TreeScene.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "navigation/NavigationCoordinator.h"
#include "store/DataStore.h"
#include "store/drafts/ComposerDraftSaver.h"
#include "store/drafts/ComposerDraftStore.h"

#include <QGuiApplication>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::jobs::browser {

namespace {

const QString kSource = u"JobDetailView"_s;

// Gives a different id on each call, so two identical requests in a row still differ: stopping
// twice yields two stop ids, and each counts as a new signal. The text is an upper-case UUID of 36
// characters.
QString freshId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

// Members are built in the order the header declares them, whatever the order of this list.
// m_services has to stay first because the toast, actions and loader are built from it, and
// m_toast has to stay ahead of m_actions, which receives it.
JobPageModel::JobPageModel(JobPageServices services, QString sceneId, QString jobId, JobPageHost host,
                           std::optional<model::WebViewMessage> firstMessage, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_sceneId(std::move(sceneId))
    , m_host(std::move(host))
    , m_jobId(std::move(jobId))
    , m_chatAgent(placeholderAgent())
    , m_selectedAgent(placeholderAgent())
    , m_toast(m_services.clock)
    , m_actions(m_services, *this, m_sceneId, m_toast)
    , m_loader(m_services, *this, m_sceneId)
    , m_anchors([this] { Q_EMIT anchorsChanged(); }) {
    // A fresh, empty conversation of the scene.
    m_conversation = model::Conversation::empty(m_services.clock.now());
    // The empty conversation is tied to the scene here, so conversation() has the right scene id
    // before anything is loaded.
    m_conversation.sceneId = m_sceneId;
    if (!isNewJob(m_jobId)) {
        // The lookup may find nothing; m_job then stays empty and the title falls back until a
        // loader callback or onJobCreated() sets a job.
        m_job = m_services.store.job(m_jobId, m_sceneId);
        m_isLoadingMessages = true;
    } else {
        m_pendingInitialMessage = std::move(firstMessage);
        m_isLoadingMessages = false;
    }
    // The starting list that storeChanged() compares with to find assets that left the scene.
    for (const auto& a : m_services.store.assets(m_sceneId))
        m_sceneAssetIds << a.id;

    connect(&m_services.store, &store::DataStore::revisionChanged, this, &JobPageModel::storeChanged);
    connect(&m_services.store, &store::DataStore::currentOrganizationChanged, this,
            &JobPageModel::menuMayHaveChanged);
    connect(&m_actions, &JobPageActions::sheetsChanged, this, &JobPageModel::sheetsChanged);
    connect(&m_actions, &JobPageActions::shareLinkChanged, this, &JobPageModel::shareLinkChanged);
    // A hidden page ignores focus changes and catches up in appear(), where
    // consumePendingAnchors() syncs the focus anchor again.
    connect(&m_services.navigation, &navigation::NavigationCoordinator::focusedAssetIdChanged, this, [this] {
        if (m_shown)
            syncFocusAnchor(m_services.navigation.focusedAssetId());
    });
    connect(&m_services.navigation, &navigation::NavigationCoordinator::pendingAssetBrowserChanged, this,
            [this] {
                if (m_shown)
                    m_actions.takeAssetBrowserRequest();
            });
    // The cast gives null when the application object is not a QGuiApplication, and the page then
    // simply gets no activation notices.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive && m_shown)
                applicationActivated();
        });
    }
}

// A page destroyed while shown still stops its loader and flushes its draft. This runs in the
// destructor body, while the members are alive.
JobPageModel::~JobPageModel() {
    if (m_shown)
        disappear();
}

// --- small state -----------------------------------------------------------------------------------

QString JobPageModel::title() const {
    if (m_job)
        return m_job->title;
    if (m_conversation.title && !m_conversation.title->isEmpty())
        return *m_conversation.title;
    return u"New Job"_s;
}

void JobPageModel::setIsExpanded(bool value) {
    if (value == m_host.isExpanded)
        return;
    m_host.isExpanded = value;
    Q_EMIT isExpandedChanged();
}

// Both old values are read before the move because canToggleExpanded() depends on the host's
// callback. Going from a host with onToggleExpanded to one without turns it from true to false
// although m_canToggleExpanded has not changed.
void JobPageModel::setHost(JobPageHost host) {
    const bool expanded = m_host.isExpanded;
    const bool couldToggle = canToggleExpanded();
    m_host = std::move(host);
    Q_EMIT hostChanged();
    if (expanded != m_host.isExpanded)
        Q_EMIT isExpandedChanged();
    if (couldToggle != canToggleExpanded())
        Q_EMIT canToggleExpandedChanged();
}

void JobPageModel::setCanToggleExpanded(bool value) {
    if (value == m_canToggleExpanded)
        return;
    // Compares the effective value, not the flag. With no onToggleExpanded callback the result is
    // false before and after, so the flag is stored for a later host and no signal goes out.
    const bool could = canToggleExpanded();
    m_canToggleExpanded = value;
    if (could != canToggleExpanded())
        Q_EMIT canToggleExpandedChanged();
}

// Emits without comparing, so callers decide whether a replacement is needed. The follow-up signal
// is part of it because followUpAgentId() may read the job's agent.
void JobPageModel::setJob(std::optional<model::Job> job) {
    m_job = std::move(job);
    Q_EMIT jobChanged();
    menuMayHaveChanged();
    Q_EMIT followUpChanged();
}

void JobPageModel::setLoadingMessages(bool value) {
    if (value == m_isLoadingMessages)
        return;
    m_isLoadingMessages = value;
    Q_EMIT loadingChanged();
}

void JobPageModel::setConversation(model::Conversation conversation) {
    m_conversation = std::move(conversation);
    Q_EMIT conversationChanged();
    Q_EMIT jobChanged(); // the title may follow the conversation
}

void JobPageModel::setChatError(std::optional<QString> error) {
    m_chatError = std::move(error);
}

void JobPageModel::setLoadError(std::optional<QString> error) {
    m_loadError = std::move(error);
    Q_EMIT chatStateChanged();
}

// Every text change passes through here, restored drafts included, and is kept under the current
// m_jobId. An id change therefore has to be stored before a draft is restored, or the text would
// be filed under the old job.
void JobPageModel::setInputText(const QString& text) {
    if (text == m_inputText)
        return;
    m_inputText = text;
    Q_EMIT inputTextChanged();
    if (isNewJob(m_jobId))
        m_services.navigation.setNewJobText(m_sceneId, text);
    else
        m_services.draftSaver.schedule(text, store::ComposerDraftStore::Context::job(m_sceneId, m_jobId));
}

// Sets both selections to the same ids. Afterwards send() empties only the chat's set, so the
// chat's set is always a subset of m_selectedAssetIds.
void JobPageModel::setSelectedAssetIds(QSet<QString> ids) {
    m_selectedAssetIds = std::move(ids);
    m_chatSelectedAssetIds = m_selectedAssetIds;
    Q_EMIT selectionChanged();
}

void JobPageModel::setIsNearBottom(bool value) {
    if (value == m_isNearBottom)
        return;
    m_isNearBottom = value;
    Q_EMIT chatStateChanged();
}

// onReady() moves the first message from one member to the other, so its text stays the same
// across that step.
QString JobPageModel::initialAsk() const {
    if (m_pendingInitialMessage)
        return m_pendingInitialMessage->text;
    if (m_pendingMessage)
        return m_pendingMessage->text;
    return {};
}

void JobPageModel::setRefreshSignal() {
    m_refreshSignal = ChatSignal{freshId()};
    Q_EMIT chatSignalsChanged();
}

void JobPageModel::bumpRefreshTrigger() {
    ++m_refreshTrigger;
    Q_EMIT chatSignalsChanged();
}

model::TKScene JobPageModel::scene() const {
    if (auto held = m_services.store.scene(m_sceneId))
        return *held;
    return placeholderScene(m_sceneId, m_services.store.currentOrganization(), m_services.clock.now());
}

std::optional<model::TKScene> JobPageModel::world() const {
    return worldOf(scene(), m_services.store);
}

// An agent the user picked wins over the job's own agent, which wins over a selection made by
// code. Without a pick, a placeholder selection counts as no agent.
std::optional<QString> JobPageModel::followUpAgentId() const {
    if (m_userPickedAgent)
        return m_selectedAgent.id;
    if (m_job && m_job->agentId)
        return m_job->agentId;
    if (isPlaceholderAgent(m_selectedAgent))
        return std::nullopt;
    return m_selectedAgent.id;
}

bool JobPageModel::createsJob() const {
    return isNewJob(m_jobId);
}

void JobPageModel::storeChanged() {
    // Cells that left the scene leave the selection.
    QStringList now;
    for (const auto& a : m_services.store.assets(m_sceneId))
        now << a.id;
    if (now != m_sceneAssetIds) {
        // With [a, b, c] before and [a, c] now, b leaves both selections, and the signal goes out
        // only if b was selected. Added or reordered assets just replace the remembered list.
        const QSet<QString> kept(now.cbegin(), now.cend());
        bool dropped = false;
        for (const QString& id : std::as_const(m_sceneAssetIds)) {
            if (!kept.contains(id)) {
                // remove() stands on the left of || so that it runs for every missing id; the
                // other way round, the first hit would skip the later removals.
                dropped = m_selectedAssetIds.remove(id) || dropped;
                m_chatSelectedAssetIds.remove(id);
            }
        }
        m_sceneAssetIds = std::move(now);
        if (dropped)
            Q_EMIT selectionChanged();
    }
    // The flags the menu offers follow the store's copy of the job, so a change made from the menu
    // (or anywhere else) shows in its labels at once.
    if (m_job) {
        if (const auto held = m_services.store.job(m_job->id, m_sceneId)) {
            if (held->status != m_job->status || held->isArchived != m_job->isArchived ||
                held->autoApprove != m_job->autoApprove) {
                // Only these three fields are copied; the rest of the page's job, its title
                // included, stays as the page holds it.
                m_job->status = held->status;
                m_job->isArchived = held->isArchived;
                m_job->autoApprove = held->autoApprove;
                Q_EMIT jobChanged();
            }
        }
    }
    menuMayHaveChanged();
}

// m_menuRead changes only when menu() is read, so a differing menu is announced again on each call
// until someone reads it.
void JobPageModel::menuMayHaveChanged() {
    if (m_actions.menu() != m_menuRead)
        Q_EMIT menuChanged();
}

// --- what the loader hands over --------------------------------------------------------------------

void JobPageModel::refreshChat() {
    // No refresh is signalled during the first load; the chat page gets one only once the loading
    // flag is down.
    if (!m_isLoadingMessages)
        setRefreshSignal();
}

void JobPageModel::serverAnswered() {
    setLoadError(std::nullopt);
    bumpRefreshTrigger();
}

void JobPageModel::conversationLoaded(const model::Conversation& conversation) {
    setConversation(conversation);
    if (m_chatError)
        setChatError(std::nullopt);
    // A conversation without usage figures leaves the last known ones in place.
    if (conversation.tokenUsage) {
        m_lastTokenUsage = conversation.tokenUsage;
        menuMayHaveChanged();
    }
}

void JobPageModel::jobLoaded(model::Job job) {
    setJob(std::move(job));
    setLoadingMessages(false);
}

void JobPageModel::cachedConversationLoaded(model::Conversation conversation, model::Job job) {
    // Read before the conversation is moved from below. The menu is told only after the job and
    // conversation are in place, so its entries are compared against the new state.
    const bool hadUsage = conversation.tokenUsage.has_value();
    if (hadUsage)
        m_lastTokenUsage = conversation.tokenUsage;
    // A cached job only fills a gap and never replaces one the page already holds, unlike
    // jobLoaded(), which always replaces it.
    if (!m_job)
        setJob(std::move(job));
    setConversation(std::move(conversation));
    if (m_chatError)
        setChatError(std::nullopt);
    if (hadUsage)
        menuMayHaveChanged();
    setLoadingMessages(false);
}

void JobPageModel::nothingLoaded() {
    setLoadingMessages(false);
}

// --- lifecycle -------------------------------------------------------------------------------------

void JobPageModel::appear() {
    if (m_shown)
        return;
    // Docked, card and stacked pages of "new" stay open and wait. Otherwise m_shown stays false,
    // so neither disappear() nor the destructor has anything to undo.
    if (isNewJob(m_jobId) && !m_pendingInitialMessage && !m_host.isDocked && !m_host.isCard &&
        !m_host.isStacked) {
        // A full page of "new" with nothing to send has nothing to show.
        closePage();
        return;
    }
    m_shown = true;
    // Only fills an empty field, so text typed before the page is shown again is kept.
    restoreFollowUpDraft(m_jobId, true);
    m_actions.takeAssetBrowserRequest();
    consumePendingAnchors();
    m_loader.start();
}

void JobPageModel::disappear() {
    if (!m_shown)
        return;
    m_shown = false;
    m_loader.stop();
    // setInputText() only schedules the draft of an existing job; the flush writes what is still
    // waiting before the page goes.
    m_services.draftSaver.flush();
    if (isNewJob(m_jobId))
        m_services.navigation.reportUnsentJobReturned(m_sceneId);
}

// Text of spaces alone counts as empty and may be replaced. With onlyIfEmpty false, a job without
// a stored draft clears the field.
void JobPageModel::restoreFollowUpDraft(const std::optional<QString>& jobId, bool onlyIfEmpty) {
    const QString id = jobId.value_or(m_jobId);
    if (onlyIfEmpty && !m_inputText.trimmed().isEmpty())
        return;
    // A new job has no stored draft: what the scene's last page of a new job held, for the run.
    setInputText(isNewJob(id) ? m_services.navigation.newJobText(m_sceneId)
                              : m_services.drafts.load(store::ComposerDraftStore::Context::job(m_sceneId, id))
                                    .value_or(QString()));
}

void JobPageModel::setJobId(const QString& jobId) {
    if (jobId == m_jobId)
        return;
    // The new id is in place before any draft is touched, because restoreFollowUpDraft() goes
    // through setInputText(), which files text by m_jobId.
    const QString old = std::exchange(m_jobId, jobId);
    Q_EMIT jobIdChanged();
    Q_EMIT followUpChanged();
    if (isNewJob(old)) {
        // What is being typed is the created job's follow-up now, and no longer the new job's.
        m_services.navigation.setNewJobText(m_sceneId, QString());
        if (!m_inputText.trimmed().isEmpty())
            m_services.draftSaver.schedule(m_inputText,
                                           store::ComposerDraftStore::Context::job(m_sceneId, jobId));
        restoreFollowUpDraft(jobId, true);
    } else {
        // Saved at once under the old id, since the next line replaces m_inputText with the other
        // job's draft.
        m_services.drafts.save(m_inputText, store::ComposerDraftStore::Context::job(m_sceneId, old));
        restoreFollowUpDraft(jobId, false);
    }
    if (m_shown)
        m_loader.startPoll();
}

// --- chat page events ------------------------------------------------------------------------------

void JobPageModel::onReady() {
    setLoadError(std::nullopt);
    m_isReady = true;
    Q_EMIT chatStateChanged();
    setLoadingMessages(false);
    m_loader.hydrate();
    if (m_pendingInitialMessage) {
        // The first message is held back until the chat page is ready, then handed over once: the
        // exchange empties the source, so a second onReady() does not send it again.
        m_pendingMessage = std::exchange(m_pendingInitialMessage, std::nullopt);
        Q_EMIT chatSignalsChanged();
    }
}

// Turns a page of "new" into the page of the created job, and copes with the same id being
// reported again. An empty id is ignored.
void JobPageModel::onJobCreated(const QString& jobId) {
    if (jobId.isEmpty())
        return;
    model::logInfo(u"Job created via WebView: "_s + jobId.left(8) + u", updating state"_s, kSource);
    m_services.drafts.save(QString(), store::ComposerDraftStore::Context::unsentJob(m_sceneId));
    // Has to be worked out before setJobId(), after which the two ids are always equal.
    const bool repeated = jobId == m_jobId;
    setJobId(jobId);
    if (m_host.isDocked)
        m_services.navigation.setDockedJobCreatedId(jobId);
    else if (m_host.isStacked)
        m_services.navigation.reportStackedJobCreated(m_sceneId, jobId);
    // Stands in for the job until loadJob() below brings the real record, so the page and the
    // store have an entry at once.
    const model::Job placeholder =
        adoptedPlaceholderJob(jobId, m_sceneId, m_selectedAgent, m_services.clock.now());
    // A repeated report keeps a record the store already holds for the job.
    if (!(repeated && m_services.store.job(jobId, m_sceneId)))
        m_services.store.upsertJob(placeholder);
    if (!(repeated && m_job))
        setJob(placeholder);
    if (const auto held = m_services.store.scene(m_sceneId))
        m_services.navigation.saveRouteRecord(loomwork::worldId(*held), m_sceneId, jobId);
    model::launch(this, m_loader.loadJob(), u"[JobDetailView] adopted job"_s);
    auto loadScene = [](store::DataStore& store, QString sceneId) -> QCoro::Task<void> {
        co_await store.loadScene(std::move(sceneId));
    };
    // The coroutine can outlast the local lambda. That works because the lambda captures nothing
    // and takes the scene id by value, so the id lives in the coroutine's own frame.
    model::launch(this, loadScene(m_services.store, m_sceneId), u"[JobDetailView] adopted scene"_s);
}

void JobPageModel::onTitleChange(const QString& title) {
    // The page's copy is changed here as well as the store's, since storeChanged() does not copy
    // titles.
    if (m_job) {
        m_job->title = title;
        Q_EMIT jobChanged();
    }
    if (const auto held = m_services.store.job(m_jobId, m_sceneId))
        m_services.store.renameJob(*held, title);
}

void JobPageModel::onTitleUpdated(const QString& jobId, const QString& title) {
    // The id may belong to another job than the one shown; then only the store's record is
    // renamed.
    if (m_job && m_job->id == jobId) {
        m_job->title = title;
        Q_EMIT jobChanged();
    }
    if (const auto held = m_services.store.job(jobId, m_sceneId))
        m_services.store.renameJob(*held, title);
}

void JobPageModel::onTokenUsageChange(qint64 inputTokens, qint64 outputTokens, qint64 totalTokens,
                                      double cost) {
    m_lastTokenUsage = model::TokenUsage{inputTokens, outputTokens, totalTokens, cost};
    menuMayHaveChanged();
}

void JobPageModel::onStreamingChange(bool streaming) {
    if (streaming == m_isStreaming)
        return;
    m_isStreaming = streaming;
    Q_EMIT chatStateChanged();
    Q_EMIT followUpChanged();
}

void JobPageModel::onStartJobWithSummary(const QString& summary, const QString&) {
    m_services.navigation.setPendingSummaryText(summary);
    closePage();
}

void JobPageModel::onLinkTap(const QString& text) {
    // The app's own links go to the coordinator as written (its kind is the host, letter case and
    // all).
    if (text.startsWith(u"tarvik:"_s)) {
        m_services.navigation.handleDeepLink(text);
        return;
    }
    const QUrl link(text, QUrl::StrictMode);
    const QString scheme = link.scheme();
    // Only web and mail links leave the application.
    if (link.isValid() && (scheme == u"http"_s || scheme == u"https"_s || scheme == u"mailto"_s) &&
        m_services.openURL)
        m_services.openURL(link);
}

void JobPageModel::onRetry() {
    bumpRefreshTrigger();
}

void JobPageModel::onImageTap(const QString& payload) {
    m_selectedImage = payload;
    Q_EMIT imageRequested();
}

void JobPageModel::onOpenAssetPreview(const QString& assetId) {
    // The scene page that holds the cell opens its sheet, in the window's sheet layer above this
    // page. A request that no page takes is dropped at once, so it cannot open a sheet later.
    auto& navigation = m_services.navigation;
    const navigation::NavigationCoordinator::OpenCellRequest request{QUuid::createUuid(), assetId, false};
    navigation.setOpenCellRequest(request);
    // The check works only if a page takes the request during the set call above; one still in
    // place here counts as untaken.
    if (navigation.openCellRequest() == request) {
        navigation.setOpenCellRequest(std::nullopt);
        model::logWarn(u"No page shows the cell the chat page asked to preview"_s, kSource);
    }
}

void JobPageModel::onLoadError(const QString& error) {
    setLoadError(error);
}

void JobPageModel::onScrollToBottom() {
    m_scrollSignal = ChatSignal{freshId()};
    Q_EMIT chatSignalsChanged();
}

// --- follow-up composer ----------------------------------------------------------------------------

void JobPageModel::send(const model::WebViewMessage& message) {
    // The user's own selection in m_selectedAssetIds stays, so the next sendText() carries the
    // same assets again.
    m_chatSelectedAssetIds.clear();
    Q_EMIT selectionChanged(); // published even when it was empty
    if (!isNewJob(m_jobId))
        m_services.drafts.save(QString(), store::ComposerDraftStore::Context::job(m_sceneId, m_jobId));
    m_pendingMessage = message;
    Q_EMIT chatSignalsChanged();
}

// Blank text sends nothing. The message takes its assets and anchors first, because the steps
// after it clear the text and the chips.
void JobPageModel::sendText(const QString& text) {
    if (text.trimmed().isEmpty())
        return;
    model::WebViewMessage message;
    message.id = freshId();
    message.text = text;
    message.agentId = followUpAgentId();
    message.assetIds = std::vector<QString>(m_selectedAssetIds.cbegin(), m_selectedAssetIds.cend());
    if (!m_anchors.anchors().empty())
        message.anchors = m_anchors.anchors();
    message.sceneId = m_sceneId;
    // What the composer does after a send: its text and chips go.
    setInputText(QString());
    setAnchors({});
    send(message);
}

void JobPageModel::stop() {
    m_stopSignal = ChatSignal{freshId()};
    Q_EMIT chatSignalsChanged();
}

// Once the user has picked an agent the mark stays for the life of the page, and the job's own
// agent no longer decides followUpAgentId().
void JobPageModel::agentChanged(const model::Agent& agent, bool byUser) {
    if (byUser)
        m_userPickedAgent = true;
    m_selectedAgent = agent;
    if (!(m_chatAgent == agent))
        m_chatAgent = agent;
    Q_EMIT followUpChanged();
    menuMayHaveChanged();
}

// --- anchors ---------------------------------------------------------------------------------------

void JobPageModel::setAnchors(std::vector<model::AnchorRef> anchors) {
    m_anchors.set(std::move(anchors));
}

void JobPageModel::removeAnchor(int index) {
    m_anchors.remove(index);
}

void JobPageModel::consumePendingAnchors() {
    auto& nav = m_services.navigation;
    if (const auto pending = nav.pendingAnchors()) {
        std::vector<model::AnchorRef> taken = *pending;
        // Cleared before the anchors are handed on, so they are taken once and no other page picks
        // them up later. The focus sync below runs even when nothing was pending.
        nav.setPendingAnchors(std::nullopt);
        m_anchors.take(std::move(taken), nav.focusedAssetId());
    }
    m_anchors.syncFocus(nav.focusedAssetId());
}

void JobPageModel::prependAnchor(const QString& assetId) {
    m_anchors.prepend(assetId);
}

void JobPageModel::syncFocusAnchor(const std::optional<QString>& focusedId) {
    m_anchors.syncFocus(focusedId);
}

// --- chrome ----------------------------------------------------------------------------------------

void JobPageModel::closePage() {
    // Only the first action that is set runs, in this order, so a page inside a sheet closes the
    // sheet and not what lies beneath. closed() is emitted in every case.
    if (m_host.sheetClose)
        m_host.sheetClose();
    else if (m_host.onClose)
        m_host.onClose();
    else if (m_host.dismiss)
        m_host.dismiss();
    Q_EMIT closed();
}

void JobPageModel::toggleExpanded() {
    // The check also covers a missing callback; calling an empty std::function would throw.
    if (canToggleExpanded())
        m_host.onToggleExpanded();
}

} // namespace tarvik::jobs::browser
