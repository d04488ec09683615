/*
 * Loads a world's providers and a scene's cells side by side, then turns a tile tap into a new
 * cell, a file upload, a follow-up for the host or a provider page. Cells made by creation and by
 * upload meet in completeAdd, which tells the host, extends the shared list and closes the sheet.
 * The coroutines may outlast the model, so those that use members after a wait hold a QPointer and
 * check it first. The tiles point into m_providers, so refreshTiles has to follow each replacement
 * of that list.
 */
#include "providers/browser/AssetBrowserModel.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/content/JobCalls.h"
#include "api/content/ProviderCalls.h"
#include "api/content/SceneAssetCalls.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "providers/FileUpload.h"
#include "providers/ProviderPages.h"
#include "providers/SceneCells.h"
#include "providers/browser/CatalogueRules.h"
#include "providers/browser/CatalogueTileModel.h"
#include "providers/items/ProviderBrowseModel.h"
#include "services/upload/UploadError.h"

#include <QQmlEngine>

#include <boost/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers {

AssetBrowserModel::AssetBrowserModel(ProviderServices services, AssetBrowserHost host, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_host(std::move(host))
    , m_cells(new SceneCells(this))
    , m_tiles(new CatalogueTileModel(this)) {
    // matchingCells is computed from these cells but notifies through searchChanged, so a change
    // of the cells has to raise that signal just as a new search text does.
    connect(m_cells, &SceneCells::changed, this, &AssetBrowserModel::searchChanged);
    connect(&ProviderPages::instance(), &ProviderPages::providerLinked, this,
            &AssetBrowserModel::providerLinked);
}

// A model destroyed without disappear() still cancels the load that appear() started. Loads from
// reloadProviders and providerLinked carry no token and rely on their QPointer check instead.
AssetBrowserModel::~AssetBrowserModel() {
    if (m_appearance)
        m_appearance->cancel();
}

const std::vector<model::Asset>& AssetBrowserModel::sceneAssets() const {
    return m_cells->cells();
}

void AssetBrowserModel::logError(const QString& message) const {
    if (m_services.logError)
        m_services.logError(message, u"AssetBrowserView"_s);
}

void AssetBrowserModel::setProviderSearchText(const QString& text) {
    if (text == m_searchText)
        return;
    m_searchText = text;
    // Comes before the signal because showsProvidersHeader, read again on searchChanged, looks at
    // the tiles' row count.
    refreshTiles();
    Q_EMIT searchChanged();
}

void AssetBrowserModel::setShowFileImporter(bool shown) {
    if (shown == m_showFileImporter)
        return;
    m_showFileImporter = shown;
    Q_EMIT fileImporterChanged();
}

void AssetBrowserModel::setBusyNativeId(std::optional<QString> id) {
    if (id == m_busyNativeId)
        return;
    m_busyNativeId = std::move(id);
    m_tiles->setBusyId(m_busyNativeId);
    Q_EMIT busyChanged();
}

// Signals even when the text is unchanged, so the same failure twice in a row is announced twice.
void AssetBrowserModel::setUploadError(std::optional<QString> text) {
    m_uploadError = std::move(text);
    Q_EMIT uploadErrorChanged();
}

// The result points into m_providers and holds only until the next load replaces that list. It is
// null without an initial id, before the providers are in, and when none of them has the id.
const api::Provider* AssetBrowserModel::initialProvider() const {
    if (!m_host.initialProviderId)
        return nullptr;
    for (const auto& provider : m_providers) {
        if (provider.id == *m_host.initialProviderId)
            return &provider;
    }
    return nullptr;
}

QString AssetBrowserModel::title() const {
    const auto* provider = initialProvider();
    return provider ? provider->name : u"Add Cells"_s;
}

// The order of the checks decides: an older error stays set while a retry runs, so "loading" has
// to be tested first. Once there are providers, neither a reload nor its failure takes the page
// away. An empty list from a successful load gives "catalogue".
QString AssetBrowserModel::rootPage() const {
    if (m_providers.empty() && m_loadingProviders)
        return u"loading"_s;
    if (m_providers.empty() && m_providersError)
        return u"error"_s;
    if (initialProvider())
        return u"provider"_s;
    return u"catalogue"_s;
}

std::vector<const api::Provider*> AssetBrowserModel::visibleProviders() const {
    return catalogue::visibleProviders(m_providers, m_searchText, bool(m_host.onFollowUp));
}

std::vector<const model::Asset*> AssetBrowserModel::matchingSceneAssets() const {
    return catalogue::matchingSceneAssets(sceneAssets(), m_searchText);
}

// The fields are copied out because the matches point into the cell list, which the next change
// may move. A cell without a type gets an empty string.
QVariantList AssetBrowserModel::matchingCells() const {
    QVariantList out;
    for (const auto* cell : matchingSceneAssets())
        out.push_back(QVariantMap{
            {u"id"_s, cell->id}, {u"name"_s, cell->name}, {u"type"_s, cell->type.value_or(QString())}});
    return out;
}

bool AssetBrowserModel::showsProvidersHeader() const {
    return !m_searchText.isEmpty() && m_tiles->rowCount() > 0;
}

void AssetBrowserModel::refreshTiles() {
    m_tiles->setProviders(visibleProviders());
}

// --- loading ------------------------------------------------------------------------------------

void AssetBrowserModel::appear() {
    // A repeated appear() is ignored while the token is set; disappear() resets it, so the next
    // appear() loads afresh.
    if (m_appearance)
        return;
    m_appearance = model::CancellationToken();
    model::launch(this, initialLoad(), u"add-to-scene sheet"_s);
}

void AssetBrowserModel::disappear() {
    if (m_appearance) {
        m_appearance->cancel();
        m_appearance.reset();
    }
}

QCoro::Task<void> AssetBrowserModel::initialLoad() {
    // QCoro tasks start when called, not when awaited, so both requests are under way before the
    // first wait, and the awaits below only join them.
    auto providers = loadProviders(m_appearance);
    auto cells = loadSceneAssets(m_appearance);
    co_await std::move(providers);
    co_await std::move(cells);
}

QCoro::Task<void> AssetBrowserModel::loadProviders(std::optional<model::CancellationToken> cancel) {
    QPointer<AssetBrowserModel> self(this);
    // Loads overlap (a linked provider, a reload, the sheet appearing): only the newest one's
    // answer is kept, so an older list landing last cannot bring back what the newer one dropped,
    // and the sheet shows as loading until that newest one is in.
    const quint64 load = ++m_providersLoad;
    m_loadingProviders = true;
    Q_EMIT providersChanged();
    if (!m_services.api)
        co_return;
    std::vector<api::Provider> providers;
    std::exception_ptr failure;
    try {
        providers = co_await api::fetchProviders(*m_services.api, m_host.scene.worldId(), cancel);
    } catch (...) {
        // Kept for later so that the check for a newer load covers failures as well as answers.
        failure = std::current_exception();
    }
    // For example, load 1 is waiting when a linked provider starts load 2, which makes
    // m_providersLoad 2. When load 1 resumes, 1 != 2, so it leaves the list, the error and the
    // loading flag for load 2 to settle.
    if (!self || load != m_providersLoad)
        co_return;
    if (!failure) {
        m_providers = std::move(providers);
        m_providersError.reset();
        // The open pages get their provider's new record.
        for (const auto& page : std::as_const(m_pages)) {
            // A page deleted since it was opened has left a null QPointer here.
            if (!page)
                continue;
            for (const auto& provider : m_providers) {
                if (provider.id == page->providerId())
                    page->setProvider(provider);
            }
        }
        refreshTiles();
    } else if (!(cancel && cancel->isCancelled()) && !api::isCancellation(failure)) {
        // A cancelled load skips this and just ends the loading state, keeping the former error.
        // The former list survives a failure too, so the error page appears only when there was
        // nothing to show.
        const QString text = api::describeError(failure);
        m_providersError = text;
        logError(u"Failed to load providers: "_s + text);
    }
    m_loadingProviders = false;
    Q_EMIT providersChanged();
}

QCoro::Task<void> AssetBrowserModel::loadSceneAssets(std::optional<model::CancellationToken> cancel) {
    QPointer<AssetBrowserModel> self(this);
    if (!m_services.api)
        co_return;
    try {
        auto answer = co_await api::fetchSceneAssets(*m_services.api, m_host.scene.id, false, false,
                                                     std::nullopt, cancel);
        if (self)
            m_cells->setCells(std::move(answer.assets));
    } catch (...) {
        if (self)
            logError(u"Failed to load scene assets: "_s + api::describeError(std::current_exception()));
    }
}

void AssetBrowserModel::reloadProviders() {
    model::launch(this, loadProviders(), u"providers"_s);
}

void AssetBrowserModel::providerLinked() {
    model::launch(this, loadProviders(), u"providers"_s);
}

// --- tiles --------------------------------------------------------------------------------------

void AssetBrowserModel::tapTile(const QString& providerId) {
    for (const auto& provider : m_providers) {
        if (provider.id != providerId)
            continue;
        if (provider.addAction) {
            // createCell sets this id before its first wait, so a second tap right after the first
            // cannot make a second cell.
            if (m_busyNativeId == providerId)
                return;
            performAddAction(*provider.addAction, provider);
        } else {
            openProvider(providerId);
        }
        return;
    }
}

void AssetBrowserModel::performAddAction(const api::Provider::AddAction& action,
                                         const api::Provider& provider) {
    // The action's own name wins over the provider's. A kind that matches none of the branches
    // does nothing.
    const QString name = action.name.value_or(provider.name);
    if (action.kind == u"create"_s) {
        model::launch(this, createCell(action.assetType.value_or(QString()), name, provider.id, false),
                      u"quick add"_s);
    } else if (action.kind == u"pick-file"_s) {
        setShowFileImporter(true);
    } else if (action.kind == u"record"_s) {
        // The host gets this follow-up without a cell, as none exists yet, and before the sheet
        // closes.
        if (m_host.onFollowUp)
            m_host.onFollowUp(AssetBrowserFollowUp::record, std::nullopt);
        dismiss();
    } else if (action.kind == u"build"_s) {
        model::launch(this,
                      createCell(action.assetType.value_or(u"tarvik/webview"_s), name, provider.id, true),
                      u"quick add"_s);
    }
}

// The arguments are taken by value because the coroutine goes on after its caller returns, when
// the provider record they came from may have been replaced.
QCoro::Task<void> AssetBrowserModel::createCell(QString type, QString name, QString providerId, bool build) {
    QPointer<AssetBrowserModel> self(this);
    // Copied before the wait, since m_host goes away with the model.
    const auto onAdded = m_host.onAssetAdded;
    setBusyNativeId(providerId);
    // Read once, so the note fields sent and the content added to the answer use the same moment.
    const model::TKDate now = m_services.clock ? m_services.clock->now() : model::Clock::system().now();
    const qint64 rows = build ? 4 : 1;
    boost::json::object viewConfig{{"widget_size", 4}, {"widget_rows", rows}};
    std::optional<model::AnyCodableMap> metadata;
    if (!build && type == u"tarvik/note"_s)
        metadata = model::Asset::newNoteFields(now);
    std::optional<model::Asset> cell;
    std::exception_ptr failure;
    try {
        // Thrown so that a missing service ends like a failed request: logged, shown, and the tile
        // no longer busy.
        if (!m_services.api)
            throw api::APIError::invalidURL();
        cell = co_await api::createAsset(*m_services.api, m_host.scene.id, name, type, QString(),
                                         std::nullopt, std::move(metadata), std::move(viewConfig));
    } catch (...) {
        failure = std::current_exception();
    }
    // The caller hears of a cell made after the sheet went away too.
    if (!failure) {
        if (build) {
            // An answer without a view config gets the size that was requested, 4 and 4; one that
            // has a config keeps it.
            if (!cell->viewConfig) {
                model::AssetViewConfig config;
                config.widgetSize = 4;
                config.widgetRows = 4;
                cell->viewConfig = config;
            }
        } else {
            cell = cell->withNoteContent(type, now);
        }
    }
    if (!self) {
        if (!failure && onAdded)
            onAdded(*cell);
        co_return;
    }
    if (failure) {
        const QString text = api::describeError(failure);
        logError(u"Failed to create "_s + type + u": "_s + text);
        setUploadError(text);
        setBusyNativeId(std::nullopt);
        co_return;
    }
    completeAdd(*cell, build ? AssetBrowserFollowUp::buildView : AssetBrowserFollowUp::openCell);
    // The host's callbacks in completeAdd may have destroyed the model, so the earlier check no
    // longer counts.
    if (self)
        setBusyNativeId(std::nullopt);
}

// The host learns of the cell before it is asked to act on it, and the sheet closes last. Its
// callbacks may destroy the model, so self is checked again after them before the model goes on.
void AssetBrowserModel::completeAdd(const model::Asset& cell, std::optional<AssetBrowserFollowUp> followUp) {
    QPointer<AssetBrowserModel> self(this);
    if (m_host.onAssetAdded)
        m_host.onAssetAdded(cell);
    if (!self)
        return;
    m_cells->append(cell);
    if (followUp && m_host.onFollowUp)
        m_host.onFollowUp(*followUp, cell);
    if (self)
        dismiss();
}

void AssetBrowserModel::openProvider(const QString& providerId) {
    // The id is not looked up here; for an unknown one makeProviderPage returns null.
    m_path.push_back(providerId);
    Q_EMIT navigationChanged();
    Q_EMIT providerOpened(providerId);
}

void AssetBrowserModel::goBack() {
    if (m_path.isEmpty())
        return;
    // removeLast() needs a non-empty list, so going back from the root page has to stop above.
    m_path.removeLast();
    Q_EMIT navigationChanged();
}

ProviderBrowseModel* AssetBrowserModel::makeProviderPage(QObject* owner, const QString& providerId) {
    const api::Provider* found = nullptr;
    for (const auto& provider : m_providers) {
        if (provider.id == providerId) {
            found = &provider;
            break;
        }
    }
    if (!found)
        return nullptr;
    // The page starts from the provider's present record and gets newer ones from loadProviders
    // through m_pages. The cells are one shared object, so the sheet and the page see each other's
    // changes.
    ProviderBrowseHost host;
    host.scene = m_host.scene;
    host.provider = *found;
    host.providers = m_providers;
    host.sceneCells = m_cells;
    host.onAssetAdded = m_host.onAssetAdded;
    host.onAssetRemoved = m_host.onAssetRemoved;
    // With an outside owner the page may outlive this model; its reload then does nothing.
    QPointer<AssetBrowserModel> self(this);
    host.onProvidersReload = [self]() -> QCoro::Task<void> {
        if (self)
            co_await self->loadProviders();
    };
    auto* page = new ProviderBrowseModel(m_services, std::move(host), owner ? owner : this);
    // Leaves deleting the page to its QObject parent, not to the QML garbage collector.
    QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
    // Drops the entries of deleted pages, which would otherwise pile up with each page opened.
    m_pages.removeAll(nullptr);
    m_pages.push_back(page);
    return page;
}

// --- files --------------------------------------------------------------------------------------

void AssetBrowserModel::fileChosen(const QUrl& file) {
    const QString path = file.toLocalFile();
    // toLocalFile() gives an empty path for a URL that is not a local file, so such a choice is
    // ignored.
    if (path.isEmpty())
        return;
    model::launch(this, uploadFile(path), u"file upload"_s);
}

void AssetBrowserModel::fileImportFailed(const QString& description) {
    setUploadError(description);
}

QCoro::Task<void> AssetBrowserModel::uploadFile(QString path) {
    QPointer<AssetBrowserModel> self(this);
    const auto onAdded = m_host.onAssetAdded;
    // A count and not a flag, since uploads can overlap: when the first of two ends, it goes from
    // 2 to 1 and isUploadingFile stays true.
    ++m_uploading;
    Q_EMIT uploadingChanged();
    std::optional<model::Asset> cell;
    std::exception_ptr failure;
    try {
        if (!m_services.api || !m_services.upload)
            throw services::UploadError::invalidResponse();
        cell = co_await uploadFileCell(*m_services.api, *m_services.upload, path, m_host.scene.id,
                                       u"tarvik/file"_s);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        if (!failure && onAdded)
            onAdded(*cell);
        co_return;
    }
    // Runs for success and failure alike, so a failed upload does not leave the sheet showing as
    // uploading.
    --m_uploading;
    Q_EMIT uploadingChanged();
    if (failure) {
        const QString text = api::describeError(failure);
        setUploadError(text);
        logError(u"File upload failed: "_s + text);
        co_return;
    }
    // A file needs no follow-up, so the sheet just closes after the cell is handed over.
    completeAdd(*cell, std::nullopt);
}

void AssetBrowserModel::dismissUploadError() {
    if (m_uploadError)
        setUploadError(std::nullopt);
}

void AssetBrowserModel::dismiss() {
    if (m_host.dismiss)
        m_host.dismiss();
}

} // namespace tarvik::providers
