/*
 * Holds the state behind the share sheet: what is listed, what is picked and whether it can be
 * sent. loadInitialData() fills the lists from the stored cache and then asks the API for fresh
 * ones, which replace them and refill the QML row models. The setters return early on an equal
 * value, and a new scene starts the loads that depend on it. Loads are coroutines that check after
 * a wait whether the model still exists. send() does no network work; it passes the choice to a
 * callback.
 */
#include "ShareSheetModel.h"

#include "share-extension/ShareDisplay.h"
#include "share-extension/ShareSheetLoader.h"
#include "share-extension/ShareUploader.h"

#include "api/APIError.h"
#include "model/async/Launch.h"

#include <QBuffer>
#include <QPointer>

#include <algorithm>

namespace tarvik::share {

namespace {

const QString kSignInFirst = QStringLiteral("Please sign in to Tarvik first");
// The same colour hexColor() falls back to, so a missing tint and one of the wrong length look
// alike.
const QString kDefaultTint = QStringLiteral("4285F4");

// A small square picture for an attachment chip, as a data URL the QML image reads.
QString thumbnailURL(const QImage& image) {
    if (image.isNull())
        return {};
    // The shorter side becomes 96 and the longer one may exceed it, as nothing is cropped here:
    // 400 × 200 gives 192 × 96.
    const QImage square = image.scaled(96, 96, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!square.save(&buffer, "PNG"))
        return {};
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QVariantMap attachmentRow(const ShareAttachment& a) {
    // Indexed by the numeric value of the attachment type, so the order of the names has to follow
    // the enumerators.
    static const char* kinds[] = {"image", "file", "url", "text"};
    return {{QStringLiteral("kind"), QString::fromLatin1(kinds[static_cast<int>(a.type)])},
            {QStringLiteral("label"), attachmentLabel(a)},
            {QStringLiteral("symbol"), attachmentSymbol(a)},
            {QStringLiteral("thumbnail"),
             a.type == ShareAttachmentType::image && a.image ? thumbnailURL(*a.image) : QString()},
            {QStringLiteral("isAudio"), a.type == ShareAttachmentType::file && isAudioFile(a.filename)}};
}

// The result points into the list and is good only until that list changes; null when no element
// has the id.
template <class T> const T* findById(const std::vector<T>& list, const QString& id) {
    const auto it = std::find_if(list.begin(), list.end(), [&id](const T& e) { return e.id == id; });
    return it == list.end() ? nullptr : &*it;
}

} // namespace

ShareSheetModel::ShareSheetModel(Dependencies dependencies, std::vector<ShareAttachment> attachments,
                                 Callbacks callbacks, QObject* parent)
    : QObject(parent)
    , m_deps(dependencies)
    , m_attachments(std::move(attachments))
    , m_callbacks(std::move(callbacks))
    , m_orgsModel(new ShareListModel({"itemId", "name"}, this))
    , m_scenesModel(new ShareListModel({"itemId", "name", "symbol", "tint"}, this))
    , m_jobsModel(new ShareListModel({"itemId", "title", "statusSymbol"}, this))
    , m_agentsModel(new ShareListModel({"itemId", "name", "description", "symbol", "tint", "costTier"}, this))
    , m_attachmentsModel(new ShareListModel({"kind", "label", "symbol", "thumbnail", "isAudio"}, this))
    , m_accent(hexColor(QString(SharedDataService::defaultAccentHex))) {
    // Rows are made in the order of m_attachments, so a row number from QML is also an index into
    // it, as startTranscription() expects.
    std::vector<QVariantMap> rows;
    rows.reserve(m_attachments.size());
    for (const ShareAttachment& a : m_attachments)
        rows.push_back(attachmentRow(a));
    m_attachmentsModel->setRows(std::move(rows));
    m_canSend = canSend();
}

ShareSheetModel::~ShareSheetModel() = default;

// --- derived values ---------------------------------------------------------------------------

std::optional<ShareAgent> ShareSheetModel::selectedAgent() const {
    if (m_agents.empty())
        return std::nullopt;
    // selectAgent() stores an id without looking it up, so one that is not in the list falls
    // through to the first agent.
    if (m_selectedAgentId)
        if (const ShareAgent* agent = findById(m_agents, *m_selectedAgentId))
            return *agent;
    return m_agents.front();
}

std::vector<SharedDataService::CachedScene> ShareSheetModel::visibleSceneList() const {
    // With no world selected the scenes of all worlds are listed.
    if (!m_selectedOrgId)
        return m_scenes;
    std::vector<SharedDataService::CachedScene> visible;
    std::copy_if(m_scenes.begin(), m_scenes.end(), std::back_inserter(visible),
                 [this](const SharedDataService::CachedScene& s) { return s.orgId == *m_selectedOrgId; });
    return visible;
}

bool ShareSheetModel::canSend() const {
    // A scene is required, and then either text or an attachment is enough.
    return m_selectedSceneId.has_value() && (!m_message.isEmpty() || !m_attachments.empty());
}

QString ShareSheetModel::messagePlaceholder() const {
    return m_selectedJobId ? tr("Follow up...") : tr("New job...");
}

QString ShareSheetModel::jobMenuTitle() const {
    if (!m_selectedJobId)
        return QStringLiteral("New Job");
    const ShareJob* job = findById(m_jobs, *m_selectedJobId);
    // A job that is not in the current list and a job without a title read the same.
    return job && job->title ? *job->title : QStringLiteral("Untitled");
}

QString ShareSheetModel::orgMenuTitle() const {
    if (m_selectedOrgId)
        if (const auto* org = findById(m_orgs, *m_selectedOrgId))
            return org->name;
    return QStringLiteral("Select");
}

QString ShareSheetModel::agentName() const {
    const auto agent = selectedAgent();
    return agent ? agent->displayName : QString();
}

QString ShareSheetModel::agentIcon() const {
    const auto agent = selectedAgent();
    return agent ? agent->icon : QString();
}

QColor ShareSheetModel::agentColor() const {
    const auto agent = selectedAgent();
    return hexColor(agent ? agent->color : kDefaultTint);
}

// --- state changes ----------------------------------------------------------------------------

void ShareSheetModel::setMessage(const QString& message) {
    if (message == m_message)
        return;
    m_message = message;
    Q_EMIT messageChanged();
    updateCanSend();
}

void ShareSheetModel::setShowingAgentPicker(bool showing) {
    if (showing == m_showingAgentPicker)
        return;
    m_showingAgentPicker = showing;
    Q_EMIT showingAgentPickerChanged();
}

void ShareSheetModel::updateCanSend() {
    // m_canSend is the value last announced, so the signal fires only when the answer flips: the
    // first character typed into an empty message can do that, the second cannot.
    const bool now = canSend();
    if (now != m_canSend) {
        m_canSend = now;
        Q_EMIT canSendChanged();
    }
}

void ShareSheetModel::setSelectedOrg(const std::optional<QString>& orgId) {
    if (orgId == m_selectedOrgId)
        return;
    // The scene is left alone here; selectOrg() is what moves it along with the world.
    m_selectedOrgId = orgId;
    refreshLists();
    Q_EMIT selectionChanged();
}

void ShareSheetModel::setSelectedScene(const std::optional<QString>& sceneId) {
    if (sceneId == m_selectedSceneId)
        return;
    // Stored before sceneChanged() starts the loads, because their replies are accepted only while
    // m_selectedSceneId equals the scene they were asked for.
    m_selectedSceneId = sceneId;
    Q_EMIT selectionChanged();
    updateCanSend();
    sceneChanged(sceneId);
}

void ShareSheetModel::setSelectedJob(const std::optional<QString>& jobId) {
    if (jobId == m_selectedJobId)
        return;
    m_selectedJobId = jobId;
    Q_EMIT jobChanged();
}

void ShareSheetModel::setError(const std::optional<QString>& error) {
    if (error == m_error)
        return;
    m_error = error;
    Q_EMIT loadingChanged();
}

void ShareSheetModel::setLoadingFromAPI(bool loading) {
    if (loading == m_isLoadingFromAPI)
        return;
    m_isLoadingFromAPI = loading;
    Q_EMIT loadingChanged();
}

void ShareSheetModel::setLoadingJobs(bool loading) {
    if (loading == m_isLoadingJobs)
        return;
    // The loading flag shares jobChanged with the selected job and the job list.
    m_isLoadingJobs = loading;
    Q_EMIT jobChanged();
}

void ShareSheetModel::setTranscribing(bool transcribing) {
    if (transcribing == m_isTranscribing)
        return;
    m_isTranscribing = transcribing;
    Q_EMIT transcribingChanged();
}

void ShareSheetModel::refreshLists() {
    std::vector<QVariantMap> orgRows;
    for (const auto& org : m_orgs)
        orgRows.push_back({{QStringLiteral("itemId"), org.id}, {QStringLiteral("name"), org.name}});
    // Handing over full rows is cheap for the view: with unchanged ids the list model reports just
    // the rows that differ.
    m_orgsModel->setRows(std::move(orgRows));

    std::vector<QVariantMap> sceneRows;
    for (const auto& scene : visibleSceneList())
        sceneRows.push_back({{QStringLiteral("itemId"), scene.id},
                             {QStringLiteral("name"), scene.name},
                             {QStringLiteral("symbol"), scene.icon},
                             {QStringLiteral("tint"), hexColor(scene.tint.value_or(kDefaultTint))}});
    m_scenesModel->setRows(std::move(sceneRows));
}

void ShareSheetModel::refreshJobRows() {
    std::vector<QVariantMap> rows;
    for (const ShareJob& job : m_jobs)
        rows.push_back({{QStringLiteral("itemId"), job.id},
                        {QStringLiteral("title"), job.title.value_or(QStringLiteral("Untitled"))},
                        {QStringLiteral("statusSymbol"), jobStatusSymbol(job.status)}});
    m_jobsModel->setRows(std::move(rows));
}

void ShareSheetModel::refreshAgentRows() {
    std::vector<QVariantMap> rows;
    for (const ShareAgent& agent : m_agents)
        rows.push_back({{QStringLiteral("itemId"), agent.id},
                        {QStringLiteral("name"), agent.displayName},
                        {QStringLiteral("description"), agent.description.value_or(QString())},
                        {QStringLiteral("symbol"), agent.icon},
                        {QStringLiteral("tint"), hexColor(agent.color)},
                        {QStringLiteral("costTier"), agent.costTier.value_or(QString())}});
    m_agentsModel->setRows(std::move(rows));
}

std::optional<QString> ShareSheetModel::firstSceneOf(const std::optional<QString>& orgId) const {
    // Gives the first match in stored order, and nothing when there is no world or the world has
    // no scene.
    for (const auto& scene : m_scenes)
        if (orgId && scene.orgId == *orgId)
            return scene.id;
    return std::nullopt;
}

// --- loading ----------------------------------------------------------------------------------

void ShareSheetModel::loadInitialData() {
    SharedDataService& store = *m_deps.store;
    m_accent = hexColor(store.accentHex());
    Q_EMIT accentChanged();

    m_orgs = store.cachedOrgs();
    m_scenes = store.cachedScenes();

    std::optional<QString> org;
    // The last world counts only if it is still among the cached ones; otherwise the first cached
    // world is taken.
    if (const auto last = store.lastOrgId(); last && findById(m_orgs, *last))
        org = last;
    else if (!m_orgs.empty())
        org = m_orgs.front().id;

    std::optional<QString> scene;
    const auto preferred = store.preferredSceneId();
    // A preferred scene found in the cache overrides the world chosen above: with last world A and
    // a preferred scene in B, the sheet opens on B.
    if (const auto* cached = preferred ? findById(m_scenes, *preferred) : nullptr) {
        scene = cached->id;
        org = cached->orgId;
    }
    // Assigned directly, not through setSelectedOrg(), so that the lists are filled and the change
    // announced once, after world and scene are both known.
    m_selectedOrgId = org;
    if (!scene)
        scene = firstSceneOf(org);
    refreshLists();
    Q_EMIT selectionChanged();

    // Goes through the setter because that is what starts the loads for the scene and updates
    // canSend.
    setSelectedScene(scene);
    loadFromAPI();
    if (m_selectedSceneId && store.authToken())
        startAgentsLoad(*m_selectedSceneId);
}

void ShareSheetModel::loadFromAPI() {
    const auto token = m_deps.store->authToken();
    if (!token) {
        // With cached worlds the sheet stays usable, so the sign-in message appears only when
        // there is nothing to list.
        if (m_orgs.empty())
            setError(kSignInFirst);
        return;
    }
    setLoadingFromAPI(true);
    // The task gets its own copy of the known scenes, to fall back on for worlds that do not
    // answer.
    model::launch(this, loadOrgsTask(*token, m_scenes), QStringLiteral("share sheet: worlds"));
}

QCoro::Task<void> ShareSheetModel::loadOrgsTask(QString token,
                                                std::vector<SharedDataService::CachedScene> known) {
    QPointer<ShareSheetModel> self(this);
    ShareSheetLoader& loader = *m_deps.loader;
    // The stored worlds are read for their server address, which is carried over by id to the
    // fresh entries below.
    const auto storedOrgs = m_deps.store->cachedOrgs();

    std::vector<OrgResponse> summary;
    // Kept for later so that the check of self comes before any member is touched.
    std::exception_ptr failure;
    try {
        summary = co_await loader.loadOrgSummary(token);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        setLoadingFromAPI(false);
        // A failed refresh stays silent while cached worlds are on show.
        if (m_orgs.empty())
            setError(api::describeError(failure));
        co_return;
    }

    std::vector<SharedDataService::CachedOrg> orgs;
    for (const OrgResponse& o : summary) {
        const auto* stored = findById(storedOrgs, o.id);
        orgs.push_back({o.id, o.name, stored ? stored->serverURL : std::nullopt});
    }
    std::vector<SharedDataService::CachedScene> scenes;
    for (const auto& org : orgs) {
        // Worlds are asked one after another, so the scenes end up in the order of their worlds.
        // The model may go during any of these waits, hence the check inside the loop.
        const std::optional<std::vector<SceneResponse>> children =
            co_await loader.loadChildren(org.id, token);
        if (!self)
            co_return;
        // Only a missing answer counts as a failure. An empty list is an answer and leaves the
        // world without scenes.
        if (!children) {
            // Scenes already known stay when their world cannot be refreshed.
            std::copy_if(known.begin(), known.end(), std::back_inserter(scenes),
                         [&org](const SharedDataService::CachedScene& s) { return s.orgId == org.id; });
            continue;
        }
        for (const SceneResponse& child : *children)
            scenes.push_back({child.id, child.name, child.icon_name.value_or(QStringLiteral("folder")),
                              child.tint, org.id, org.name, org.serverURL});
    }
    applyLoadedOrgs(std::move(orgs), std::move(scenes));
}

void ShareSheetModel::applyLoadedOrgs(std::vector<SharedDataService::CachedOrg> orgs,
                                      std::vector<SharedDataService::CachedScene> scenes) {
    m_orgs = std::move(orgs);
    m_scenes = std::move(scenes);
    setLoadingFromAPI(false);
    // Loading may take a while and the user can pick meanwhile, so a selection already made is
    // kept and only an empty one is filled.
    if (!m_selectedOrgId && !m_orgs.empty())
        m_selectedOrgId = m_orgs.front().id;
    refreshLists();
    Q_EMIT selectionChanged();
    if (!m_selectedSceneId)
        setSelectedScene(firstSceneOf(m_selectedOrgId));
    // Reached only after the summary has loaded, so a failed refresh does not overwrite the stored
    // cache.
    m_deps.store->saveCache(m_orgs, m_scenes);
}

void ShareSheetModel::sceneChanged(const std::optional<QString>& sceneId) {
    if (sceneId) {
        startJobsLoad(*sceneId);
        if (m_deps.store->authToken())
            startAgentsLoad(*sceneId);
    }
    // A job belongs to its scene, so a change of scene returns the sheet to a new job.
    setSelectedJob(std::nullopt);
}

void ShareSheetModel::startJobsLoad(const QString& sceneId) {
    const auto token = m_deps.store->authToken();
    if (!token)
        return;
    setLoadingJobs(true);
    // Each load takes the next number. If load 1 for scene A answers after load 2 for scene B has
    // begun, 1 no longer equals m_jobsGeneration and the reply is dropped.
    model::launch(this, loadJobsTask(sceneId, *token, ++m_jobsGeneration),
                  QStringLiteral("share sheet: jobs"));
}

QCoro::Task<void> ShareSheetModel::loadJobsTask(QString sceneId, QString token, quint64 generation) {
    QPointer<ShareSheetModel> self(this);
    const std::optional<JobsResponse> reply = co_await m_deps.loader->loadJobs(sceneId, token);
    // A list for a scene the user has left, or of an older load, is dropped.
    if (!self || generation != m_jobsGeneration)
        co_return;
    // Done ahead of the next check, so the loading state also ends when the load failed. A dropped
    // older load never gets here and leaves the flag to the newer one.
    setLoadingJobs(false);
    // Still needed after the number check: the scene can change without a new load, for instance
    // when the token is gone.
    if (!reply || m_selectedSceneId != sceneId)
        co_return;
    m_jobs = reply->jobs;
    refreshJobRows();
    Q_EMIT jobChanged();
}

void ShareSheetModel::startAgentsLoad(const QString& sceneId) {
    const auto token = m_deps.store->authToken();
    if (!token)
        return;
    model::launch(this, loadAgentsTask(sceneId, *token), QStringLiteral("share sheet: agents"));
}

QCoro::Task<void> ShareSheetModel::loadAgentsTask(QString sceneId, QString token) {
    QPointer<ShareSheetModel> self(this);
    const std::optional<ShareAgentsResponse> reply = co_await m_deps.loader->loadAgents(sceneId, token);
    // Agent replies carry no number and are matched by scene alone. A failed load leaves the
    // present agents in place.
    if (!self || !reply || m_selectedSceneId != sceneId)
        co_return;
    applyAgents(reply->agents, reply->defaultAgentId);
}

void ShareSheetModel::applyAgents(std::vector<ShareAgent> agents,
                                  const std::optional<QString>& defaultAgentId) {
    m_agents = std::move(agents);
    // The current agent stays if the new list has it; then come the default, the first entry and
    // finally none. With a2 chosen, a list of a1 and a3 and the default a3, the result is a3.
    if (!(m_selectedAgentId && findById(m_agents, *m_selectedAgentId))) {
        if (defaultAgentId && findById(m_agents, *defaultAgentId))
            m_selectedAgentId = defaultAgentId;
        else if (!m_agents.empty())
            m_selectedAgentId = m_agents.front().id;
        else
            m_selectedAgentId.reset();
    }
    refreshAgentRows();
    // Emitted even when the id stays the same, since the agent's name, icon or colour may have
    // changed with the list.
    Q_EMIT agentChanged();
}

// --- choices ----------------------------------------------------------------------------------

void ShareSheetModel::selectOrg(const QString& orgId) {
    // The world comes first, so the scene list already belongs to it when the scene changes.
    setSelectedOrg(orgId);
    if (const auto first = firstSceneOf(orgId))
        setSelectedScene(first);
}

void ShareSheetModel::selectScene(const QString& sceneId) {
    setSelectedScene(sceneId);
}

void ShareSheetModel::selectJob(const QString& jobId) {
    // An empty id stands for a new job.
    setSelectedJob(jobId.isEmpty() ? std::nullopt : std::optional<QString>(jobId));
}

void ShareSheetModel::selectAgent(const QString& agentId) {
    if (m_selectedAgentId != agentId) {
        m_selectedAgentId = agentId;
        Q_EMIT agentChanged();
    }
    // Outside the test above, so picking the current agent again also closes the picker.
    setShowingAgentPicker(false);
}

// --- transcription ----------------------------------------------------------------------------

void ShareSheetModel::startTranscription(int index) {
    // The negative test has to precede the cast, which would turn -1 into a huge number. One
    // transcription runs at a time.
    if (index < 0 || static_cast<std::size_t>(index) >= m_attachments.size() || m_isTranscribing)
        return;
    const auto token = m_deps.store->authToken();
    if (!token)
        return;
    const ShareAttachment& a = m_attachments[static_cast<std::size_t>(index)];
    if (!a.hasFileContent())
        return;
    setTranscribing(true);
    // The task takes the attachment by value, so it does not depend on m_attachments while it
    // waits.
    model::launch(this, transcribeTask(a, *token), QStringLiteral("share sheet: transcription"));
}

QCoro::Task<void> ShareSheetModel::transcribeTask(ShareAttachment file, QString token) {
    QPointer<ShareSheetModel> self(this);
    // Taken before the first wait: the second call then needs only locals, and self is checked
    // once, after both.
    ShareUploader& uploader = *m_deps.uploader;
    std::optional<QString> transcript;
    try {
        const QString fileURL = co_await uploader.uploadSharedFile(std::move(file), token);
        transcript = co_await uploader.transcribe(fileURL, token);
    } catch (...) {
        // A failed transcription leaves the message as it was; the button can be pressed again.
    }
    if (!self)
        co_return;
    // The waiting state ends on both paths; applyTranscript() clears it itself.
    if (transcript)
        applyTranscript(*transcript);
    else
        setTranscribing(false);
}

void ShareSheetModel::applyTranscript(const QString& transcript) {
    // Text already typed is kept, with the transcript after a blank line.
    setMessage(m_message.isEmpty() ? transcript : m_message + QStringLiteral("\n\n") + transcript);
    setTranscribing(false);
}

// --- the end ----------------------------------------------------------------------------------

void ShareSheetModel::send() {
    // Nothing in these methods clears m_isSharing again, so a sheet sends once; a second press is
    // ignored.
    if (!m_selectedSceneId || m_isSharing || !canSend())
        return;
    m_isSharing = true;
    Q_EMIT sharingChanged();
    // This is the agent the sheet displays, so the fallback to the first one is sent as well when
    // the stored id is not in the list.
    const auto agent = selectedAgent();
    ShareChoice choice{*m_selectedSceneId,
                       m_message.isEmpty() ? std::nullopt : std::optional<QString>(m_message),
                       m_selectedJobId, agent ? std::optional<QString>(agent->id) : std::nullopt};
    if (m_callbacks.onShare)
        m_callbacks.onShare(std::move(choice));
}

void ShareSheetModel::cancel() {
    // A running share cannot be cancelled. Once showFailure() has set its text, cancel() works
    // again, which lets the reopened sheet be closed.
    if (m_isSharing && m_failureText.isEmpty())
        return;
    if (m_callbacks.onCancel)
        m_callbacks.onCancel();
}

void ShareSheetModel::showAlert(const QString& text) {
    m_alertText = text;
    Q_EMIT alertChanged();
}

void ShareSheetModel::dismissAlert() {
    // Clearing the text before the callback makes a second dismissal do nothing, so the callback
    // runs once for an alert.
    if (m_alertText.isEmpty())
        return;
    m_alertText.clear();
    Q_EMIT alertChanged();
    if (m_callbacks.onAlertDismissed)
        m_callbacks.onAlertDismissed();
}

void ShareSheetModel::showFailure(const QString& text) {
    m_failureText = text;
    Q_EMIT failureChanged();
}

} // namespace tarvik::share
