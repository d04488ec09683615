#pragma once

#include "api/wire/ProviderRecords.h"
#include "providers/ProviderServices.h"
#include "providers/items/ProviderBrowseActions.h"
#include "providers/items/ProviderBrowseHost.h"
#include "providers/items/ProviderBrowseItems.h"
#include "providers/items/ProviderBrowseSheets.h"
#include "providers/items/ProviderRequests.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>
#include <vector>

namespace tarvik::providers {

// The page of one provider in the add-to-scene sheet: the items of one of its asset types, with
// search, a choice of parent (an account or a parent cell), sections by account, rows that add an
// item to the scene as a cell or take it out again, the create and connect entries, item deletes
// and instant creates, file uploads, and the sheets they open.
//
// Loads and searches carry the selection they were made for; an answer for a selection no longer
// shown is dropped. A tap on an item whose cell is being made or removed is ignored.
class ProviderBrowseModel final : public QObject, private ProviderBrowseActions::Page {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the add-to-scene sheet")

    Q_PROPERTY(QString providerId READ providerId NOTIFY providerChanged)
    Q_PROPERTY(QString providerName READ providerName NOTIFY providerChanged)
    Q_PROPERTY(QString providerIcon READ providerIcon NOTIFY providerChanged)
    Q_PROPERTY(QString providerColor READ providerColor NOTIFY providerChanged)
    Q_PROPERTY(QString providerLogoUrl READ providerLogoUrl NOTIFY providerChanged)
    // [{id, name, icon}] of the provider's asset types; the chips show when there are two or more.
    Q_PROPERTY(QVariantList assetTypes READ assetTypes NOTIFY providerChanged)
    Q_PROPERTY(QString selectedAssetTypeId READ selectedAssetTypeId WRITE setSelectedAssetTypeId NOTIFY
                   selectionChanged)
    // What stands under the chips: "selectPrompt", "list", "parentsAndList" or "addPrompt".
    Q_PROPERTY(QString content READ content NOTIFY contentChanged)
    Q_PROPERTY(QString promptTitle READ promptTitle NOTIFY contentChanged)
    Q_PROPERTY(QString promptMessage READ promptMessage NOTIFY contentChanged)
    Q_PROPERTY(QString promptButton READ promptButton NOTIFY contentChanged)
    Q_PROPERTY(QString promptIcon READ promptIcon NOTIFY contentChanged)
    // [{key, name, selected}] of the parent chips.
    Q_PROPERTY(QVariantList parentChips READ parentChips NOTIFY contentChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchChanged)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder NOTIFY selectionChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool needsConnection READ needsConnection NOTIFY contentChanged)
    Q_PROPERTY(bool isAccountList READ isAccountList NOTIFY selectionChanged)
    Q_PROPERTY(tarvik::providers::ProviderItemListModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool grouped READ grouped NOTIFY contentChanged)
    Q_PROPERTY(QString groupIcon READ groupIcon NOTIFY contentChanged)
    Q_PROPERTY(bool showsEmptyText READ showsEmptyText NOTIFY contentChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY contentChanged)
    Q_PROPERTY(bool showsCreateEntry READ showsCreateEntry NOTIFY contentChanged)
    Q_PROPERTY(QString createTitle READ createTitle NOTIFY contentChanged)
    Q_PROPERTY(QString createSubtitle READ createSubtitle NOTIFY contentChanged)
    Q_PROPERTY(bool createBusy READ createBusy NOTIFY busyChanged)
    Q_PROPERTY(bool isCreatingInstantly READ isCreatingInstantly NOTIFY busyChanged)
    Q_PROPERTY(bool isUploadingFile READ isUploadingFile NOTIFY busyChanged)
    // The connect entry: "" (none), "top" (above the items) or "bottom" (the account list's foot).
    Q_PROPERTY(QString connectionPromptPlace READ connectionPromptPlace NOTIFY contentChanged)
    Q_PROPERTY(QString connectTitle READ connectTitle NOTIFY providerChanged)
    Q_PROPERTY(QString connectSubtitle READ connectSubtitle NOTIFY providerChanged)
    // The sheets, each shown while its flag is set; the sheet clears it when it closes.
    Q_PROPERTY(
        bool showConnectionSheet READ showConnectionSheet WRITE setShowConnectionSheet NOTIFY sheetsChanged)
    Q_PROPERTY(bool showOAuthSheet READ showOAuthSheet WRITE setShowOAuthSheet NOTIFY sheetsChanged)
    Q_PROPERTY(
        bool showDeviceAuthSheet READ showDeviceAuthSheet WRITE setShowDeviceAuthSheet NOTIFY sheetsChanged)
    Q_PROPERTY(bool showQRScanSheet READ showQRScanSheet WRITE setShowQRScanSheet NOTIFY sheetsChanged)
    Q_PROPERTY(bool showFormSheet READ showFormSheet NOTIFY sheetsChanged)
    Q_PROPERTY(bool showFileImporter READ showFileImporter WRITE setShowFileImporter NOTIFY sheetsChanged)
    // What the sheets are given: the provider (its OAuth name as the create or connection chose it)
    // and the form's asset type as the sheets read records, and the page's ids.
    Q_PROPERTY(QVariant providerRecord READ providerRecord NOTIFY providerChanged)
    Q_PROPERTY(QVariant oauthProviderRecord READ oauthProviderRecord NOTIFY sheetsChanged)
    Q_PROPERTY(QVariant formAssetTypeRecord READ formAssetTypeRecord NOTIFY sheetsChanged)
    Q_PROPERTY(QString worldId READ worldId CONSTANT)
    Q_PROPERTY(QString sceneId READ sceneId CONSTANT)
    Q_PROPERTY(QString oauthProvider READ oauthProviderText NOTIFY sheetsChanged)
    Q_PROPERTY(QString oauthService READ oauthServiceText NOTIFY sheetsChanged)
    Q_PROPERTY(bool hasOAuthProvider READ hasOAuthProvider NOTIFY sheetsChanged)
    Q_PROPERTY(QString formAssetTypeId READ formAssetTypeId NOTIFY sheetsChanged)
    Q_PROPERTY(QString formAssetTypeName READ formAssetTypeName NOTIFY sheetsChanged)
    Q_PROPERTY(bool formEditing READ formEditing NOTIFY sheetsChanged)
    Q_PROPERTY(QString formEditedId READ formEditedId NOTIFY sheetsChanged)
    Q_PROPERTY(QVariantMap formInitialValues READ formInitialValues NOTIFY sheetsChanged)
    Q_PROPERTY(QString formAccountId READ formAccountId NOTIFY sheetsChanged)
    Q_PROPERTY(QString formParentId READ formParentId NOTIFY sheetsChanged)
    // The alerts.
    Q_PROPERTY(bool showingDeleteConfirm READ showingDeleteConfirm NOTIFY alertsChanged)
    Q_PROPERTY(QString deleteConfirmMessage READ deleteConfirmMessage NOTIFY alertsChanged)
    Q_PROPERTY(QString uploadError READ uploadErrorText NOTIFY alertsChanged)
    Q_PROPERTY(bool showingUploadError READ showingUploadError NOTIFY alertsChanged)

  public:
    // How an item form opens: for a new item, or to edit one with its values.
    using FormMode = ProviderBrowseSheets::FormMode;

    ProviderBrowseModel(ProviderServices services, ProviderBrowseHost host, QObject* parent = nullptr);
    ~ProviderBrowseModel() override;

    // --- inputs ---------------------------------------------------------------------------------
    const api::Provider& provider() const { return m_host.provider; }
    // A new record of the same provider (the sheet reloaded its providers).
    void setProvider(api::Provider provider);
    const model::TKScene& scene() const { return m_host.scene; }
    QString providerId() const { return m_host.provider.id; }
    QString providerName() const { return m_host.provider.name; }
    QString providerIcon() const { return m_host.provider.icon; }
    QString providerColor() const { return m_host.provider.color; }
    QString providerLogoUrl() const { return m_host.provider.logoUrl.value_or(QString()); }
    QVariantList assetTypes() const;
    QString worldId() const { return m_host.scene.worldId(); }
    QString sceneId() const { return m_host.scene.id; }

    // --- state ----------------------------------------------------------------------------------
    const QString& selectedAssetTypeId() const override { return m_selectedAssetTypeId; }
    void setSelectedAssetTypeId(const QString& id);
    const std::optional<QString>& selectedRepoId() const override { return m_selectedRepoId; }
    void setSelectedRepoId(const std::optional<QString>& id);
    const QString& searchText() const { return m_list.searchText(); }
    void setSearchText(const QString& text);
    bool isLoading() const { return m_loadsInFlight > 0; }
    QString error() const { return m_error.value_or(QString()); }
    const std::optional<QString>& errorText() const { return m_error; }
    bool needsConnection() const { return m_needsConnection; }
    const std::vector<api::BrowsableItem>& items() const { return m_list.items(); }
    const std::optional<std::vector<api::BrowsableItem>>& searchResults() const {
        return m_list.searchResults();
    }
    const std::vector<api::AccountOption>& availableAccounts() const { return m_accounts; }
    bool isCreatingInstantly() const { return m_actions.isCreatingInstantly(); }
    bool isUploadingFile() const { return m_actions.isUploadingFile(); }
    bool createBusy() const { return isCreatingInstantly() || isUploadingFile(); }
    const std::optional<QString>& formAssetTypeIdOverride() const { return m_sheets.formTypeOverride(); }
    const std::optional<QString>& formAccountIdOverride() const { return m_sheets.formAccountOverride(); }
    const std::optional<QString>& formParentIdOverride() const { return m_sheets.formParentOverride(); }
    const FormMode& formMode() const { return m_sheets.formMode(); }
    const std::optional<QString>& oauthProvider() const { return m_sheets.oauthProvider(); }
    const std::optional<QString>& oauthService() const { return m_sheets.oauthService(); }
    const std::optional<api::BrowsableItem>& deleteConfirmItem() const {
        return m_actions.deleteConfirmItem();
    }

    // --- derived --------------------------------------------------------------------------------
    const api::ProviderAssetType* selectedAssetType() const override;
    const api::ProviderAssetType* formAssetType() const;
    std::vector<const model::Asset*> parentCells() const;
    std::vector<QString> databaseIds() const;
    bool isAccountParent() const;
    const QSet<QString>& addedItemKeys() const override { return m_addedKeys; }
    // The items the list shows: the server search's result while there is one, else the items
    // that hold the search text in their name or description.
    std::vector<const api::BrowsableItem*> displayedItems() const { return m_list.displayedItems(); }
    // The browse the page makes for its selection now.
    BrowseQuery currentQuery() const;

    QString content() const;
    QString promptTitle() const;
    QString promptMessage() const;
    QString promptButton() const;
    QString promptIcon() const;
    QVariantList parentChips() const;
    QString searchPlaceholder() const;
    bool isAccountList() const { return m_selectedAssetTypeId == u"account"; }
    ProviderItemListModel* rows() const { return m_list.rows(); }
    bool grouped() const { return m_list.grouped(); }
    QString groupIcon() const;
    // The title of the section with this key.
    Q_INVOKABLE QString groupTitleOf(const QString& key) const { return m_list.groupTitleOf(key); }
    bool showsEmptyText() const;
    QString emptyText() const;
    bool showsCreateEntry() const;
    QString createTitle() const;
    QString createSubtitle() const;
    QString connectionPromptPlace() const;
    QString connectTitle() const;
    QString connectSubtitle() const;

    bool showConnectionSheet() const { return m_sheets.isShown(Sheet::connection); }
    void setShowConnectionSheet(bool shown);
    bool showOAuthSheet() const { return m_sheets.isShown(Sheet::oauth); }
    void setShowOAuthSheet(bool shown);
    bool showDeviceAuthSheet() const { return m_sheets.isShown(Sheet::deviceAuth); }
    void setShowDeviceAuthSheet(bool shown);
    bool showQRScanSheet() const { return m_sheets.isShown(Sheet::qrScan); }
    void setShowQRScanSheet(bool shown);
    bool showFormSheet() const { return m_sheets.isShown(Sheet::form); }
    bool showFileImporter() const { return m_sheets.isShown(Sheet::fileImporter); }
    void setShowFileImporter(bool shown);
    QString oauthProviderText() const { return m_sheets.oauthProvider().value_or(QString()); }
    QString oauthServiceText() const { return m_sheets.oauthService().value_or(QString()); }
    bool hasOAuthProvider() const { return m_sheets.oauthProvider().has_value(); }
    QVariant providerRecord() const;
    QVariant oauthProviderRecord() const;
    QVariant formAssetTypeRecord() const;
    QString formAssetTypeId() const;
    QString formAssetTypeName() const;
    bool formEditing() const { return m_sheets.formMode().edit; }
    QString formEditedId() const { return m_sheets.formMode().id; }
    QVariantMap formInitialValues() const;
    QString formAccountId() const { return m_sheets.formAccountOverride().value_or(QString()); }
    QString formParentId() const { return m_sheets.formParentOverride().value_or(QString()); }
    bool showingDeleteConfirm() const { return m_actions.deleteConfirmItem().has_value(); }
    QString deleteConfirmMessage() const { return m_actions.deleteConfirmMessage(); }
    QString uploadErrorText() const { return m_actions.uploadError().value_or(QString()); }
    bool showingUploadError() const { return m_actions.uploadError().has_value(); }

    // --- actions --------------------------------------------------------------------------------
    // The listed items, as a load writes them.
    void setItems(std::vector<api::BrowsableItem> items);

    // The page came on screen: the first type is chosen when none is, and the items load.
    Q_INVOKABLE void appear();
    QCoro::Task<void> appearTask();
    QCoro::Task<void> loadItems() override;
    Q_INVOKABLE void submitSearch();
    QCoro::Task<void> runSearch();
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void goToParentType();
    Q_INVOKABLE void chooseParent(const QString& key);
    // A tap on a row: adds the item as a cell, or removes its cell.
    Q_INVOKABLE void tapItem(const QString& itemId);
    Q_INVOKABLE void startCreate();
    Q_INVOKABLE void startConnection();
    Q_INVOKABLE void editRow(const QString& itemId);
    QCoro::Task<void> editAccount(api::BrowsableItem item);
    QCoro::Task<void> editItem(api::BrowsableItem item);
    Q_INVOKABLE void deleteRow(const QString& itemId);
    Q_INVOKABLE void confirmDelete() { m_actions.confirmDelete(); }
    Q_INVOKABLE void cancelDelete() { m_actions.cancelDelete(); }
    QCoro::Task<void> deleteItem(api::BrowsableItem item) { return m_actions.deleteItem(std::move(item)); }
    QCoro::Task<void> reloadSceneAssets() { return m_actions.reloadSceneAssets(); }
    // The file picker chose a file, or failed.
    Q_INVOKABLE void fileChosen(const QUrl& file) { m_actions.fileChosen(file); }
    Q_INVOKABLE void fileImportFailed(const QString& description) { m_actions.fileImportFailed(description); }
    Q_INVOKABLE void dismissUploadError() { m_actions.dismissUploadError(); }
    // The sheets' outcomes.
    Q_INVOKABLE void connectionSucceeded(bool reloadProviders);
    QCoro::Task<void> finishConnection(bool reloadProviders);
    Q_INVOKABLE void formSucceeded();
    Q_INVOKABLE void formClosed();
    void qrClaimed(const model::Asset& cell);
    // The claim sheet made the cell with this id: the scene's cells reload, it is announced and the
    // items reload.
    Q_INVOKABLE void claimedCell(const QString& assetId);
    QCoro::Task<void> announceClaimed(QString assetId);
    // A provider sign-in finished in the browser.
    Q_INVOKABLE void providerLinked();

  Q_SIGNALS:
    void providerChanged();
    void selectionChanged();
    void contentChanged();
    void searchChanged();
    void loadingChanged();
    void errorChanged();
    void busyChanged();
    void sheetsChanged();
    void alertsChanged();

  private:
    void setError(std::optional<QString> error) override;
    void setNeedsConnection(bool needs) override;
    void setAccounts(std::vector<api::AccountOption> accounts);
    void beginLoad();
    void endLoad();
    void sceneCellsChanged();
    void rebuildRows(bool sameItems);
    void setFormParentOverrides();
    using Sheet = ProviderBrowseSheets::Sheet;
    void openSheet(Sheet sheet);
    void setShown(Sheet sheet, bool shown);
    const std::vector<model::Asset>& cells() const { return m_host.cells(); }

    ProviderServices m_services;
    ProviderBrowseHost m_host;
    ProviderBrowseItems m_list;
    ProviderBrowseActions m_actions;

    QString m_selectedAssetTypeId;
    std::optional<QString> m_error;
    int m_loadsInFlight = 0;
    std::optional<QString> m_selectedRepoId;
    bool m_needsConnection = false;
    ProviderBrowseSheets m_sheets;
    std::vector<api::AccountOption> m_accounts;
    QSet<QString> m_addedKeys;
};

} // namespace tarvik::providers
