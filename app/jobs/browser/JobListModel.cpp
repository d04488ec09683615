#include "jobs/browser/JobListModel.h"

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
