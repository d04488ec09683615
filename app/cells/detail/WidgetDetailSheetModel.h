#pragma once
// The state and rules of a cell's detail sheet: the opening it shows (kept live while the cell
// changes), the list items opened inside it, its layout and titles, the toolbar (the cell page's
// items, then the cell's own actions, one run at a time after a confirmation where asked), the
// open-cell notice and the way its callbacks leave it. QML draws it and calls the invokables.
//
// Callbacks leave through signals: those that lead away from the sheet (edit, delete, remove) are
// emitted on a later turn, after `closeRequested`; the others at once, the sheet staying open.
#include "cells/chrome/CellChromeRecords.h"
#include "cells/detail/WidgetDetailContext.h"
#include "cells/menu/WidgetMenu.h"
#include "model/coding/TKDate.h"
#include "model/workspace/TKScene.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::api {
class APIService;
}
namespace tarvik::widgets::web {
class CellChromeHost;
}
namespace tarvik::store {
class DataStore;
class NoteSaveNotices;
} // namespace tarvik::store
namespace tarvik::services {
class UploadService;
}
namespace tarvik::model {
class Clock;
}

namespace tarvik::cells {

// What the sheets are built on; the composition root installs them (see CellSheets).
struct CellSheetServices {
    api::APIService* api = nullptr;
    // The scene's layers for the cell menu and the cell's share link; null: neither.
    store::DataStore* store = nullptr;
    widgets::web::CellChromeHost* chrome = nullptr;
    // The clipboard's plain text, none when it holds none.
    std::function<std::optional<QString>()> clipboardText;
    // Owns the tasks that outlive a sheet (a toolbar action still running when the sheet closed).
    QObject* taskOwner = nullptr;
    // Where a failure goes that arrives after its sheet closed.
    std::function<void(const QString&)> lateFailure;
    // The note editor's uploads, its saved-note notices, the sheets' clock (timers, relative times;
    // null: the system's) and the folder of unsaved texts.
    services::UploadService* uploads = nullptr;
    store::NoteSaveNotices* notes = nullptr;
    model::Clock* clock = nullptr;
    QString noteDraftFolder;
    // The scenes the store holds, for the edit sheet's ownership section; from `store` when none.
    std::function<std::vector<model::TKScene>()> heldScenes;
};

class WidgetDetailSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CellSheets.makeDetailSheet")

    Q_PROPERTY(QString sceneId READ sceneId WRITE setSceneId NOTIFY sceneIdChanged)
    // What the sheet shows and what its host offers.
    Q_PROPERTY(tarvik::widgets::WidgetAsset asset READ asset NOTIFY assetChanged)
    Q_PROPERTY(QString contextId READ contextId NOTIFY assetChanged)
    Q_PROPERTY(bool autoFocus READ autoFocus NOTIFY assetChanged)
    Q_PROPERTY(QStringList offeredCallbacks READ offeredCallbacks WRITE setOfferedCallbacks NOTIFY
                   offeredCallbacksChanged)
    // The list item shown ({id, title, url, externalId, badge, details, content, actions}) or null.
    Q_PROPERTY(QVariant currentItem READ currentItem NOTIFY navigationChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY navigationChanged)
    Q_PROPERTY(int depth READ depth NOTIFY navigationChanged)
    Q_PROPERTY(bool fullBleed READ fullBleed NOTIFY layoutChanged)
    Q_PROPERTY(bool showsNoteEditor READ showsNoteEditor NOTIFY layoutChanged)
    Q_PROPERTY(bool tapToEdit READ tapToEdit NOTIFY layoutChanged)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY layoutChanged)
    Q_PROPERTY(QString contentTitle READ contentTitle NOTIFY layoutChanged)
    // A document cell with a text, which the sheet's markdown view draws; false for other cells.
    Q_PROPERTY(bool drawsDocument READ drawsDocument NOTIFY layoutChanged)
    // Toolbar entries {id, source, actionId, title, icon, disabled, running, destructive}.
    Q_PROPERTY(QVariantList cellToolbarItems READ cellToolbarItems NOTIFY toolbarChanged)
    Q_PROPERTY(QVariantList toolbarItems READ toolbarItems NOTIFY toolbarChanged)
    Q_PROPERTY(QString runningToolbarItem READ runningToolbarItem NOTIFY toolbarChanged)
    // The item waiting for its confirmation ({title: the question, button, destructive}) or null.
    Q_PROPERTY(QVariant confirmation READ confirmation NOTIFY confirmationChanged)
    Q_PROPERTY(QString toolbarFailure READ toolbarFailure NOTIFY toolbarFailureChanged)
    Q_PROPERTY(bool failurePresented READ failurePresented NOTIFY toolbarFailureChanged)
    // The cell menu's entries (WidgetMenuEntry::toMap), built again only when its key changes.
    Q_PROPERTY(QVariantList cellMenu READ cellMenu NOTIFY cellMenuChanged)
    // The cell sheet the menu opened ("facts", "history", "share", "code"), empty when none.
    Q_PROPERTY(QString presentedSheet READ presentedSheet NOTIFY presentedSheetChanged)

  public:
    explicit WidgetDetailSheetModel(CellSheetServices services, QObject* parent = nullptr);
    ~WidgetDetailSheetModel() override;

    QString sceneId() const { return m_sceneId; }
    void setSceneId(const QString& sceneId);

    // A context from the grid ({id, asset, itemId, autoFocus}): a new id is a new opening (its item
    // looked up in the cell's list), the same id a live copy of the cell.
    Q_INVOKABLE void setContext(const QVariant& context);
    void open(WidgetDetailContext context);
    void refresh(const model::Asset& live);
    const WidgetDetailContext* context() const { return m_context ? &*m_context : nullptr; }

    widgets::WidgetAsset asset() const { return m_asset; }
    QString contextId() const { return m_context ? m_context->id : QString(); }
    bool autoFocus() const { return m_context && m_context->autoFocus; }
    // The callbacks the host gives ("itemAction", "addItemAsAsset", "updateViewConfig", "editAsset",
    // "setAssetLayer", "deleteAsset", "removeAsset"); an absent one removes what needs it.
    QStringList offeredCallbacks() const { return m_offered; }
    void setOfferedCallbacks(const QStringList& offered);
    bool offers(const QString& callback) const { return m_offered.contains(callback); }

    const model::ListWidgetItem* currentListItem() const;
    QVariant currentItem() const;
    bool canGoBack() const { return !m_navPath.empty(); }
    int depth() const { return int(m_navPath.size()); }
    bool fullBleed() const;
    bool showsNoteEditor() const;
    bool tapToEdit() const;
    QString headerTitle() const;
    QString contentTitle() const;
    bool drawsDocument() const;

    std::vector<CellToolbarItem> cellItems() const;
    std::vector<CellToolbarItem> allItems() const;
    QVariantList cellToolbarItems() const;
    QVariantList toolbarItems() const;
    QString runningToolbarItem() const { return m_running.value_or(QString()); }
    QVariant confirmation() const;
    QString toolbarFailure() const { return m_failure.value_or(QString()); }
    bool failurePresented() const { return m_failure.has_value(); }

    // Opens a list item of the shown cell inside the sheet (by its id); the back control pops it.
    Q_INVOKABLE void openItem(const QString& itemId);
    Q_INVOKABLE void goBack();

    Q_INVOKABLE void tapToolbarItem(const QString& id);
    Q_INVOKABLE void confirmToolbarItem();
    Q_INVOKABLE void cancelConfirmation();
    Q_INVOKABLE void dismissFailure();

    // The chrome cluster's measured size, as the page's insets (whole points).
    Q_INVOKABLE void reportChromeInsets(double width, double height);

    // The sheet's close step; the host closes (its own close, else a dismissal).
    Q_INVOKABLE void closeSheet();
    // Edit, Delete or Remove, where offered: close first, the callback on a later turn.
    Q_INVOKABLE void closeThenRun(tarvik::cells::CellAction action);
    // Callbacks that leave the sheet open.
    Q_INVOKABLE void itemAction(const QString& itemId, const QString& actionId);
    Q_INVOKABLE void addItemAsAsset(const QString& itemId);
    Q_INVOKABLE void setAssetLayer(const QVariant& layer);

    QVariantList cellMenu() const { return m_menu; }
    QString presentedSheet() const { return m_presentedSheet; }
    int menuBuilds() const { return m_menuBuilds; }
    // What a chosen entry of the cell menu does (its action and value).
    Q_INVOKABLE void chooseMenuEntry(const QString& action, const QVariant& value);
    Q_INVOKABLE void dismissPresentedSheet();

    // The end of a toolbar action's run (its failure text, if it failed); the run's task calls it.
    void finishRun(const std::optional<QString>& failure);

  Q_SIGNALS:
    void sceneIdChanged();
    void assetChanged();
    void offeredCallbacksChanged();
    void navigationChanged();
    void layoutChanged();
    void toolbarChanged();
    void confirmationChanged();
    void toolbarFailureChanged();
    void cellMenuChanged();
    void presentedSheetChanged();
    void closeRequested();
    // A callback of the host, with the cell as the sheet holds it.
    void callbackRequested(tarvik::cells::CellAction action, const QString& assetId);
    void itemActionRequested(const QString& assetId, const QString& itemId, const QString& actionId);
    void addItemAsAssetRequested(const QString& assetId, const QString& itemId, const QString& title,
                                 const QVariant& externalId, const QVariant& url);
    void setAssetLayerRequested(const QString& assetId, const QVariant& layer);

  private:
    void runToolbarItem(const CellToolbarItem& item);
    void sendOpenNotice();
    std::optional<model::ListWidgetItem> findItem(const QString& itemId) const;
    void setShown(const model::Asset& asset);
    void rebuildMenuIfChanged();

    CellSheetServices m_services;
    QString m_sceneId;
    std::optional<WidgetDetailContext> m_context;
    widgets::WidgetAsset m_asset;
    QStringList m_offered;
    std::vector<model::ListWidgetItem> m_navPath;
    std::optional<CellToolbarItem> m_confirming;
    std::optional<QString> m_running;
    std::optional<QString> m_failure;
    // The cell id the open-cell notice went out for.
    std::optional<QString> m_noticedCellId;
    QMetaObject::Connection m_pageItems;
    std::optional<WidgetMenuKey> m_menuKey;
    QVariantList m_menu;
    int m_menuBuilds = 0;
    QString m_presentedSheet;
};

// The JSON-free form QML reads of one list item.
// `now` dates a badge that shows a time.
QVariantMap listItemMap(const model::ListWidgetItem& item, model::TKDate now);

} // namespace tarvik::cells
