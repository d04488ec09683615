#include "widgets/common/WidgetRows.h"

#include <algorithm>

namespace tarvik::widgets {

WidgetRows::WidgetRows(QObject* parent)
    : QAbstractListModel(parent) {}

void WidgetRows::setValues(const QVariantList& values) {
    const qsizetype kept = std::min(m_values.size(), values.size());
    bool changed = values.size() != m_values.size();
    // Changed rows are told in runs, so rows that kept their value re-read nothing.
    qsizetype run = -1;
    const auto endRun = [this, &run](qsizetype end) {
        if (run < 0)
            return;
        Q_EMIT dataChanged(index(int(run)), index(int(end - 1)), {ValueRole});
        run = -1;
    };
    for (qsizetype i = 0; i < kept; ++i) {
        if (m_values.at(i) == values.at(i)) {
            endRun(i);
            continue;
        }
        m_values[i] = values.at(i);
        changed = true;
        if (run < 0)
            run = i;
    }
    endRun(kept);
    if (values.size() > m_values.size()) {
        beginInsertRows({}, int(m_values.size()), int(values.size() - 1));
        m_values.append(values.mid(m_values.size()));
        endInsertRows();
    } else if (values.size() < m_values.size()) {
        beginRemoveRows({}, int(values.size()), int(m_values.size() - 1));
        m_values.resize(values.size());
        endRemoveRows();
    }
    if (changed)
        Q_EMIT valuesChanged();
}

int WidgetRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_values.size());
}

QVariant WidgetRows::data(const QModelIndex& index, int role) const {
    if (role != ValueRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return m_values.at(index.row());
}

QHash<int, QByteArray> WidgetRows::roleNames() const {
    return {{ValueRole, "modelData"}};
}

} // namespace tarvik::widgets
