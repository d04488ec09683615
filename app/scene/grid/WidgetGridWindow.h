#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tarvik::scene::grid {

class WidgetGridModel;

// The tiles of a grid whose frames meet a window of it (the visible area and a margin around it),
// for a view that creates delegates only for those. Rows are keyed by cell id: the view places each
// delegate from its frame, so the grid's order does not matter here, and a reorder or a scroll never
// touches the row of a tile that stays in the window. A scroll hands the rows of tiles that left to
// tiles that entered, so their delegates are reused instead of dropped and made again, and keeps a
// few rows of tiles that left as spares for the next scroll. Every role of the grid model reads
// through.
class WidgetGridWindowModel : public QAbstractListModel {
    Q_OBJECT
  public:
    // Rows kept beyond the window's tiles: at least this many, or half as many as the window has
    // tiles (at the top of a scene the window holds a screen less than further down).
    static constexpr qsizetype kMinSpareRows = 8;

    explicit WidgetGridWindowModel(WidgetGridModel* grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The window in the grid's own coordinates; an empty window (bottom < top) holds nothing.
    // Without a window set, every tile is in it.
    void setWindow(double top, double bottom);
    void clearWindow();
    // The cells of the rows, spares included.
    const QStringList& ids() const { return m_ids; }

  private:
    bool inWindow(int gridRow) const;
    void refresh(bool keepSpares = true);
    void sourceChanged(const QModelIndex& first, const QModelIndex& last, const QList<int>& roles);

    QPointer<WidgetGridModel> m_grid;
    bool m_hasWindow = false;
    double m_top = 0;
    double m_bottom = 0;
    QStringList m_ids;
    QHash<QString, int> m_rowById;
};

} // namespace tarvik::scene::grid
