#include "WidgetGridWindow.h"

#include "GridGeometry.h"
#include "RowRuns.h"
#include "WidgetGridModel.h"

#include "widgets/web/WebEngineSetup.h"

#include <QElapsedTimer>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

namespace tarvik::scene::grid {

namespace {

// The windows alive on this thread: the sections of the pages open.
QList<const WidgetGridWindowModel*>& liveWindows() {
    thread_local QList<const WidgetGridWindowModel*> windows;
    return windows;
}

} // namespace

WidgetGridWindowModel::WidgetGridWindowModel(WidgetGridModel* grid, QObject* parent)
    : QAbstractListModel(parent)
    , m_grid(grid)
    , m_textsAhead(this) {
    // Rows of the window follow their cells' changes one by one; which cells are in the window is
    // decided once the grid has applied a whole change (new cells, frames, band), not per row.
    connect(grid, &QAbstractItemModel::dataChanged, this, &WidgetGridWindowModel::sourceChanged);
    // A scroll moves the grid's band and then this window, while the grid holds its changes: the
    // window is placed on the settled band, and the settle told after it changes nothing here.
    connect(grid, &WidgetGridModel::tilesSettled, this, [this] {
        if (m_grid && m_grid->settles() != m_refreshedAtSettle)
            refresh();
    });
    connect(grid, &QAbstractItemModel::modelReset, this, [this] {
        m_textsAhead.markStale();
        m_textsAhead.forgetAll();
        refresh();
    });
    m_aheadTimer.setSingleShot(true);
    connect(&m_aheadTimer, &QTimer::timeout, this, &WidgetGridWindowModel::handOverAhead);
    m_restTimer.setSingleShot(true);
    connect(&m_restTimer, &QTimer::timeout, this, &WidgetGridWindowModel::rest);
    m_openedTimer.setSingleShot(true);
    connect(&m_openedTimer, &QTimer::timeout, this, &WidgetGridWindowModel::makeBothWaysAhead);
    liveWindows().append(this);
    refresh();
}

WidgetGridWindowModel::~WidgetGridWindowModel() {
    liveWindows().removeOne(this);
}

// Sections opened or scrolled together rest within a few milliseconds of each other; a collection
// marks the whole heap, so the last of them to rest collects for all.
void WidgetGridWindowModel::rest() {
    const bool afterFill = m_madeAfresh;
    m_rowsSinceRest = 0;
    m_madeAfresh = false;
    // The first web page the program makes starts the browser engine, tens of milliseconds on this
    // thread in the slice that makes its tile: at the start of the first scroll that comes near it.
    // A grid that holds one starts the engine while the view is still instead.
    if (widgets::web::webEngineWaiting() && m_grid && m_grid->drawsWebPages())
        widgets::web::startWebEngine();
    const auto& windows = liveWindows();
    const bool last = std::none_of(windows.cbegin(), windows.cend(), [this](const WidgetGridWindowModel* w) {
        return w != this && w->restPending();
    });
    Q_EMIT restedAfterWork();
    if (last)
        Q_EMIT allRestedAfterWork();
    // The first screen is made: once the page has been left still for a while after it, what a
    // first scroll either way would make in its first steps is made instead. (The window may have
    // moved on its way there, as the page above the grid was laid out: no way a person went.)
    if (afterFill && m_hasWindow && m_hasNear && !m_bothWaysAhead)
        m_openedTimer.start(kOpenedStillMs);
}

void WidgetGridWindowModel::makeBothWaysAhead() {
    if (!m_hasWindow || !m_hasNear || m_bothWaysAhead)
        return;
    m_leadWay = 0;
    m_bothWaysAhead = true;
    refresh();
}

int WidgetGridWindowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_ids.size());
}

QVariant WidgetGridWindowModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_grid)
        return {};
    const QString& id = m_ids[index.row()];
    const int row = m_grid->rowOf(id);
    if (row < 0)
        return {};
    // A tile of the screen past the window is made in full ahead of the scroll that shows it.
    if (role == WidgetGridModel::DrawnInFullRole && drawnInFullHere(id))
        return true;
    return m_grid->data(m_grid->index(row), role);
}

QHash<int, QByteArray> WidgetGridWindowModel::roleNames() const {
    return m_grid ? m_grid->roleNames() : QHash<int, QByteArray>{};
}

void WidgetGridWindowModel::setWindow(double top, double bottom) {
    m_hasNear = false;
    m_leadWay = 0;
    callOffBothWaysAhead();
    if (m_hasWindow && top == m_top && bottom == m_bottom)
        return;
    // Rows held without a window were every tile's: none of them stays as a spare.
    const bool keepSpares = m_hasWindow;
    m_hasWindow = true;
    m_top = top;
    m_bottom = bottom;
    refresh(keepSpares);
}

void WidgetGridWindowModel::setWindow(double top, double bottom, double nearTop, double nearBottom) {
    const bool nearMoved = !m_hasNear || nearTop != m_nearTop || nearBottom != m_nearBottom;
    m_hasNear = true;
    m_nearTop = nearTop;
    m_nearBottom = nearBottom;
    if (m_hasWindow && top == m_top && bottom == m_bottom) {
        // The window stays; a tile still waiting for its row that came near gets it now.
        const auto cameNear = [this](const QString& id) {
            const int row = m_grid ? m_grid->rowOf(id) : -1;
            return row >= 0 && nearVisible(row);
        };
        if (nearMoved && std::any_of(m_ahead.cbegin(), m_ahead.cend(), cameNear))
            refresh();
        else if (nearMoved)
            awaitRest(); // still moving: the rest starts again
        return;
    }
    const bool keepSpares = m_hasWindow;
    // The next screen in the way the window went gets its rows while the view is idle (none before
    // the first scroll until the page has been left still after it opened: opening a scene makes
    // no more than it shows).
    if (m_hasWindow)
        m_leadWay = top > m_top ? 1 : top < m_top ? -1 : m_leadWay;
    // A window grown or shrunk where it starts (the page's height changed) went no way.
    if (!m_hasWindow || top != m_top)
        callOffBothWaysAhead();
    m_hasWindow = true;
    m_top = top;
    m_bottom = bottom;
    refresh(keepSpares);
}

void WidgetGridWindowModel::clearWindow() {
    m_hasNear = false;
    m_leadWay = 0;
    callOffBothWaysAhead();
    if (!m_hasWindow)
        return;
    m_hasWindow = false;
    refresh();
}

void WidgetGridWindowModel::addRowsMeeting(double top, double bottom, std::vector<int>& out) const {
    m_frames.addRowsMeeting(*m_grid, top, bottom, out);
}

bool WidgetGridWindowModel::inWindow(int gridRow) const {
    if (!(m_grid->width() > 0))
        return false; // nothing is placed before the grid is measured
    if (!m_hasWindow)
        return true;
    const Frame& f = m_grid->frameAt(gridRow);
    return f.y <= m_bottom && f.y + f.height >= m_top;
}

void WidgetGridWindowModel::callOffBothWaysAhead() {
    m_bothWaysAhead = false;
    m_openedTimer.stop();
}

double WidgetGridWindowModel::pastNear(const Frame& f, int way) const {
    return way > 0 ? f.y - m_nearBottom : m_nearTop - (f.y + f.height);
}

QVarLengthArray<int, 2> WidgetGridWindowModel::aheadWays() const {
    if (m_bothWaysAhead)
        return {1, -1};
    if (m_leadWay != 0)
        return {m_leadWay};
    return {};
}

std::pair<double, double> WidgetGridWindowModel::leadSpan(int way) const {
    const double screen = m_nearBottom - m_nearTop;
    return way > 0 ? std::pair(m_bottom, m_bottom + screen) : std::pair(m_top - screen, m_top);
}

bool WidgetGridWindowModel::inLead(int gridRow) const {
    if (!(m_grid->width() > 0))
        return false;
    const Frame& f = m_grid->frameAt(gridRow);
    const auto ways = aheadWays();
    return std::any_of(ways.cbegin(), ways.cend(), [&](int way) {
        const auto [top, bottom] = leadSpan(way);
        return f.y <= bottom && f.y + f.height >= top;
    });
}

bool WidgetGridWindowModel::nearVisible(int gridRow) const {
    if (!m_hasNear)
        return true;
    const Frame& f = m_grid->frameAt(gridRow);
    return f.y <= m_nearBottom && f.y + f.height >= m_nearTop;
}

namespace {

QSizeF sizeOf(const Frame& f) {
    return {f.width, f.height};
}

} // namespace

qsizetype WidgetGridWindowModel::takeFreeRow(QList<FreeRow>& free, int key, QSizeF size, bool anyKey,
                                             std::size_t face) {
    qsizetype pick = -1;
    // How well a row fits: its key, its size and its face, its key and its size, its key, (with
    // `anyKey`) its size, any row.
    int best = 0;
    const int bestThere = face != 0 ? 5 : 4;
    for (qsizetype i = 0; i < free.size() && best < bestThere; ++i) {
        const bool sameKey = free[i].key == key;
        const bool sameSize = free[i].size == size;
        const int fit = sameKey    ? (sameSize ? (face != 0 && free[i].face == face ? 5 : 4) : 3)
                        : !anyKey  ? 0
                        : sameSize ? 2
                                   : 1;
        if (fit > best) {
            best = fit;
            pick = i;
        }
    }
    if (pick < 0)
        return -1;
    const qsizetype slot = free[pick].slot;
    free.remove(pick);
    return slot;
}

std::size_t WidgetGridWindowModel::faceOf(int gridRow) const {
    const model::Asset& asset = m_grid->assetAt(gridRow);
    if (tileSize(asset) != model::WidgetSize::icon)
        return 0;
    // Never 0, which stands for no face.
    return qHashMulti(0, asset.icon.value_or(QString()), asset.color.value_or(QString())) | 1;
}

// The rows whose tiles are not wanted, in order; with `withGone`, also those whose cell left the
// grid (of no key).
QList<WidgetGridWindowModel::FreeRow> WidgetGridWindowModel::freeRows(bool withGone) const {
    QList<FreeRow> free;
    for (qsizetype i = 0; i < m_ids.size(); ++i) {
        if (m_wanted.contains(m_ids[i]))
            continue;
        const int row = m_grid->rowOf(m_ids[i]);
        if (row >= 0)
            free.append({i, m_grid->reuseKeyAt(row), sizeOf(m_grid->frameAt(row)), faceOf(row)});
        else if (withGone)
            free.append({i, -1, QSizeF()});
    }
    return free;
}

// A row whose tile left the window is handed to a tile that entered it (a change of every role,
// told with the neighbouring rows handed over with it, so its delegate is reused rather than
// dropped and made again); tiles left over are appended. Rows left
// over stay as spares, up to a few, still drawing the tile they had (it is outside the window): the
// number of tiles in the window moves by a few as it scrolls, and a spare spares a tile being
// dropped at one step and made again at the next. Rows beyond the spares go (from the end, in
// runs), and so do rows whose cell left the grid. Rows of tiles that stay are never touched.
//
// After a scroll over a window that had rows, only the tiles near the visible part are placed
// here; the rest wait for handOverAhead, nearest first, and rows left over stay until they have
// theirs.
void WidgetGridWindowModel::refresh(bool keepSpares) {
    if (!m_grid)
        return;
    m_refreshedAtSettle = m_grid->settles();
    const int pendingBefore = pendingCount();
    const int count = m_grid->rowCount();
    const bool defer = keepSpares && m_hasNear && !m_ids.isEmpty();
    // No row holds a cell of the grid: the rows placed now make its tiles afresh.
    const bool afresh = std::none_of(m_ids.cbegin(), m_ids.cend(),
                                     [this](const QString& id) { return m_grid->rowOf(id) >= 0; });
    if (afresh) // until the grid rests after its new first screen
        callOffBothWaysAhead();
    m_wanted.clear();
    QStringList entering;
    QList<std::pair<double, QString>> ahead;
    QList<std::pair<double, QString>> lead;
    QSet<QString> leadBefore = std::exchange(m_lead, {});
    leadBefore.unite(m_stock);
    // Only the tiles in the window or the screen past it, in grid order: the others are left alone.
    std::vector<int> rows;
    if (!(m_grid->width() > 0)) {
        // nothing is placed before the grid is measured
    } else if (!m_hasWindow) {
        rows.resize(static_cast<std::size_t>(count));
        std::iota(rows.begin(), rows.end(), 0);
    } else {
        addRowsMeeting(m_top, m_bottom, rows);
        if (defer) {
            for (const int way : aheadWays()) {
                const auto [leadTop, leadBottom] = leadSpan(way);
                addRowsMeeting(leadTop, leadBottom, rows);
            }
        }
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    for (const int row : rows) {
        if (!inWindow(row)) {
            // Past the window in the way it went: a row, later, for the scroll that comes next.
            if (defer && inLead(row)) {
                const QString& id = m_grid->idAt(row);
                m_wanted.insert(id);
                m_lead.insert(id);
                if (!m_rowById.contains(id)) {
                    const double y = m_grid->frameAt(row).y;
                    lead.append({y > m_bottom ? y - m_bottom : m_top - y, id});
                }
            }
            continue;
        }
        const QString& id = m_grid->idAt(row);
        m_wanted.insert(id);
        if (m_rowById.contains(id))
            continue;
        if (!defer || nearVisible(row)) {
            entering.append(id);
        } else {
            const Frame& f = m_grid->frameAt(row);
            ahead.append({f.y > m_nearBottom ? f.y - m_nearBottom : m_nearTop - (f.y + f.height), id});
        }
    }
    // Hand rows over: a free row of the tile's own key first (its delegate keeps its tile), then
    // one of its key taken from a tile away from the visible part, then any free row (one of its
    // size first).
    QList<FreeRow> free = entering.isEmpty() ? QList<FreeRow>() : freeRows(true);
    QList<qsizetype> handedOver;
    // Gives each tile of `ids` a free row (takeFreeRow: of its own key and size first; with
    // `anyKey`, any) and returns those left without one.
    const auto handOver = [&](const QStringList& ids, bool anyKey) {
        QStringList left;
        for (const QString& id : ids) {
            const int row = m_grid->rowOf(id);
            const qsizetype slot =
                takeFreeRow(free, m_grid->reuseKeyAt(row), sizeOf(m_grid->frameAt(row)), anyKey, faceOf(row));
            if (slot < 0) {
                left.append(id);
                continue;
            }
            m_ids[slot] = id;
            handedOver.append(slot);
        }
        return left;
    };
    QStringList left = handOver(entering, false);
    // While the view scrolls on, a tile entering the visible part with no row of its key free
    // takes the row of a tile of its own key still in the window but furthest from the visible
    // part, rather than a free row of another key (its delegate builds the view of the new kind
    // inside the scroll, and the row's own kind, back at the next step, would build it again) or a
    // new row (a new delegate builds its whole tile inside the scroll). That tile waits for the
    // view to be still, as those entering there do.
    if (defer && !left.isEmpty()) {
        const QList<Taken> taken = takeFarRows(left, handedOver);
        for (const Taken& t : taken) {
            ahead.append({t.distance, m_ids[t.slot]});
            m_ids[t.slot] = t.id;
            handedOver.append(t.slot);
            left.removeOne(t.id);
        }
    }
    const QStringList appended = handOver(left, true);
    std::stable_sort(ahead.begin(), ahead.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::stable_sort(lead.begin(), lead.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    m_ahead.clear();
    for (const auto& [distance, id] : std::as_const(ahead))
        m_ahead.append(id);
    for (const auto& [distance, id] : std::as_const(lead))
        m_ahead.append(id);
    // Handed rows are told by their cell, wherever the trim moves them.
    QStringList handedIds;
    for (const qsizetype slot : std::as_const(handedOver))
        handedIds.append(m_ids[slot]);
    if (m_ahead.isEmpty()) {
        m_aheadTimer.stop();
        trimSpares(keepSpares);
    } else {
        // Only once the view has been still for a while: a scroll that goes on places the tiles as
        // they come near instead.
        m_aheadTimer.start(kIdleMs);
    }
    if (!appended.isEmpty()) {
        m_filling = m_ids.isEmpty();
        beginInsertRows({}, int(m_ids.size()), int(m_ids.size() + appended.size()) - 1);
        m_ids.append(appended);
        endInsertRows();
        m_filling = false;
    }
    reindex();
    std::vector<int> handedRows;
    handedRows.reserve(std::size_t(handedIds.size()));
    for (const QString& id : std::as_const(handedIds))
        handedRows.push_back(m_rowById.value(id));
    tellRows(handedRows, {});
    worked(appended.size() + handedIds.size());
    if (afresh && !(appended.isEmpty() && handedIds.isEmpty()))
        m_madeAfresh = true;
    // Rows kept whose tile came into the screen past the window, or left it.
    const auto leadMoved = [&](const QSet<QString>& from, const QSet<QString>& to) {
        for (const QString& id : from) {
            const int mine = m_rowById.value(id, -1);
            if (mine >= 0 && !to.contains(id) && !handedIds.contains(id)) {
                const QModelIndex i = index(mine);
                Q_EMIT dataChanged(i, i, {WidgetGridModel::DrawnInFullRole});
            }
        }
    };
    pruneStock();
    QSet<QString> fullNow = m_lead;
    fullNow.unite(m_stock);
    leadMoved(leadBefore, fullNow);
    leadMoved(fullNow, leadBefore);
    // A scroll that goes on stocks a few rows at each step, so the step that brings a screen of
    // tiles of another kind finds rows of their key.
    if (defer) {
        QElapsedTimer stockClock;
        stockClock.start();
        m_stockShort = stockAhead(stockClock, kStockSliceMs, kStockRowsPerStep);
        if (m_stockShort && !m_aheadTimer.isActive())
            m_aheadTimer.start(kIdleMs);
    }
    if (pendingCount() != pendingBefore)
        Q_EMIT pendingCountChanged();
    if (m_hasNear)
        m_textsAhead.layOut(*m_grid, m_frames, m_nearTop, m_nearBottom, m_leadWay);
    awaitRest();
}

void WidgetGridWindowModel::pruneStock() {
    if (m_stock.isEmpty())
        return;
    const double reach = kStockScreens * std::max(0.0, m_nearBottom - m_nearTop);
    const auto ways = aheadWays();
    for (auto it = m_stock.begin(); it != m_stock.end();) {
        const int row = m_grid ? m_grid->rowOf(*it) : -1;
        bool keep = row >= 0 && m_rowById.contains(*it) && m_hasNear && !nearVisible(row);
        if (keep) {
            const Frame& f = m_grid->frameAt(row);
            keep = std::any_of(ways.cbegin(), ways.cend(), [&](int way) {
                const double past = pastNear(f, way);
                return past >= 0 && past <= reach;
            });
        }
        if (keep)
            ++it;
        else
            it = m_stock.erase(it);
    }
}

// The rows a page step needs for a key are at most the tiles of that key in one screen (the rows
// of tiles it leaves behind are handed to those it brings), so the window holds, for each key,
// rows for the fullest of the screens coming up. Those it lacks are made for the tiles ahead of
// that key, nearest first, one at a time: each delegate is made as its row is inserted, so the
// clock sees what it cost. Their tiles are drawn in full, made off the frame like those of the
// screen past the window; a scroll then hands them over like any free row of their key, or finds
// them in place.
bool WidgetGridWindowModel::stockAhead(const QElapsedTimer& clock, qint64 budgetMs, int maxRows) {
    const auto ways = aheadWays();
    if (!m_grid || ways.isEmpty() || !m_hasNear || !(m_grid->width() > 0))
        return false;
    const double screen = m_nearBottom - m_nearTop;
    if (!(screen > 0))
        return false;
    QHash<int, int> held;
    for (const QString& id : std::as_const(m_ids)) {
        const int row = m_grid->rowOf(id);
        if (row >= 0)
            ++held[m_grid->reuseKeyAt(row)];
    }
    QHash<int, int> wanted;
    std::vector<int> rows;
    for (const int way : ways) {
        for (int s = 0; s < kStockScreens; ++s) {
            const double top = way > 0 ? m_nearBottom + s * screen : m_nearTop - (s + 1) * screen;
            rows.clear();
            addRowsMeeting(top, top + screen, rows);
            QHash<int, int> counts;
            for (const int row : rows)
                ++counts[m_grid->reuseKeyAt(row)];
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                wanted[it.key()] = std::max(wanted.value(it.key()), it.value());
        }
    }
    QHash<int, int> short_;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        if (it.value() > held.value(it.key()))
            short_.insert(it.key(), it.value() - held.value(it.key()));
    if (short_.isEmpty())
        return false;
    const double reach = kStockScreens * screen;
    QList<std::pair<double, int>> candidates;
    for (const int way : ways) {
        rows.clear();
        if (way > 0)
            addRowsMeeting(m_nearBottom, m_nearBottom + reach, rows);
        else
            addRowsMeeting(m_nearTop - reach, m_nearTop, rows);
        for (const int row : rows) {
            const Frame& f = m_grid->frameAt(row);
            const double past = pastNear(f, way);
            if (past < 0 || nearVisible(row) || m_rowById.contains(m_grid->idAt(row)) ||
                !short_.contains(m_grid->reuseKeyAt(row)))
                continue;
            candidates.append({past, row});
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int made = 0;
    bool more = false;
    for (const auto& [past, row] : std::as_const(candidates)) {
        const int key = m_grid->reuseKeyAt(row);
        int& need = short_[key];
        if (need <= 0)
            continue;
        if (made >= maxRows || clock.elapsed() >= budgetMs) {
            more = true;
            break;
        }
        const QString& id = m_grid->idAt(row);
        --need;
        ++made;
        m_stock.insert(id);
        m_ahead.removeOne(id);
        const int at = int(m_ids.size());
        beginInsertRows({}, at, at);
        m_ids.append(id);
        m_rowById.insert(id, at);
        endInsertRows();
    }
    worked(made);
    return more;
}

// For tiles of `ids` (entering the visible part), rows of tiles of the same key in the window away
// from the visible part and outside the screen past it: those behind the way the window went
// first, then those of the same size (a row of another size lays its content out again inside the
// scroll), then those furthest from the visible part. Rows in `skip` were handed over already.
QList<WidgetGridWindowModel::Taken> WidgetGridWindowModel::takeFarRows(const QStringList& ids,
                                                                       const QList<qsizetype>& skip) const {
    struct Far {
        qsizetype slot;
        int key;
        QSizeF size;
        double distance;
        bool behind;
    };
    QList<Far> far;
    for (qsizetype i = 0; i < m_ids.size(); ++i) {
        const QString& id = m_ids[i];
        if (!m_wanted.contains(id) || m_lead.contains(id) || skip.contains(i))
            continue;
        const int row = m_grid->rowOf(id);
        if (row < 0 || nearVisible(row))
            continue;
        const Frame& f = m_grid->frameAt(row);
        const double distance = f.y > m_nearBottom ? f.y - m_nearBottom : m_nearTop - (f.y + f.height);
        const bool behind = m_leadWay > 0 ? f.y < m_nearTop : m_leadWay < 0 && f.y > m_nearBottom;
        far.append({i, m_grid->reuseKeyAt(row), sizeOf(f), distance, behind});
    }
    std::stable_sort(far.begin(), far.end(), [](const Far& a, const Far& b) {
        return a.behind != b.behind ? a.behind : a.distance > b.distance;
    });
    QList<Taken> taken;
    for (const QString& id : ids) {
        const int row = m_grid->rowOf(id);
        const int key = m_grid->reuseKeyAt(row);
        const QSizeF size = sizeOf(m_grid->frameAt(row));
        qsizetype pick = -1;
        for (qsizetype i = 0; i < far.size(); ++i) {
            if (far[i].key != key)
                continue;
            if (pick < 0)
                pick = i;
            if (far[i].behind != far[pick].behind)
                break;
            if (far[i].size == size) {
                pick = i;
                break;
            }
        }
        if (pick < 0)
            continue;
        taken.append({far[pick].slot, id, far[pick].distance});
        far.remove(pick);
    }
    return taken;
}

// Tiles ahead of the visible part, nearest first, for a few milliseconds: each takes a row of its
// own key, or a new row (its tile is made off the frame, so this makes only the delegate).
void WidgetGridWindowModel::handOverAhead() {
    if (!m_grid || (m_ahead.isEmpty() && !m_stockShort))
        return;
    const int pendingBefore = pendingCount();
    QElapsedTimer slice;
    slice.start();
    QList<FreeRow> free = freeRows(false);
    qsizetype placed = 0;
    while (!m_ahead.isEmpty()) {
        const QString id = m_ahead.takeFirst();
        const int row = m_grid->rowOf(id);
        if (row < 0 || m_rowById.contains(id))
            continue;
        const qsizetype slot =
            takeFreeRow(free, m_grid->reuseKeyAt(row), sizeOf(m_grid->frameAt(row)), false, faceOf(row));
        if (slot >= 0) {
            m_rowById.remove(m_ids[slot]);
            m_ids[slot] = id;
            m_rowById.insert(id, int(slot));
            const QModelIndex i = index(int(slot));
            Q_EMIT dataChanged(i, i);
        } else {
            const int at = int(m_ids.size());
            beginInsertRows({}, at, at);
            m_ids.append(id);
            m_rowById.insert(id, at);
            endInsertRows();
        }
        ++placed;
        if (slice.elapsed() >= kAheadSliceMs)
            break;
    }
    worked(placed);
    // Once every tile has its row, the rows ahead are stocked in what is left of the slice.
    if (m_ahead.isEmpty()) {
        pruneStock();
        m_stockShort = stockAhead(slice, kAheadSliceMs, std::numeric_limits<int>::max());
    }
    if (!m_ahead.isEmpty() || m_stockShort)
        m_aheadTimer.start(0);
    else {
        trimSpares(true);
        reindex();
    }
    if (pendingCount() != pendingBefore)
        Q_EMIT pendingCountChanged();
    awaitRest();
}

void WidgetGridWindowModel::worked(qsizetype rows) {
    m_rowsSinceRest = int(std::min<qsizetype>(m_rowsSinceRest + rows, std::numeric_limits<int>::max()));
}

// Called whenever the window or the visible part moves and after each handover: the rest waits
// for kIdleMs of stillness from now, and only once no tile waits for its row.
void WidgetGridWindowModel::awaitRest() {
    if (m_ahead.isEmpty() && (m_madeAfresh || m_rowsSinceRest >= kRowsBeforeCollection))
        m_restTimer.start(kIdleMs);
    else
        m_restTimer.stop();
}

// Keeps rows left over whose cell is still in the grid as spares: one of each key first (the next
// scroll may bring a tile of any), then one of each size of a key (a row of its size reads a new
// cell without laying it out again), then the first ones. The others go, from the end, in runs.
void WidgetGridWindowModel::trimSpares(bool keepSpares) {
    const qsizetype spareLimit = keepSpares ? std::max<qsizetype>(kMinSpareRows, m_wanted.size() / 2) : 0;
    QSet<qsizetype> spares;
    if (spareLimit > 0) {
        QList<FreeRow> left;
        for (qsizetype i = 0; i < m_ids.size(); ++i) {
            if (m_wanted.contains(m_ids[i]))
                continue;
            const int row = m_grid->rowOf(m_ids[i]);
            if (row >= 0)
                left.append({i, m_grid->reuseKeyAt(row), sizeOf(m_grid->frameAt(row))});
        }
        QList<FreeRow> kept;
        const auto keep = [&](const auto& fits) {
            for (const FreeRow& r : std::as_const(left)) {
                if (spares.size() >= spareLimit)
                    return;
                if (!spares.contains(r.slot) &&
                    std::none_of(kept.cbegin(), kept.cend(), [&](const FreeRow& k) { return fits(k, r); })) {
                    spares.insert(r.slot);
                    kept.append(r);
                }
            }
        };
        keep([](const FreeRow& k, const FreeRow& r) { return k.key == r.key; });
        keep([](const FreeRow& k, const FreeRow& r) { return k.key == r.key && k.size == r.size; });
        keep([](const FreeRow&, const FreeRow&) { return false; });
    }
    const auto stays = [&](qsizetype i) {
        return m_wanted.contains(m_ids[i]) || m_stock.contains(m_ids[i]) || spares.contains(i);
    };
    for (int i = int(m_ids.size()) - 1; i >= 0;) {
        if (stays(i)) {
            --i;
            continue;
        }
        int first = i;
        while (first > 0 && !stays(first - 1))
            --first;
        beginRemoveRows({}, first, i);
        m_ids.remove(first, i - first + 1);
        endRemoveRows();
        i = first - 1;
    }
}

void WidgetGridWindowModel::reindex() {
    m_rowById.clear();
    m_rowById.reserve(m_ids.size());
    for (int i = 0; i < int(m_ids.size()); ++i)
        m_rowById.insert(m_ids[i], i);
}

void WidgetGridWindowModel::sourceChanged(const QModelIndex& first, const QModelIndex& last,
                                          const QList<int>& roles) {
    m_textsAhead.markStale();
    if (!m_grid)
        return;
    // A cell that changed (not only its frame or its label) is read again when next laid out ahead.
    const bool cellChanged =
        roles.isEmpty() || std::any_of(roles.cbegin(), roles.cend(), [](int role) {
            return role == WidgetGridModel::AssetIdRole || role == WidgetGridModel::NameRole ||
                   role == WidgetGridModel::AssetRole || role == WidgetGridModel::SizeRole ||
                   role == WidgetGridModel::KindRole || role == WidgetGridModel::LookRole ||
                   role == WidgetGridModel::CellLookRole;
        });
    if (cellChanged)
        for (int row = first.row(); row <= last.row(); ++row)
            m_textsAhead.forget(m_grid->idAt(row));
    if (m_ids.isEmpty())
        return;
    std::vector<int> mine;
    for (int row = first.row(); row <= last.row(); ++row) {
        const int at = m_rowById.value(m_grid->idAt(row), -1);
        if (at >= 0)
            mine.push_back(at);
    }
    tellRows(mine, roles);
}

// Neighbouring rows are told at once (a scroll hands rows over and changes the band of tiles in
// runs).
void WidgetGridWindowModel::tellRows(std::vector<int>& rows, const QList<int>& roles) {
    std::sort(rows.begin(), rows.end());
    forEachRowRun(
        rows, [](int row) { return row; }, [](int, int) { return true; },
        [&](int first, int last) { Q_EMIT dataChanged(index(first), index(last), roles); });
}

} // namespace tarvik::scene::grid
