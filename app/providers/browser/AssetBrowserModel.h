#pragma once

#include "api/wire/ProviderRecords.h"
#include "model/assets/Asset.h"
#include "model/core/Cancellation.h"
#include "model/workspace/TKScene.h"
#include "providers/ProviderServices.h"
#include "providers/browser/CatalogueTileModel.h"
#include "providers/items/ProviderBrowseModel.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::providers {

class SceneCells;

// What the sheet asks its caller to do once it has closed.
enum class AssetBrowserFollowUp { openCell, buildView, record };

// What the screen that opens the add-to-scene sheet gives it.
struct AssetBrowserHost {
    model::TKScene scene;
    // A provider to open at once instead of the catalogue.
    std::optional<QString> initialProviderId;
    std::function<void(const model::Asset&)> onAssetAdded;
    std::function<void(const model::Asset&)> onAssetRemoved;
    // Absent when the caller takes no follow-up (a "build" tile is then not offered).
    std::function<void(AssetBrowserFollowUp, const std::optional<model::Asset>&)> onFollowUp;
    // Closes the sheet.
    std::function<void()> dismiss;
};

// The add-to-scene sheet: the providers of the scene's world as a searchable catalogue of quick-add
// and provider tiles, the scene's cells that match the search, the quick-add creations and file
// upload that hand a new cell over, and the pages of the providers it opens.
class AssetBrowserModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that opens the sheet")

    Q_PROPERTY(QString title READ title NOTIFY providersChanged)
    // "loading", "error", "provider" (the provider it was opened on) or "catalogue".
    Q_PROPERTY(QString rootPage READ rootPage NOTIFY providersChanged)
    Q_PROPERTY(QString initialProviderId READ initialProviderIdText CONSTANT)
    Q_PROPERTY(bool isLoadingProviders READ isLoadingProviders NOTIFY providersChanged)
    Q_PROPERTY(QString providersError READ providersErrorText NOTIFY providersChanged)
    Q_PROPERTY(
        QString providerSearchText READ providerSearchText WRITE setProviderSearchText NOTIFY searchChanged)
    Q_PROPERTY(tarvik::providers::CatalogueTileModel* tiles READ tiles CONSTANT)
    // [{id, name, type}] of the scene's cells that match the search.
    Q_PROPERTY(QVariantList matchingCells READ matchingCells NOTIFY searchChanged)
    Q_PROPERTY(bool showsProvidersHeader READ showsProvidersHeader NOTIFY searchChanged)
    Q_PROPERTY(QStringList navigationPath READ navigationPath NOTIFY navigationChanged)
    Q_PROPERTY(
        bool showFileImporter READ showFileImporter WRITE setShowFileImporter NOTIFY fileImporterChanged)
    Q_PROPERTY(bool isUploadingFile READ isUploadingFile NOTIFY uploadingChanged)
    Q_PROPERTY(QString uploadError READ uploadErrorText NOTIFY uploadErrorChanged)
    Q_PROPERTY(bool showingUploadError READ showingUploadError NOTIFY uploadErrorChanged)
    Q_PROPERTY(QString busyNativeId READ busyNativeIdText NOTIFY busyChanged)

  public:
    AssetBrowserModel(ProviderServices services, AssetBrowserHost host, QObject* parent = nullptr);
    ~AssetBrowserModel() override;

    // --- state ----------------------------------------------------------------------------------
    const std::vector<api::Provider>& providers() const { return m_providers; }
    bool isLoadingProviders() const { return m_loadingProviders; }
    const std::optional<QString>& providersError() const { return m_providersError; }
    QString providersErrorText() const { return m_providersError.value_or(QString()); }
    const QString& providerSearchText() const { return m_searchText; }
    void setProviderSearchText(const QString& text);
    const std::vector<model::Asset>& sceneAssets() const;
    SceneCells* sceneCells() const { return m_cells; }
    QStringList navigationPath() const { return m_path; }
    bool showFileImporter() const { return m_showFileImporter; }
    void setShowFileImporter(bool shown);
    bool isUploadingFile() const { return m_uploading > 0; }
    const std::optional<QString>& uploadError() const { return m_uploadError; }
    QString uploadErrorText() const { return m_uploadError.value_or(QString()); }
    bool showingUploadError() const { return m_uploadError.has_value(); }
    const std::optional<QString>& busyNativeId() const { return m_busyNativeId; }
    QString busyNativeIdText() const { return m_busyNativeId.value_or(QString()); }
    QString initialProviderIdText() const { return m_host.initialProviderId.value_or(QString()); }

    // --- derived --------------------------------------------------------------------------------
    const api::Provider* initialProvider() const;
    QString title() const;
    QString rootPage() const;
    std::vector<const api::Provider*> visibleProviders() const;
    std::vector<const model::Asset*> matchingSceneAssets() const;
    CatalogueTileModel* tiles() const { return m_tiles; }
    QVariantList matchingCells() const;
    bool showsProvidersHeader() const;

    // --- actions --------------------------------------------------------------------------------
    // The sheet came on screen: the providers and the scene's cells load at once. Leaving the screen
    // cancels that load.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    QCoro::Task<void> initialLoad();
    QCoro::Task<void> loadProviders(std::optional<model::CancellationToken> cancel = std::nullopt);
    QCoro::Task<void> loadSceneAssets(std::optional<model::CancellationToken> cancel = std::nullopt);
    // "Try Again" on the error page.
    Q_INVOKABLE void reloadProviders();
    // A tap on a tile.
    Q_INVOKABLE void tapTile(const QString& providerId);
    void performAddAction(const api::Provider::AddAction& action, const api::Provider& provider);
    QCoro::Task<void> createCell(QString type, QString name, QString providerId, bool build);
    Q_INVOKABLE void openProvider(const QString& providerId);
    // The stack went back one page.
    Q_INVOKABLE void goBack();
    // The page of a provider for the sheet's stack (owned by `owner`); null for an id the
    // providers no longer hold (an empty page).
    Q_INVOKABLE tarvik::providers::ProviderBrowseModel* makeProviderPage(QObject* owner,
                                                                         const QString& providerId);
    // The file picker's answer.
    Q_INVOKABLE void fileChosen(const QUrl& file);
    Q_INVOKABLE void fileImportFailed(const QString& description);
    QCoro::Task<void> uploadFile(QString path);
    Q_INVOKABLE void dismissUploadError();
    Q_INVOKABLE void dismiss();
    // A provider sign-in finished in the browser: the providers reload.
    Q_INVOKABLE void providerLinked();

  Q_SIGNALS:
    void providersChanged();
    void searchChanged();
    void navigationChanged();
    void providerOpened(const QString& providerId);
    void fileImporterChanged();
    void uploadingChanged();
    void uploadErrorChanged();
    void busyChanged();

  private:
    void refreshTiles();
    void setBusyNativeId(std::optional<QString> id);
    void setUploadError(std::optional<QString> text);
    void completeAdd(const model::Asset& cell, std::optional<AssetBrowserFollowUp> followUp);
    void logError(const QString& message) const;

    ProviderServices m_services;
    AssetBrowserHost m_host;
    SceneCells* m_cells;
    CatalogueTileModel* m_tiles;
    std::vector<api::Provider> m_providers;
    bool m_loadingProviders = true;
    quint64 m_providersLoad = 0; // the newest providers load, the one whose answer counts
    std::optional<QString> m_providersError;
    QString m_searchText;
    QStringList m_path;
    bool m_showFileImporter = false;
    int m_uploading = 0;
    std::optional<QString> m_uploadError;
    std::optional<QString> m_busyNativeId;
    std::optional<model::CancellationToken> m_appearance;
    QList<QPointer<ProviderBrowseModel>> m_pages;
};

} // namespace tarvik::providers
