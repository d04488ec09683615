#include "WidgetGridModel.h"

#include "TileFacts.h"
#include "TileLookMap.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace tarvik::scene::grid {

WidgetGridModel::WidgetGridModel(QObject* parent)
    : QAbstractListModel(parent)
    , m_perfBaseline(perfBaselineEnabled()) {}

int WidgetGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_tiles.size());
}

QVariant WidgetGridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Tile& t = m_tiles[static_cast<std::size_t>(index.row())];
    switch (role) {
    case AssetIdRole:
        return t.asset.id;
    case NameRole:
    case Qt::DisplayRole:
        return t.asset.name;
    case XRole:
        return t.frame.x;
    case YRole:
        return t.frame.y;
    case WidthRole:
        return t.frame.width;
    case HeightRole:
        return t.frame.height;
    case DrawnInFullRole:
        return t.drawnInFull;
    case IsIconRole:
        return t.signature.isIcon;
    case ColsRole:
        return t.signature.cols;
    case RowsRole:
        return t.signature.rows;
    case AssetRole:
        return QVariant::fromValue(handleAt(index.row()));
    case SizeRole:
        return sizeAt(index.row());
    case KindRole:
        return int(tileKind(t.asset, tileSize(t.asset)));
    case LookRole:
        return QVariant::fromValue(tileLook(t));
    case CellLookRole:
        if (!t.cellLook)
            t.cellLook = cellLook(t.asset, tileSize(t.asset), tileLook(t)->look().content);
        return QVariant::fromValue(*t.cellLook);
    case AnnotationLabelRole:
        return m_annotationLabels.value(t.asset.id);
    case ShownRole:
        return t.shown;
    default:
        return {};
    }
}

const widgets::WidgetAsset& WidgetGridModel::handleAt(int row) const {
    const Tile& t = m_tiles[static_cast<std::size_t>(row)];
    if (!t.handle)
        t.handle = widgets::WidgetAsset(t.asset);
    return *t.handle;
}

int WidgetGridModel::sizeAt(int row) const {
    return int(tileSize(m_tiles[static_cast<std::size_t>(row)].asset));
}

QHash<int, QByteArray> WidgetGridModel::roleNames() const {
    return {{AssetIdRole, "assetId"},
            {NameRole, "name"},
            {XRole, "tileX"},
            {YRole, "tileY"},
            {WidthRole, "tileWidth"},
            {HeightRole, "tileHeight"},
            {DrawnInFullRole, "drawnInFull"},
            {IsIconRole, "isIcon"},
            {ColsRole, "cols"},
            {RowsRole, "rows"},
            {AssetRole, "asset"},
            {SizeRole, "tileSize"},
            {KindRole, "tileKind"},
            {LookRole, "look"},
            {CellLookRole, "cellLook"},
            {AnnotationLabelRole, "annotationLabel"},
            {ShownRole, "tileShown"}};
}

const model::Asset* WidgetGridModel::asset(const QString& id) const {
    const int row = rowOf(id);
    return row < 0 ? nullptr : &m_tiles[static_cast<std::size_t>(row)].asset;
}

std::vector<model::Asset> WidgetGridModel::assets() const {
    std::vector<model::Asset> out;
    out.reserve(m_tiles.size());
    for (const Tile& t : m_tiles)
        out.push_back(t.asset);
    return out;
}

QStringList WidgetGridModel::ids() const {
    QStringList out;
    out.reserve(qsizetype(m_tiles.size()));
    for (const Tile& t : m_tiles)
        out.append(t.asset.id);
    return out;
}

void WidgetGridModel::setAnnotationLabels(const QHash<QString, QString>& labels) {
    if (labels == m_annotationLabels)
        return;
    const QHash<QString, QString> old = std::exchange(m_annotationLabels, labels);
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        const QString& id = m_tiles[i].asset.id;
        if (old.value(id) != labels.value(id)) {
            const QModelIndex at = index(int(i));
            Q_EMIT dataChanged(at, at, {AnnotationLabelRole});
        }
    }
}

TileLook* WidgetGridModel::tileLook(const Tile& tile) const {
    if (tile.look)
        return tile.look;
    const TileFrameLook look = tileFrameLook(tile.asset, tileSize(tile.asset));
    const auto same =
        std::find_if(m_looks.begin(), m_looks.end(), [&](const TileLook* l) { return l->look() == look; });
    tile.look = same != m_looks.end()
                    ? *same
                    : m_looks.emplace_back(new TileLook(look, const_cast<WidgetGridModel*>(this)));
    return tile.look;
}

int WidgetGridModel::reuseKeyAt(int row) const {
    const model::Asset& a = m_tiles[static_cast<std::size_t>(row)].asset;
    const int payload = a.widgetData ? int(a.widgetData->kind()) + 1 : 0;
    return int(tileKind(a, tileSize(a))) * 256 + payload;
}

int WidgetGridModel::rowOf(const QString& id) const {
    return m_rowById.value(id, -1);
}

void WidgetGridModel::reindex() {
    m_rowById.clear();
    m_rowById.reserve(static_cast<qsizetype>(m_tiles.size()));
    for (std::size_t i = 0; i < m_tiles.size(); ++i)
        m_rowById.insert(m_tiles[i].asset.id, static_cast<int>(i));
}

void WidgetGridModel::emitRowChanged(int row, const QList<int>& roles) {
    const QModelIndex i = index(row);
    Q_EMIT dataChanged(i, i, roles);
}

void WidgetGridModel::replaceAsset(Tile& tile, model::Asset asset, int row) {
    if (tile.asset == asset)
        return;
    tile.asset = std::move(asset);
    tile.handle.reset();
    tile.look = nullptr;
    tile.cellLook.reset();
    emitRowChanged(row);
}

void WidgetGridModel::setAssets(std::vector<model::Asset> assets) {
    applyOrder(std::move(assets));
    relayout();
}

bool WidgetGridModel::replaceAssets(const std::vector<model::Asset>& assets) {
    if (std::any_of(assets.begin(), assets.end(), [this](const model::Asset& a) { return rowOf(a.id) < 0; }))
        return false;
    bool spansChanged = false;
    for (const model::Asset& a : assets) {
        const int row = rowOf(a.id);
        Tile& tile = m_tiles[static_cast<std::size_t>(row)];
        spansChanged = spansChanged || !(itemSignature(a, m_columns) == tile.signature);
        replaceAsset(tile, a, row);
    }
    if (spansChanged) // the same spans give the same frames
        relayout();
    return true;
}

// Brings the rows to the new list with row-level signals: cells gone are removed, cells that stay
// are moved into their new places, new cells are inserted, and a cell whose record changed is
// reported changed.
void WidgetGridModel::applyOrder(std::vector<model::Asset> assets) {
    // The same cells in the same order (a change to some of them): only the changed rows are told.
    const bool sameOrder =
        assets.size() == m_tiles.size() &&
        std::equal(assets.begin(), assets.end(), m_tiles.begin(),
                   [](const model::Asset& a, const Tile& t) { return a.id == t.asset.id; });
    if (sameOrder) {
        for (std::size_t row = 0; row < assets.size(); ++row)
            replaceAsset(m_tiles[row], std::move(assets[row]), static_cast<int>(row));
        return;
    }
    QHash<QString, int> wanted;
    wanted.reserve(static_cast<qsizetype>(assets.size()));
    for (std::size_t i = 0; i < assets.size(); ++i)
        wanted.insert(assets[i].id, static_cast<int>(i));

    // Removals from the end, in runs.
    for (int row = static_cast<int>(m_tiles.size()) - 1; row >= 0;) {
        if (wanted.contains(m_tiles[static_cast<std::size_t>(row)].asset.id)) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !wanted.contains(m_tiles[static_cast<std::size_t>(first - 1)].asset.id))
            --first;
        beginRemoveRows({}, first, row);
        m_tiles.erase(m_tiles.begin() + first, m_tiles.begin() + row + 1);
        endRemoveRows();
        row = first - 1;
    }
    reindex();

    for (std::size_t target = 0; target < assets.size(); ++target) {
        const QString& id = assets[target].id;
        const int row = static_cast<int>(target);
        const int current = rowOf(id);
        if (current == row) {
            replaceAsset(m_tiles[target], std::move(assets[target]), row);
            continue;
        }
        if (current < 0) {
            // New cells in a run go in together (a whole scene arriving is one insert).
            std::size_t end = target + 1;
            while (end < assets.size() && rowOf(assets[end].id) < 0)
                ++end;
            beginInsertRows({}, row, row + static_cast<int>(end - target) - 1);
            std::vector<Tile> fresh;
            fresh.reserve(end - target);
            for (std::size_t i = target; i < end; ++i)
                fresh.push_back(
                    Tile{std::move(assets[i]), {}, {}, true, true, std::nullopt, nullptr, std::nullopt});
            m_tiles.insert(m_tiles.begin() + row, std::make_move_iterator(fresh.begin()),
                           std::make_move_iterator(fresh.end()));
            endInsertRows();
            reindex();
            target = end - 1;
        } else {
            // current > row: every row before `row` is already in place.
            beginMoveRows({}, current, current, {}, row);
            Tile moved = std::move(m_tiles[static_cast<std::size_t>(current)]);
            m_tiles.erase(m_tiles.begin() + current);
            m_tiles.insert(m_tiles.begin() + row, std::move(moved));
            endMoveRows();
            reindex(); // before anyone reads the changed row by id
            replaceAsset(m_tiles[target], std::move(assets[target]), row);
        }
    }
}

void WidgetGridModel::setGeometry(double width, double minY) {
    const WidgetGridGeometry g = WidgetGridGeometry::measure(width, minY);
    if (m_hasGeometry && g == m_geometry)
        return; // scrolling inside a band changes nothing
    const bool first = !m_hasGeometry;
    const double oldWidth = m_width;
    m_hasGeometry = true;
    m_geometry = g;
    if (std::isfinite(width) && width > 0)
        m_width = width;
    const int columns = updatedColumns(m_columns, width);
    const bool columnsMoved = columns != m_columns;
    if (columnsMoved) {
        m_columns = columns;
        Q_EMIT columnsChanged();
    }
    if (const auto band = rowBand(g.bandBucket, m_viewportHeight, m_perfBaseline))
        m_band = *band;
    if (const auto band = shownRowBand(g.bandBucket, m_viewportHeight, m_perfBaseline))
        m_shownBand = *band;
    if (first || columnsMoved || m_width != oldWidth)
        relayout();
    else
        rewindow(); // a scroll into another band: the frames stay, only the band moved
}

void WidgetGridModel::setViewportHeight(double height) {
    if (height == m_viewportHeight)
        return;
    m_viewportHeight = height;
    rewindow();
}

void WidgetGridModel::setPerfBaseline(bool on) {
    if (on == m_perfBaseline)
        return;
    m_perfBaseline = on;
    rewindow();
}

void WidgetGridModel::relayout() {
    std::vector<ItemSignature> signatures;
    signatures.reserve(m_tiles.size());
    std::vector<bool> spanMoved(m_tiles.size(), false);
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        Tile& t = m_tiles[i];
        const ItemSignature s = itemSignature(t.asset, m_columns);
        spanMoved[i] = !(s == t.signature);
        t.signature = s;
        signatures.push_back(s);
    }
    m_layout.setColumns(m_columns);
    const Size size =
        m_layout.sizeThatFits(signatures, m_width > 0 ? std::optional<double>(m_width) : std::nullopt);
    if (size.height != m_contentHeight) {
        m_contentHeight = size.height;
        Q_EMIT contentHeightChanged();
    }
    std::vector<Frame> frames(m_tiles.size());
    for (const Frame& f : m_layout.place(signatures, 0, 0, m_width))
        frames[static_cast<std::size_t>(f.index)] = f;
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        Frame f = frames[i];
        f.index = static_cast<int>(i);
        const bool moved = f != m_tiles[i].frame;
        if (moved)
            m_tiles[i].frame = f;
        // Only the roles that changed, so a tile that merely moved re-reads its frame alone.
        if (spanMoved[i])
            emitRowChanged(static_cast<int>(i),
                           {XRole, YRole, WidthRole, HeightRole, IsIconRole, ColsRole, RowsRole});
        else if (moved)
            emitRowChanged(static_cast<int>(i), {XRole, YRole, WidthRole, HeightRole});
    }
    rewindow();
}

void WidgetGridModel::rewindow() {
    const bool windowed = windowingEnabled(m_tiles.size(), m_viewportHeight, m_perfBaseline);
    if (windowed != m_windowed) {
        m_windowed = windowed;
        Q_EMIT windowedChanged();
    }
    std::vector<ItemSignature> signatures;
    if (windowed) {
        signatures.reserve(m_tiles.size());
        for (const Tile& t : m_tiles)
            signatures.push_back(t.signature);
    }
    const std::vector<int>& rows = windowed ? m_rows.rows(signatures, m_columns) : std::vector<int>{};
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        const bool full = !windowed || tileInBand(rows[i], m_tiles[i].signature.rows, m_band);
        const bool shown = !windowed || tileInBand(rows[i], m_tiles[i].signature.rows, m_shownBand);
        QList<int> roles;
        if (full != m_tiles[i].drawnInFull) {
            m_tiles[i].drawnInFull = full;
            roles.append(DrawnInFullRole);
        }
        if (shown != m_tiles[i].shown) {
            m_tiles[i].shown = shown;
            roles.append(ShownRole);
        }
        if (roles.isEmpty())
            continue;
        if (m_holding)
            m_held.emplace_back(static_cast<int>(i), roles);
        else
            emitRowChanged(static_cast<int>(i), roles);
    }
    if (m_holding)
        m_settledHeld = true;
    else
        Q_EMIT tilesSettled();
}

bool WidgetGridModel::keepsFramesAt(double width) const {
    return m_hasGeometry && std::isfinite(width) && width > 0 && width == m_width;
}

void WidgetGridModel::holdChanges() {
    m_holding = true;
}

void WidgetGridModel::tellHeld() {
    m_holding = false;
    const auto held = std::exchange(m_held, {});
    for (const auto& [row, roles] : held)
        emitRowChanged(row, roles);
    if (std::exchange(m_settledHeld, false))
        Q_EMIT tilesSettled();
}

} // namespace tarvik::scene::grid
