/*
 * Serves rows of key and value maps to QML, turning a role number into a key by its position in
 * m_keys. setRows() compares ids through sameIds() and then either updates rows in place or resets
 * the whole model.
 */
#include "ShareListModel.h"

namespace tarvik::share {

ShareListModel::ShareListModel(QList<QByteArray> keys, QObject* parent)
    : QAbstractListModel(parent)
    , m_keys(std::move(keys)) {}

int ShareListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ShareListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The inverse of roleNames(): with the keys itemId and name, Qt::UserRole + 2 gives 1, which
    // is name. Built-in roles such as Qt::DisplayRole come out negative and are refused.
    const int key = role - Qt::UserRole - 1;
    if (key < 0 || key >= m_keys.size())
        return {};
    return m_rows[static_cast<std::size_t>(index.row())].value(QString::fromLatin1(m_keys.at(key)));
}

QHash<int, QByteArray> ShareListModel::roleNames() const {
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_keys.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_keys.at(i));
    return names;
}

bool ShareListModel::sameIds(const std::vector<QVariantMap>& rows) const {
    // Without an itemId key rows cannot be matched, so such a list is reset on each call.
    if (rows.size() != m_rows.size() || !m_keys.contains(QByteArrayLiteral("itemId")))
        return false;
    const QString id = QStringLiteral("itemId");
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].value(id) != m_rows[i].value(id))
            return false;
    return true;
}

void ShareListModel::setRows(std::vector<QVariantMap> rows) {
    if (sameIds(rows)) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i] == m_rows[i])
                continue;
            m_rows[i] = std::move(rows[i]);
            const QModelIndex changed = index(static_cast<int>(i));
            Q_EMIT dataChanged(changed, changed);
        }
        return;
    }
    // Compared before the move below replaces m_rows.
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

} // namespace tarvik::share
