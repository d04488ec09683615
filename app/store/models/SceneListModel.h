#pragma once

#include "KeyedListModel.h"

#include "model/workspace/TKScene.h"

#include <QPointer>
#include <QString>

#include <vector>

namespace tarvik::store {

class DataStore;

// The worlds the store holds, or the scenes of one world, in list order (sort order, activity,
// name), archived ones or the others. Follows the store's revision row by row.
class SceneListModel final : public KeyedListModel {
    Q_OBJECT
    // Empty: the worlds; else the scenes of that world.
    Q_PROPERTY(QString worldId READ worldId WRITE setWorldId NOTIFY worldIdChanged)
    Q_PROPERTY(bool archived READ archived WRITE setArchived NOTIFY archivedChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // text
        NameRole,                  // text
        DescriptionRole,           // text
        IconNameRole,              // text: a system symbol name
        TintRole,                  // text: hex colour, empty for none
        AccountIdRole,             // text
        IsArchivedRole,            // bool
        SortOrderRole,             // qint64
        IsMineRole,                // bool
    };
    Q_ENUM(Roles)

    explicit SceneListModel(DataStore& store, QObject* parent = nullptr);

    QString worldId() const { return m_worldId; }
    void setWorldId(const QString& worldId);
    bool archived() const { return m_archived; }
    void setArchived(bool archived);
    int count() const { return static_cast<int>(m_rows.size()); }
    const std::vector<model::TKScene>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  Q_SIGNALS:
    void worldIdChanged();
    void archivedChanged();
    void countChanged();

  private:
    void refresh();

    QPointer<DataStore> m_store;
    QString m_worldId;
    bool m_archived = false;
    std::vector<model::TKScene> m_rows;
};

} // namespace tarvik::store
