#pragma once

#include "store/models/KeyedListModel.h"

#include "model/workspace/TKScene.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::store {
class DataStore;
}

namespace tarvik::shell {

// The worlds of the world switcher, in the store's order, keyed by world id and following the
// store row by row: the active ones (with the selected one and those with an arrival marked) or
// the archived ones (never marked). Main thread.
class WorldListModel final : public store::KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the sidebar's view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Roles {
        WorldIdRole = Qt::UserRole + 1, // text
        NameRole,                       // text, never empty
        IconNameRole,                   // text: a system symbol name, never empty
        TintRole,                       // text: hex colour, empty for none (the accent then)
        ViewerIsGuestRole,              // bool
        IsArchivedRole,                 // bool
        HasArrivalRole,                 // bool
        IsSelectedRole,                 // bool
    };
    Q_ENUM(Roles)

    struct Row {
        model::TKScene world;
        bool hasArrival = false;
        bool isSelected = false;
    };

    WorldListModel(store::DataStore& store, bool archived, QObject* parent = nullptr);

    void setSelectedWorldId(const std::optional<QString>& worldId);
    int count() const { return static_cast<int>(m_rows.size()); }
    const std::vector<Row>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  Q_SIGNALS:
    void countChanged();

  private:
    void refresh();

    QPointer<store::DataStore> m_store;
    const bool m_archived;
    std::optional<QString> m_selectedWorldId;
    std::vector<Row> m_rows;
};

} // namespace tarvik::shell
