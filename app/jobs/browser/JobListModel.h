#pragma once

#include "model/workspace/Job.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

namespace tarvik::jobs::browser {

// A shown job as the list orders it: its id and the time that places it (the latest change first,
// then by id, as `store::listedBefore` orders jobs). The job's other fields are read as its row is
// drawn.
struct JobRow {
    QString id;
    double updatedAt = 0; // seconds since the reference date

    static JobRow of(const model::Job& job) { return {job.id, job.updatedAt.secondsSinceReferenceDate}; }
    friend bool operator==(const JobRow&, const JobRow&) = default;
};

inline bool listedBefore(const JobRow& a, const JobRow& b) {
    if (a.updatedAt != b.updatedAt)
        return a.updatedAt > b.updatedAt;
    return a.id < b.id;
}

// The jobs a sheet shows, keyed by id. The rows hold only what orders them; each job's fields come
// from `lookup` (the held job of an id) as a row is read, so a list of thousands costs what is
// drawn of it. A new list is applied as the smallest run of row removals, inserts and moves that
// turns the shown rows into it, never as a reset, so a page of jobs merged into thousands adds rows
// and nothing else.
class JobListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its sheet")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Roles {
        IdRole = Qt::UserRole + 1, // the job's id
        TitleRole,                 // its title ("New Job" when empty)
        StatusRole,                // "active" or "done": the stored status
        IsDoneRole,                // the run state's verdict
        IsArchivedRole,
        RunStatusRole, // the server's run word, empty when none
        OriginRole,    // empty when none
        LastMessageRole,
        MessageCountRole,
        UpdatedAtRole, // seconds since 1970
        SelectedRole,  // in the sheet's selection
    };
    Q_ENUM(Roles)

    // The held job of an id; null when none is held (its row then reads as an empty job).
    using Lookup = std::function<const model::Job*(const QString& id)>;

    explicit JobListModel(Lookup lookup, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    const std::vector<JobRow>& rows() const { return m_rows; }
    // The shown jobs as they are held now, in the rows' order.
    std::vector<model::Job> jobs() const;
    // The rows of another list of the same held jobs (a change of filter): rows that stay keep
    // their values.
    void setRows(std::vector<JobRow> rows);
    // What changed, for rows kept in listing order: `gone` holds the shown rows that went or whose
    // job was written, as they were, and `came` the rows that arrived or were written, as they are
    // now. A written job that keeps its place gets a value change; the rest are row removals and
    // inserts at their place in the order. Costs what changed, not what is shown.
    void mergeRows(std::vector<JobRow> gone, std::vector<JobRow> came);
    // Rows whose selection flips get a change of their selected role only.
    void setSelection(const QSet<QString>& selected);

  Q_SIGNALS:
    void countChanged();

  private:
    // The row of the shown `row` (as it was shown), or -1.
    int rowOf(const JobRow& row) const;

    Lookup m_lookup;
    std::vector<JobRow> m_rows;
    QSet<QString> m_selected;
};

} // namespace tarvik::jobs::browser
