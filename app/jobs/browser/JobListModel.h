#pragma once

#include "model/workspace/Job.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tarvik::jobs::browser {

// The jobs a sheet shows, keyed by id. A new list is applied as the smallest run of row removals,
// inserts, moves and value changes that turns the shown rows into it, never as a reset, so a page of
// jobs merged into thousands adds rows and nothing else.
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

    explicit JobListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_jobs.size()); }
    const std::vector<model::Job>& jobs() const { return m_jobs; }
    void setJobs(std::vector<model::Job> jobs);
    // What changed, for rows kept in listing order (`store::listedBefore`): `gone` holds the shown
    // records that went or changed, as they were, and `came` the records that arrived or changed,
    // as they are now. A record that changed in place gets a value change; the rest are row
    // removals and inserts at their place in the order. Costs what changed, not what is shown.
    void mergeJobs(std::vector<model::Job> gone, std::vector<model::Job> came);
    // Rows whose selection flips get a change of their selected role only.
    void setSelection(const QSet<QString>& selected);

  Q_SIGNALS:
    void countChanged();

  private:
    // The row of the shown record `job` (as it was shown), or -1.
    int rowOf(const model::Job& job) const;

    std::vector<model::Job> m_jobs;
    QSet<QString> m_selected;
};

} // namespace tarvik::jobs::browser
