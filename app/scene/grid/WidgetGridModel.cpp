#include "WidgetGridModel.h"

#include "RowRuns.h"
#include "TileFacts.h"
#include "TileLookMap.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>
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
        return t.asset().id;
    case NameRole:
    case Qt::DisplayRole:
        return t.asset().name;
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
        return int(tileKind(t.asset(), tileSize(t.asset())));
    case LookRole:
        return QVariant::fromValue(tileLook(t));
    case CellLookRole:
        if (!t.cellLook)
            t.cellLook = cellLook(t.asset(), tileSize(t.asset()), tileLook(t)->look().content);
        return QVariant::fromValue(*t.cellLook);
    case AnnotationLabelRole:
        return m_annotationLabels.value(t.asset().id);
    case ShownRole:
        return t.shown;
    default:
        return {};
    }
}

const widgets::WidgetAsset& WidgetGridModel::handleAt(int row) const {
    const Tile& t = m_tiles[static_cast<std::size_t>(row)];
    if (!t.handle)
        t.handle = widgets::WidgetAsset(t.record);
    return *t.handle;
}

int WidgetGridModel::sizeAt(int row) const {
    return int(tileSize(m_tiles[static_cast<std::size_t>(row)].asset()));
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
    return row < 0 ? nullptr : m_tiles[static_cast<std::size_t>(row)].record.get();
}

std::vector<model::Asset> WidgetGridModel::assets() const {
    std::vector<model::Asset> out;
    out.reserve(m_tiles.size());
    for (const Tile& t : m_tiles)
        out.push_back(t.asset());
    return out;
}

QStringList WidgetGridModel::ids() const {
    QStringList out;
    out.reserve(qsizetype(m_tiles.size()));
    for (const Tile& t : m_tiles)
        out.append(t.asset().id);
    return out;
}

void WidgetGridModel::setAnnotationLabels(const QHash<QString, QString>& labels) {
    if (labels == m_annotationLabels)
        return;
    const QHash<QString, QString> old = std::exchange(m_annotationLabels, labels);
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        const QString& id = m_tiles[i].asset().id;
        if (old.value(id) != labels.value(id)) {
            const QModelIndex at = index(int(i));
            Q_EMIT dataChanged(at, at, {AnnotationLabelRole});
        }
    }
}

TileLook* WidgetGridModel::tileLook(const Tile& tile) const {
    if (tile.look)
        return tile.look;
    const TileFrameLook look = tileFrameLook(tile.asset(), tileSize(tile.asset()));
    const auto same =
        std::find_if(m_looks.begin(), m_looks.end(), [&](const TileLook* l) { return l->look() == look; });
    tile.look = same != m_looks.end()
                    ? *same
                    : m_looks.emplace_back(new TileLook(look, const_cast<WidgetGridModel*>(this)));
    return tile.look;
}

int WidgetGridModel::reuseKeyAt(int row) const {
    const model::Asset& a = m_tiles[static_cast<std::size_t>(row)].asset();
    const int payload = a.widgetData ? int(a.widgetData->kind()) + 1 : 0;
    return int(tileKind(a, tileSize(a))) * 256 + payload;
}

bool WidgetGridModel::drawsWebPages() const {
    return std::any_of(m_tiles.begin(), m_tiles.end(), [](const Tile& tile) {
        const model::Asset& a = tile.asset();
        return a.widgetData && a.widgetData->is<model::WebWidgetData>() &&
               tileKind(a, tileSize(a)) == TileKind::content;
    });
}

int WidgetGridModel::rowOf(const QString& id) const {
    return m_rowById.value(id, -1);
}

void WidgetGridModel::emitRowChanged(int row, const QList<int>& roles) {
    const QModelIndex i = index(row);
    Q_EMIT dataChanged(i, i, roles);
}

void WidgetGridModel::replaceAsset(Tile& tile, SharedAsset asset, int row) {
    if (tile.record == asset)
        return;
    const bool same = *tile.record == *asset;
    // An equal record from elsewhere is taken all the same, with nothing told: the row then shares
    // the record its section holds instead of keeping one of its own.
    tile.record = std::move(asset);
    if (same)
        return;
    tile.handle.reset();
    tile.look = nullptr;
    tile.cellLook.reset();
    emitRowChanged(row);
}

namespace {

// A new list of cells held as values, each taken (moved) by the row it goes to.
struct OwnedCells {
    std::vector<model::Asset>& cells;
    std::size_t size() const { return cells.size(); }
    const QString& id(std::size_t i) const { return cells[i].id; }
    bool mayDiffer(std::size_t) const { return true; }
    SharedAsset take(std::size_t i) { return std::make_shared<const model::Asset>(std::move(cells[i])); }
};

// A new list of shared cells: only new rows and rows of changed cells look at theirs.
struct SharedCells {
    const std::vector<SharedAsset>& cells;
    const QSet<QString>* changed;
    std::size_t size() const { return cells.size(); }
    const QString& id(std::size_t i) const { return cells[i]->id; }
    bool mayDiffer(std::size_t i) const { return !changed || changed->contains(cells[i]->id); }
    const SharedAsset& take(std::size_t i) const { return cells[i]; }
};

// Which items of `seq` make one of its longest increasing runs (not necessarily adjacent).
std::vector<bool> longestRising(const std::vector<int>& seq) {
    std::vector<int> tails; // index of the smallest last item of a run of each length
    std::vector<int> before(seq.size(), -1);
    for (std::size_t i = 0; i < seq.size(); ++i) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), seq[i],
                                         [&](int tail, int value) { return seq[std::size_t(tail)] < value; });
        if (at != tails.begin())
            before[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(int(i));
        else
            *at = int(i);
    }
    std::vector<bool> in(seq.size(), false);
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[std::size_t(i)])
        in[std::size_t(i)] = true;
    return in;
}

} // namespace

void WidgetGridModel::setAssets(std::vector<model::Asset> assets) {
    OwnedCells incoming{assets};
    applyOrder(incoming);
    relayout();
}

void WidgetGridModel::setAssetsFrom(const std::vector<SharedAsset>& assets, const QSet<QString>* changed) {
    SharedCells incoming{assets, changed};
    applyOrder(incoming);
    relayout();
}

bool WidgetGridModel::replaceAssets(const std::vector<SharedAsset>& assets) {
    if (std::any_of(assets.begin(), assets.end(), [this](const SharedAsset& a) { return rowOf(a->id) < 0; }))
        return false;
    bool spansChanged = false;
    for (const SharedAsset& a : assets) {
        const int row = rowOf(a->id);
        Tile& tile = m_tiles[static_cast<std::size_t>(row)];
        spansChanged = spansChanged || !(itemSignature(*a, m_columns) == tile.signature);
        replaceAsset(tile, a, row);
    }
    if (spansChanged) // the same spans give the same frames
        relayout();
    return true;
}

// Brings the rows to the new list with row-level signals: cells gone are removed, cells that stay
// are moved into their new places (as few as keep the others in order), new cells are inserted,
// and a cell whose record changed is reported changed.
template <class Incoming> void WidgetGridModel::applyOrder(Incoming& incoming) {
    const std::size_t count = incoming.size();
    // The same cells in the same order (a change to some of them): only the changed rows are told.
    bool sameOrder = count == m_tiles.size();
    for (std::size_t i = 0; sameOrder && i < count; ++i)
        sameOrder = incoming.id(i) == m_tiles[i].asset().id;
    if (sameOrder) {
        for (std::size_t row = 0; row < count; ++row)
            if (incoming.mayDiffer(row))
                replaceAsset(m_tiles[row], incoming.take(row), static_cast<int>(row));
        return;
    }
    // Where each row's cell goes in the new list (-1: it goes), and which cells of it are new.
    std::vector<int> targets(m_tiles.size(), -1);
    std::vector<bool> fresh(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        const int row = rowOf(incoming.id(i));
        if (row >= 0 && targets[static_cast<std::size_t>(row)] < 0)
            targets[static_cast<std::size_t>(row)] = static_cast<int>(i);
        else
            fresh[i] = true; // a repeated id gets a row of its own
    }
    // The rows from here on change places: their entries in the index are made again at the end.
    std::size_t shifted = m_tiles.size();

    // Removals from the end, in runs.
    for (int row = static_cast<int>(m_tiles.size()) - 1; row >= 0;) {
        if (targets[static_cast<std::size_t>(row)] >= 0) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && targets[static_cast<std::size_t>(first - 1)] < 0)
            --first;
        beginRemoveRows({}, first, row);
        for (int gone = first; gone <= row; ++gone)
            m_rowById.remove(m_tiles[static_cast<std::size_t>(gone)].asset().id);
        m_tiles.erase(m_tiles.begin() + first, m_tiles.begin() + row + 1);
        ++m_placement;
        targets.erase(targets.begin() + first, targets.begin() + row + 1);
        endRemoveRows();
        shifted = static_cast<std::size_t>(first);
        row = first - 1;
    }
    shifted = std::min(shifted, moveIntoOrder(targets, count));

    // The rows left are in the new order: new cells go in between them, in runs (a whole scene
    // arriving is one insert).
    for (std::size_t target = 0; target < count; ++target) {
        if (!fresh[target])
            continue;
        std::size_t end = target + 1;
        while (end < count && fresh[end])
            ++end;
        const int row = static_cast<int>(target);
        beginInsertRows({}, row, row + static_cast<int>(end - target) - 1);
        std::vector<Tile> made;
        made.reserve(end - target);
        for (std::size_t i = target; i < end; ++i)
            made.push_back(
                Tile{SharedAsset(incoming.take(i)), {}, {}, true, true, std::nullopt, nullptr, std::nullopt});
        m_tiles.insert(m_tiles.begin() + row, std::make_move_iterator(made.begin()),
                       std::make_move_iterator(made.end()));
        ++m_placement;
        endInsertRows();
        shifted = std::min(shifted, target);
        target = end - 1;
    }
    for (std::size_t row = shifted; row < m_tiles.size(); ++row)
        m_rowById[m_tiles[row].asset().id] = static_cast<int>(row);

    // The cells that stayed take their new values, once every row is found by its id again.
    for (std::size_t row = 0; row < count; ++row)
        if (!fresh[row] && incoming.mayDiffer(row))
            replaceAsset(m_tiles[row], incoming.take(row), static_cast<int>(row));
}

std::size_t WidgetGridModel::moveIntoOrder(std::vector<int>& targets, std::size_t count) {
    if (std::is_sorted(targets.begin(), targets.end()))
        return targets.size();
    // The rows of a longest run already in order stay; each other row, in the order of the new
    // list, goes right after the row that comes before it there. Those before it are in order by
    // then, so once every row has moved all are.
    const std::vector<bool> stays = longestRising(targets);
    std::vector<int> rowAt(count, -1); // by place in the new list
    std::vector<bool> moving(count, false);
    for (std::size_t row = 0; row < targets.size(); ++row) {
        rowAt[static_cast<std::size_t>(targets[row])] = static_cast<int>(row);
        moving[static_cast<std::size_t>(targets[row])] = !stays[row];
    }
    std::size_t shifted = targets.size();
    int previous = -1;
    for (std::size_t target = 0; target < count; ++target) {
        const int row = rowAt[target];
        if (row < 0)
            continue; // a new cell
        const int before = std::exchange(previous, static_cast<int>(target));
        if (!moving[target])
            continue;
        const int dest = before >= 0 ? rowAt[static_cast<std::size_t>(before)] + 1 : 0;
        if (dest == row || dest == row + 1)
            continue;
        beginMoveRows({}, row, row, {}, dest);
        const int low = std::min(row, dest);
        const int high = dest > row ? dest - 1 : row;
        const auto rotate = [&](auto first) {
            if (dest > row)
                std::rotate(first + row, first + row + 1, first + dest);
            else
                std::rotate(first + dest, first + row, first + row + 1);
        };
        rotate(m_tiles.begin());
        ++m_placement;
        rotate(targets.begin());
        for (int i = low; i <= high; ++i)
            rowAt[static_cast<std::size_t>(targets[static_cast<std::size_t>(i)])] = i;
        endMoveRows();
        shifted = std::min(shifted, static_cast<std::size_t>(low));
    }
    return shifted;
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
        const ItemSignature s = itemSignature(t.asset(), m_columns);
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
    // Only the roles that changed, so a tile that merely moved re-reads its frame alone; rows next to
    // each other that changed alike are told at once (a tile that comes or goes moves those after it).
    enum class Told { nothing, frame, span };
    Told run = Told::nothing;
    int runFirst = 0;
    const auto tell = [&](int end) {
        if (run == Told::frame)
            Q_EMIT dataChanged(index(runFirst), index(end - 1), {XRole, YRole, WidthRole, HeightRole});
        else if (run == Told::span)
            Q_EMIT dataChanged(index(runFirst), index(end - 1),
                               {XRole, YRole, WidthRole, HeightRole, IsIconRole, ColsRole, RowsRole});
    };
    // Before the frames change (a view told of one row meanwhile sees a placement not yet whole)
    // and again once all have.
    ++m_placement;
    for (std::size_t i = 0; i < m_tiles.size(); ++i) {
        Frame f = frames[i];
        f.index = static_cast<int>(i);
        const bool moved = f != m_tiles[i].frame;
        if (moved)
            m_tiles[i].frame = f;
        const Told told = spanMoved[i] ? Told::span : moved ? Told::frame : Told::nothing;
        if (told != run) {
            tell(static_cast<int>(i));
            run = told;
            runFirst = static_cast<int>(i);
        }
    }
    ++m_placement;
    tell(static_cast<int>(m_tiles.size()));
    rewindow();
}

const std::vector<int>& WidgetGridModel::tileRows(const std::vector<ItemSignature>& signatures) {
    m_layout.setColumns(m_columns);
    const std::vector<Placement>& placed = m_layout.placementsFor(signatures);
    if (m_tileRowsFrom != m_layout.computeCount()) {
        m_tileRows.assign(signatures.size(), 0);
        for (const Placement& p : placed)
            if (p.index >= 0 && static_cast<std::size_t>(p.index) < m_tileRows.size())
                m_tileRows[static_cast<std::size_t>(p.index)] = p.row;
        m_tileRowsFrom = m_layout.computeCount();
    }
    return m_tileRows;
}

void WidgetGridModel::rewindow() {
    const bool windowed = windowingEnabled(m_tiles.size(), m_viewportHeight, m_perfBaseline);
    if (windowed != m_windowed) {
        m_windowed = windowed;
        Q_EMIT windowedChanged();
    }
    // The tiles' top rows and their index, made again only when the placement changed; until then
    // only the tiles meeting the bands drawn last or the new ones can change (every other tile was
    // out of the last bands and stays out of the new ones).
    const bool placementKept = m_rewindowPlacement == m_placement;
    if (windowed && !placementKept) {
        std::vector<ItemSignature> signatures;
        signatures.reserve(m_tiles.size());
        for (const Tile& t : m_tiles)
            signatures.push_back(t.signature);
        tileRows(signatures);
        m_byTileRow.clear();
        m_byTileRow.reserve(m_tiles.size());
        m_tallestTile = 1;
        for (std::size_t i = 0; i < m_tiles.size(); ++i) {
            m_byTileRow.push_back({m_tileRows[i], static_cast<int>(i)});
            m_tallestTile = std::max(m_tallestTile, m_tiles[i].signature.rows);
        }
        std::sort(m_byTileRow.begin(), m_byTileRow.end());
        m_rewindowPlacement = m_placement;
    }
    std::vector<int> candidates;
    if (windowed && placementKept && m_rewindowBands) {
        const auto addMeeting = [&](const WidgetRowBand& band) {
            // A tile meets the band when its top row is at most the band's last and its last row at
            // least the band's first, so its top is no further above than the tallest tile.
            auto it = std::lower_bound(m_byTileRow.begin(), m_byTileRow.end(),
                                       std::pair<int, int>{band.lower - m_tallestTile, -1});
            for (; it != m_byTileRow.end() && it->first <= band.upper; ++it)
                candidates.push_back(it->second);
        };
        addMeeting(m_rewindowBands->first);
        addMeeting(m_rewindowBands->second);
        addMeeting(m_band);
        addMeeting(m_shownBand);
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    } else {
        candidates.resize(m_tiles.size());
        std::iota(candidates.begin(), candidates.end(), 0);
    }
    m_rewindowBands = windowed ? std::optional(std::pair(m_band, m_shownBand)) : std::nullopt;
    const std::vector<int>& rows = m_tileRows;
    for (const int row : candidates) {
        const auto i = static_cast<std::size_t>(row);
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
    ++m_settles;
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
    // Runs of neighbouring rows that changed alike are told at once.
    using Change = std::pair<int, QList<int>>;
    forEachRowRun(
        held, [](const Change& change) { return change.first; },
        [](const Change& first, const Change& next) { return next.second == first.second; },
        [this](const Change& first, int last) {
            Q_EMIT dataChanged(index(first.first), index(last), first.second);
        });
    if (std::exchange(m_settledHeld, false))
        Q_EMIT tilesSettled();
}

} // namespace tarvik::scene::grid
