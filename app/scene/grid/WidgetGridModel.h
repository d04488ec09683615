#pragma once

#include "GridGeometry.h"
#include "GridMembership.h"
#include "TileLook.h"
#include "TileLookMap.h"
#include "WidgetGridLayout.h"
#include "model/assets/Asset.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::scene::grid {

// The tiles of one grid section as a list model keyed by cell id: each row is one grid item in grid
// order, with the frame the layout gives it and whether it is drawn in full or as a placeholder.
// The view creates delegates only for rows whose frames meet the visible area, so a scroll or a
// change to one cell touches only the rows it concerns: inputs that do not change a row's values
// emit nothing, and a new list of cells is applied as removals, moves, inserts and changed rows.
class WidgetGridModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int columns READ columns NOTIFY columnsChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY contentHeightChanged)
    Q_PROPERTY(bool windowed READ windowed NOTIFY windowedChanged)

  public:
    enum Roles {
        AssetIdRole = Qt::UserRole + 1, // the cell's id
        NameRole,                       // the cell's name, shown by a placeholder
        XRole,                          // the tile's frame inside the grid, in points
        YRole,
        WidthRole,
        HeightRole,
        DrawnInFullRole, // false: a placeholder stands in for the tile
        IsIconRole,
        ColsRole, // the span the tile asks for
        RowsRole,
        AssetRole,           // the cell, as a widgetAsset
        SizeRole,            // its size class (WidgetSize)
        KindRole,            // which tile draws it (TileKind)
        LookRole,            // its TileLook, shared by cells that look alike
        CellLookRole,        // what its tile shows of the cell itself (a CellLook)
        AnnotationLabelRole, // its select-mode label, or empty
        ShownRole,           // false: far enough off screen to be hidden (drawn in full or not)
    };
    Q_ENUM(Roles)

    explicit WidgetGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The grid items, already in grid order.
    void setAssets(std::vector<model::Asset> assets);
    // The same with the grid items given as the shared records of the cells they show, which the
    // rows then share. With `changed`, the rows of cells not in it keep their values unread: the
    // caller knows them equal.
    void setAssetsFrom(const std::vector<SharedAsset>& assets, const QSet<QString>* changed = nullptr);
    // New values of cells the grid holds, each keeping its place (see keepsGridPlace): only their
    // rows are told, and the frames follow a changed size. False, changing nothing, when a cell is
    // not in the grid.
    bool replaceAssets(const std::vector<SharedAsset>& assets);
    // The grid's measured width and the top of the grid inside the scroll area, and the viewport.
    void setGeometry(double width, double minY);
    void setViewportHeight(double height);
    void setPerfBaseline(bool on);
    // Whether a geometry at this width keeps the frames, only moving the band (a scroll).
    bool keepsFramesAt(double width) const;
    // While held, the rows' new placeholder and shown states and tilesSettled are told only by
    // tellHeld(); the states themselves change at once, so rows read meanwhile give the new ones.
    void holdChanges();
    void tellHeld();
    // Select-mode labels by cell id; only rows whose label changes are told.
    void setAnnotationLabels(const QHash<QString, QString>& labels);

    int columns() const { return m_columns; }
    double contentHeight() const { return m_contentHeight; }
    bool windowed() const { return m_windowed; }
    WidgetRowBand band() const { return m_band; }
    const model::Asset* asset(const QString& id) const;
    int rowOf(const QString& id) const;
    // The cells in grid order.
    std::vector<model::Asset> assets() const;
    QStringList ids() const;
    double width() const { return m_width; }
    // Row-level reads without a QVariant, for views that follow many rows (row in range).
    const QString& idAt(int row) const { return m_tiles[static_cast<std::size_t>(row)].asset().id; }
    const model::Asset& assetAt(int row) const { return m_tiles[static_cast<std::size_t>(row)].asset(); }
    const Frame& frameAt(int row) const { return m_tiles[static_cast<std::size_t>(row)].frame; }
    // Changes whenever a tile's frame or row changes (views that index the frames rebuild then).
    std::uint64_t placement() const { return m_placement; }
    // Counts the changes of cells, geometry or band applied in full, each counted as its states are
    // final (held or not) and told by tilesSettled then or once held changes are told: a view that
    // read the rows since the last one has seen what that tilesSettled tells.
    std::uint64_t settles() const { return m_settles; }
    // The cell as a widgetAsset (made on first read, as the asset role gives it) and its size class.
    const widgets::WidgetAsset& handleAt(int row) const;
    int sizeAt(int row) const;
    // What the cell's content tile shows (its header, its subtitle...).
    const ContentTileLook& contentLookAt(int row) const {
        return tileLook(m_tiles[static_cast<std::size_t>(row)])->look().content;
    }
    // Rows with the same key draw with the same components (tile kind and payload kind): a delegate
    // handed from one to the other keeps what it made.
    int reuseKeyAt(int row) const;
    // Whether a tile of the grid draws a web page (a content tile of a web payload).
    bool drawsWebPages() const;

  Q_SIGNALS:
    void columnsChanged();
    void contentHeightChanged();
    void windowedChanged();
    // After a change of cells, geometry or band has been applied in full: frames and placeholder
    // states are final (views that follow many rows refresh once here, not per row).
    void tilesSettled();

  private:
    struct Tile {
        SharedAsset record;
        const model::Asset& asset() const { return *record; }
        ItemSignature signature;
        Frame frame;
        bool drawnInFull = true;
        bool shown = true;
        // Made on first read and dropped when the cell changes.
        mutable std::optional<widgets::WidgetAsset> handle;
        mutable TileLook* look = nullptr;
        mutable std::optional<CellLook> cellLook;
    };
    // The cell's look, one of m_looks.
    TileLook* tileLook(const Tile& tile) const;

    template <class Incoming> void applyOrder(Incoming& incoming);
    // Moves the rows into the order of their places in a new list of `count` cells (`targets`, by
    // row, moved with them); the first row that moved, else the row count.
    std::size_t moveIntoOrder(std::vector<int>& targets, std::size_t count);
    void relayout();
    void rewindow();
    const std::vector<int>& tileRows(const std::vector<ItemSignature>& signatures);
    // A row's values changed: every role, or only `roles`.
    void emitRowChanged(int row, const QList<int>& roles = {});
    void replaceAsset(Tile& tile, SharedAsset asset, int row);

    std::vector<Tile> m_tiles;
    std::uint64_t m_placement = 0;
    std::uint64_t m_settles = 0;
    QHash<QString, int> m_rowById;
    int m_columns = kInitialColumns;
    double m_width = 0;
    WidgetGridGeometry m_geometry;
    bool m_hasGeometry = false;
    double m_viewportHeight = 0;
    bool m_perfBaseline = false;
    // Every look handed out so far (children of the model; a few per scene).
    mutable std::vector<TileLook*> m_looks;
    WidgetRowBand m_band;
    WidgetRowBand m_shownBand;
    bool m_windowed = false;
    double m_contentHeight = 0;
    WidgetGridLayout m_layout{kInitialColumns, kRowUnitHeight, kGridSpacing};
    // The top row of each tile in the layout's placement, made again with the placement.
    std::vector<int> m_tileRows;
    std::optional<std::size_t> m_tileRowsFrom; // the placement it was made from (its count)
    // The tiles by their top rows and the most rows a tile spans, as of placement m_rewindowPlacement,
    // and the bands (drawn in full, shown) the last windowed rewindow() gave the tiles.
    std::vector<std::pair<int, int>> m_byTileRow;
    int m_tallestTile = 1;
    std::optional<std::uint64_t> m_rewindowPlacement;
    std::optional<std::pair<WidgetRowBand, WidgetRowBand>> m_rewindowBands;
    QHash<QString, QString> m_annotationLabels;
    bool m_holding = false;
    std::vector<std::pair<int, QList<int>>> m_held;
    bool m_settledHeld = false;
};

} // namespace tarvik::scene::grid
