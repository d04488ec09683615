#pragma once

#include "api/wire/ProviderRecords.h"
#include "providers/ProviderServices.h"
#include "providers/items/ProviderBrowseHost.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class QUrl;

namespace tarvik::providers {

// What a provider page does to the scene's cells and the provider's items: adds an item as a cell
// or takes its cell out again, makes an item at once, uploads a chosen file as a cell, deletes an
// item (after its question, when the type asks one), and brings the scene's cells and the items up
// to date after something was made. It keeps the busy counts the create entry shows and the alerts
// it raises.
class ProviderBrowseActions final : public QObject {
    Q_OBJECT

  public:
    // What the actions read of the page they work for, and what they tell it.
    class Page {
      public:
        virtual const api::ProviderAssetType* selectedAssetType() const = 0;
        virtual const QString& selectedAssetTypeId() const = 0;
        virtual const std::optional<QString>& selectedRepoId() const = 0;
        // The keys of the listed items that are cells of the scene.
        virtual const QSet<QString>& addedItemKeys() const = 0;
        // The page's error line: an action's failure, or none as one starts.
        virtual void setError(std::optional<QString> error) = 0;
        // The provider answered as connected.
        virtual void setNeedsConnection(bool needs) = 0;
        // The page's items, loaded again for its selection.
        virtual QCoro::Task<void> loadItems() = 0;

      protected:
        ~Page() = default;
    };

    // `host` is the page's own (its provider, scene, cells and announcements), read at each use.
    ProviderBrowseActions(ProviderServices services, const ProviderBrowseHost& host, Page& page);

    bool isCreatingInstantly() const { return m_creatingInstantly > 0; }
    bool isUploadingFile() const { return m_uploading > 0; }

    // Adds the item as a cell, or removes its cell when it is one. A tap while the item's cell is
    // being made or removed is ignored: it would make a second cell.
    void toggleCell(const api::BrowsableItem& item);

    // The ids of the scene's cells now, to tell the new ones after a create.
    QSet<QString> cellIds() const;
    // Makes an item of `type` with its default fields, under this account or parent.
    QCoro::Task<void> createItemInstantly(api::ProviderAssetType type, std::optional<QString> accountId,
                                          std::optional<QString> parentId);
    QCoro::Task<void> reloadSceneAssets();
    // Something was made: the scene's cells and the items reload, and every cell not among
    // `existingIds` is announced.
    QCoro::Task<void> refreshAfterCreate(QSet<QString> existingIds);

    // A chosen file becomes a cell of the listed type (a plain file cell without one).
    void fileChosen(const QUrl& file);
    void fileImportFailed(const QString& description);
    QCoro::Task<void> uploadFile(QString path);
    const std::optional<QString>& uploadError() const { return m_uploadError; }
    void dismissUploadError();

    // A delete of an item: asked first when the listed type has a question, else sent.
    void deleteRow(const api::BrowsableItem& item);
    void confirmDelete();
    void cancelDelete();
    QCoro::Task<void> deleteItem(api::BrowsableItem item);
    const std::optional<api::BrowsableItem>& deleteConfirmItem() const { return m_deleteConfirm; }
    // The question: the type's own, else the usual one.
    QString deleteConfirmMessage() const;

  Q_SIGNALS:
    void busyChanged();
    void alertsChanged();

  private:
    QCoro::Task<void> toggleCellTask(api::BrowsableItem item);
    // The scene's cells, and then the page's items, loaded again.
    QCoro::Task<void> reloadCellsAndItems();
    const std::vector<model::Asset>& cells() const;
    // The listed type's question before a delete, if it asks one.
    std::optional<QString> deleteQuestion() const;
    void logError(const QString& message, const QString& source) const;

    ProviderServices m_services;
    const ProviderBrowseHost& m_host;
    Page& m_page;
    QSet<QString> m_itemsInFlight; // items whose cell is being made or removed
    int m_creatingInstantly = 0;
    int m_uploading = 0;
    std::optional<QString> m_uploadError;
    std::optional<api::BrowsableItem> m_deleteConfirm;
};

} // namespace tarvik::providers
