#include "ConfigRowList.h"

namespace tarvik::providers {

void ConfigRowList::follow(const QStringList& ids) {
    int i = 0;
    for (const QString& id : ids) {
        // Rows before this one that are no longer shown go first.
        while (i < m_ids.size() && m_ids.at(i) != id && !ids.contains(m_ids.at(i))) {
            beginRemoveRows({}, i, i);
            m_ids.removeAt(i);
            endRemoveRows();
        }
        if (i < m_ids.size() && m_ids.at(i) == id) {
            ++i;
            continue;
        }
        // A row that stays but sits further down would have moved: the order is fixed, so it
        // cannot; a row missing here comes in.
        const qsizetype later = m_ids.indexOf(id, i);
        if (later > i) {
            beginRemoveRows({}, i, int(later) - 1);
            m_ids.remove(i, later - i);
            endRemoveRows();
            ++i;
            continue;
        }
        beginInsertRows({}, i, i);
        m_ids.insert(i, id);
        endInsertRows();
        ++i;
    }
    if (i < m_ids.size()) {
        beginRemoveRows({}, i, int(m_ids.size()) - 1);
        m_ids.remove(i, m_ids.size() - i);
        endRemoveRows();
    }
}

int ConfigRowList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_ids.size());
}

QVariant ConfigRowList::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != FieldIdRole)
        return {};
    return m_ids.at(index.row());
}

QHash<int, QByteArray> ConfigRowList::roleNames() const {
    return {{FieldIdRole, "fieldId"}};
}

} // namespace tarvik::providers
