#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace tarvik::store {

// The base of the store's list models: rows keyed by id that follow a new list with row-level
// changes (removes, moves, inserts, dataChanged for rows whose value changed), never a reset, so a
// view keeps its delegates and scroll position across a small change.
class KeyedListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;

  protected:
    // Makes `rows` equal to `next`, telling views row by row. `idOf` gives a row's key (ids are
    // unique within a list), `same` whether two rows with one key show the same.
    template <class Row, class IdOf, class Same>
    void applyRows(std::vector<Row>& rows, std::vector<Row> next, IdOf idOf, Same same);

  private:
    void changed(int first, int last);
};

template <class Row, class IdOf, class Same>
void KeyedListModel::applyRows(std::vector<Row>& rows, std::vector<Row> next, IdOf idOf, Same same) {
    // The common case, the same rows in the same order: only values changed.
    bool sameKeys = rows.size() == next.size();
    for (std::size_t i = 0; sameKeys && i < rows.size(); ++i)
        sameKeys = idOf(rows[i]) == idOf(next[i]);
    if (sameKeys) {
        int first = -1;
        for (std::size_t i = 0; i <= rows.size(); ++i) {
            const bool differs = i < rows.size() && !same(rows[i], next[i]);
            if (differs) {
                rows[i] = std::move(next[i]);
                if (first < 0)
                    first = static_cast<int>(i);
            } else if (first >= 0) {
                changed(first, static_cast<int>(i) - 1);
                first = -1;
            }
        }
        return;
    }

    QHash<QString, int> wanted; // id → position in `next`
    wanted.reserve(static_cast<qsizetype>(next.size()));
    for (std::size_t i = 0; i < next.size(); ++i)
        wanted.insert(idOf(next[i]), static_cast<int>(i));

    // Removals, from the end, in runs.
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0;) {
        if (wanted.contains(idOf(rows[static_cast<std::size_t>(i)]))) {
            --i;
            continue;
        }
        int first = i;
        while (first > 0 && !wanted.contains(idOf(rows[static_cast<std::size_t>(first - 1)])))
            --first;
        beginRemoveRows({}, first, i);
        rows.erase(rows.begin() + first, rows.begin() + i + 1);
        endRemoveRows();
        i = first - 1;
    }

    // Position by position: keep, move up from further down, or insert.
    int changedFirst = -1;
    int changedLast = -1;
    const auto flush = [&] {
        if (changedFirst >= 0)
            changed(changedFirst, changedLast);
        changedFirst = changedLast = -1;
    };
    for (std::size_t i = 0; i < next.size(); ++i) {
        const int row = static_cast<int>(i);
        const QString id = idOf(next[i]);
        if (i < rows.size() && idOf(rows[i]) == id) {
            if (!same(rows[i], next[i])) {
                rows[i] = std::move(next[i]);
                if (changedLast == row - 1 && changedFirst >= 0) {
                    changedLast = row;
                } else {
                    flush();
                    changedFirst = changedLast = row;
                }
            }
            continue;
        }
        flush();
        std::size_t from = i + 1;
        while (from < rows.size() && idOf(rows[from]) != id)
            ++from;
        if (from < rows.size()) {
            const int source = static_cast<int>(from);
            beginMoveRows({}, source, source, {}, row);
            Row moved = std::move(rows[from]);
            rows.erase(rows.begin() + source);
            rows.insert(rows.begin() + row, std::move(moved));
            endMoveRows();
            if (!same(rows[i], next[i])) {
                rows[i] = std::move(next[i]);
                changedFirst = changedLast = row;
            }
        } else {
            beginInsertRows({}, row, row);
            rows.insert(rows.begin() + row, std::move(next[i]));
            endInsertRows();
        }
    }
    flush();
}

} // namespace tarvik::store
