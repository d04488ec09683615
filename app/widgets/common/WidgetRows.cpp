#include "widgets/common/WidgetRows.h"

#include <algorithm>

namespace tarvik::widgets {

WidgetRows::WidgetRows(QObject* parent)
    : QAbstractListModel(parent) {}

void WidgetRows::setValues(const QVariantList& values) {
    const qsizetype before = m_shown;
    const qsizetype kept = std::min(m_shown, values.size());
    bool changed = values.size() != m_shown;
    // Changed rows are told in runs, so rows that kept their value re-read nothing.
    qsizetype run = -1;
    const auto endRun = [this, &run](qsizetype end, const QList<int>& roles) {
        if (run < 0)
            return;
        Q_EMIT dataChanged(index(int(run)), index(int(end - 1)), roles);
        run = -1;
    };
    for (qsizetype i = 0; i < kept; ++i) {
        if (m_values.at(i) == values.at(i)) {
            endRun(i, {ValueRole});
            continue;
        }
        m_values[i] = values.at(i);
        changed = true;
        if (run < 0)
            run = i;
    }
    endRun(kept, {ValueRole});
    if (values.size() > m_shown) {
        // Spares come back first, with their new values; rows past them are made.
        const qsizetype revived = std::min(values.size(), m_values.size());
        for (qsizetype i = m_shown; i < revived; ++i)
            m_values[i] = values.at(i);
        m_shown = revived;
        if (revived > before)
            Q_EMIT dataChanged(index(int(before)), index(int(revived - 1)), {ValueRole, ShownRole});
        if (values.size() > revived) {
            beginInsertRows({}, int(revived), int(values.size() - 1));
            m_values.append(values.mid(revived));
            m_shown = values.size();
            endInsertRows();
        }
    } else if (values.size() < m_shown) {
        if (m_keepsSpares) {
            m_shown = values.size();
            Q_EMIT dataChanged(index(int(m_shown)), index(int(before - 1)), {ShownRole});
        } else {
            beginRemoveRows({}, int(values.size()), int(m_values.size() - 1));
            m_values.resize(values.size());
            m_shown = values.size();
            endRemoveRows();
        }
    }
    if (m_shown != before)
        Q_EMIT shownCountChanged();
    if (changed)
        Q_EMIT valuesChanged();
}

void WidgetRows::setKeepsSpares(bool keeps) {
    if (keeps == m_keepsSpares)
        return;
    m_keepsSpares = keeps;
    if (!keeps)
        dropSpares();
    Q_EMIT keepsSparesChanged();
}

void WidgetRows::dropSpares() {
    if (m_values.size() == m_shown)
        return;
    beginRemoveRows({}, int(m_shown), int(m_values.size() - 1));
    m_values.resize(m_shown);
    endRemoveRows();
}

int WidgetRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_values.size());
}

QVariant WidgetRows::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case ValueRole:
        return m_values.at(index.row());
    case ShownRole:
        return index.row() < m_shown;
    default:
        return {};
    }
}

QHash<int, QByteArray> WidgetRows::roleNames() const {
    return {{ValueRole, "modelData"}, {ShownRole, "rowShown"}};
}

} // namespace tarvik::widgets
