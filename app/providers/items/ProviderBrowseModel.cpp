#include "providers/items/ProviderBrowseModel.h"

#include "model/assets/AssetTypeRegistry.h"

#include "api/APIError.h"
#include "api/content/JobCalls.h"
#include "api/content/SceneAssetCalls.h"
#include "api/content/WorldAssetCalls.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "providers/ProviderPages.h"
#include "providers/SceneCells.h"
#include "providers/browser/FileUpload.h"
#include "providers/connections/ProviderRecord.h"
#include "providers/items/ItemRules.h"
#include "services/upload/UploadError.h"

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers {

namespace {

// How long a row shows its busy mark after a tap.
constexpr std::chrono::milliseconds kBusyMark{500};

QString describe(const std::exception_ptr& error) {
    return api::describeError(error);
}

} // namespace

ProviderBrowseModel::ProviderBrowseModel(ProviderServices services, ProviderBrowseHost host, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_host(std::move(host))
    , m_rows(new ProviderItemListModel(this)) {
    if (m_host.sceneCells)
        connect(m_host.sceneCells, &SceneCells::changed, this, &ProviderBrowseModel::sceneCellsChanged);
    connect(&ProviderPages::instance(), &ProviderPages::providerLinked, this,
            &ProviderBrowseModel::providerLinked);
    m_addedKeys = rules::addedItemKeys(m_host.provider.id, cells());
    rebuildRows(false);
}

ProviderBrowseModel::~ProviderBrowseModel() = default;

const std::vector<model::Asset>& ProviderBrowseModel::cells() const {
    static const std::vector<model::Asset> none;
    return m_host.sceneCells ? m_host.sceneCells->cells() : none;
}

void ProviderBrowseModel::logError(const QString& message, const QString& source) const {
    if (m_services.logError)
        m_services.logError(message, source);
}

void ProviderBrowseModel::setProvider(api::Provider provider) {
    m_host.provider = std::move(provider);
    m_addedKeys = rules::addedItemKeys(m_host.provider.id, cells());
    rebuildRows(false);
    Q_EMIT providerChanged();
    Q_EMIT selectionChanged();
    Q_EMIT contentChanged();
}

QVariantList ProviderBrowseModel::assetTypes() const {
    QVariantList out;
    for (const auto& type : m_host.provider.assetTypes)
        out.push_back(QVariantMap{{u"id"_s, type.id}, {u"name"_s, type.name}, {u"icon"_s, type.icon}});
    return out;
}

// --- state and reactions ------------------------------------------------------------------------

void ProviderBrowseModel::setSelectedAssetTypeId(const QString& id) {
    if (id == m_selectedAssetTypeId)
        return;
    m_selectedAssetTypeId = id;
    m_searchText.clear();
    m_searchResults.reset();
    setError(std::nullopt);
    setItems({});
    std::optional<QString> parent;
    if (isAccountParent()) {
        parent = m_accounts.front().id;
    } else if (const auto cells = parentCells(); !cells.empty()) {
        parent = cells.front()->externalId;
    }
    Q_EMIT selectionChanged();
    Q_EMIT searchChanged();
    setSelectedRepoId(parent);
    model::launch(this, loadItems(), u"provider items"_s);
}

void ProviderBrowseModel::setSelectedRepoId(const std::optional<QString>& id) {
    if (id == m_selectedRepoId)
        return;
    m_selectedRepoId = id;
    setError(std::nullopt);
    Q_EMIT contentChanged();
    model::launch(this, loadItems(), u"provider items"_s);
}

void ProviderBrowseModel::setAccounts(std::vector<api::AccountOption> accounts) {
    if (accounts == m_accounts)
        return;
    m_accounts = std::move(accounts);
    Q_EMIT contentChanged();
    if (isAccountParent() && !m_selectedRepoId)
        setSelectedRepoId(m_accounts.front().id);
}

void ProviderBrowseModel::setSearchText(const QString& text) {
    if (text == m_searchText)
        return;
    m_searchText = text;
    rebuildRows(true);
    Q_EMIT searchChanged();
    Q_EMIT contentChanged();
}

void ProviderBrowseModel::setError(std::optional<QString> error) {
    if (error == m_error)
        return;
    m_error = std::move(error);
    Q_EMIT errorChanged();
}

void ProviderBrowseModel::setNeedsConnection(bool needs) {
    if (needs == m_needsConnection)
        return;
    m_needsConnection = needs;
    Q_EMIT contentChanged();
}

void ProviderBrowseModel::setItems(std::vector<api::BrowsableItem> items) {
    m_items = std::move(items);
    foldItems();
    rebuildRows(false);
    Q_EMIT contentChanged();
}

void ProviderBrowseModel::foldItems() {
    m_foldedItemTexts.clear();
    m_foldedItemTexts.reserve(m_items.size() * 2);
    for (const auto& item : m_items) {
        m_foldedItemTexts.push_back(rules::folded(item.name));
        m_foldedItemTexts.push_back(item.description ? rules::folded(*item.description) : QString());
    }
}

void ProviderBrowseModel::beginLoad() {
    if (m_loadsInFlight++ == 0) {
        Q_EMIT loadingChanged();
        Q_EMIT contentChanged();
    }
}

void ProviderBrowseModel::endLoad() {
    if (--m_loadsInFlight == 0) {
        Q_EMIT loadingChanged();
        Q_EMIT contentChanged();
    }
}

void ProviderBrowseModel::sceneCellsChanged() {
    m_addedKeys = rules::addedItemKeys(m_host.provider.id, cells());
    m_rows->refreshMarks();
    Q_EMIT contentChanged();
}

// --- derived ------------------------------------------------------------------------------------

const api::ProviderAssetType* ProviderBrowseModel::selectedAssetType() const {
    return rules::findType(m_host.provider, m_selectedAssetTypeId);
}

const api::ProviderAssetType* ProviderBrowseModel::formAssetType() const {
    if (m_sheets.formTypeOverride())
        return rules::findType(m_host.provider, *m_sheets.formTypeOverride());
    return selectedAssetType();
}

std::vector<const model::Asset*> ProviderBrowseModel::parentCells() const {
    return rules::parentCells(m_host.provider, selectedAssetType(), cells());
}

std::vector<QString> ProviderBrowseModel::databaseIds() const {
    return rules::databaseIds(m_host.provider, cells());
}

bool ProviderBrowseModel::isAccountParent() const {
    return rules::isAccountParent(selectedAssetType(), m_accounts);
}

std::vector<const api::BrowsableItem*> ProviderBrowseModel::displayedItems() const {
    std::vector<const api::BrowsableItem*> out;
    if (m_searchResults) {
        out.reserve(m_searchResults->size());
        for (const auto& item : *m_searchResults)
            out.push_back(&item);
        return out;
    }
    out.reserve(m_items.size());
    if (m_searchText.isEmpty()) {
        for (const auto& item : m_items)
            out.push_back(&item);
        return out;
    }
    const QString needle = rules::folded(m_searchText);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_foldedItemTexts[2 * i].contains(needle) ||
            (m_items[i].description && m_foldedItemTexts[2 * i + 1].contains(needle)))
            out.push_back(&m_items[i]);
    }
    return out;
}

BrowseQuery ProviderBrowseModel::currentQuery() const {
    BrowseQuery query;
    query.providerId = m_host.provider.id;
    query.worldId = worldId();
    query.typeId = m_selectedAssetTypeId;
    query.sceneId = sceneId();
    const bool accountParent = isAccountParent();
    if (accountParent)
        query.accountId = m_selectedRepoId;
    else
        query.parentId = m_selectedRepoId;
    const auto* type = selectedAssetType();
    if (type && type->groupByParent.value_or(false)) {
        auto ids = databaseIds();
        if (!ids.empty())
            query.parentIds = std::move(ids);
    }
    return query;
}

QString ProviderBrowseModel::content() const {
    const auto* type = selectedAssetType();
    if (type && type->groupByParent.value_or(false) && databaseIds().empty())
        return u"selectPrompt"_s;
    if (!type || !type->parentType)
        return u"list"_s;
    if (isAccountParent() || !parentCells().empty())
        return u"parentsAndList"_s;
    return u"addPrompt"_s;
}

namespace {

QString promptLead(const QString& content) {
    return content == u"selectPrompt"_s ? u"Select a "_s : u"Add a "_s;
}

} // namespace

QString ProviderBrowseModel::promptTitle() const {
    return rules::parentPrompt(promptLead(content()), m_host.provider, selectedAssetType()).title;
}

QString ProviderBrowseModel::promptMessage() const {
    return rules::parentPrompt(promptLead(content()), m_host.provider, selectedAssetType()).message;
}

QString ProviderBrowseModel::promptButton() const {
    return rules::parentPrompt(promptLead(content()), m_host.provider, selectedAssetType(),
                               model::AssetTypeRegistry::shared())
        .button;
}

QString ProviderBrowseModel::promptIcon() const {
    return rules::parentTypeIcon(m_host.provider, selectedAssetType());
}

QVariantList ProviderBrowseModel::parentChips() const {
    QVariantList out;
    if (isAccountParent()) {
        for (const auto& account : m_accounts)
            out.push_back(QVariantMap{{u"key"_s, QString(u"a:"_s + account.id)},
                                      {u"name"_s, account.name},
                                      {u"selected"_s, m_selectedRepoId == account.id}});
        return out;
    }
    for (const auto* cell : parentCells())
        out.push_back(QVariantMap{{u"key"_s, QString(u"c:"_s + cell->id)},
                                  {u"name"_s, cell->name},
                                  {u"selected"_s, m_selectedRepoId == cell->externalId}});
    return out;
}

QString ProviderBrowseModel::searchPlaceholder() const {
    return rules::searchPlaceholder(m_host.provider, selectedAssetType());
}

QString ProviderBrowseModel::groupIcon() const {
    return rules::parentTypeIcon(m_host.provider, selectedAssetType());
}

QString ProviderBrowseModel::groupTitleOf(const QString& key) const {
    for (const auto& row : m_rows->rows()) {
        if (row.groupKey == key)
            return row.groupTitle;
    }
    return {};
}

bool ProviderBrowseModel::showsEmptyText() const {
    return !isAccountList() && m_rows->rowCount() == 0 && !isLoading() && !m_needsConnection;
}

QString ProviderBrowseModel::emptyText() const {
    return rules::emptyStateText(selectedAssetType(), m_searchText, m_selectedRepoId);
}

bool ProviderBrowseModel::showsCreateEntry() const {
    const auto* type = selectedAssetType();
    return type && type->crud && type->crud->canCreate();
}

QString ProviderBrowseModel::createTitle() const {
    return rules::createEntryTitle(selectedAssetType());
}

QString ProviderBrowseModel::createSubtitle() const {
    return rules::createEntrySubtitle(m_host.provider, selectedAssetType(), m_selectedAssetTypeId);
}

QString ProviderBrowseModel::connectionPromptPlace() const {
    if (!m_needsConnection)
        return {};
    if (isAccountList())
        return showsCreateEntry() ? QString() : u"bottom"_s;
    return u"top"_s;
}

QString ProviderBrowseModel::connectTitle() const {
    return rules::connectionPrompt(m_host.provider).title;
}

QString ProviderBrowseModel::connectSubtitle() const {
    return rules::connectionPrompt(m_host.provider).subtitle;
}

QVariant ProviderBrowseModel::providerRecord() const {
    return providerToVariant(m_host.provider);
}

QVariant ProviderBrowseModel::oauthProviderRecord() const {
    return m_sheets.oauthProviderRecord(m_host.provider);
}

QVariant ProviderBrowseModel::formAssetTypeRecord() const {
    const auto* type = formAssetType();
    return type ? QVariant(assetTypeToVariant(*type)) : QVariant();
}

QString ProviderBrowseModel::formAssetTypeId() const {
    const auto* type = formAssetType();
    return type ? type->id : QString();
}

QString ProviderBrowseModel::formAssetTypeName() const {
    const auto* type = formAssetType();
    return type ? type->name : QString();
}

QVariantMap ProviderBrowseModel::formInitialValues() const {
    return m_sheets.formInitialValues();
}

QString ProviderBrowseModel::deleteConfirmMessage() const {
    const auto* type = selectedAssetType();
    if (type && type->crud && type->crud->delete_ && type->crud->delete_->confirm)
        return *type->crud->delete_->confirm;
    return u"Are you sure you want to delete this item?"_s;
}

const api::BrowsableItem* ProviderBrowseModel::itemById(const QString& id) const {
    for (const auto* item : displayedItems()) {
        if (item->id == id)
            return item;
    }
    return nullptr;
}

void ProviderBrowseModel::rebuildRows(bool sameItems) {
    const auto* type = selectedAssetType();
    m_rows->setContext({&m_host.provider, type, &m_addedKeys, &m_busyItems});
    const auto shown = displayedItems();
    std::vector<ProviderItemListModel::Row> rows;
    rows.reserve(shown.size());
    bool grouped = false;
    if (type && type->groupByParent.value_or(false)) {
        auto groups = rules::groupByAccount(shown);
        if (groups.size() > 1) {
            grouped = true;
            rules::sortGroupsByTitle(groups);
            for (const auto& group : groups) {
                const QString key = group.id ? u"a:"_s + *group.id : u"-"_s;
                for (int index : group.items)
                    rows.push_back({shown[std::size_t(index)], key, group.title});
            }
        }
    }
    if (!grouped) {
        for (const auto* item : shown)
            rows.push_back({item, {}, {}});
    }
    // A change between flat rows and sections moves every row.
    const bool same = sameItems && grouped == m_grouped;
    m_grouped = grouped;
    m_rows->setRows(std::move(rows), same);
}

// --- loading ------------------------------------------------------------------------------------

void ProviderBrowseModel::appear() {
    model::launch(this, appearTask(), u"provider page"_s);
}

QCoro::Task<void> ProviderBrowseModel::appearTask() {
    if (m_selectedAssetTypeId.isEmpty() && !m_host.provider.assetTypes.empty())
        setSelectedAssetTypeId(m_host.provider.assetTypes.front().id);
    co_await loadItems();
}

QCoro::Task<void> ProviderBrowseModel::loadItems() {
    QPointer<ProviderBrowseModel> self(this);
    beginLoad();
    setError(std::nullopt);
    setNeedsConnection(false);
    if (!m_services.api) {
        endLoad();
        co_return;
    }
    api::APIService& api = *m_services.api;
    if (m_host.provider.id == u"local"_s && m_selectedAssetTypeId == u"homekit_device"_s) {
        // The local provider's home devices: what the server lists for them (no home accessories are
        // read on this system). A failed request shows nothing.
        const BrowseQuery query{u"local"_s, worldId(), u"homekit_device"_s, {}, {}, {}, {}};
        const QString selection = m_selectedAssetTypeId;
        const auto reply = co_await tryFetchBrowse(api, query);
        if (!self)
            co_return;
        if (m_selectedAssetTypeId == selection) {
            std::vector<api::BrowsableItem> items;
            if (reply) {
                items = reply->items;
                setNeedsConnection(reply->needsConnection.value_or(false));
            }
            setItems(std::move(items));
        }
        endLoad();
        co_return;
    }
    const BrowseQuery query = currentQuery();
    std::optional<api::BrowseResponse> answer;
    std::exception_ptr failure;
    try {
        answer = co_await fetchBrowse(api, query);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // An answer for a selection no longer shown is dropped.
    if (query == currentQuery()) {
        if (failure) {
            setError(describe(failure));
        } else {
            setItems(std::move(answer->items));
            setNeedsConnection(answer->needsConnection.value_or(false));
            if (answer->accounts)
                setAccounts(std::move(*answer->accounts));
        }
    }
    endLoad();
}

// --- search and parents -------------------------------------------------------------------------

void ProviderBrowseModel::submitSearch() {
    const auto* type = selectedAssetType();
    if (!type || !type->hasSearch.value_or(false) || m_searchText.isEmpty())
        return;
    model::launch(this, runSearch(), u"provider search"_s);
}

QCoro::Task<void> ProviderBrowseModel::runSearch() {
    QPointer<ProviderBrowseModel> self(this);
    if (m_searchText.isEmpty()) {
        m_searchResults.reset();
        rebuildRows(false);
        co_return;
    }
    if (!m_services.api)
        co_return;
    beginLoad();
    setError(std::nullopt);
    BrowseQuery query{m_host.provider.id, worldId(), m_selectedAssetTypeId, sceneId(), {},
                      m_selectedRepoId,   {}};
    std::optional<api::BrowseResponse> answer;
    std::exception_ptr failure;
    try {
        answer = co_await fetchBrowse(*m_services.api, query);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (query.typeId == m_selectedAssetTypeId && query.parentId == m_selectedRepoId) {
        if (failure) {
            setError(describe(failure));
        } else {
            // The server lists the whole type; the match is made here, on the text as it is now. An
            // empty text (erased while the answer was on its way) matches nothing.
            const QString needle = rules::folded(m_searchText);
            std::vector<api::BrowsableItem> kept;
            for (auto& item : needle.isEmpty() ? std::vector<api::BrowsableItem>() : answer->items) {
                if (rules::folded(item.name).contains(needle) ||
                    (item.description && rules::folded(*item.description).contains(needle)))
                    kept.push_back(std::move(item));
            }
            m_searchResults = std::move(kept);
            rebuildRows(false);
            Q_EMIT contentChanged();
        }
    }
    endLoad();
}

void ProviderBrowseModel::clearSearch() {
    const bool hadResults = m_searchResults.has_value();
    m_searchResults.reset();
    if (m_searchText.isEmpty()) {
        if (hadResults) {
            rebuildRows(false);
            Q_EMIT contentChanged();
        }
        return;
    }
    m_searchText.clear();
    rebuildRows(!hadResults);
    Q_EMIT searchChanged();
    Q_EMIT contentChanged();
}

void ProviderBrowseModel::goToParentType() {
    setSelectedAssetTypeId(rules::parentTypeId(selectedAssetType()));
}

void ProviderBrowseModel::chooseParent(const QString& key) {
    if (key.startsWith(u"a:"_s)) {
        setSelectedRepoId(key.mid(2));
        return;
    }
    const QString cellId = key.mid(2);
    for (const auto* cell : parentCells()) {
        if (cell->id == cellId) {
            setSelectedRepoId(cell->externalId);
            return;
        }
    }
}

// --- rows ---------------------------------------------------------------------------------------

void ProviderBrowseModel::markBusy(const QString& itemId) {
    m_busyItems.insert(itemId);
    m_rows->refreshItem(itemId);
    if (!m_services.clock)
        return;
    QPointer<ProviderBrowseModel> self(this);
    // Every tap has its own reset; the first to run ends the mark.
    auto reset = [](QPointer<ProviderBrowseModel> self, model::Clock* clock,
                    QString id) -> QCoro::Task<void> {
        co_await clock->sleep(kBusyMark);
        if (!self)
            co_return;
        self->m_busyItems.remove(id);
        self->m_rows->refreshItem(id);
    };
    model::launch(this, reset(self, m_services.clock, itemId), u"row busy mark"_s);
}

void ProviderBrowseModel::tapItem(const QString& itemId) {
    const auto* item = itemById(itemId);
    if (!item)
        return;
    markBusy(itemId);
    // A second tap while the first one's cell is being made or removed would make a second cell.
    if (m_itemsInFlight.contains(itemId))
        return;
    model::launch(this, toggleItem(*item), u"add or remove a provider item"_s);
}

QCoro::Task<void> ProviderBrowseModel::toggleItem(api::BrowsableItem item) {
    QPointer<ProviderBrowseModel> self(this);
    if (!m_services.api || !m_host.sceneCells)
        co_return;
    QPointer<SceneCells> sceneCells(m_host.sceneCells);
    api::APIService& api = *m_services.api;
    const QString scene = sceneId();
    m_itemsInFlight.insert(item.id);
    std::exception_ptr failure;
    if (m_addedKeys.contains(item.id)) {
        const auto* found = rules::cellForRemoval(cells(), item.id);
        if (!found) {
            setError(rules::assetNotFoundText(item.id, cells()));
            m_itemsInFlight.remove(item.id);
            co_return;
        }
        const model::Asset cell = *found;
        try {
            co_await api::deleteAsset(api, scene, cell.id);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        m_itemsInFlight.remove(item.id);
        if (failure) {
            setError(describe(failure));
            co_return;
        }
        if (sceneCells)
            sceneCells->remove(cell.id);
        if (m_host.onAssetRemoved)
            m_host.onAssetRemoved(cell);
        co_return;
    }
    const QString type = rules::cellTypeFor(m_host.provider.id, m_selectedAssetTypeId);
    std::optional<model::AnyCodableMap> metadata;
    if (item.metadata) {
        model::AnyCodableMap::Storage entries;
        for (const auto& [key, value] : *item.metadata)
            entries.emplace_back(key, model::AnyCodable(value));
        metadata = model::AnyCodableMap(std::move(entries));
    }
    std::optional<model::Asset> created;
    try {
        created = co_await api::createAsset(api, scene, item.name, type, item.id, item.accountId,
                                            std::move(metadata));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_itemsInFlight.remove(item.id);
    if (failure) {
        setError(describe(failure));
        co_return;
    }
    if (sceneCells)
        sceneCells->append(*created);
    if (m_host.onAssetAdded)
        m_host.onAssetAdded(*created);
}

// --- create, connect, edit, delete --------------------------------------------------------------

void ProviderBrowseModel::openSheet(Sheet sheet) {
    m_sheets.setShown(sheet, true);
    Q_EMIT sheetsChanged();
}

void ProviderBrowseModel::setShown(Sheet sheet, bool shown) {
    if (m_sheets.setShown(sheet, shown))
        Q_EMIT sheetsChanged();
}

void ProviderBrowseModel::setFormParentOverrides() {
    m_sheets.setFormParent(selectedAssetType(), m_selectedRepoId);
}

void ProviderBrowseModel::startCreate() {
    const auto* type = selectedAssetType();
    const std::optional<model::AssetTypeCreate> create =
        type && type->crud ? type->crud->create : std::optional<model::AssetTypeCreate>();
    m_sheets.setFormTypeOverride(std::nullopt);
    setFormParentOverrides();
    switch (rules::createRoute(create ? &*create : nullptr, type != nullptr)) {
    case rules::CreateRoute::connectionSheet:
        openSheet(Sheet::connection);
        break;
    case rules::CreateRoute::qrScanSheet:
        openSheet(Sheet::qrScan);
        break;
    case rules::CreateRoute::deviceAuthSheet:
        openSheet(Sheet::deviceAuth);
        break;
    case rules::CreateRoute::oauthSheet: {
        const auto names = rules::oauthNames(m_host.provider, &*create);
        m_sheets.setOAuthNames(names.provider, names.service);
        openSheet(Sheet::oauth);
        break;
    }
    case rules::CreateRoute::instantCreate:
        Q_EMIT sheetsChanged();
        model::launch(this, createItemInstantly(*type), u"instant create"_s);
        break;
    case rules::CreateRoute::formSheet:
        m_sheets.resetFormMode();
        openSheet(Sheet::form);
        break;
    case rules::CreateRoute::fileImporter:
        openSheet(Sheet::fileImporter);
        break;
    }
}

void ProviderBrowseModel::startConnection() {
    const auto prompt = rules::connectionPrompt(m_host.provider);
    m_sheets.clearFormParent();
    if (prompt.deviceCode) {
        m_sheets.setFormTypeOverride(std::nullopt);
        openSheet(Sheet::deviceAuth);
    } else if (prompt.accountForm) {
        m_sheets.openForm(u"account"_s, std::nullopt, std::nullopt, FormMode{});
        Q_EMIT sheetsChanged();
    } else if (prompt.oauth) {
        m_sheets.setFormTypeOverride(std::nullopt);
        const auto names = rules::oauthNames(m_host.provider, rules::accountCreate(m_host.provider));
        m_sheets.setOAuthNames(names.provider, names.service);
        openSheet(Sheet::oauth);
    } else {
        m_sheets.setFormTypeOverride(std::nullopt);
        openSheet(Sheet::connection);
    }
}

void ProviderBrowseModel::editRow(const QString& itemId) {
    const auto* item = itemById(itemId);
    if (!item)
        return;
    if (isAccountList())
        model::launch(this, editAccount(*item), u"edit account"_s);
    else
        model::launch(this, editItem(*item), u"edit item"_s);
}

QCoro::Task<void> ProviderBrowseModel::editAccount(api::BrowsableItem item) {
    QPointer<ProviderBrowseModel> self(this);
    const QString key = rules::accountKey(item.id);
    if (rules::isDefaultAccountKey(key)) {
        setError(u"This item cannot be edited."_s);
        co_return;
    }
    if (!m_services.api)
        co_return;
    std::vector<api::ServerAsset> assets;
    try {
        assets = co_await api::fetchOrgAssets(*m_services.api, worldId(), m_host.provider.id + u"/account"_s);
    } catch (...) {
        if (self)
            setError(describe(std::current_exception()));
        co_return;
    }
    if (!self)
        co_return;
    const auto it = std::find_if(assets.begin(), assets.end(), [&](const auto& a) { return a.id == key; });
    if (it == assets.end()) {
        setError(u"Failed to load account details for editing."_s);
        co_return;
    }
    auto values = rules::formValues(it->fields);
    if (!values.count(u"displayName"_s) && !values.count(u"display_name"_s))
        values[u"displayName"_s] = it->name;
    m_sheets.openForm(u"account"_s, std::nullopt, std::nullopt, FormMode{true, key, std::move(values)});
    Q_EMIT sheetsChanged();
}

QCoro::Task<void> ProviderBrowseModel::editItem(api::BrowsableItem item) {
    QPointer<ProviderBrowseModel> self(this);
    const auto* type = selectedAssetType();
    if (isAccountList() || !type) {
        co_await editAccount(std::move(item));
        co_return;
    }
    if (!m_services.api)
        co_return;
    const QString typeId = m_selectedAssetTypeId;
    std::optional<std::map<QString, QString>> values;
    try {
        const auto assets =
            co_await api::fetchOrgAssets(*m_services.api, worldId(), m_host.provider.id + u'_' + typeId);
        for (const auto& asset : assets) {
            if (asset.id != item.id)
                continue;
            values = rules::formValues(asset.fields);
            if (!values->count(u"name"_s))
                (*values)[u"name"_s] = asset.name;
            if (!values->count(u"description"_s) && asset.description)
                (*values)[u"description"_s] = *asset.description;
            break;
        }
    } catch (...) {
        // Nothing to show: the form opens with what the item itself holds.
    }
    if (!self)
        co_return;
    type = selectedAssetType();
    if (!values)
        values = type ? rules::formValuesFromItem(item, *type) : std::map<QString, QString>();
    m_sheets.openForm(std::nullopt, item.accountId, item.parentId ? item.parentId : m_selectedRepoId,
                      FormMode{true, item.id, std::move(*values)});
    Q_EMIT sheetsChanged();
}

void ProviderBrowseModel::deleteRow(const QString& itemId) {
    const auto* item = itemById(itemId);
    if (!item)
        return;
    const auto* type = selectedAssetType();
    if (type && type->crud && type->crud->delete_ && type->crud->delete_->confirm) {
        m_deleteConfirm = *item;
        Q_EMIT alertsChanged();
        return;
    }
    model::launch(this, deleteItem(*item), u"delete provider item"_s);
}

void ProviderBrowseModel::confirmDelete() {
    if (!m_deleteConfirm)
        return;
    api::BrowsableItem item = std::move(*m_deleteConfirm);
    m_deleteConfirm.reset();
    Q_EMIT alertsChanged();
    model::launch(this, deleteItem(std::move(item)), u"delete provider item"_s);
}

void ProviderBrowseModel::cancelDelete() {
    if (!m_deleteConfirm)
        return;
    m_deleteConfirm.reset();
    Q_EMIT alertsChanged();
}

QCoro::Task<void> ProviderBrowseModel::deleteItem(api::BrowsableItem item) {
    QPointer<ProviderBrowseModel> self(this);
    if (rules::isProtected(item)) {
        setError(u"This item cannot be deleted."_s);
        co_return;
    }
    if (!m_services.api)
        co_return;
    const QByteArray body = deleteBody({worldId(), m_selectedAssetTypeId, item.id, item.accountId,
                                        item.parentId ? item.parentId : m_selectedRepoId});
    try {
        co_await sendProviderCRUD(*m_services.api, m_host.provider.id, body);
    } catch (...) {
        if (self)
            setError(describe(std::current_exception()));
        co_return;
    }
    if (self)
        co_await loadItems();
}

QCoro::Task<void> ProviderBrowseModel::createItemInstantly(api::ProviderAssetType type) {
    QPointer<ProviderBrowseModel> self(this);
    if (!m_services.api)
        co_return;
    QSet<QString> existing;
    for (const auto& cell : cells())
        existing.insert(cell.id);
    ++m_creatingInstantly;
    Q_EMIT busyChanged();
    setError(std::nullopt);
    const QByteArray body = createBody({worldId(), sceneId(), type.id, m_sheets.formAccountOverride(),
                                        m_sheets.formParentOverride(), rules::defaultCreateFields(type)});
    std::exception_ptr failure;
    try {
        co_await sendProviderCRUD(*m_services.api, m_host.provider.id, body);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        setError(describe(failure));
    } else {
        setNeedsConnection(false);
        co_await refreshAfterCreate(existing);
        if (!self)
            co_return;
    }
    --m_creatingInstantly;
    Q_EMIT busyChanged();
}

QCoro::Task<void> ProviderBrowseModel::reloadSceneAssets() {
    QPointer<ProviderBrowseModel> self(this);
    if (!m_services.api || !m_host.sceneCells)
        co_return;
    QPointer<SceneCells> sceneCells(m_host.sceneCells);
    try {
        auto answer = co_await api::fetchSceneAssets(*m_services.api, sceneId(), false, false);
        if (sceneCells)
            sceneCells->setCells(std::move(answer.assets));
    } catch (...) {
        if (self)
            logError(u"Failed to reload scene assets: "_s + describe(std::current_exception()),
                     u"ProviderBrowseView"_s);
    }
}

QCoro::Task<void> ProviderBrowseModel::refreshAfterCreate(QSet<QString> existingIds) {
    QPointer<ProviderBrowseModel> self(this);
    co_await reloadSceneAssets();
    if (!self)
        co_return;
    co_await loadItems();
    if (!self)
        co_return;
    const std::vector<model::Asset> now = cells();
    for (const auto& cell : now) {
        if (!existingIds.contains(cell.id) && m_host.onAssetAdded)
            m_host.onAssetAdded(cell);
    }
}

// --- files --------------------------------------------------------------------------------------

void ProviderBrowseModel::setShowFileImporter(bool shown) {
    setShown(Sheet::fileImporter, shown);
}

void ProviderBrowseModel::fileChosen(const QUrl& file) {
    const QString path = file.toLocalFile();
    if (path.isEmpty())
        return;
    model::launch(this, uploadFile(path), u"file upload"_s);
}

void ProviderBrowseModel::fileImportFailed(const QString& description) {
    m_uploadError = description;
    Q_EMIT alertsChanged();
}

QCoro::Task<void> ProviderBrowseModel::uploadFile(QString path) {
    QPointer<ProviderBrowseModel> self(this);
    ++m_uploading;
    Q_EMIT busyChanged();
    const auto* type = selectedAssetType();
    const QString cellType = type ? m_host.provider.id + u'/' + type->id : u"tarvik/file"_s;
    std::exception_ptr failure;
    std::optional<model::Asset> cell;
    try {
        if (!m_services.api || !m_services.upload)
            throw services::UploadError::invalidResponse();
        cell = co_await uploadFileCell(*m_services.api, *m_services.upload, path, sceneId(), cellType);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        const QString text = describe(failure);
        m_uploadError = text;
        Q_EMIT alertsChanged();
        logError(u"File upload failed: "_s + text, u"AssetBrowserView"_s);
    } else {
        if (m_host.onAssetAdded)
            m_host.onAssetAdded(*cell);
        co_await reloadSceneAssets();
        if (!self)
            co_return;
        co_await loadItems();
        if (!self)
            co_return;
    }
    --m_uploading;
    Q_EMIT busyChanged();
}

void ProviderBrowseModel::dismissUploadError() {
    if (!m_uploadError)
        return;
    m_uploadError.reset();
    Q_EMIT alertsChanged();
}

// --- sheets -------------------------------------------------------------------------------------

void ProviderBrowseModel::setShowConnectionSheet(bool shown) {
    setShown(Sheet::connection, shown);
}

void ProviderBrowseModel::setShowOAuthSheet(bool shown) {
    setShown(Sheet::oauth, shown);
}

void ProviderBrowseModel::setShowDeviceAuthSheet(bool shown) {
    setShown(Sheet::deviceAuth, shown);
}

void ProviderBrowseModel::setShowQRScanSheet(bool shown) {
    setShown(Sheet::qrScan, shown);
}

void ProviderBrowseModel::connectionSucceeded(bool reloadProviders) {
    model::launch(this, finishConnection(reloadProviders), u"after a connection"_s);
}

QCoro::Task<void> ProviderBrowseModel::finishConnection(bool reloadProviders) {
    QPointer<ProviderBrowseModel> self(this);
    setNeedsConnection(false);
    if (reloadProviders && m_host.onProvidersReload) {
        co_await m_host.onProvidersReload();
        if (!self)
            co_return;
    }
    co_await loadItems();
}

void ProviderBrowseModel::formSucceeded() {
    setNeedsConnection(false);
    QSet<QString> existing;
    for (const auto& cell : cells())
        existing.insert(cell.id);
    model::launch(this, refreshAfterCreate(existing), u"after a form"_s);
}

void ProviderBrowseModel::formClosed() {
    m_sheets.closeForm();
    Q_EMIT sheetsChanged();
}

void ProviderBrowseModel::qrClaimed(const model::Asset& cell) {
    if (m_host.onAssetAdded)
        m_host.onAssetAdded(cell);
    model::launch(this, loadItems(), u"provider items"_s);
}

void ProviderBrowseModel::claimedCell(const QString& assetId) {
    model::launch(this, announceClaimed(assetId), u"after a claim"_s);
}

QCoro::Task<void> ProviderBrowseModel::announceClaimed(QString assetId) {
    QPointer<ProviderBrowseModel> self(this);
    co_await reloadSceneAssets();
    if (!self)
        co_return;
    for (const auto& cell : cells()) {
        if (cell.id == assetId) {
            qrClaimed(cell);
            co_return;
        }
    }
    co_await loadItems();
}

void ProviderBrowseModel::providerLinked() {
    model::launch(this, finishConnection(true), u"provider linked"_s);
}

} // namespace tarvik::providers
