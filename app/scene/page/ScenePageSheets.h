#pragma once

#include "scene/page/WidgetItemEdit.h"

#include "api/wire/ArrangementRecords.h"
#include "model/assets/Asset.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <optional>

namespace tarvik::scene {

// Which sheet the scene page presents and what it opens with: the add-to-scene browser (and what it
// asks for once it closed), the all-jobs list, the scene's settings, the edit sheet of a widget, the
// picker of a move or copy, the scene's history; and the provider's item form of a list item being
// edited, which shows over them. One sheet shows at a time, first in that order. Main thread.
class ScenePageSheets : public QObject {
    Q_OBJECT

  public:
    struct AssetBrowserSheet {
        QUuid id;
        std::optional<QString> provider;
    };
    struct TransferElsewhereRequest {
        QUuid id;
        model::Asset asset;
        api::AssetTransferMode mode;
    };
    struct TimelineContext {
        std::optional<model::Asset> asset;
        QString sceneId;
    };
    enum class FollowUp { openCell, buildView, record };
    // What the asset browser asked for, to run once it has closed.
    struct BrowserFollowUp {
        FollowUp followUp;
        std::optional<model::Asset> cell;
    };

    // The sheet by name ("" for none): "assetBrowser", "allJobs", "settings", "widgetEdit",
    // "transfer", "timeline"; and its heading (`sceneName` heads the settings).
    QString presentedSheet() const;
    QString presentedSheetTitle(const QString& sceneName) const;

    void presentAssetBrowser(std::optional<QString> provider);
    void setBrowserFollowUp(FollowUp followUp, const std::optional<model::Asset>& cell);
    void showAllJobs();
    void closeAllJobs();
    void setShowingSettings(bool on);
    void editCell(const model::Asset& cell);
    void openTransfer(const model::Asset& cell, api::AssetTransferMode mode);
    // The picker chose its scene: the request, taken, and the sheet closed (none without one).
    std::optional<TransferElsewhereRequest> takeTransfer();
    void openTimeline(const QString& sceneId);
    // Closes the presented sheet; the asset browser hands back its follow-up.
    std::optional<BrowserFollowUp> dismiss();

    void openItemForm(itemedit::WidgetItemEditContext context);
    // False when no form was open.
    bool closeItemForm();
    // The form of the item being edited, for the scene `sceneId` of the world `worldId`: {id,
    // provider, assetType, orgId, sceneId, itemId, accountId, parentId, values}, or null.
    QVariant editingWidgetItem(const QString& worldId, const QString& sceneId) const;

    const std::optional<AssetBrowserSheet>& assetBrowserSheet() const { return m_assetBrowserSheet; }
    const std::optional<FollowUp>& browserFollowUp() const { return m_browserFollowUp; }
    bool showingAllJobs() const { return m_showingAllJobs; }
    bool showingSettings() const { return m_showingSettings; }
    const std::optional<TimelineContext>& sceneTimeline() const { return m_sceneTimeline; }
    const std::optional<model::Asset>& editingWidgetAsset() const { return m_editingWidgetAsset; }
    const std::optional<itemedit::WidgetItemEditContext>& editingWidgetItemContext() const {
        return m_editingWidgetItemContext;
    }
    const std::optional<QString>& autoFocusEditingAssetId() const { return m_autoFocusEditingAssetId; }
    bool editingAutoFocus() const;
    const std::optional<TransferElsewhereRequest>& transferElsewhere() const { return m_transferElsewhere; }

  Q_SIGNALS:
    void changed();
    void itemFormChanged();

  private:
    void setEditingWidgetAsset(std::optional<model::Asset> cell);

    std::optional<AssetBrowserSheet> m_assetBrowserSheet;
    std::optional<FollowUp> m_browserFollowUp;
    std::optional<model::Asset> m_followUpCell;
    bool m_showingAllJobs = false;
    bool m_showingSettings = false;
    std::optional<TimelineContext> m_sceneTimeline;
    std::optional<model::Asset> m_editingWidgetAsset;
    std::optional<itemedit::WidgetItemEditContext> m_editingWidgetItemContext;
    std::optional<QString> m_autoFocusEditingAssetId;
    std::optional<TransferElsewhereRequest> m_transferElsewhere;
};

} // namespace tarvik::scene
