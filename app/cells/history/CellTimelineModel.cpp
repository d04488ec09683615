/*
 * Drives a version history, either of one cell (m_scope set) or of the whole scene (m_scope
 * empty). appear and the scope switches start a load that fills m_versions; from there a cell's
 * version can be fetched into m_preview, stepped through and made live, which reloads the list.
 * Requests overlap freely, so two counters decide whose answer counts: m_loadGeneration for the
 * list and m_versionGeneration for the previewed version. After each wait the coroutines check
 * that the model still exists before they touch a member. The getters build their values from this
 * state on each read, and changed announces every update.
 */
#include "cells/history/CellTimelineModel.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/endpoints/History.h"
#include "model/async/Launch.h"
#include "model/coding/Formatting.h"
#include "model/core/Clock.h"

#include <QPointer>

namespace tarvik::cells {

using namespace Qt::Literals::StringLiterals;

CellTimelineModel::CellTimelineModel(api::APIService* api, model::Clock* clock, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_clock(clock ? clock : &model::Clock::system()) {}

void CellTimelineModel::setContext(const QString& sceneId, const QString& assetId, const QString& assetName) {
    // An empty asset id means there is no cell, so the history opens on the whole scene.
    setContext(sceneId, assetId.isEmpty() ? std::nullopt : std::optional(Scope{assetId, assetName}));
}

// Stores the context without loading. m_scope takes the cell over in the first appear(), so the
// context must be set before that.
void CellTimelineModel::setContext(QString sceneId, std::optional<Scope> asset) {
    m_sceneId = std::move(sceneId);
    m_contextAsset = std::move(asset);
    Q_EMIT changed();
}

QString CellTimelineModel::title() const {
    if (m_preview)
        return u"Preview"_s;
    if (m_scope)
        return m_scope->name;
    return u"Scene history"_s;
}

QVariantList CellTimelineModel::scopeChips() const {
    // In a cell's scope the second chip offers the way back to the whole scene. In the scene's
    // scope a single chip carries the counts of clusters and versions.
    if (m_scope)
        return {QVariantMap{{u"title"_s, QString(u"◉ "_s + m_scope->name)}, {u"active"_s, true}},
                QVariantMap{{u"title"_s, tr("This scene")}, {u"active"_s, false}}};
    return {QVariantMap{
        {u"title"_s, sceneScopeChip(qint64(timelineClusters(m_versions).size()), qint64(m_versions.size()))},
        {u"active"_s, true}}};
}

QString CellTimelineModel::liveWriterText() const {
    if (!m_liveWriter)
        return {};
    // The writer's name is server text: escaped, so it can only ever be bold text.
    const QString name = m_liveWriter->title.value_or(m_liveWriter->jobId);
    return tr("Being written now by <b>%1</b>").arg(name.toHtmlEscaped());
}

// Stays empty while loading or after an error, so that "nothing yet" is said only once a load has
// really come back without versions.
QString CellTimelineModel::emptyText() const {
    if (m_isLoading || !m_versions.empty() || m_loadError)
        return {};
    return m_scope ? tr("No versions yet — history starts with this cell's next change.")
                   : tr("Nothing has changed in this scene yet.");
}

QVariantList CellTimelineModel::clusters() const {
    const model::TKDate now = m_clock->now();
    QVariantList out;
    for (const auto& c : timelineClusters(m_versions)) {
        QVariantList versions;
        for (const auto& v : c.versions) {
            QVariantList chips;
            qint64 more = 0;
            if (v.changed) {
                // At most four chips are listed and the rest are counted: six changed cells give
                // four chips and more = 2. With three cells the difference is -1, which the map
                // below turns into 0.
                for (std::size_t i = 0; i < v.changed->size() && i < 4; ++i) {
                    const auto& changed = (*v.changed)[i];
                    chips.append(QVariantMap{{u"id"_s, changed.assetId},
                                             {u"name"_s, changed.name.value_or(tr("this cell"))}});
                }
                more = qint64(v.changed->size()) - 4;
            }
            // The commit has to be present for this to be true, and the changesOpen entry relies
            // on that when it dereferences v.commit.
            const bool showsChanges = !m_scope && v.commit.has_value();
            versions.append(QVariantMap{
                {u"ref"_s, v.ref},
                {u"commit"_s, v.commit.value_or(QString())},
                {u"message"_s, v.message},
                {u"timeText"_s, model::relativeTimeAgo(v.date(now), now)},
                {u"hasContent"_s, v.hasContent},
                {u"previewed"_s, m_preview && m_preview->version.ref == v.ref},
                {u"showsChanges"_s, showsChanges},
                {u"changesOpen"_s, showsChanges && m_expandedDiffs.contains(*v.commit)},
                {u"chips"_s, chips},
                {u"more"_s, more > 0 ? more : 0},
            });
        }
        // The cluster's age is that of its first version. front() needs a cluster to hold at least
        // one version.
        out.append(QVariantMap{
            {u"id"_s, c.id},
            {u"title"_s, c.title},
            {u"status"_s, c.status ? QVariant(*c.status) : QVariant()},
            {u"detail"_s, c.detail ? QVariant(*c.detail) : QVariant()},
            {u"countText"_s, countText(qint64(c.versions.size()), u"version"_s)},
            {u"timeText"_s, model::relativeTimeAgo(c.versions.front().date(now), now)},
            {u"open"_s, m_expandedClusters.contains(c.id)},
            {u"versions"_s, versions},
        });
    }
    return out;
}

// Versions that can be previewed, in list order. Preview positions and steps count within this
// list, not within m_versions.
std::vector<api::AssetVersion> CellTimelineModel::contentVersions() const {
    std::vector<api::AssetVersion> out;
    for (const auto& v : m_versions)
        if (v.hasContent)
            out.push_back(v);
    return out;
}

// Returns 0 both without a preview and when the previewed ref isn't in the current list, so
// callers that need to tell these apart must look at m_preview.
int CellTimelineModel::previewIndex() const {
    if (!m_preview)
        return 0;
    const auto content = contentVersions();
    for (std::size_t i = 0; i < content.size(); ++i)
        if (content[i].ref == m_preview->version.ref)
            return int(i);
    return 0;
}

QVariantMap CellTimelineModel::preview() const {
    if (!m_preview)
        return {};
    const model::TKDate now = m_clock->now();
    const auto html = m_preview->content.html();
    const int i = previewIndex();
    const int n = int(contentVersions().size());
    QString base;
    if (m_api) {
        // The base address is passed on only if it parses and has a scheme; otherwise it stays an
        // empty string.
        const QUrl url(m_api->environment().currentServerURL());
        if (url.isValid() && !url.scheme().isEmpty())
            base = url.toString();
    }
    return {
        {u"title"_s,
         tr("Previewing “%1” · %2")
             .arg(m_preview->version.message, model::relativeTimeAgo(m_preview->version.date(now), now))},
        {u"ref"_s, m_preview->version.ref},
        {u"html"_s, html ? QVariant(*html) : QVariant()},
        {u"baseUrl"_s, base},
        {u"placeholder"_s,
         m_preview->content.hasFn()
             ? tr("This version holds a formula — no visual preview, but it can be made live.")
             : tr("This version holds data only.")},
        {u"canStepOlder"_s, i < n - 1},
        {u"canStepNewer"_s, i >= 1},
    };
}

void CellTimelineModel::setConfirmRestore(bool on) {
    if (m_confirmRestore == on)
        return;
    m_confirmRestore = on;
    Q_EMIT changed();
}

// The context's cell is taken as the scope only the first time. Later appearances keep the scope
// chosen since then and just reload.
void CellTimelineModel::appear() {
    if (!m_didInit) {
        m_didInit = true;
        m_scope = m_contextAsset;
    }
    startLoad();
}

void CellTimelineModel::startLoad() {
    // Has to come before load() is called: QCoro tasks start running at once, and without an API
    // load() finishes right there and clears the flag, which would then be set again for good.
    m_isLoading = true;
    Q_EMIT changed();
    model::launch(this, load(), u"history load"_s);
}

// Expanded clusters are forgotten because their ids belong to the list being replaced. Raising
// m_versionGeneration drops a version fetch still under way, which would otherwise open a cell's
// preview over the scene's history.
void CellTimelineModel::showWholeScene() {
    m_scope.reset();
    m_preview.reset();
    m_expandedClusters.clear();
    ++m_versionGeneration;
    startLoad();
}

void CellTimelineModel::scopeToCell(const QString& id, const QString& name) {
    m_scope = Scope{id, name};
    m_preview.reset();
    m_expandedClusters.clear();
    ++m_versionGeneration;
    startLoad();
}

void CellTimelineModel::toggleCluster(const QString& id) {
    // remove() reports whether the id was there, so one call both closes an open cluster and
    // detects a closed one.
    if (!m_expandedClusters.remove(id))
        m_expandedClusters.insert(id);
    Q_EMIT changed();
}

void CellTimelineModel::toggleDiff(const QString& commit) {
    if (!m_expandedDiffs.remove(commit))
        m_expandedDiffs.insert(commit);
    Q_EMIT changed();
}

QCoro::Task<void> CellTimelineModel::load() {
    QPointer self(this);
    // Scope and scene id are copied along with the generation, because the members may change
    // while the request is waiting.
    const quint64 generation = ++m_loadGeneration;
    const std::optional<Scope> scope = m_scope;
    const QString sceneId = m_sceneId;
    api::APIService* api = m_api;
    std::optional<api::AssetVersionsResult> result;
    std::optional<QString> failure;
    if (!api) {
        failure = tr("Not signed in");
    } else {
        try {
            // Two statements: GCC 12 mis-builds a co_await inside a conditional expression.
            if (scope)
                result = co_await api::fetchAssetVersions(*api, scope->id, 50);
            else
                result = co_await api::fetchSceneVersions(*api, sceneId, 60);
        } catch (const std::exception& error) {
            failure = api::describeError(error);
        }
    }
    if (!self)
        co_return;
    // Counts every load that ends while the model lives, including those whose result is then
    // dropped as out of date.
    ++m_endedLoads;
    // Leaves m_isLoading set on purpose: the newer load is still running and clears the flag
    // itself.
    if (generation != m_loadGeneration)
        co_return; // a newer load or another scope took over
    if (result) {
        m_versions = std::move(result->versions);
        m_liveWriter = std::move(result->liveWriter);
        m_loadError.reset();
        // The first cluster is opened after each successful load; others keep the state they had.
        const auto runs = timelineClusters(m_versions);
        if (!runs.empty())
            m_expandedClusters.insert(runs.front().id);
    } else {
        // The versions of the last successful load are kept, so an error doesn't empty the list.
        m_loadError = u"Couldn't load history: "_s + failure.value_or(QString());
    }
    m_isLoading = false;
    Q_EMIT changed();
}

void CellTimelineModel::openVersion(const QString& ref) {
    if (!m_scope)
        return; // the scene's history opens no version
    for (const auto& v : m_versions) {
        if (v.ref != ref)
            continue;
        if (v.hasContent)
            model::launch(this, fetchVersion(v), u"version fetch"_s);
        return;
    }
}

// A positive step goes to older versions and a negative one to newer. With three content versions
// and index 1, a step of 1 fetches index 2; a further one would give 3 and is ignored.
void CellTimelineModel::stepPreview(int step) {
    const auto content = contentVersions();
    const int j = previewIndex() + step;
    if (j < 0 || j >= int(content.size()) || !m_scope)
        return;
    model::launch(this, fetchVersion(content[std::size_t(j)]), u"version fetch"_s);
}

// The version is taken by value because the caller's list may be gone before the request returns.
// m_scope must be set on entry, which both callers check.
QCoro::Task<void> CellTimelineModel::fetchVersion(api::AssetVersion version) {
    QPointer self(this);
    const quint64 generation = ++m_versionGeneration;
    const QString assetId = m_scope->id;
    api::APIService* api = m_api;
    std::optional<api::AssetVersionContent> content;
    QString failure;
    if (!api) {
        failure = tr("Not signed in");
    } else {
        try {
            content = co_await api::fetchAssetVersion(*api, assetId, version.ref);
        } catch (const std::exception& error) {
            failure = api::describeError(error);
        }
    }
    // When several versions are opened quickly, only the last request may set the preview.
    if (!self || generation != m_versionGeneration)
        co_return;
    // On failure the preview already shown, if any, stays in place and only the error changes.
    if (content)
        m_preview = Preview{std::move(version), std::move(*content)};
    else
        m_loadError = u"Couldn't load that version: "_s + failure;
    Q_EMIT changed();
}

void CellTimelineModel::closePreview() {
    if (!m_preview)
        return;
    m_preview.reset();
    // Keeps a step that is still being fetched from reopening the preview just closed.
    ++m_versionGeneration;
    Q_EMIT changed();
}

// Clears the confirmation in every case. Without a preview, or during a running restore, nothing
// more happens; otherwise restore() emits the change itself.
void CellTimelineModel::makeLive() {
    m_confirmRestore = false;
    if (!m_preview || m_isRestoring) {
        Q_EMIT changed();
        return;
    }
    model::launch(this, restore(*m_preview), u"restore"_s);
}

// Works on its own copy of the preview, since m_preview may be closed or replaced while the server
// answers.
QCoro::Task<void> CellTimelineModel::restore(Preview preview) {
    QPointer self(this);
    // Set before the first wait, so a second makeLive() is already refused while this one is under
    // way.
    m_isRestoring = true;
    Q_EMIT changed();
    if (!m_scope || !m_api) {
        m_isRestoring = false;
        Q_EMIT changed();
        co_return;
    }
    const QString assetId = m_scope->id;
    std::optional<QString> failure;
    try {
        co_await api::restoreAssetVersion(*m_api, assetId, preview.version.ref,
                                          restoreLayers(preview.version, preview.content));
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    if (!self)
        co_return;
    if (failure) {
        // The preview isn't closed on failure, so the same version can be tried again.
        m_loadError = u"Restore failed: "_s + *failure;
        m_isRestoring = false;
        Q_EMIT changed();
        co_return;
    }
    m_preview.reset();
    ++m_versionGeneration;
    // load() is awaited directly instead of through startLoad(), so the loading flag has to be set
    // here.
    m_isLoading = true;
    Q_EMIT changed();
    co_await load();
    if (!self)
        co_return;
    // Cleared only after the reload, so no other restore starts until the list has been fetched
    // again. The check above is needed anew because the model may have gone during that wait.
    m_isRestoring = false;
    Q_EMIT changed();
}

} // namespace tarvik::cells
