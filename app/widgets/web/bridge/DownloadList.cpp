#include "widgets/web/bridge/DownloadList.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <algorithm>

namespace tarvik::widgets::web {

DownloadList::DownloadList(WebFileTransfer& transfer, QObject* parent)
    : QAbstractListModel(parent)
    , m_transfer(transfer) {
    connect(&m_transfer, &WebFileTransfer::progressChanged, this, &DownloadList::follow);
    follow();
}

DownloadList* DownloadList::create(QQmlEngine*, QJSEngine*) {
    static auto* list = new DownloadList(WebFileTransfer::shared(), &WebFileTransfer::shared());
    QJSEngine::setObjectOwnership(list, QJSEngine::CppOwnership);
    return list;
}

int DownloadList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant DownloadList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const DownloadProgress& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case IdRole:
        return row.id;
    case NameRole:
        return row.name;
    case ReceivedRole:
        return row.received;
    case TotalRole:
        return row.total;
    case FractionRole:
        return row.total > 0 ? std::min(1.0, double(row.received) / double(row.total)) : -1.0;
    case PlacedRole:
        return row.placed;
    default:
        return {};
    }
}

QHash<int, QByteArray> DownloadList::roleNames() const {
    return {{IdRole, "downloadId"}, {NameRole, "name"},         {ReceivedRole, "received"},
            {TotalRole, "total"},   {FractionRole, "fraction"}, {PlacedRole, "placed"}};
}

void DownloadList::cancel(int row) {
    if (row >= 0 && row < count())
        m_transfer.cancel(m_rows[static_cast<std::size_t>(row)].id);
}

void DownloadList::follow() {
    const std::vector<DownloadProgress> now = m_transfer.progress();
    const int before = count();
    // Gone downloads leave their rows; the ones still running keep their order.
    for (int row = count() - 1; row >= 0; --row) {
        const quint32 id = m_rows[static_cast<std::size_t>(row)].id;
        if (std::none_of(now.begin(), now.end(), [id](const DownloadProgress& p) { return p.id == id; })) {
            beginRemoveRows({}, row, row);
            m_rows.erase(m_rows.begin() + row);
            endRemoveRows();
        }
    }
    for (int row = 0; row < count(); ++row) {
        auto& kept = m_rows[static_cast<std::size_t>(row)];
        const auto fresh =
            std::find_if(now.begin(), now.end(), [&](const DownloadProgress& p) { return p.id == kept.id; });
        if (fresh != now.end() && !(*fresh == kept)) {
            kept = *fresh;
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
    // New downloads come last (the transfer lists the oldest first).
    for (const DownloadProgress& p : now) {
        if (std::any_of(m_rows.begin(), m_rows.end(),
                        [&](const DownloadProgress& r) { return r.id == p.id; }))
            continue;
        beginInsertRows({}, count(), count());
        m_rows.push_back(p);
        endInsertRows();
    }
    if (count() != before)
        Q_EMIT countChanged();
}

} // namespace tarvik::widgets::web
