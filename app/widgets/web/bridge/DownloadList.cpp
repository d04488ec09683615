/*
 * Mirrors a download source's progress into list rows for QML. Each progressChanged leads to
 * follow(), which compares a fresh snapshot with m_rows by download id and reports only the
 * differences, so views keep their delegates. Changes flow one way: cancel() only asks the source,
 * and the row leaves with a later snapshot.
 */
#include "widgets/web/bridge/DownloadList.h"

#include "widgets/web/WebEngineSetup.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <algorithm>

namespace tarvik::widgets::web {

DownloadList::DownloadList(DownloadSource* transfer, QObject* parent)
    : QAbstractListModel(parent) {
    setSource(transfer);
}

DownloadList* DownloadList::create(QQmlEngine*, QJSEngine*) {
    static auto* list = [] {
        auto* made = new DownloadList(nullptr);
        // Once the engine is entered, the list becomes a child of the transfer and is destroyed
        // with it.
        whenWebEngineLoaded(made, [made](WebEngine& engine) {
            made->setParent(&engine.downloads());
            made->setSource(&engine.downloads());
        });
        return made;
    }();
    // The static pointer is handed out again on later calls, so a QML engine must not delete the
    // object.
    QJSEngine::setObjectOwnership(list, QJSEngine::CppOwnership);
    return list;
}

void DownloadList::setSource(DownloadSource* transfer) {
    // Without this, the former source's signals would still trigger follow() on the new one.
    if (m_transfer)
        disconnect(m_transfer, nullptr, this, nullptr);
    m_transfer = transfer;
    if (m_transfer)
        connect(m_transfer, &DownloadSource::progressChanged, this, &DownloadList::follow);
    // Brings the rows up to date at once; with a null source the snapshot is empty and all rows
    // go.
    follow();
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
        // 50 of 200 bytes gives 0.25 and 210 of 200 is capped at 1.0; a total of 0 or -1 gives
        // -1.0, which also avoids dividing by zero.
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
    if (m_transfer && row >= 0 && row < count())
        m_transfer->cancel(m_rows[static_cast<std::size_t>(row)].id);
}

void DownloadList::follow() {
    const std::vector<DownloadProgress> now =
        m_transfer ? m_transfer->progress() : std::vector<DownloadProgress>{};
    const int before = count();
    // Gone downloads leave their rows; the ones still running keep their order.
    for (int row = count() - 1; row >= 0; --row) {
        // Going from the last row down, a removal does not shift the rows still to be checked.
        // With rows 1, 2, 3 and a snapshot of 2, 3, 4, row 1 goes here and 4 is appended below.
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
    // Compares only the totals: in that example the count is 3 before and after, so no
    // countChanged is sent.
    if (count() != before)
        Q_EMIT countChanged();
}

} // namespace tarvik::widgets::web
