#include "jobs/browser/JobListModel.h"

#include "store/edits/JobEdits.h"

#include <QHash>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::jobs::browser {

JobListModel::JobListModel(QObject* parent)
    : QAbstractListModel(parent) {}

int JobListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_jobs.size());
}

QVariant JobListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= int(m_jobs.size()))
        return {};
    const model::Job& job = m_jobs[std::size_t(index.row())];
    switch (role) {
    case IdRole:
        return job.id;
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
    case SelectedRole:
        return m_selected.contains(job.id);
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

void JobListModel::setJobs(std::vector<model::Job> next) {
    const int before = int(m_jobs.size());
    QSet<QString> nextIds;
    nextIds.reserve(qsizetype(next.size()));
    for (const auto& j : next)
        nextIds.insert(j.id);

    // Rows that go, in runs from the end.
    for (int i = int(m_jobs.size()) - 1; i >= 0;) {
        if (nextIds.contains(m_jobs[std::size_t(i)].id)) {
            --i;
            continue;
        }
        int first = i;
        while (first > 0 && !nextIds.contains(m_jobs[std::size_t(first - 1)].id))
            --first;
        beginRemoveRows({}, first, i);
        m_jobs.erase(m_jobs.begin() + first, m_jobs.begin() + i + 1);
        endRemoveRows();
        i = first - 1;
    }

    QSet<QString> shown;
    shown.reserve(qsizetype(m_jobs.size()));
    for (const auto& j : m_jobs)
        shown.insert(j.id);

    // Now every shown row is wanted: walk the new list, inserting runs of new rows and moving rows
    // that stand elsewhere.
    const int n = int(next.size());
    for (int i = 0; i < n;) {
        const model::Job& want = next[std::size_t(i)];
        if (i < int(m_jobs.size()) && m_jobs[std::size_t(i)].id == want.id) {
            if (!(m_jobs[std::size_t(i)] == want)) {
                m_jobs[std::size_t(i)] = want;
                const QModelIndex at = index(i);
                Q_EMIT dataChanged(at, at);
            }
            ++i;
            continue;
        }
        if (!shown.contains(want.id)) {
            int last = i;
            while (last + 1 < n && !shown.contains(next[std::size_t(last + 1)].id))
                ++last;
            beginInsertRows({}, i, last);
            m_jobs.insert(m_jobs.begin() + i, next.begin() + i, next.begin() + last + 1);
            endInsertRows();
            for (int k = i; k <= last; ++k)
                shown.insert(next[std::size_t(k)].id);
            i = last + 1;
            continue;
        }
        // Shown further down: bring it up.
        const auto found = std::find_if(m_jobs.begin() + i, m_jobs.end(),
                                        [&](const model::Job& j) { return j.id == want.id; });
        const int from = int(found - m_jobs.begin());
        beginMoveRows({}, from, from, {}, i);
        model::Job moved = std::move(*found);
        m_jobs.erase(found);
        m_jobs.insert(m_jobs.begin() + i, std::move(moved));
        endMoveRows();
        if (!(m_jobs[std::size_t(i)] == want)) {
            m_jobs[std::size_t(i)] = want;
            const QModelIndex at = index(i);
            Q_EMIT dataChanged(at, at);
        }
        ++i;
    }
    if (int(m_jobs.size()) != before)
        Q_EMIT countChanged();
}

int JobListModel::rowOf(const model::Job& job) const {
    // Found by its place in the order; a row list not in that order is searched through.
    const auto at = std::lower_bound(m_jobs.begin(), m_jobs.end(), job, store::listedBefore);
    if (at != m_jobs.end() && at->id == job.id)
        return int(at - m_jobs.begin());
    const auto found =
        std::find_if(m_jobs.begin(), m_jobs.end(), [&](const model::Job& j) { return j.id == job.id; });
    return found == m_jobs.end() ? -1 : int(found - m_jobs.begin());
}

void JobListModel::mergeJobs(std::vector<model::Job> gone, std::vector<model::Job> came) {
    const int before = int(m_jobs.size());
    QHash<QString, std::size_t> cameAt;
    cameAt.reserve(qsizetype(came.size()));
    for (std::size_t k = 0; k < came.size(); ++k)
        cameAt.insert(came[k].id, k);
    std::vector<bool> placed(came.size(), false);

    // Records that changed where they stand take their new values in place; the other rows of
    // `gone` go.
    std::vector<int> removed;
    for (const model::Job& old : gone) {
        const int row = rowOf(old);
        if (row < 0)
            continue;
        const auto next = cameAt.constFind(old.id);
        if (next != cameAt.cend()) {
            const model::Job& now = came[*next];
            const bool stays =
                (row == 0 || store::listedBefore(m_jobs[std::size_t(row - 1)], now)) &&
                (row + 1 == int(m_jobs.size()) || store::listedBefore(now, m_jobs[std::size_t(row + 1)]));
            if (stays) {
                placed[*next] = true;
                if (!(m_jobs[std::size_t(row)] == now)) {
                    m_jobs[std::size_t(row)] = now;
                    const QModelIndex at = index(row);
                    Q_EMIT dataChanged(at, at);
                }
                continue;
            }
        }
        removed.push_back(row);
    }
    std::sort(removed.begin(), removed.end());
    removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
    // In runs from the end, so the rows still to go keep their numbers.
    for (auto last = removed.rbegin(); last != removed.rend();) {
        auto first = last;
        while (std::next(first) != removed.rend() && *std::next(first) == *first - 1)
            ++first;
        beginRemoveRows({}, *first, *last);
        m_jobs.erase(m_jobs.begin() + *first, m_jobs.begin() + *last + 1);
        endRemoveRows();
        last = std::next(first);
    }

    // The rest of `came` in order, each run that falls between the same two rows in one insert.
    std::vector<model::Job> arriving;
    arriving.reserve(came.size());
    for (std::size_t k = 0; k < came.size(); ++k) {
        if (!placed[k])
            arriving.push_back(std::move(came[k]));
    }
    std::sort(arriving.begin(), arriving.end(), store::listedBefore);
    for (std::size_t i = 0; i < arriving.size();) {
        const auto at = std::upper_bound(m_jobs.begin(), m_jobs.end(), arriving[i], store::listedBefore);
        const int row = int(at - m_jobs.begin());
        std::size_t end = i + 1;
        while (end < arriving.size() &&
               (row == int(m_jobs.size()) || store::listedBefore(arriving[end], m_jobs[std::size_t(row)])))
            ++end;
        beginInsertRows({}, row, row + int(end - i) - 1);
        m_jobs.insert(m_jobs.begin() + row, std::make_move_iterator(arriving.begin() + std::ptrdiff_t(i)),
                      std::make_move_iterator(arriving.begin() + std::ptrdiff_t(end)));
        endInsertRows();
        i = end;
    }
    if (int(m_jobs.size()) != before)
        Q_EMIT countChanged();
}

void JobListModel::setSelection(const QSet<QString>& selected) {
    if (selected == m_selected)
        return;
    const QSet<QString> old = std::exchange(m_selected, selected);
    for (int i = 0; i < int(m_jobs.size()); ++i) {
        const QString& id = m_jobs[std::size_t(i)].id;
        if (old.contains(id) != m_selected.contains(id)) {
            const QModelIndex at = index(i);
            Q_EMIT dataChanged(at, at, {SelectedRole});
        }
    }
}

} // namespace tarvik::jobs::browser
