/*
 * Presents the part of a MemberListModel that meets the view as a model of its own. Data runs one
 * way: countLines() turns members into line counts, place() turns those into row tops,
 * rowsInView() searches the tops, and refresh() moves the window and notifies views. That order
 * matters, since each step reads what the one before it stored. Window row r stands for card row
 * m_first + r, and every insert or removal keeps that true for the rows that stay.
 */
#include "settings/members/MemberRowWindow.h"

#include <algorithm>

namespace tarvik::settings {

MemberRowWindow::MemberRowWindow(QObject* parent)
    : QAbstractListModel(parent) {}

int MemberRowWindow::sourceCount() const {
    return m_rows ? m_rows->count() : 0;
}

int MemberRowWindow::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

QHash<int, QByteArray> MemberRowWindow::roleNames() const {
    static const QHash<int, QByteArray> names = [] {
        // A temporary model supplies the card's role names once. The window's own roles start at
        // UserRole + 100, clear of the card's, so the two sets can share one table.
        QHash<int, QByteArray> all = MemberListModel().roleNames();
        all.insert(RowYRole, "rowY");
        all.insert(RowHeightRole, "rowHeight");
        all.insert(SourceRowRole, "sourceRow");
        return all;
    }();
    return names;
}

QVariant MemberRowWindow::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_count)
        return {};
    const int row = m_first + index.row();
    // The source may already have fewer rows while the window still spans the old ones, until
    // refresh() catches up.
    if (row >= sourceCount())
        return {};
    const auto at = static_cast<std::size_t>(row);
    switch (role) {
    case RowYRole:
        return m_y[at];
    case RowHeightRole:
        // m_y has one entry more than there are rows, so the last row also has an end to subtract
        // from.
        return m_y[at + 1] - m_y[at];
    case SourceRowRole:
        return row;
    default:
        return m_rows->data(m_rows->index(row), role);
    }
}

int MemberRowWindow::lineCount(const MemberRowData& row) {
    // An invitation takes a second line whatever its detail line holds, so the result runs from 1
    // to 3.
    const bool second = row.member.isPending() || row.member.detailLine().has_value();
    return 1 + (second ? 1 : 0) + (row.isGuest ? 1 : 0);
}

qreal MemberRowWindow::rowY(int row) const {
    if (m_y.empty())
        return 0;
    return m_y[static_cast<std::size_t>(std::clamp(row, 0, static_cast<int>(m_y.size()) - 1))];
}

bool MemberRowWindow::countLines(int from, int to) {
    const int n = sourceCount();
    bool changed = m_lines.size() != static_cast<std::size_t>(n);
    // Rows new to the list start at one line until counted. A change in size alone already makes
    // the result true, because the tops then need placing again.
    m_lines.resize(static_cast<std::size_t>(n), 1);
    for (int i = std::max(0, from); i <= std::min(to, n - 1); ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int lines = lineCount(m_rows->rows()[at]);
        changed = changed || lines != m_lines[at];
        m_lines[at] = lines;
    }
    return changed;
}

void MemberRowWindow::place() {
    const qreal before = contentHeight();
    m_y.resize(m_lines.size() + 1);
    m_y[0] = 0;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        // A row with more lines than there are heights takes the last height: with two heights,
        // three lines use index 1.
        const qreal height =
            m_heights.isEmpty()
                ? 0
                : m_heights[std::min(static_cast<qsizetype>(m_lines[i]), m_heights.size()) - 1];
        // The separator belongs to the row below it and the first row has none. Heights 40 and 56,
        // separator 1 and line counts 1, 2, 1 give the tops 0, 40, 97 and a card height of 138.
        m_y[i + 1] = m_y[i] + (i > 0 ? m_separator : 0) + height;
    }
    if (contentHeight() != before)
        Q_EMIT contentHeightChanged();
}

std::pair<int, int> MemberRowWindow::rowsInView() const {
    const int n = sourceCount();
    // An empty view or one wholly off the card gives no rows, but still a first row within the
    // card's range.
    if (n == 0 || m_viewBottom <= m_viewTop || m_viewBottom <= 0 || m_viewTop >= contentHeight())
        return {std::clamp(m_first, 0, std::max(0, n - 1)), 0};
    const auto tops = m_y.begin();
    const auto end = m_y.begin() + n;
    // The row holding the view's top, and the last row starting above its bottom.
    const int first =
        std::clamp(static_cast<int>(std::upper_bound(tops, end, m_viewTop) - tops) - 1, 0, n - 1);
    const int last =
        std::clamp(static_cast<int>(std::lower_bound(tops, end, m_viewBottom) - tops) - 1, first, n - 1);
    return {first, last - first + 1};
}

// Views must see each insert and removal as its own step, with m_first and m_count changed between
// the begin and end calls. Callers place the rows first.
void MemberRowWindow::refresh(int changedFrom, int changedTo) {
    const auto [newFirst, newCount] = rowsInView();
    const int oldFirst = m_first;
    const int oldCount = m_count;
    const int oldLast = oldFirst + oldCount - 1;
    const int newLast = newFirst + newCount - 1;
    // Without a shared row the window empties before m_first jumps, so no visible row silently
    // turns into another.
    if (oldCount == 0 || newCount == 0 || newLast < oldFirst || newFirst > oldLast) {
        if (oldCount > 0) {
            beginRemoveRows({}, 0, oldCount - 1);
            m_count = 0;
            endRemoveRows();
        }
        m_first = newFirst;
        if (newCount > 0) {
            beginInsertRows({}, 0, newCount - 1);
            m_count = newCount;
            endInsertRows();
        }
    } else {
        // Going from card rows 3 to 7 to rows 5 to 9 first removes window rows 0 and 1, leaving
        // three, then inserts rows 3 and 4 at the end. The head goes first, so m_count is already
        // right when the tail is worked out.
        if (newFirst < oldFirst) {
            beginInsertRows({}, 0, oldFirst - newFirst - 1);
            m_first = newFirst;
            m_count += oldFirst - newFirst;
            endInsertRows();
        } else if (newFirst > oldFirst) {
            beginRemoveRows({}, 0, newFirst - oldFirst - 1);
            m_first = newFirst;
            m_count -= newFirst - oldFirst;
            endRemoveRows();
        }
        if (newLast > oldLast) {
            beginInsertRows({}, m_count, m_count + newLast - oldLast - 1);
            m_count += newLast - oldLast;
            endInsertRows();
        } else if (newLast < oldLast) {
            beginRemoveRows({}, m_count - (oldLast - newLast), m_count - 1);
            m_count -= oldLast - newLast;
            endRemoveRows();
        }
    }
    // The rows kept through the move whose member or place changed; rows just added read theirs.
    const int from = std::max({changedFrom, oldFirst, newFirst});
    const int to = std::min({changedTo, oldLast, newLast});
    if (from <= to)
        Q_EMIT dataChanged(index(from - m_first), index(to - m_first));
    if (m_first != oldFirst || m_count != oldCount)
        Q_EMIT windowChanged();
}

// Drops the old source's connections and rebuilds everything under one reset. Null is allowed and
// leaves an empty window.
void MemberRowWindow::restart(MemberListModel* rows) {
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    beginResetModel();
    m_rows = rows;
    m_lines.clear();
    countLines(0, sourceCount() - 1);
    place();
    std::tie(m_first, m_count) = rowsInView();
    endResetModel();
    Q_EMIT windowChanged();
}

void MemberRowWindow::setRows(MemberListModel* rows) {
    if (m_rows == rows)
        return;
    // This comes before connecting, because restart() clears m_connections.
    restart(rows);
    Q_EMIT rowsChanged();
    if (!rows)
        return;
    const auto last = [this] { return sourceCount() - 1; };
    // Tops are recomputed for the whole card, since a row added or removed shifts all those after
    // it.
    const auto again = [this, last](int from) {
        countLines(0, last());
        place();
        refresh(from, last());
    };
    m_connections = {
        connect(rows, &QAbstractItemModel::dataChanged, this,
                [this, last](const QModelIndex& top, const QModelIndex& bottom) {
                    // A row of another height moves every row below it.
                    if (countLines(top.row(), bottom.row())) {
                        place();
                        refresh(top.row(), last());
                    } else {
                        refresh(top.row(), bottom.row());
                    }
                }),
        connect(rows, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex&, int start, int end, const QModelIndex&, int row) {
                    // The rows between the old place and the new one trade places.
                    const int from = std::min(start, row);
                    // For a move down, `row` is one past the final place and can equal the row
                    // count, hence the limit.
                    const int to = std::min(std::max(end, row), sourceCount() - 1);
                    if (countLines(from, to))
                        place();
                    refresh(from, to);
                }),
        connect(rows, &QAbstractItemModel::rowsInserted, this,
                [again](const QModelIndex&, int first, int) { again(first); }),
        connect(rows, &QAbstractItemModel::rowsRemoved, this,
                [again](const QModelIndex&, int first, int) { again(first); }),
        connect(rows, &QAbstractItemModel::modelReset, this, [again] { again(0); }),
        connect(rows, &QAbstractItemModel::layoutChanged, this, [again] { again(0); }),
        // The rows went first: the window empties.
        connect(rows, &QObject::destroyed, this,
                [this] {
                    restart(nullptr);
                    Q_EMIT rowsChanged();
                }),
    };
}

void MemberRowWindow::setRowHeights(const QList<qreal>& heights) {
    if (m_heights == heights)
        return;
    m_heights = heights;
    place();
    refresh(0, sourceCount() - 1);
    Q_EMIT rowHeightsChanged();
}

void MemberRowWindow::setSeparator(qreal separator) {
    if (m_separator == separator)
        return;
    m_separator = separator;
    place();
    refresh(0, sourceCount() - 1);
    Q_EMIT separatorChanged();
}

void MemberRowWindow::setView(qreal top, qreal bottom) {
    if (top == m_viewTop && bottom == m_viewBottom)
        return;
    m_viewTop = top;
    m_viewBottom = bottom;
    // The range 1 to 0 is empty: scrolling changes which rows are shown, not their data.
    refresh(1, 0);
    Q_EMIT viewChanged();
}

} // namespace tarvik::settings
