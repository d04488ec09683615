#pragma once

#include "model/workspace/Job.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tarvik::store {

// A scene's held jobs keyed by id, which remembers which ids its latest writes touched, so that a
// reader that looked at it before learns what changed by the ids written since, not by a look at
// every job. Reads are those of the map; every write goes through insert, remove, edit, clear or an
// assignment. Copies share their contents (as a QHash does) and their history up to the copy; what
// each copy writes after it is its own.
class JobMap {
    struct Write;

  public:
    using const_iterator = QHash<QString, model::Job>::const_iterator;

    // A point in a map's history of writes, as a reader keeps it between looks.
    class Mark {
      public:
        Mark() = default;

      private:
        friend class JobMap;
        explicit Mark(std::shared_ptr<const Write> at)
            : m_at(std::move(at)) {}
        std::shared_ptr<const Write> m_at;
    };

    JobMap() = default;
    JobMap(QHash<QString, model::Job> jobs); // NOLINT(google-explicit-constructor): the map itself
    JobMap& operator=(QHash<QString, model::Job> jobs);

    // --- reads -----------------------------------------------------------------------------------
    const QHash<QString, model::Job>& entries() const { return m_jobs; }
    const_iterator begin() const { return m_jobs.cbegin(); }
    const_iterator end() const { return m_jobs.cend(); }
    const_iterator cbegin() const { return m_jobs.cbegin(); }
    const_iterator cend() const { return m_jobs.cend(); }
    const_iterator constFind(const QString& id) const { return m_jobs.constFind(id); }
    const_iterator find(const QString& id) const { return m_jobs.constFind(id); }
    bool contains(const QString& id) const { return m_jobs.contains(id); }
    model::Job value(const QString& id) const { return m_jobs.value(id); }
    const model::Job operator[](const QString& id) const { return m_jobs.value(id); }
    qsizetype size() const { return m_jobs.size(); }
    qsizetype count() const { return m_jobs.size(); }
    bool isEmpty() const { return m_jobs.isEmpty(); }
    QList<QString> keys() const { return m_jobs.keys(); }
    QList<model::Job> values() const { return m_jobs.values(); }
    bool isSharedWith(const JobMap& other) const { return m_jobs.isSharedWith(other.m_jobs); }
    friend bool operator==(const JobMap& a, const JobMap& b) { return a.m_jobs == b.m_jobs; }

    // The point the map's history stands at now.
    Mark mark() const { return Mark(m_last); }
    // The ids written since `since` was taken from this map or a copy of it (perhaps repeated, in no
    // order, some perhaps left as they were). None when that is not known: the mark is of another
    // map, of a copy whose writes went another way, from before the map was replaced whole, or
    // older than the writes the map remembers.
    std::optional<std::vector<QString>> writtenSince(const Mark& since) const;

    // --- writes ----------------------------------------------------------------------------------
    void insert(const QString& id, const model::Job& job);
    // Whether the id was held.
    bool remove(const QString& id);
    // The held job to change in place, or nullptr.
    model::Job* edit(const QString& id);
    // The held job to change in place, a default one put in first when none is held.
    model::Job& operator[](const QString& id);
    void clear();

    // How many writes a map remembers: a reader that falls further behind looks at every job.
    static constexpr std::size_t remembered = 4096;

  private:
    // The writes after the ones before them in this map's history. Writes that no reader or copy
    // has seen yet (nothing else holds the last of them) are added to it in place, so a map filled
    // one job at a time makes one record of its writes, not one for each.
    struct Write {
        std::vector<QString> ids;
        std::shared_ptr<const Write> before;
        std::uint32_t depth = 0; // the records before it
        ~Write();
    };

    void wrote(const QString& id);

    QHash<QString, model::Job> m_jobs;
    std::shared_ptr<const Write> m_last;
};

} // namespace tarvik::store
