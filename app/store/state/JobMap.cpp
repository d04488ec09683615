#include "JobMap.h"

#include <utility>

namespace tarvik::store {

namespace {

// The records of writes a map keeps before it forgets the oldest.
constexpr std::uint32_t kRecords = 256;

} // namespace

JobMap::Write::~Write() {
    // A long history goes one record at a time, not by a call for each record it holds.
    std::shared_ptr<const Write> next = std::move(before);
    while (next && next.use_count() == 1)
        next = std::move(const_cast<Write&>(*next).before);
}

JobMap::JobMap(QHash<QString, model::Job> jobs)
    : m_jobs(std::move(jobs))
    , m_last(std::make_shared<const Write>()) {}

JobMap& JobMap::operator=(QHash<QString, model::Job> jobs) {
    m_jobs = std::move(jobs);
    m_last = std::make_shared<const Write>(); // a history of its own, which no reader knows
    return *this;
}

std::optional<std::vector<QString>> JobMap::writtenSince(const Mark& since) const {
    if (!since.m_at)
        return std::nullopt;
    std::vector<QString> ids;
    const Write* at = m_last.get();
    while (at && at->depth > since.m_at->depth) {
        ids.insert(ids.end(), at->ids.begin(), at->ids.end());
        at = at->before.get();
    }
    if (at != since.m_at.get())
        return std::nullopt;
    return ids;
}

void JobMap::wrote(const QString& id) {
    if (m_last && m_last.use_count() == 1) {
        // Only this map holds it: no one has seen it yet.
        auto& last = const_cast<Write&>(*m_last);
        if (last.ids.size() < remembered) {
            last.ids.push_back(id);
        } else {
            // Too many to tell: a reader from before it looks at every job.
            last.ids.clear();
            last.before.reset();
        }
        return;
    }
    auto write = std::make_shared<Write>();
    write->ids.push_back(id);
    if (m_last && m_last->depth + 1 < kRecords) {
        write->depth = m_last->depth + 1;
        write->before = std::move(m_last);
    }
    m_last = std::move(write);
}

void JobMap::insert(const QString& id, const model::Job& job) {
    // As the map's own: the id may be the job's own, which a move would take.
    m_jobs.insert(id, job);
    wrote(id);
}

bool JobMap::remove(const QString& id) {
    if (!m_jobs.remove(id))
        return false;
    wrote(id);
    return true;
}

model::Job* JobMap::edit(const QString& id) {
    const auto it = m_jobs.find(id);
    if (it == m_jobs.end())
        return nullptr;
    wrote(id);
    return &it.value();
}

model::Job& JobMap::operator[](const QString& id) {
    wrote(id);
    return m_jobs[id];
}

void JobMap::clear() {
    m_jobs.clear();
    m_last = std::make_shared<const Write>();
}

} // namespace tarvik::store
