#include "jobs/browser/JobListModel.h"

#include <QHash>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::jobs::browser {

JobListModel::JobListModel(Lookup lookup, QObject* parent)
    : QAbstractListModel(parent)
    , m_lookup(std::move(lookup)) {}

int JobListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant JobListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_rows.size()))
        return {};
    const JobRow& row = m_rows[std::size_t(index.row())];
    if (role == IdRole)
        return row.id;
    if (role == SelectedRole)
        return m_selected.contains(row.id);
    // A row is read only while its job is held (the sheet follows the store's every change before
    // anything is drawn); an empty job keeps each role's type should that ever not hold.
    static const model::Job none;
    const model::Job* held = m_lookup(row.id);
    const model::Job& job = held ? *held : none;
    switch (role) {
    case TitleRole:
        return job.title.isEmpty() ? u"New Job"_s : job.title;
    case StatusRole:
        return job.status == model::JobStatus::done ? u"done"_s : u"active"_s;
    case IsDoneRole:
        return job.isDone();
    case IsArchivedRole:
        return job.isArchived;
    case RunStatusRole:
        return job.runStatus.value_or(QString());
    case OriginRole:
        return job.origin.value_or(QString());
    case LastMessageRole:
        return job.lastMessage.value_or(QString());
    case MessageCountRole:
        return qint64(job.messageCount);
    case UpdatedAtRole:
        return job.updatedAt.unixSeconds();
    default:
        return {};
    }
}

QHash<int, QByteArray> JobListModel::roleNames() const {
    return {{IdRole, "jobId"},
            {TitleRole, "title"},
            {StatusRole, "status"},
            {IsDoneRole, "isDone"},
            {IsArchivedRole, "isArchived"},
            {RunStatusRole, "runStatus"},
            {OriginRole, "origin"},
            {LastMessageRole, "lastMessage"},
            {MessageCountRole, "messageCount"},
            {UpdatedAtRole, "updatedAt"},
            {SelectedRole, "selected"}};
}

std::vector<model::Job> JobListModel::jobs() const {
    std::vector<model::Job> out;
    out.reserve(m_rows.size());
    for (const JobRow& row : m_rows) {
        if (const model::Job* job = m_lookup(row.id))
            out.push_back(*job);
    }
    return out;
}

void JobListModel::setRows(std::vector<JobRow> next) {
    const int before = int(m_rows.size());
    QSet<QString> nextIds;
    nextIds.reserve(qsizetype(next.size()));
    for (const auto& r : next)
        nextIds.insert(r.id);

    // Rows that go, in runs from the end.
    for (int i = int(m_rows.size()) - 1; i >= 0;) {
        if (nextIds.contains(m_rows[std::size_t(i)].id)) {
            --i;
            continue;
        }
        int first = i;
        while (first > 0 && !nextIds.contains(m_rows[std::size_t(first - 1)].id))
            --first;
        beginRemoveRows({}, first, i);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + i + 1);
        endRemoveRows();
        i = first - 1;
    }

    QSet<QString> shown;
    shown.reserve(qsizetype(m_rows.size()));
    for (const auto& r : m_rows)
        shown.insert(r.id);

    // Now every shown row is wanted: walk the new list, inserting runs of new rows and moving rows
    // that stand elsewhere.
    const int n = int(next.size());
    for (int i = 0; i < n;) {
        const JobRow& want = next[std::size_t(i)];
        if (i < int(m_rows.size()) && m_rows[std::size_t(i)].id == want.id) {
            m_rows[std::size_t(i)] = want;
            ++i;
            continue;
        }
        if (!shown.contains(want.id)) {
            int last = i;
            while (last + 1 < n && !shown.contains(next[std::size_t(last + 1)].id))
                ++last;
            beginInsertRows({}, i, last);
            m_rows.insert(m_rows.begin() + i, next.begin() + i, next.begin() + last + 1);
            endInsertRows();
            for (int k = i; k <= last; ++k)
                shown.insert(next[std::size_t(k)].id);
            i = last + 1;
            continue;
        }
        // Shown further down: bring it up.
        const auto found =
            std::find_if(m_rows.begin() + i, m_rows.end(), [&](const JobRow& r) { return r.id == want.id; });
        const int from = int(found - m_rows.begin());
        beginMoveRows({}, from, from, {}, i);
        m_rows.erase(found);
        m_rows.insert(m_rows.begin() + i, want);
        endMoveRows();
        ++i;
    }
    if (int(m_rows.size()) != before)
        Q_EMIT countChanged();
}

int JobListModel::rowOf(const JobRow& row) const {
    // Found by its place in the order; a row list not in that order is searched through.
    const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), row, listedBefore);
    if (at != m_rows.end() && at->id == row.id)
        return int(at - m_rows.begin());
    const auto found =
        std::find_if(m_rows.begin(), m_rows.end(), [&](const JobRow& r) { return r.id == row.id; });
    return found == m_rows.end() ? -1 : int(found - m_rows.begin());
}

void JobListModel::mergeRows(std::vector<JobRow> gone, std::vector<JobRow> came) {
    const int before = int(m_rows.size());
    QHash<QString, std::size_t> cameAt;
    cameAt.reserve(qsizetype(came.size()));
    for (std::size_t k = 0; k < came.size(); ++k)
        cameAt.insert(came[k].id, k);
    std::vector<bool> placed(came.size(), false);

    // Jobs written where they stand take their new values in place; the other rows of `gone` go.
    std::vector<int> removed;
    std::vector<int> rewritten;
    for (const JobRow& old : gone) {
        const int row = rowOf(old);
        if (row < 0)
            continue;
        const auto next = cameAt.constFind(old.id);
        if (next != cameAt.cend()) {
            const JobRow& now = came[*next];
            const bool stays =
                (row == 0 || listedBefore(m_rows[std::size_t(row - 1)], now)) &&
                (row + 1 == int(m_rows.size()) || listedBefore(now, m_rows[std::size_t(row + 1)]));
            if (stays) {
                placed[*next] = true;
                m_rows[std::size_t(row)] = now;
                rewritten.push_back(row);
                continue;
            }
        }
        removed.push_back(row);
    }
    // In runs of neighbouring rows, so a look at every job (a store that replaced its jobs whole)
    // tells the view of a few ranges, not of every row.
    std::sort(rewritten.begin(), rewritten.end());
    for (std::size_t i = 0; i < rewritten.size();) {
        std::size_t end = i + 1;
        while (end < rewritten.size() && rewritten[end] == rewritten[end - 1] + 1)
            ++end;
        Q_EMIT dataChanged(index(rewritten[i]), index(rewritten[end - 1]));
        i = end;
    }
    std::sort(removed.begin(), removed.end());
    removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
    // In runs from the end, so the rows still to go keep their numbers.
    for (auto last = removed.rbegin(); last != removed.rend();) {
        auto first = last;
        while (std::next(first) != removed.rend() && *std::next(first) == *first - 1)
            ++first;
        beginRemoveRows({}, *first, *last);
        m_rows.erase(m_rows.begin() + *first, m_rows.begin() + *last + 1);
        endRemoveRows();
        last = std::next(first);
    }

    // The rest of `came` in order, each run that falls between the same two rows in one insert.
    std::vector<JobRow> arriving;
    arriving.reserve(came.size());
    for (std::size_t k = 0; k < came.size(); ++k) {
        if (!placed[k])
            arriving.push_back(std::move(came[k]));
    }
    if (!std::is_sorted(arriving.begin(), arriving.end(), listedBefore))
        std::sort(arriving.begin(), arriving.end(), listedBefore);
    for (std::size_t i = 0; i < arriving.size();) {
        const auto at = std::upper_bound(m_rows.begin(), m_rows.end(), arriving[i], listedBefore);
        const int row = int(at - m_rows.begin());
        std::size_t end = i + 1;
        while (end < arriving.size() &&
               (row == int(m_rows.size()) || listedBefore(arriving[end], m_rows[std::size_t(row)])))
            ++end;
        beginInsertRows({}, row, row + int(end - i) - 1);
        m_rows.insert(m_rows.begin() + row, std::make_move_iterator(arriving.begin() + std::ptrdiff_t(i)),
                      std::make_move_iterator(arriving.begin() + std::ptrdiff_t(end)));
        endInsertRows();
        i = end;
    }
    if (int(m_rows.size()) != before)
        Q_EMIT countChanged();
}

void JobListModel::setSelection(const QSet<QString>& selected) {
    if (selected == m_selected)
        return;
    const QSet<QString> old = std::exchange(m_selected, selected);
    for (int i = 0; i < int(m_rows.size()); ++i) {
        const QString& id = m_rows[std::size_t(i)].id;
        if (old.contains(id) != m_selected.contains(id)) {
            const QModelIndex at = index(i);
            Q_EMIT dataChanged(at, at, {SelectedRole});
        }
    }
}

} // namespace tarvik::jobs::browser
