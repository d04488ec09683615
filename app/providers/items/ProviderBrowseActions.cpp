/*
 * Runs the page's actions as coroutines that send a request, wait, and then bring the cells, the
 * item list and the error texts in line with the answer. This object and the cell list can go away
 * during a wait, so values needed afterwards are copied first and a QPointer is checked before
 * members are touched again. Creating and uploading end in a reload of the cells and then the
 * items; toggling edits the cell list directly, and a delete reloads only the items. Failures go
 * to the page's error line, except that uploads keep a text of their own and scene reloads are
 * only logged.
 */
#include "providers/items/ProviderBrowseActions.h"

#include "api/APIError.h"
#include "api/content/JobCalls.h"
#include "api/content/SceneAssetCalls.h"
#include "model/async/Launch.h"
#include "providers/FileUpload.h"
#include "providers/items/ItemRules.h"
#include "providers/items/ProviderBrowseHost.h"
#include "providers/items/ProviderRequests.h"
#include "services/upload/UploadError.h"

#include <QPointer>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers {

// The host and the page are kept as references, so both must outlive this object.
ProviderBrowseActions::ProviderBrowseActions(ProviderServices services, const ProviderBrowseHost& host,
                                             Page& page)
    : m_services(std::move(services))
    , m_host(host)
    , m_page(page) {}

const std::vector<model::Asset>& ProviderBrowseActions::cells() const {
    return m_host.cells();
}

void ProviderBrowseActions::logError(const QString& message, const QString& source) const {
    if (m_services.logError)
        m_services.logError(message, source);
}

QSet<QString> ProviderBrowseActions::cellIds() const {
    QSet<QString> ids;
    for (const auto& cell : cells())
        ids.insert(cell.id);
    return ids;
}

// --- cells --------------------------------------------------------------------------------------

namespace {

// The item's metadata as the cell keeps it.
std::optional<model::AnyCodableMap> cellMetadata(const api::BrowsableItem& item) {
    // Missing metadata stays missing while empty metadata becomes an empty map, so createAsset is
    // given two different values for them.
    if (!item.metadata)
        return std::nullopt;
    model::AnyCodableMap::Storage entries;
    for (const auto& [key, value] : *item.metadata)
        entries.emplace_back(key, model::AnyCodable(value));
    return model::AnyCodableMap(std::move(entries));
}

} // namespace

// The guard works per item id, so toggles of different items may overlap. The id is entered by the
// task just before it sends and taken out once the answer is in.
void ProviderBrowseActions::toggleCell(const api::BrowsableItem& item) {
    if (m_itemsInFlight.contains(item.id))
        return;
    model::launch(this, toggleCellTask(item), u"add or remove a provider item"_s);
}

// Takes the item by value because the task goes on after the caller's reference may have ended,
// for instance when the list is reloaded during the wait.
QCoro::Task<void> ProviderBrowseActions::toggleCellTask(api::BrowsableItem item) {
    QPointer<ProviderBrowseActions> self(this);
    if (!m_services.api || !m_host.sceneCells)
        co_return;
    QPointer<SceneCells> sceneCells(m_host.sceneCells);
    api::APIService& api = *m_services.api;
    const QString scene = m_host.scene.id;
    // Decided once, before the wait: the keys may change while the request runs, and the answer
    // must be handled as the kind of request that was sent.
    const bool removing = m_page.addedItemKeys().contains(item.id);
    std::optional<model::Asset> cell;
    if (removing) {
        // The page's keys and the cells are read from two places, so the lookup can come up empty;
        // then nothing is sent. An item "p:c1" that matches no external id is still found through
        // provider p's cell "c1".
        const auto* found = rules::cellForRemoval(cells(), item.id);
        if (!found) {
            m_page.setError(rules::assetNotFoundText(item.id, cells()));
            co_return;
        }
        // Copied, since the pointer leads into the host's list, which may change during the wait,
        // and the removal callback needs the cell after the list has dropped it.
        cell = *found;
    }
    // Fixed before the wait, so a new selection cannot change it. Provider "p" with the selected
    // type "x.repo" gives "p/repo".
    const QString type = rules::cellTypeFor(m_host.provider.id, m_page.selectedAssetTypeId());
    m_itemsInFlight.insert(item.id);
    std::exception_ptr failure;
    try {
        if (removing)
            co_await api::deleteAsset(api, scene, cell->id);
        else
            cell = co_await api::createAsset(api, scene, item.name, type, item.id, item.accountId,
                                             cellMetadata(item));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Released before the failure is looked at, so an item whose request failed can be tapped
    // again.
    m_itemsInFlight.remove(item.id);
    if (failure) {
        m_page.setError(api::describeError(failure));
        co_return;
    }
    if (removing) {
        // The list changes before the callback runs, so a listener that reads the cells already
        // sees the result.
        if (sceneCells)
            sceneCells->remove(cell->id);
        if (m_host.onAssetRemoved)
            m_host.onAssetRemoved(*cell);
    } else {
        if (sceneCells)
            sceneCells->append(*cell);
        if (m_host.onAssetAdded)
            m_host.onAssetAdded(*cell);
    }
}

// --- create -------------------------------------------------------------------------------------

QCoro::Task<void> ProviderBrowseActions::createItemInstantly(api::ProviderAssetType type,
                                                             std::optional<QString> accountId,
                                                             std::optional<QString> parentId) {
    QPointer<ProviderBrowseActions> self(this);
    if (!m_services.api)
        co_return;
    // Must be taken before the request: refreshAfterCreate finds the new cells by comparing
    // against these ids.
    const QSet<QString> existing = cellIds();
    // A count rather than a flag, so that of two overlapping creates the first to finish does not
    // end the busy state of the other.
    ++m_creatingInstantly;
    Q_EMIT busyChanged();
    m_page.setError(std::nullopt);
    const QByteArray body =
        createBody({m_host.scene.worldId(), m_host.scene.id, type.id, std::move(accountId),
                    std::move(parentId), rules::defaultCreateFields(type)});
    std::exception_ptr failure;
    try {
        co_await sendProviderCRUD(*m_services.api, m_host.provider.id, body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_page.setError(api::describeError(failure));
    } else {
        m_page.setNeedsConnection(false);
        // The busy count is still held here, so the entry stays busy until the new cells and items
        // have loaded.
        co_await refreshAfterCreate(existing);
        if (!self)
            co_return;
    }
    --m_creatingInstantly;
    Q_EMIT busyChanged();
}

// A failure is logged and goes no further, so the old cells stay in place and callers carry on
// with their next step.
QCoro::Task<void> ProviderBrowseActions::reloadSceneAssets() {
    QPointer<ProviderBrowseActions> self(this);
    if (!m_services.api || !m_host.sceneCells)
        co_return;
    QPointer<SceneCells> sceneCells(m_host.sceneCells);
    try {
        auto answer = co_await api::fetchSceneAssets(*m_services.api, m_host.scene.id, false, false);
        if (sceneCells)
            sceneCells->setCells(std::move(answer.assets));
    } catch (...) {
        if (self)
            logError(u"Failed to reload scene assets: "_s + api::describeError(std::current_exception()),
                     u"ProviderBrowseView"_s);
    }
}

QCoro::Task<void> ProviderBrowseActions::reloadCellsAndItems() {
    QPointer<ProviderBrowseActions> self(this);
    co_await reloadSceneAssets();
    if (self)
        co_await m_page.loadItems();
}

// With existing ids {a, b} and reloaded cells a, b, c, only c is announced. When the cell reload
// fails the list stays as it was, so only cells that came into it some other way since the ids
// were taken are announced.
QCoro::Task<void> ProviderBrowseActions::refreshAfterCreate(QSet<QString> existingIds) {
    QPointer<ProviderBrowseActions> self(this);
    co_await reloadCellsAndItems();
    if (!self)
        co_return;
    // Walks a copy, because a callback may change the host's list in the middle of the loop.
    const std::vector<model::Asset> now = cells();
    for (const auto& cell : now) {
        if (!existingIds.contains(cell.id) && m_host.onAssetAdded)
            m_host.onAssetAdded(cell);
    }
}

// --- files --------------------------------------------------------------------------------------

void ProviderBrowseActions::fileChosen(const QUrl& file) {
    // A URL that is not a local file gives an empty path and is ignored without an alert.
    const QString path = file.toLocalFile();
    if (path.isEmpty())
        return;
    model::launch(this, uploadFile(path), u"file upload"_s);
}

void ProviderBrowseActions::fileImportFailed(const QString& description) {
    m_uploadError = description;
    Q_EMIT alertsChanged();
}

QCoro::Task<void> ProviderBrowseActions::uploadFile(QString path) {
    QPointer<ProviderBrowseActions> self(this);
    ++m_uploading;
    Q_EMIT busyChanged();
    // The type is read before the first wait and only its text is kept, so the upload is
    // unaffected when the selection changes or the types are reloaded.
    const auto* type = m_page.selectedAssetType();
    const QString cellType = type ? m_host.provider.id + u'/' + type->id : u"tarvik/file"_s;
    std::exception_ptr failure;
    std::optional<model::Asset> cell;
    try {
        // Thrown rather than returned, so missing services take the same way out as a failed
        // upload: alert, log entry and the busy count brought down.
        if (!m_services.api || !m_services.upload)
            throw services::UploadError::invalidResponse();
        cell = co_await uploadFileCell(*m_services.api, *m_services.upload, path, m_host.scene.id, cellType);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        const QString text = api::describeError(failure);
        m_uploadError = text;
        Q_EMIT alertsChanged();
        logError(u"File upload failed: "_s + text, u"AssetBrowserView"_s);
    } else {
        // The cell is known from the answer and is announced directly; the plain reload follows
        // instead of refreshAfterCreate, which could announce it a second time.
        if (m_host.onAssetAdded)
            m_host.onAssetAdded(*cell);
        co_await reloadCellsAndItems();
        if (!self)
            co_return;
    }
    --m_uploading;
    Q_EMIT busyChanged();
}

void ProviderBrowseActions::dismissUploadError() {
    if (!m_uploadError)
        return;
    m_uploadError.reset();
    Q_EMIT alertsChanged();
}

// --- delete -------------------------------------------------------------------------------------

std::optional<QString> ProviderBrowseActions::deleteQuestion() const {
    const auto* type = m_page.selectedAssetType();
    if (type && type->crud && type->crud->delete_)
        return type->crud->delete_->confirm;
    return std::nullopt;
}

// The item is stored as a copy, since the row it came from may be gone by the time the question is
// answered.
void ProviderBrowseActions::deleteRow(const api::BrowsableItem& item) {
    if (deleteQuestion()) {
        m_deleteConfirm = item;
        Q_EMIT alertsChanged();
        return;
    }
    model::launch(this, deleteItem(item), u"delete provider item"_s);
}

void ProviderBrowseActions::confirmDelete() {
    if (!m_deleteConfirm)
        return;
    // The item is moved out and the question cleared before the delete starts, so a second
    // confirmation finds nothing and sends nothing.
    api::BrowsableItem item = std::move(*m_deleteConfirm);
    m_deleteConfirm.reset();
    Q_EMIT alertsChanged();
    model::launch(this, deleteItem(std::move(item)), u"delete provider item"_s);
}

void ProviderBrowseActions::cancelDelete() {
    if (!m_deleteConfirm)
        return;
    m_deleteConfirm.reset();
    Q_EMIT alertsChanged();
}

QString ProviderBrowseActions::deleteConfirmMessage() const {
    return deleteQuestion().value_or(u"Are you sure you want to delete this item?"_s);
}

// The protected check sits here because both ways to a delete, with and without a question, pass
// through it. A successful delete reloads the items but leaves the scene's cells alone.
QCoro::Task<void> ProviderBrowseActions::deleteItem(api::BrowsableItem item) {
    QPointer<ProviderBrowseActions> self(this);
    if (rules::isProtected(item)) {
        m_page.setError(u"This item cannot be deleted."_s);
        co_return;
    }
    if (!m_services.api)
        co_return;
    // The item's own parent wins over the page's selection: parent "r1" with "r2" selected sends
    // "r1", and only an item without a parent sends "r2".
    const QByteArray body =
        deleteBody({m_host.scene.worldId(), m_page.selectedAssetTypeId(), item.id, item.accountId,
                    item.parentId ? item.parentId : m_page.selectedRepoId()});
    try {
        co_await sendProviderCRUD(*m_services.api, m_host.provider.id, body);
    } catch (...) {
        if (self)
            m_page.setError(api::describeError(std::current_exception()));
        co_return;
    }
    if (self)
        co_await m_page.loadItems();
}

} // namespace tarvik::providers
