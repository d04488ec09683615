/*
 * Drives one provider's item page: it keeps the selected asset type and parent, asks the server
 * for that selection and feeds the answer to a row list that the page shows. Changing the type,
 * the parent or the provider's connection leads to loadItems, which sends currentQuery and uses
 * the answer only if the query still equals the current one. The derived getters are computed
 * afresh from the provider record, the scene's cells and the accounts, so a change to those must
 * be followed by the signal their properties listen to. Coroutines hold a QPointer to the model
 * and test it after a wait before they touch members again.
 */
#include "providers/items/ProviderBrowseModel.h"

#include "model/assets/AssetTypeRegistry.h"

#include "api/APIError.h"
#include "api/content/WorldAssetCalls.h"
#include "model/async/Launch.h"
#include "providers/ProviderPages.h"
#include "providers/connections/ProviderRecord.h"
#include "providers/items/ItemRules.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers {

// The parameters are moved into m_services and m_host, so the later members must be built from
// those members and not from the emptied parameters. This relies on the declaration order in the
// class: services, host, list, actions.
ProviderBrowseModel::ProviderBrowseModel(ProviderServices services, ProviderBrowseHost host, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_host(std::move(host))
    , m_list(this, m_services.clock)
    , m_actions(m_services, m_host, *this) {
    connect(&m_actions, &ProviderBrowseActions::busyChanged, this, &ProviderBrowseModel::busyChanged);
    connect(&m_actions, &ProviderBrowseActions::alertsChanged, this, &ProviderBrowseModel::alertsChanged);
    // The scene's cells object is optional; without it the page gets no notice when cells change.
    if (m_host.sceneCells)
        connect(m_host.sceneCells, &SceneCells::changed, this, &ProviderBrowseModel::sceneCellsChanged);
    connect(&ProviderPages::instance(), &ProviderPages::providerLinked, this,
            &ProviderBrowseModel::providerLinked);
    // The keys come first, because rebuildRows hands m_addedKeys to the list.
    m_addedKeys = rules::addedItemKeys(m_host.provider.id, cells());
    rebuildRows(false);
}

ProviderBrowseModel::~ProviderBrowseModel() = default;

// The selected type, parent and loaded items are kept and no load starts; only what derives from
// the record is worked out again. Pointers got earlier from selectedAssetType must not be used
// after this call, since the record they were looked up in is replaced.
void ProviderBrowseModel::setProvider(api::Provider provider) {
    m_host.provider = std::move(provider);
    m_addedKeys = rules::addedItemKeys(m_host.provider.id, cells());
    rebuildRows(false);
    Q_EMIT providerChanged();
    // The search placeholder listens to the selection signal but is worded from the provider, so
    // this is sent although the selection is the same.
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
    // Without this guard, choosing the current type again would empty the list and drop the
    // search.
    if (id == m_selectedAssetTypeId)
        return;
    m_selectedAssetTypeId = id;
    // The search goes before the items, so that the rows setItems rebuilds are not filtered by the
    // text typed for the former type.
    m_list.resetSearch();
    setError(std::nullopt);
    setItems({});
    std::optional<QString> parent;
    // The first account wins over the first parent cell, and with neither the parent becomes
    // empty. Taking front() needs isAccountParent to be true only while m_accounts has an entry.
    if (isAccountParent()) {
        parent = m_accounts.front().id;
    } else if (const auto cells = parentCells(); !cells.empty()) {
        parent = cells.front()->externalId;
    }
    Q_EMIT selectionChanged();
    Q_EMIT searchChanged();
    // This follows the type change, because the load it starts reads both ids through
    // currentQuery.
    setSelectedRepoId(parent);
    // setSelectedRepoId returns early when the parent stays the same, for example empty before and
    // after, so the new type's load cannot be left to it.
    model::launch(this, loadItems(), u"provider items"_s);
}

// The id is an account's id or a parent cell's external id, depending on the selected type;
// currentQuery decides which. The old items stay listed until the new answer arrives.
void ProviderBrowseModel::setSelectedRepoId(const std::optional<QString>& id) {
    if (id == m_selectedRepoId)
        return;
    m_selectedRepoId = id;
    setError(std::nullopt);
    Q_EMIT contentChanged();
    model::launch(this, loadItems(), u"provider items"_s);
}

void ProviderBrowseModel::setAccounts(std::vector<api::AccountOption> accounts) {
    // Loads can bring the same accounts again and again; an equal list causes no signal and no new
    // choice.
    if (accounts == m_accounts)
        return;
    m_accounts = std::move(accounts);
    Q_EMIT contentChanged();
    // The accounts can arrive with a load that was made before any account was known. The first
    // one is then chosen, which starts a second load for it; a parent already chosen is left
    // alone.
    if (isAccountParent() && !m_selectedRepoId)
        setSelectedRepoId(m_accounts.front().id);
}

void ProviderBrowseModel::setSearchText(const QString& text) {
    if (!m_list.setSearchText(text))
        return;
    // The rows are rebuilt before the signals, so a listener that reads them sees the rows for the
    // new text.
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
    m_list.setItems(std::move(items));
    rebuildRows(false);
    Q_EMIT contentChanged();
}

// Loads and searches can overlap, so they are counted. With two of them the count goes 0, 1, 2, 1,
// 0, and the signals go out only at the first and last step. contentChanged is sent too because
// showsEmptyText reads isLoading.
void ProviderBrowseModel::beginLoad() {
    if (m_loadsInFlight++ == 0) {
        Q_EMIT loadingChanged();
        Q_EMIT contentChanged();
    }
}

// Each beginLoad needs exactly one endLoad on every path where the model is still alive; a missed
// one would leave isLoading true for good.
void ProviderBrowseModel::endLoad() {
    if (--m_loadsInFlight == 0) {
        Q_EMIT loadingChanged();
        Q_EMIT contentChanged();
    }
}

// The items are the same, so the rows only refresh their marks. contentChanged is still needed,
// because the parent chips and prompts are derived from the cells.
void ProviderBrowseModel::sceneCellsChanged() {
    m_addedKeys = rules::addedItemKeys(m_host.provider.id, cells());
    m_list.rows()->refreshMarks();
    Q_EMIT contentChanged();
}

// --- derived ------------------------------------------------------------------------------------

const api::ProviderAssetType* ProviderBrowseModel::selectedAssetType() const {
    return rules::findType(m_host.provider, m_selectedAssetTypeId);
}

// An override lets a form work on another type than the one listed, such as "account" when a
// connection is started from an item list. It wins even when its id is not found in the provider.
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

// Besides being sent, the result serves as the identity of a load: loadItems compares the query it
// sent with a new one from here. A field added here therefore also decides which answers are
// dropped.
BrowseQuery ProviderBrowseModel::currentQuery() const {
    BrowseQuery query;
    query.providerId = m_host.provider.id;
    query.worldId = worldId();
    query.typeId = m_selectedAssetTypeId;
    query.sceneId = sceneId();
    // The one selected id goes to one of two fields. With "42" selected, an account parent gives
    // accountId "42" and no parentId, any other type gives parentId "42" and no accountId.
    const bool accountParent = isAccountParent();
    if (accountParent)
        query.accountId = m_selectedRepoId;
    else
        query.parentId = m_selectedRepoId;
    const auto* type = selectedAssetType();
    if (type && type->groupByParent.value_or(false)) {
        // With no database cells parentIds stays unset and is not sent as an empty list.
        auto ids = databaseIds();
        if (!ids.empty())
            query.parentIds = std::move(ids);
    }
    return query;
}

// The order of the tests matters: a type that groups by parent but has no database ids gives
// "selectPrompt" even if it names no parent type. After that, a type without a parent type gives
// "list", one with an account or a parent cell to choose gives "parentsAndList", and one with
// neither gives "addPrompt".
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

// Only "selectPrompt" gets "Select a "; every other content falls to "Add a ", so the prompt
// getters can be read in any state.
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

// Each key carries a two-character prefix, "a:" for an account and "c:" for a cell, which
// chooseParent reads back. A cell's key holds its id, while its selected mark compares the
// external id, since that is what m_selectedRepoId holds.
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

// The empty text waits until nothing is loading and gives way to the connect entry; the account
// list never shows it.
bool ProviderBrowseModel::showsEmptyText() const {
    return !isAccountList() && rows()->rowCount() == 0 && !isLoading() && !m_needsConnection;
}

QString ProviderBrowseModel::emptyText() const {
    return rules::emptyStateText(selectedAssetType(), searchText(), m_selectedRepoId);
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

// With a connection needed, an account list that has a create entry gets no connect entry, one
// without gets it at the bottom, and every other type gets it at the top.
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

// Pass true only when the loaded items are unchanged and just the choice among them differs, as
// when the search text is typed; new items or a switch from server results need false.
void ProviderBrowseModel::rebuildRows(bool sameItems) {
    m_list.rebuildRows(m_host.provider, selectedAssetType(), m_addedKeys, sameItems);
}

// --- loading ------------------------------------------------------------------------------------

void ProviderBrowseModel::appear() {
    model::launch(this, appearTask(), u"provider page"_s);
}

// The type is chosen only on the first appearance; a later one keeps the selection and just loads
// again.
QCoro::Task<void> ProviderBrowseModel::appearTask() {
    if (m_selectedAssetTypeId.isEmpty() && !m_host.provider.assetTypes.empty())
        setSelectedAssetTypeId(m_host.provider.assetTypes.front().id);
    co_await loadItems();
}

// Error and connection need are cleared at the start, so what shows afterwards comes from the
// newest attempts. A failed request sets the error and leaves the old items listed, while a stale
// answer changes nothing but the load count.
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
        // Only the type is compared here, because this query carries no parent, account or scene
        // that could have changed.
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
        // The failure is kept and not handled here, so that the check that the model still exists
        // and the check for a stale query cover both outcomes.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // An answer for a selection no longer shown is dropped.
    if (query == currentQuery()) {
        if (failure) {
            setError(api::describeError(failure));
        } else {
            setItems(std::move(answer->items));
            setNeedsConnection(answer->needsConnection.value_or(false));
            // The accounts go last: setting them can change the selection and start another load.
            // An answer without accounts leaves the known ones in place.
            if (answer->accounts)
                setAccounts(std::move(*answer->accounts));
        }
    }
    endLoad();
}

// --- search and parents -------------------------------------------------------------------------

void ProviderBrowseModel::submitSearch() {
    // A type that does not say whether it has search counts as having none. Typing alone filters
    // the loaded items; the server is asked only from here.
    const auto* type = selectedAssetType();
    if (!type || !type->hasSearch.value_or(false) || searchText().isEmpty())
        return;
    model::launch(this, runSearch(), u"provider search"_s);
}

QCoro::Task<void> ProviderBrowseModel::runSearch() {
    QPointer<ProviderBrowseModel> self(this);
    if (searchText().isEmpty()) {
        m_list.clearSearchResults();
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
    // The text is not compared, since setSearchAnswer matches the answer against the text as it is
    // now. If "lam" becomes "lamp" during the wait, the answer is matched against "lamp"; a
    // changed type or parent drops it.
    if (query.typeId == m_selectedAssetTypeId && query.parentId == m_selectedRepoId) {
        if (failure) {
            setError(api::describeError(failure));
        } else {
            m_list.setSearchAnswer(std::move(answer->items));
            rebuildRows(false);
            Q_EMIT contentChanged();
        }
    }
    endLoad();
}

void ProviderBrowseModel::clearSearch() {
    // The results are dropped before the text is looked at, and whether there were any decides how
    // the rows are rebuilt.
    const bool hadResults = m_list.clearSearchResults();
    if (searchText().isEmpty()) {
        if (hadResults) {
            rebuildRows(false);
            Q_EMIT contentChanged();
        }
        return;
    }
    m_list.setSearchText({});
    // If server results were showing, the rows go back to the loaded items, which is a different
    // set; otherwise they were already drawn from those items.
    rebuildRows(!hadResults);
    Q_EMIT searchChanged();
    Q_EMIT contentChanged();
}

void ProviderBrowseModel::goToParentType() {
    setSelectedAssetTypeId(rules::parentTypeId(selectedAssetType()));
}

// The first two characters tell the kind: "a:42" selects account "42" directly, while "c:42" looks
// for the parent cell with id "42" and selects its external id. A cell that has gone since the
// chips were made is ignored.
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

void ProviderBrowseModel::tapItem(const QString& itemId) {
    // Only shown items are found, so a tap on a row that has just left the list does nothing.
    const auto* item = m_list.itemById(itemId);
    if (!item)
        return;
    m_list.markBusy(itemId);
    m_actions.toggleCell(*item);
}

// --- create, connect, edit, delete --------------------------------------------------------------

void ProviderBrowseModel::openSheet(Sheet sheet) {
    // The signal is sent even if the sheet was already shown, because callers change the form and
    // OAuth settings just before and those properties share this signal.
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
    // The overrides of an earlier edit or connection are replaced before the route is taken, so
    // the form falls back to the selected type and the parent selected on the page. The instant
    // create below reads these same values.
    m_sheets.setFormTypeOverride(std::nullopt);
    setFormParentOverrides();
    // Two branches rely on what createRoute was given: oauthSheet dereferences create and
    // instantCreate dereferences type, so neither may be returned when that argument was null.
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
        // No sheet opens here, but the form overrides set above have changed and their properties
        // need the signal.
        Q_EMIT sheetsChanged();
        model::launch(this,
                      m_actions.createItemInstantly(*type, m_sheets.formAccountOverride(),
                                                    m_sheets.formParentOverride()),
                      u"instant create"_s);
        break;
    case rules::CreateRoute::formSheet:
        // Without the reset, a form for a new item would open with the id and values of the last
        // edit.
        m_sheets.resetFormMode();
        openSheet(Sheet::form);
        break;
    case rules::CreateRoute::fileImporter:
        openSheet(Sheet::fileImporter);
        break;
    }
}

// The prompt's flags are tried in a fixed order: device code, account form, OAuth, and the plain
// connection sheet when none is set. The parent is cleared first, because an account being
// connected does not belong to the page's selection.
void ProviderBrowseModel::startConnection() {
    const auto prompt = rules::connectionPrompt(m_host.provider);
    m_sheets.clearFormParent();
    if (prompt.deviceCode) {
        m_sheets.setFormTypeOverride(std::nullopt);
        openSheet(Sheet::deviceAuth);
    } else if (prompt.accountForm) {
        // The form is for the "account" type whatever type is listed, so the override is set here
        // where the other branches clear it.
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
    const auto* item = m_list.itemById(itemId);
    if (!item)
        return;
    // Both coroutines take the item by value, so they keep their own copy when a load replaces the
    // list while they wait.
    if (isAccountList())
        model::launch(this, editAccount(*item), u"edit account"_s);
    else
        model::launch(this, editItem(*item), u"edit item"_s);
}

// The stored account is fetched under "<provider id>/account", for example "local/account", and
// found by the key made from the item's id. The default account is refused before any request, and
// an account missing from the answer shows an error and opens no form.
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
            setError(api::describeError(std::current_exception()));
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
    // The account's name fills the display name only when neither spelling is among the stored
    // fields, so a stored value is never overwritten.
    if (!values.count(u"displayName"_s) && !values.count(u"display_name"_s))
        values[u"displayName"_s] = it->name;
    m_sheets.openForm(u"account"_s, std::nullopt, std::nullopt, FormMode{true, key, std::move(values)});
    Q_EMIT sheetsChanged();
}

// Unlike an account edit, this opens the form even if the request fails or the item is not in the
// answer, filled from the listed item instead. The assets are asked for with an underscore in the
// name, as in "local_homekit_device", where accounts use a slash.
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
            // Name and description are filled from the asset itself only where its fields lack
            // them.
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
    // The type is looked up again because the provider record may have been replaced during the
    // wait, which would leave the earlier pointer dangling.
    type = selectedAssetType();
    if (!values)
        values = type ? rules::formValuesFromItem(item, *type) : std::map<QString, QString>();
    // The item's own parent goes before the page's selected one, which may be unset or another.
    m_sheets.openForm(std::nullopt, item.accountId, item.parentId ? item.parentId : m_selectedRepoId,
                      FormMode{true, item.id, std::move(*values)});
    Q_EMIT sheetsChanged();
}

void ProviderBrowseModel::deleteRow(const QString& itemId) {
    if (const auto* item = m_list.itemById(itemId))
        m_actions.deleteRow(*item);
}

// --- sheets -------------------------------------------------------------------------------------

void ProviderBrowseModel::setShowFileImporter(bool shown) {
    setShown(Sheet::fileImporter, shown);
}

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

// The connection need is cleared at once to hide the connect entry; the load at the end sets it
// again if the server still reports it. The providers reload before the items, so the load runs
// with the record the host has set by then.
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
    // The cell ids are taken now, before the refresh runs, so they are those from before it.
    model::launch(this, m_actions.refreshAfterCreate(m_actions.cellIds()), u"after a form"_s);
}

void ProviderBrowseModel::formClosed() {
    m_sheets.closeForm();
    Q_EMIT sheetsChanged();
}

// This starts its own load, so a caller must not add another.
void ProviderBrowseModel::qrClaimed(const model::Asset& cell) {
    if (m_host.onAssetAdded)
        m_host.onAssetAdded(cell);
    model::launch(this, loadItems(), u"provider items"_s);
}

void ProviderBrowseModel::claimedCell(const QString& assetId) {
    model::launch(this, announceClaimed(assetId), u"after a claim"_s);
}

// The scene's cells reload first, since the new cell can be announced only once it is among them.
// If it is not found, nothing is announced and only the items reload. The id is taken by value
// because it is read after the wait.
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
