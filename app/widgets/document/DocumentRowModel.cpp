/*
 * Replaces a list of rows by position while telling views as little as it can: surplus rows leave
 * the end, changed rows are overwritten in place, and extra rows are appended. Each change of
 * length sits between its begin and end calls, which Qt needs to keep views in step.
 */
#include "widgets/document/DocumentRowModel.h"

namespace tarvik::widgets {

int DocumentRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DocumentRowModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != BlockRole)
        return {};
    return m_rows.at(index.row());
}

QHash<int, QByteArray> DocumentRowModel::roleNames() const {
    return {{BlockRole, "block"}};
}

void DocumentRowModel::setRows(const QVariantList& rows) {
    // From [a, b, c, d] to [a, x, y], kept is 3: row 3 is removed, one dataChanged covers rows 1
    // to 2, and nothing is inserted.
    const qsizetype kept = qMin(m_rows.size(), rows.size());
    if (m_rows.size() > rows.size()) {
        beginRemoveRows({}, int(kept), int(m_rows.size()) - 1);
        m_rows.resize(kept);
        endRemoveRows();
    }
    // Changed rows in runs, one signal for each run.
    for (qsizetype i = 0; i < kept;) {
        if (m_rows.at(i) == rows.at(i)) {
            ++i;
            continue;
        }
        const qsizetype first = i;
        while (i < kept && m_rows.at(i) != rows.at(i)) {
            m_rows[i] = rows.at(i);
            ++i;
        }
        Q_EMIT dataChanged(index(int(first)), index(int(i) - 1), {BlockRole});
    }
    if (rows.size() > kept) {
        beginInsertRows({}, int(kept), int(rows.size()) - 1);
        m_rows.append(rows.mid(kept));
        endInsertRows();
    }
}

} // namespace tarvik::widgets
