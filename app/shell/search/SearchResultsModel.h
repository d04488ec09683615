#pragma once

#include "store/models/KeyedListModel.h"

#include "model/workspace/WorkspaceSearchResult.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

namespace tarvik::model {
class Clock;
}
namespace tarvik::store {
class DataStore;
}

namespace tarvik::navigation {
class NavigationCoordinator;
}

namespace tarvik::shell {

class WorkspaceSearch;

// What a search row shows besides its title, worked out from the hit alone.
struct SearchRowTexts {
    // "<subtitle> · <day> · <world>", the absent or empty parts left out; empty for no second line.
    static QString detailLine(const model::WorkspaceSearchResult& hit,
                              const std::optional<QString>& currentWorldId, model::TKDate now);
    // The hit's world name, unless it lies in the current world (two absent ids count as equal).
    static std::optional<QString> worldLabel(const model::WorkspaceSearchResult& hit,
                                             const std::optional<QString>& currentWorldId);
    // The hex colour the tile is tinted from: the hit's tint, else its kind's colour.
    static QString tileHex(const model::WorkspaceSearchResult& hit);
    // The hit's symbol, else its kind's.
    static QString symbol(const model::WorkspaceSearchResult& hit);
};

// The hits of a search as the results list draws them: cells that cannot open inside a scene
// dropped, grouped by nearness to where the search ran (this scene, this world, other worlds),
// each row carrying its group's title. Follows the search and the store row by row. Keeps the
// row the keyboard has reached, and opens a hit through the navigation coordinator. Main thread.
class SearchResultsModel final : public store::KeyedListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("built by its screen's view model")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int currentRow READ currentRow WRITE setCurrentRow NOTIFY currentRowChanged)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY emptyTextChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY emptyTextChanged)

  public:
    enum Roles {
        HitIdRole = Qt::UserRole + 1, // text
        KindRole,                     // text: "scene", "asset", "job", "message", "unknown"
        TitleRole,                    // text
        DetailRole,                   // text: the second line, empty for none
        SymbolRole,                   // text: a system symbol name
        TileHexRole,                  // text: the hex colour the tile is tinted from
        SectionRole,                  // text: the title of the row's group
    };
    Q_ENUM(Roles)

    struct Row {
        model::WorkspaceSearchResult hit;
        QString section;
        QString detail;
    };

    SearchResultsModel(WorkspaceSearch& search, store::DataStore& store,
                       navigation::NavigationCoordinator& navigation, model::Clock& clock,
                       QObject* parent = nullptr);

    int count() const { return static_cast<int>(m_rows.size()); }
    const std::vector<Row>& rows() const { return m_rows; }
    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);
    QString emptyTitle() const;
    QString emptyMessage() const;

    // The keyboard: the next or the previous row (from none, down reaches the first row; up from
    // the first row leaves none), and opening the row reached.
    Q_INVOKABLE void moveCurrent(int step);
    Q_INVOKABLE void activateCurrent();
    Q_INVOKABLE void activate(int row);
    void activate(const model::WorkspaceSearchResult& hit);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  Q_SIGNALS:
    void countChanged();
    void currentRowChanged();
    void emptyTextChanged();

  private:
    void refresh();
    bool opensInScene(const model::WorkspaceSearchResult& hit) const;
    QString sectionTitle(model::SearchProximity proximity) const;

    WorkspaceSearch& m_search;
    QPointer<store::DataStore> m_store;
    navigation::NavigationCoordinator& m_navigation;
    model::Clock& m_clock;
    std::vector<Row> m_rows;
    int m_currentRow = -1;
};

} // namespace tarvik::shell
