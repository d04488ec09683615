/*
 * Holds where the app should go next and announces each change by signal. Link handling and the
 * navigateTo methods build a list of routes and pass it to navigate(), which sets the pending
 * state and then saves the route as a record in the settings. Later link handling reads that
 * record back to see whether a scene is already the stored one. The job dock part derives its rail
 * state from the docked job, the user's choice and the window width, so setters that touch these
 * compare it before and after. Some requests are handed over once through take methods that empty
 * their slot.
 */
#include "navigation/NavigationCoordinator.h"

#include "model/coding/Coding.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "model/core/Settings.h"
#include "navigation/LinkText.h"

#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::navigation {

namespace {

const QString logSource = u"NavigationCoordinator"_s;

// Writes the slot only when the value differs and tells the caller so. Setters built on it emit
// after the new value is in place, and stay silent when given the value they already hold.
template <class T> bool assign(T& slot, const T& value) {
    if (slot == value) {
        return false;
    }
    slot = value;
    return true;
}

} // namespace

NavigationCoordinator::NavigationCoordinator(model::Settings& appDefaults, model::Clock& clock,
                                             Identity identity, QObject* parent)
    : QObject(parent)
    , m_defaults(appDefaults)
    , m_clock(clock)
    , m_identity(std::move(identity)) {}

NavigationCoordinator::~NavigationCoordinator() = default;

// --- routes -------------------------------------------------------------------------------------

void NavigationCoordinator::setPendingRoutes(const std::optional<std::vector<model::AppRoute>>& routes) {
    if (assign(m_pendingRoutes, routes)) {
        Q_EMIT pendingRoutesChanged();
    }
}

// While routes stay pending, navigating to equal routes emits nothing. Clearing them lets the same
// target be announced again.
void NavigationCoordinator::clearPendingRoutes() {
    setPendingRoutes(std::nullopt);
}

void NavigationCoordinator::setPendingAssetId(const std::optional<QString>& id) {
    if (assign(m_pendingAssetId, id)) {
        Q_EMIT pendingAssetIdChanged();
    }
}

// The order matters: the asset id and the view fragment are settled before the routes are
// announced, so a directly connected slot of pendingRoutesChanged already sees the asset that
// belongs to them. Passing no asset id drops one left from an earlier navigation. Since any
// pending fragment is cleared here, a fragment meant for the new target has to be set after this
// call. The record is saved last, so those slots still read the previous one.
void NavigationCoordinator::navigate(std::vector<model::AppRoute> routes, std::optional<QString> assetId) {
    setPendingAssetId(assetId);
    setPendingViewFragment(std::nullopt);
    setPendingRoutes(routes);
    persistRoute(routes);
}

void NavigationCoordinator::navigateToScene(const QString& sceneId, const QString& worldId) {
    model::logInfo(u"Navigate to scene: "_s + sceneId + u" in org: "_s + worldId, logSource);
    navigate({model::AppRoute::sceneList(worldId), model::AppRoute::sceneDetail(sceneId)}, std::nullopt);
}

void NavigationCoordinator::navigateToOrg(const QString& worldId) {
    model::logInfo(u"Navigate to org: "_s + worldId, logSource);
    navigate({model::AppRoute::sceneList(worldId)}, std::nullopt);
}

// The asset is no route of its own: the routes equal those of navigateToScene, and the asset
// travels as the pending id. The saved record therefore holds only the org and the scene.
void NavigationCoordinator::navigateToAsset(const QString& assetId, const QString& sceneId,
                                            const QString& worldId) {
    model::logInfo(u"Navigate to asset: "_s + assetId + u" in scene: "_s + sceneId + u", org: "_s + worldId,
                   logSource);
    navigate({model::AppRoute::sceneList(worldId), model::AppRoute::sceneDetail(sceneId)}, assetId);
}

void NavigationCoordinator::navigateToJob(const QString& jobId, const QString& sceneId,
                                          const QString& worldId) {
    model::logInfo(u"Navigate to job: "_s + jobId + u" in scene: "_s + sceneId + u", org: "_s + worldId,
                   logSource);
    navigate({model::AppRoute::sceneList(worldId), model::AppRoute::sceneDetail(sceneId),
              model::AppRoute::jobDetail(sceneId, jobId)},
             std::nullopt);
}

// Splitting happens on the encoded text and decoding afterwards, so an encoded separator stays
// inside its value: "name=a%26b" gives "a&b". Only the first "=" splits, so "a=b=c" gives "b=c"
// for "a". When a name repeats, the last value wins.
std::map<QString, QString> NavigationCoordinator::queryParameters(const QUrl& link) {
    std::map<QString, QString> out;
    if (!link.isValid() || !link.hasQuery()) {
        return out;
    }
    // Items are read one by one so that "name" without "=" can be told from "name=".
    const QStringList items = link.query(QUrl::FullyEncoded).split(u'&', Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const qsizetype eq = item.indexOf(u'=');
        if (eq < 0) {
            continue;
        }
        const QString name = QUrl::fromPercentEncoding(item.left(eq).toUtf8());
        const QString value = QUrl::fromPercentEncoding(item.mid(eq + 1).toUtf8());
        out[name] = value;
    }
    return out;
}

// The scheme comes from QUrl, which lower-cases it, but the host comes from the raw text, so
// "Scene" does not match "scene" and ends in the unknown type warning. As an example, host "job"
// with path "/j1", org_id=w1 and scene_id=s1 calls navigateToJob("j1", "s1", "w1"). A link of
// another scheme, without a host or without a path component is dropped with no warning.
void NavigationCoordinator::handleDeepLink(const QString& text) {
    const QUrl link(text);
    const QString host = linkHost(text);
    if (link.scheme() != u"tarvik"_s || host.isEmpty()) {
        return;
    }
    // The id is the first decoded path component, whatever text it holds: every request that takes
    // it encodes it as a path segment, and one that cannot be a segment fails there.
    const QStringList components = link.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
    if (components.isEmpty()) {
        return;
    }
    const QString id = components.first();
    const auto query = queryParameters(link);
    // A parameter written as "org_id=" is present with an empty text; one that is absent or has no
    // "=" gives none.
    auto param = [&query](const QString& name) -> std::optional<QString> {
        const auto it = query.find(name);
        return it == query.end() ? std::nullopt : std::optional<QString>(it->second);
    };
    const auto worldId = param(u"org_id"_s);
    // The warning shows the link with any token it may carry redacted.
    auto warn = [&link](const QString& message) { model::logWarn(message + redactedLink(link), logSource); };

    if (host == u"job"_s || host == u"conversation"_s) {
        const auto sceneId = param(u"scene_id"_s);
        if (!worldId || !sceneId) {
            warn(u"Invalid job URL - missing required params: "_s);
            return;
        }
        navigateToJob(id, *sceneId, *worldId);
    } else if (host == u"scene"_s) {
        if (!worldId) {
            warn(u"Invalid scene URL - missing required params: "_s);
            return;
        }
        navigateToScene(id, *worldId);
    } else if (host == u"org"_s || host == u"organization"_s) {
        navigateToOrg(id);
    } else if (host == u"add"_s || host == u"connect"_s) {
        // Both kinds open the asset browser for the scene in the path. A provider is required only
        // for "connect", and "type" is read only for "add".
        const bool connect = host == u"connect"_s;
        const auto provider = param(u"provider"_s);
        if (!worldId || (connect && !provider)) {
            warn(connect ? u"Invalid connect URL - missing required params: "_s
                         : u"Invalid add URL - missing org_id: "_s);
            return;
        }
        // The request is set before any navigation and survives it, because navigate() does not
        // touch this slot.
        setPendingAssetBrowser(
            AssetBrowserRequest{id, provider, connect ? std::nullopt : param(u"type"_s), connect});
        // When the saved route already names this scene, navigating again would replace the routes
        // with list and scene alone, losing a job from the saved record, and would clear the
        // pending asset and fragment.
        if (!persistedSceneMatches(id)) {
            navigateToScene(id, *worldId);
        }
    } else {
        model::logWarn(u"Unknown URL type: "_s + host, logSource);
    }
}

// --- requests -----------------------------------------------------------------------------------

void NavigationCoordinator::setPendingAssetBrowser(const std::optional<AssetBrowserRequest>& request) {
    // Unlike the setters built on assign(), this one emits even for an equal request, so the same
    // link opened twice is announced twice.
    m_pendingAssetBrowser = request;
    Q_EMIT pendingAssetBrowserChanged();
}

void NavigationCoordinator::setPendingDockedJob(const std::optional<DockedJobRequest>& request) {
    if (assign(m_pendingDockedJob, request)) {
        Q_EMIT pendingDockedJobChanged();
    }
}

// The token only marks a request as new: asking again needs a fresh one, since an equal token
// emits nothing. The composer focus request works the same way.
void NavigationCoordinator::setNewJobRequest(const std::optional<QUuid>& token) {
    if (assign(m_newJobRequest, token)) {
        Q_EMIT newJobRequestChanged();
    }
}

void NavigationCoordinator::setPendingViewFragment(const std::optional<api::ViewFragment>& fragment) {
    if (assign(m_pendingViewFragment, fragment)) {
        Q_EMIT pendingViewFragmentChanged();
    }
}

// Hands the fragment over once. A call for another asset gets none and leaves it pending for the
// right one.
std::optional<QString> NavigationCoordinator::takePendingViewFragment(const QString& assetId) {
    if (!m_pendingViewFragment || m_pendingViewFragment->assetId != assetId) {
        return std::nullopt;
    }
    // Copied out first, because the next call empties the slot it is read from.
    const QString fragment = m_pendingViewFragment->fragment;
    setPendingViewFragment(std::nullopt);
    return fragment;
}

void NavigationCoordinator::setComposerFocusRequest(const std::optional<QUuid>& token) {
    if (assign(m_composerFocusRequest, token)) {
        Q_EMIT composerFocusRequestChanged();
    }
}

// --- job dock -----------------------------------------------------------------------------------

void NavigationCoordinator::updateRail(bool before) {
    // The rail state is computed, not stored, so a caller has to read it before changing any of
    // its inputs and pass that value in afterwards.
    if (before != dockShowsRail()) {
        Q_EMIT dockShowsRailChanged();
    }
}

// The created id is dropped even when the docked id stays the same, so setDockedJobCreatedId has
// to be called after this method, not before it.
void NavigationCoordinator::setDockedJobId(const std::optional<QString>& id) {
    const bool rail = dockShowsRail();
    if (assign(m_dockedJobId, id)) {
        Q_EMIT dockedJobIdChanged();
    }
    setDockedJobCreatedId(std::nullopt);
    updateRail(rail);
}

void NavigationCoordinator::setDockedJobCreatedId(const std::optional<QString>& id) {
    if (assign(m_dockedJobCreatedId, id)) {
        Q_EMIT dockedJobCreatedIdChanged();
    }
}

std::optional<model::WebViewMessage> NavigationCoordinator::takeNewJobStart(const QString& sceneId,
                                                                            bool docked) {
    // A start that carries a dock generation is for a docked page, one without it for a page
    // outside the dock. A mismatch leaves the start in place.
    if (!m_newJobStart || m_newJobStart->sceneId != sceneId ||
        m_newJobStart->dockGeneration.has_value() != docked)
        return std::nullopt;
    // A docked page takes it only while the dock shows the new job of the docking that asked.
    if (docked && (*m_newJobStart->dockGeneration != m_dockGeneration || m_dockedJobId != u"new"_s))
        return std::nullopt;
    // The exchange empties the slot while returning the message, so a second page asking gets
    // none. Had the start been asked under generation 3 and the dock since moved to 4, the check
    // above would have returned first.
    return std::exchange(m_newJobStart, std::nullopt)->message;
}

void NavigationCoordinator::setNewJobText(const QString& sceneId, const QString& text) {
    // Blank text removes the scene's entry instead of storing it. Other text is kept untrimmed, so
    // the spaces a user typed at either end come back.
    if (text.trimmed().isEmpty())
        m_newJobTexts.remove(sceneId);
    else
        m_newJobTexts.insert(sceneId, text);
}

// Drops the waiting start and the drafts of all scenes; no signal tells of it.
void NavigationCoordinator::clearNewJobs() {
    m_newJobStart.reset();
    m_newJobTexts.clear();
}

void NavigationCoordinator::raiseDockGeneration() {
    // From here on a docked start made under an earlier generation no longer matches in
    // takeNewJobStart.
    ++m_dockGeneration;
    Q_EMIT dockGenerationChanged();
}

void NavigationCoordinator::setJobDockExpandedByUser(bool value) {
    const bool rail = dockShowsRail();
    if (assign(m_jobDockExpandedByUser, value)) {
        Q_EMIT jobDockExpandedByUserChanged();
    }
    updateRail(rail);
}

// The old width is kept so that both thresholds can be judged before and after the change.
// windowWidthChanged follows each real change, while the rail and compact signals go out only when
// their state flips.
void NavigationCoordinator::setWindowWidth(double width) {
    const bool rail = dockShowsRail();
    const double old = m_windowWidth;
    if (assign(m_windowWidth, width)) {
        Q_EMIT windowWidthChanged();
    }
    const bool oldFits = railFits(old);
    const bool newFits = railFits(width);
    // Logged only when the width crosses the rail threshold with a job docked, so an ordinary
    // resize does not fill the log.
    if (oldFits != newFits && m_dockedJobId) {
        auto flag = [](bool b) { return b ? u"true"_s : u"false"_s; };
        model::logInfo(u"[Dock] window "_s + QString::number(static_cast<qint64>(old)) + u"\u2192"_s +
                           QString::number(static_cast<qint64>(width)) + u": rail fits "_s + flag(oldFits) +
                           u"\u2192"_s + flag(newFits) + u" (docked job "_s +
                           (newFits ? u"collapses to rail"_s : u"expands"_s) + u")"_s,
                       logSource);
    }
    updateRail(rail);
    if (compactFits(old) != compactFits(width)) {
        Q_EMIT compactChanged();
    }
}

bool NavigationCoordinator::dockShowsRail() const {
    // All three conditions must hold: a job is docked, the user has not expanded the dock, and the
    // width leaves room for the rail. A setter for any of these needs the updateRail step.
    return m_dockedJobId && !m_jobDockExpandedByUser && railFits(m_windowWidth);
}

// --- shortcuts ----------------------------------------------------------------------------------

void NavigationCoordinator::publishShortcut(const kit::ShortcutRow& row) {
    // A fresh id and a raised serial make two presses of the same shortcut two distinct events,
    // and the signal is emitted without comparing.
    m_shortcutEvent = ShortcutEvent{QUuid::createUuid(), row.id, row.intent};
    ++m_shortcutSerial;
    Q_EMIT shortcutEventChanged();
}

void NavigationCoordinator::publishShortcut(const QString& shortcutId) {
    // An id that the shortcut table does not know publishes nothing, and the last event stays as
    // it was.
    if (const kit::ShortcutRow* row = kit::ShortcutRow::lookup(shortcutId)) {
        publishShortcut(*row);
    }
}

void NavigationCoordinator::setShowingShortcutsOverlay(bool value) {
    if (assign(m_showingShortcutsOverlay, value)) {
        Q_EMIT showingShortcutsOverlayChanged();
    }
}

QString NavigationCoordinator::shortcutIdText() const {
    return m_shortcutEvent ? m_shortcutEvent->shortcutId : QString();
}

QString NavigationCoordinator::shortcutIntentText() const {
    return m_shortcutEvent ? kit::intentName(m_shortcutEvent->intent.kind) : QString();
}

int NavigationCoordinator::shortcutScene() const {
    // 0 stands for no event yet, and an intent whose scene is 0 reads the same.
    return m_shortcutEvent ? m_shortcutEvent->intent.scene : 0;
}

// --- persisted route ----------------------------------------------------------------------------

std::optional<PersistedRouteState> NavigationCoordinator::persistedRoute() const {
    // Read and decoded anew on each call, so the checks below follow the last record saved, not
    // what is on screen.
    const auto bytes = m_defaults.data(QString(persistedRouteKey));
    if (!bytes) {
        return std::nullopt;
    }
    try {
        return model::plainJSONDecoder().decode<PersistedRouteState>(*bytes);
    } catch (const std::exception&) {
        return std::nullopt; // an unreadable record counts as none
    }
}

bool NavigationCoordinator::persistedRouteHasJob() const {
    const auto r = persistedRoute();
    return r && r->jobId;
}

bool NavigationCoordinator::persistedJobMatches(const QString& jobId) const {
    const auto r = persistedRoute();
    return r && r->jobId && *r->jobId == jobId;
}

bool NavigationCoordinator::persistedSceneMatches(const QString& sceneId) const {
    const auto r = persistedRoute();
    return r && r->sceneId && *r->sceneId == sceneId;
}

void NavigationCoordinator::persistRoute(const std::vector<model::AppRoute>& routes) {
    using C = model::AppRoute::Case;
    // Only a route that starts at a scene list is saved; for any other the earlier record stays.
    if (routes.empty() || routes.front().kind != C::sceneList) {
        return;
    }
    std::optional<QString> sceneId;
    std::optional<QString> jobId;
    // List w1, scene s1 and job j1 are saved as w1, s1 and j1. A list alone saves w1 with no scene
    // or job, which replaces those saved before. Should a kind occur twice, the later route
    // counts, and the scene is taken from a scene route, not from the job's.
    for (const model::AppRoute& r : routes) {
        if (r.kind == C::sceneDetail) {
            sceneId = r.sceneId;
        } else if (r.kind == C::jobDetail || r.kind == C::scheduledJobDetail) {
            jobId = r.jobId;
        }
    }
    saveRouteRecord(routes.front().organizationId, sceneId, jobId);
}

void NavigationCoordinator::setFocusedAssetId(const std::optional<QString>& id) {
    // This setter and the three after it compare by hand as assign() does: equal values return
    // early, and the new value is stored before the signal, so slots read it.
    if (m_focusedAssetId == id)
        return;
    m_focusedAssetId = id;
    Q_EMIT focusedAssetIdChanged();
}

void NavigationCoordinator::setPendingAnchors(const std::optional<std::vector<model::AnchorRef>>& anchors) {
    if (m_pendingAnchors == anchors)
        return;
    m_pendingAnchors = anchors;
    Q_EMIT pendingAnchorsChanged();
}

void NavigationCoordinator::setOpenCellRequest(const std::optional<OpenCellRequest>& request) {
    if (m_openCellRequest == request)
        return;
    m_openCellRequest = request;
    Q_EMIT openCellRequestChanged();
}

void NavigationCoordinator::setPendingSummaryText(const std::optional<QString>& text) {
    if (m_pendingSummaryText == text)
        return;
    m_pendingSummaryText = text;
    Q_EMIT pendingSummaryTextChanged();
}

void NavigationCoordinator::saveRouteRecord(const QString& organizationId,
                                            const std::optional<QString>& sceneId,
                                            const std::optional<QString>& jobId) {
    // The record is built whole each time, so nothing carries over from the previous one. The
    // identity callbacks may be unset, in which case the user or account is saved as none.
    PersistedRouteState state;
    state.userId = m_identity.userId ? m_identity.userId() : std::nullopt;
    state.organizationId = organizationId;
    state.sceneId = sceneId;
    state.jobId = jobId;
    state.timestamp = m_clock.now();
    state.accountId = m_identity.accountId ? m_identity.accountId() : std::nullopt;
    try {
        // Encoding runs before setData is entered, so a record that fails to encode does not reach
        // the settings.
        m_defaults.setData(QString(persistedRouteKey), model::plainJSONEncoder().encode(state));
    } catch (const std::exception&) {
        // The previous record stays.
    }
}

} // namespace tarvik::navigation
