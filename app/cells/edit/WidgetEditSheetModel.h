#pragma once
// The widget edit sheet: which editor fills it (the to-do sheet, the note editor, the configuration
// editor or the swap view), the swap view's candidates, and the ownership section with its move to
// another world. QML draws it and calls the invokables.
#include "model/workspace/TKScene.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::api {
class APIService;
}
namespace tarvik::store {
class DataStore;
}

namespace tarvik::cells {

class WidgetEditSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CellSheets.makeEditSheet")
    Q_PROPERTY(tarvik::widgets::WidgetAsset asset READ asset WRITE setAsset NOTIFY assetChanged)
    Q_PROPERTY(QString sceneId MEMBER m_sceneId NOTIFY assetChanged)
    // The scene's cells, in the scene's order (WidgetAsset values).
    Q_PROPERTY(QVariantList allAssets READ allAssets WRITE setAllAssets NOTIFY assetChanged)
    // "todoList", "note", "configuration" or "swap".
    Q_PROPERTY(QString content READ content NOTIFY assetChanged)
    // {asset, id, name, icon, color, typeLabel} of the current cell and of each candidate.
    Q_PROPERTY(QVariantMap current READ current NOTIFY assetChanged)
    Q_PROPERTY(QVariantList candidates READ candidates NOTIFY assetChanged)
    // The ownership section.
    Q_PROPERTY(bool showsOwnership READ showsOwnership NOTIFY assetChanged)
    Q_PROPERTY(QString ownerName READ ownerName NOTIFY ownershipChanged)
    // {id, name, iconName, tint, isOwner} of each world the ownership can go to.
    Q_PROPERTY(QVariantList ownerCandidates READ ownerCandidateRows NOTIFY ownershipChanged)
    Q_PROPERTY(bool showsMove READ showsMove NOTIFY ownershipChanged)
    Q_PROPERTY(bool isMoving READ isMoving NOTIFY ownershipChanged)
    Q_PROPERTY(QString moveError READ moveError NOTIFY ownershipChanged)
    Q_PROPERTY(
        bool showingScenePicker READ showingScenePicker WRITE setShowingScenePicker NOTIFY ownershipChanged)

  public:
    using HeldScenes = std::function<std::vector<model::TKScene>()>;
    // `heldScenes` replaces the store's scenes (none: the store's).
    WidgetEditSheetModel(api::APIService* api, store::DataStore* store, QObject* parent = nullptr,
                         HeldScenes heldScenes = {});

    widgets::WidgetAsset asset() const { return m_asset; }
    void setAsset(const widgets::WidgetAsset& asset);
    QVariantList allAssets() const { return m_allAssets; }
    void setAllAssets(const QVariantList& assets);
    QString content() const;
    QVariantMap current() const;
    QVariantList candidates() const;
    bool showsOwnership() const;
    QString ownerName() const;
    QVariantList ownerCandidateRows() const;
    bool showsMove() const;
    bool isMoving() const { return m_moving; }
    QString moveError() const { return m_moveError.value_or(QString()); }
    bool showingScenePicker() const { return m_picker; }
    void setShowingScenePicker(bool showing);

    Q_INVOKABLE void moveOwner(const QString& sceneId);

  Q_SIGNALS:
    void assetChanged();
    void ownershipChanged();

  private:
    std::vector<model::TKScene> heldScenes() const;
    void finishMove(const std::optional<QString>& failure);

    api::APIService* m_api;
    store::DataStore* m_store;
    HeldScenes m_heldScenes;
    widgets::WidgetAsset m_asset;
    QString m_sceneId;
    QVariantList m_allAssets;
    bool m_moving = false;
    std::optional<QString> m_moveError;
    bool m_picker = false;
};

} // namespace tarvik::cells
