#pragma once

#include "store/models/KeyedListModel.h"

#include "model/workspace/TKScene.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::store {
class DataStore;
}

namespace tarvik::shell {

// The texts a row draws for a scene or world whose cached record lacks them.
struct SidebarTexts {
    // The name, or "World" / "Scene" when the record has none.
    static QString sceneName(const model::TKScene& scene);
    // The symbol, or "building.2" for a world / "cube" for a scene when the record has none.
    static QString sceneSymbol(const model::TKScene& scene);
    // The accessible text of a row's count: "1 scene inside", "12 scenes inside"; empty below 1.
    static QString insideLabel(qint64 count);
};

// The id of the listed row that holds the selected scene: the top-level scene above it among the
// world's unarchived scenes, or the scene itself when nothing held lies above it.
std::optional<QString> selectedRowId(const std::vector<model::TKScene>& scenes,
                                     const std::optional<QString>& selectedSceneId);

// One world's scenes as the sidebar lists them, keyed by scene id and following the store row by
// row: the unarchived scenes as a tree walk with no row open (so only the top-level scenes, each
// with the number of scenes below it), or the archived scenes flat. Marks the row that holds the
// selected scene. Main thread.
class SidebarSceneModel final : public store::KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by the sidebar's view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Roles {
        SceneIdRole = Qt::UserRole + 1, // text
        NameRole,                       // text, never empty
        DescriptionRole,                // text
        IconNameRole,                   // text: a system symbol name, never empty
        TintRole,                       // text: hex colour, empty for none
        GuestCountRole,                 // qint64
        ScenesInsideRole,               // qint64: scenes below this one (0 for archived rows)
        InsideLabelRole,                // text: accessible text of the count, empty without one
        IsSelectedRole,                 // bool: the row holds the selected scene
        ShowsSelectionRole,             // bool: the row is the selected scene itself
        IsArchivedRole,                 // bool
    };
    Q_ENUM(Roles)

    struct Row {
        model::TKScene scene;
        qint64 inside = 0;
        bool isSelected = false;
        bool showsSelection = false;
    };

    SidebarSceneModel(store::DataStore& store, bool archived, QObject* parent = nullptr);

    void setWorldId(const QString& worldId);
    void setSelectedSceneId(const std::optional<QString>& sceneId);
    // The rows that show their children. The sidebar lists top-level scenes only, so it opens none.
    void setOpenIds(QSet<QString> ids);

    int count() const { return static_cast<int>(m_rows.size()); }
    const std::vector<Row>& rows() const { return m_rows; }
    bool archived() const { return m_archived; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  Q_SIGNALS:
    void countChanged();

  private:
    void refresh();

    QPointer<store::DataStore> m_store;
    const bool m_archived;
    QString m_worldId;
    std::optional<QString> m_selectedSceneId;
    QSet<QString> m_openIds;
    std::vector<Row> m_rows;
};

} // namespace tarvik::shell
