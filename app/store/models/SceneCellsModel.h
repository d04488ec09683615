#pragma once

#include "KeyedListModel.h"

#include "store/state/SceneState.h"

#include <QPointer>
#include <QString>

#include <vector>

namespace tarvik::store {

class DataStore;

// The cells of one held scene, oldest first (ties by id), following the store's revision row by
// row: a changed cell is one dataChanged, an added or removed cell one insert or remove.
class SceneCellsModel final : public KeyedListModel {
    Q_OBJECT
    Q_PROPERTY(QString sceneId READ sceneId WRITE setSceneId NOTIFY sceneIdChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // text
        NameRole,                  // text
        DescriptionRole,           // text
        TypeRole,                  // text: the asset-type id, empty when none
        GroupRole,                 // text: the cell group, empty when none
        LayerIdRole,               // text, empty when none
        IconRole,                  // text, empty when none
        ColorRole,                 // text, empty when none
        LinkSharedRole,            // bool
    };
    Q_ENUM(Roles)

    explicit SceneCellsModel(DataStore& store, QObject* parent = nullptr);

    QString sceneId() const { return m_sceneId; }
    void setSceneId(const QString& sceneId);
    int count() const { return static_cast<int>(m_rows.size()); }
    const std::vector<Cell>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  Q_SIGNALS:
    void sceneIdChanged();
    void countChanged();

  private:
    void refresh();
    bool updateInPlace(const CellMap& cells);

    QPointer<DataStore> m_store;
    QString m_sceneId;
    std::vector<Cell> m_rows;
};

} // namespace tarvik::store
