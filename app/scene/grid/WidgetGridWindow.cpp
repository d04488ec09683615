#include "WidgetGridWindow.h"

#include "WidgetGridModel.h"

#include <QMultiHash>
#include <QSizeF>

#include <algorithm>

namespace tarvik::scene::grid {

WidgetGridWindowModel::WidgetGridWindowModel(WidgetGridModel* grid, QObject* parent)
    : QAbstractListModel(parent)
    , m_grid(grid) {
    // Rows of the window follow their cells' changes one by one; which cells are in the window is
    // decided once the grid has applied a whole change (new cells, frames, band), not per row.
    connect(grid, &QAbstractItemModel::dataChanged, this, &WidgetGridWindowModel::sourceChanged);
    connect(grid, &WidgetGridModel::tilesSettled, this, [this] { refresh(); });
    connect(grid, &QAbstractItemModel::modelReset, this, [this] { refresh(); });
    refresh();
}

int WidgetGridWindowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_ids.size());
}

QVariant WidgetGridWindowModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !m_grid)
        return {};
    const int row = m_grid->rowOf(m_ids[index.row()]);
    return row < 0 ? QVariant() : m_grid->data(m_grid->index(row), role);
}

QHash<int, QByteArray> WidgetGridWindowModel::roleNames() const {
    return m_grid ? m_grid->roleNames() : QHash<int, QByteArray>{};
}

void WidgetGridWindowModel::setWindow(double top, double bottom) {
    if (m_hasWindow && top == m_top && bottom == m_bottom)
        return;
    // Rows held without a window were every tile's: none of them stays as a spare.
    const bool keepSpares = m_hasWindow;
    m_hasWindow = true;
    m_top = top;
    m_bottom = bottom;
    refresh(keepSpares);
}

void WidgetGridWindowModel::clearWindow() {
    if (!m_hasWindow)
        return;
    m_hasWindow = false;
    refresh();
}

bool WidgetGridWindowModel::inWindow(int gridRow) const {
    if (!(m_grid->width() > 0))
        return false; // nothing is placed before the grid is measured
    if (!m_hasWindow)
        return true;
    const Frame& f = m_grid->frameAt(gridRow);
    return f.y <= m_bottom && f.y + f.height >= m_top;
}

// A row whose tile left the window is handed to a tile that entered it (one dataChanged, so its
// delegate is reused rather than dropped and made again); tiles left over are appended. Rows left
// over stay as spares, up to a few, still drawing the tile they had (it is outside the window): the
// number of tiles in the window moves by a few as it scrolls, and a spare spares a tile being
// dropped at one step and made again at the next. Rows beyond the spares go (from the end, in
// runs), and so do rows whose cell left the grid. Rows of tiles that stay are never touched.
void WidgetGridWindowModel::refresh(bool keepSpares) {
    if (!m_grid)
        return;
    const int count = m_grid->rowCount();
    QSet<QString> wanted;
    QStringList entering;
    for (int row = 0; row < count; ++row) {
        if (!inWindow(row))
            continue;
        const QString& id = m_grid->idAt(row);
        wanted.insert(id);
        if (!m_rowById.contains(id))
            entering.append(id);
    }
    // Hand rows over, a tile of the same key first (its delegate keeps its tile), then any.
    QStringList handedOver;
    QList<qsizetype> freed;
    for (qsizetype i = 0; i < m_ids.size(); ++i)
        if (!wanted.contains(m_ids[i]))
            freed.append(i);
    QStringList rest;
    QList<qsizetype> left;
    if (!freed.isEmpty() && !entering.isEmpty()) {
        QMultiHash<int, qsizetype> freedByKey;
        for (const qsizetype slot : std::as_const(freed)) {
            const int row = m_grid->rowOf(m_ids[slot]);
            freedByKey.insert(row < 0 ? -1 : m_grid->reuseKeyAt(row), slot);
        }
        // Of the rows with the same key, one whose tile has the entering tile's size: its content is
        // laid out for that size already, so it reads the new cell without laying itself out again.
        const auto sizeOf = [this](int row) {
            const Frame& f = m_grid->frameAt(row);
            return QSizeF(f.width, f.height);
        };
        for (const QString& id : std::as_const(entering)) {
            const int row = m_grid->rowOf(id);
            const int key = m_grid->reuseKeyAt(row);
            auto it = freedByKey.find(key);
            if (it == freedByKey.end()) {
                rest.append(id);
                continue;
            }
            for (auto same = it; same != freedByKey.end() && same.key() == key; ++same) {
                const int from = m_grid->rowOf(m_ids[same.value()]);
                if (from >= 0 && sizeOf(from) == sizeOf(row)) {
                    it = same;
                    break;
                }
            }
            m_ids[it.value()] = id;
            handedOver.append(id);
            freedByKey.erase(it);
        }
        left = freedByKey.values();
        std::sort(left.begin(), left.end());
        qsizetype n = 0;
        for (; n < rest.size() && n < left.size(); ++n) {
            m_ids[left[n]] = rest[n];
            handedOver.append(rest[n]);
        }
        rest = rest.mid(n);
        left = left.mid(n);
    } else {
        rest = entering;
        left = freed;
    }
    // The spares: rows left over whose cell is still in the grid, the first ones kept.
    QSet<qsizetype> spares;
    const qsizetype spareLimit = keepSpares ? std::max<qsizetype>(kMinSpareRows, wanted.size() / 2) : 0;
    for (const qsizetype slot : std::as_const(left)) {
        if (spares.size() >= spareLimit)
            break;
        if (m_grid->rowOf(m_ids[slot]) >= 0)
            spares.insert(slot);
    }
    const auto stays = [&](qsizetype i) { return wanted.contains(m_ids[i]) || spares.contains(i); };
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
    if (!rest.isEmpty()) {
        beginInsertRows({}, int(m_ids.size()), int(m_ids.size() + rest.size()) - 1);
        m_ids.append(rest);
        endInsertRows();
    }
    m_rowById.clear();
    m_rowById.reserve(m_ids.size());
    for (int i = 0; i < int(m_ids.size()); ++i)
        m_rowById.insert(m_ids[i], i);
    for (const QString& id : std::as_const(handedOver)) {
        const QModelIndex i = index(m_rowById.value(id));
        Q_EMIT dataChanged(i, i);
    }
}

void WidgetGridWindowModel::sourceChanged(const QModelIndex& first, const QModelIndex& last,
                                          const QList<int>& roles) {
    if (!m_grid || m_ids.isEmpty())
        return;
    for (int row = first.row(); row <= last.row(); ++row) {
        const int mine = m_rowById.value(m_grid->idAt(row), -1);
        if (mine >= 0) {
            const QModelIndex i = index(mine);
            Q_EMIT dataChanged(i, i, roles);
        }
    }
}

} // namespace tarvik::scene::grid
