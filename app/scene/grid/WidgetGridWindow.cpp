#include "WidgetGridWindow.h"

#include "WidgetGridModel.h"

namespace tarvik::scene::grid {

WidgetGridWindowModel::WidgetGridWindowModel(WidgetGridModel* grid, QObject* parent)
    : QAbstractListModel(parent)
    , m_grid(grid) {
    // Rows of the window follow their cells' changes one by one; which cells are in the window is
    // decided once the grid has applied a whole change (new cells, frames, band), not per row.
    connect(grid, &QAbstractItemModel::dataChanged, this, &WidgetGridWindowModel::sourceChanged);
    connect(grid, &WidgetGridModel::tilesSettled, this, &WidgetGridWindowModel::refresh);
    connect(grid, &QAbstractItemModel::modelReset, this, &WidgetGridWindowModel::refresh);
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
    m_hasWindow = true;
    m_top = top;
    m_bottom = bottom;
    refresh();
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
    const QModelIndex i = m_grid->index(gridRow);
    const double y = m_grid->data(i, WidgetGridModel::YRole).toDouble();
    const double h = m_grid->data(i, WidgetGridModel::HeightRole).toDouble();
    return y <= m_bottom && y + h >= m_top;
}

// Tiles that left the window go first (from the end, in runs), then tiles that entered are
// appended: delegates that stay are never touched.
void WidgetGridWindowModel::refresh() {
    if (!m_grid)
        return;
    const int count = m_grid->rowCount();
    QSet<QString> wanted;
    QStringList entering;
    for (int row = 0; row < count; ++row) {
        if (!inWindow(row))
            continue;
        const QString id = m_grid->data(m_grid->index(row), WidgetGridModel::AssetIdRole).toString();
        wanted.insert(id);
        if (!m_rowById.contains(id))
            entering.append(id);
    }
    for (int i = int(m_ids.size()) - 1; i >= 0;) {
        if (wanted.contains(m_ids[i])) {
            --i;
            continue;
        }
        int first = i;
        while (first > 0 && !wanted.contains(m_ids[first - 1]))
            --first;
        beginRemoveRows({}, first, i);
        m_ids.remove(first, i - first + 1);
        endRemoveRows();
        i = first - 1;
    }
    if (!entering.isEmpty()) {
        beginInsertRows({}, int(m_ids.size()), int(m_ids.size() + entering.size()) - 1);
        m_ids.append(entering);
        endInsertRows();
    }
    m_rowById.clear();
    m_rowById.reserve(m_ids.size());
    for (int i = 0; i < int(m_ids.size()); ++i)
        m_rowById.insert(m_ids[i], i);
}

void WidgetGridWindowModel::sourceChanged(const QModelIndex& first, const QModelIndex& last,
                                          const QList<int>& roles) {
    if (!m_grid || m_ids.isEmpty())
        return;
    for (int row = first.row(); row <= last.row(); ++row) {
        const QString id = m_grid->data(m_grid->index(row), WidgetGridModel::AssetIdRole).toString();
        const int mine = m_rowById.value(id, -1);
        if (mine >= 0) {
            const QModelIndex i = index(mine);
            Q_EMIT dataChanged(i, i, roles);
        }
    }
}

} // namespace tarvik::scene::grid
