#pragma once

#include "model/workspace/TKScene.h"
#include "settings/worlds/WorldSheets.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::store {
class DataStore;
}

namespace tarvik::settings::worlds {

// The worlds the picker offers: the store's worlds that are not archived, in its order, without
// the excluded one, and with a search text only those whose name holds it (case-insensitive). It
// follows the store's revision and the search with row inserts and removes.
class OtherWorldPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString excludingWorldId READ excludingWorldId WRITE setExcludingWorldId NOTIFY
                   excludingWorldIdChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // the world's id
        NameRole,                  // its name
        IconNameRole,              // its symbol
    };

    explicit OtherWorldPickerModel(QObject* parent = nullptr);
    OtherWorldPickerModel(store::DataStore* store, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString excludingWorldId() const { return m_excluding; }
    void setExcludingWorldId(const QString& id);
    QString search() const { return m_search; }
    void setSearch(const QString& text);
    int count() const { return static_cast<int>(m_rows.size()); }

    // The offered worlds for a world list, an excluded id and a search text.
    static std::vector<model::TKScene> offered(const std::vector<model::TKScene>& worlds,
                                               const QString& excluding, const QString& search);

  Q_SIGNALS:
    void excludingWorldIdChanged();
    void searchChanged();
    void countChanged();

  private:
    void refresh();

    QPointer<store::DataStore> m_store;
    QString m_excluding;
    QString m_search;
    std::vector<model::TKScene> m_rows;
};

// The scenes of one world for the picker's scene mode, from the store (archived ones left out),
// loaded from the server once when the store lists none.
class WorldScenesModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString worldId READ worldId WRITE setWorldId NOTIFY worldIdChanged)
    // [{id, name, iconName}] in the store's order.
    Q_PROPERTY(QVariantList scenes READ scenes NOTIFY scenesChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

  public:
    explicit WorldScenesModel(QObject* parent = nullptr);
    WorldScenesModel(store::DataStore* store, QObject* parent);

    QString worldId() const { return m_worldId; }
    void setWorldId(const QString& id);
    QVariantList scenes() const { return m_scenes; }
    bool isLoading() const { return m_isLoading; }

    // The list came on screen: the world is loaded when the store lists no scenes for it.
    Q_INVOKABLE void appear();

  Q_SIGNALS:
    void worldIdChanged();
    void scenesChanged();
    void isLoadingChanged();

  private:
    void refresh();
    QCoro::Task<void> load(QString worldId);

    QPointer<store::DataStore> m_store;
    QString m_worldId;
    QVariantList m_scenes;
    bool m_isLoading = false;
};

} // namespace tarvik::settings::worlds
