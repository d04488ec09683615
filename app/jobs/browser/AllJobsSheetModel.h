#pragma once

#include "jobs/browser/JobFilter.h"
#include "jobs/browser/JobListModel.h"

#include "store/state/SceneState.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace tarvik::model {
class Settings;
}
namespace tarvik::store {
class DataStore;
}

namespace tarvik::jobs::browser {

// What the sheet's presenter gives it: open a job by id, and (optionally) schedule a job like a
// given one. Scheduling is offered only where the second is set.
struct AllJobsSheetActions {
    std::function<void(const QString& jobId)> onSelectJob;
    std::function<void(const model::Job& job)> onScheduleJob;
};

// The all-jobs sheet of one scene: the four filters with their counts, the private-jobs notice,
// first and next pages through the store, the grid size, selection mode with its bulk actions and
// each card's menu. State starts afresh with every presentation (a new model); only the grid size
// is kept, in the application's settings under "jobsGridSize". Every change of a job goes through
// the store, which shows it at once and undoes it on a refusal. Main thread.
class AllJobsSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its presenter")
    Q_PROPERTY(QString filter READ filterText WRITE selectFilter NOTIFY filterChanged)
    Q_PROPERTY(QStringList filterTitles READ filterTitles NOTIFY countsChanged)
    Q_PROPERTY(QString privateNotice READ privateNotice NOTIFY countsChanged)
    Q_PROPERTY(tarvik::jobs::browser::JobListModel* jobs READ jobList CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY listChanged)
    Q_PROPERTY(bool showsEndMarker READ showsEndMarker NOTIFY pagingChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY pagingChanged)
    Q_PROPERTY(QString gridSize READ gridSize WRITE setGridSize NOTIFY gridSizeChanged)
    Q_PROPERTY(bool smallGrid READ smallGrid NOTIFY gridSizeChanged)
    Q_PROPERTY(int columns READ columns NOTIFY gridSizeChanged)
    Q_PROPERTY(bool isSelecting READ isSelecting NOTIFY selectionChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(QString selectionTitle READ selectionTitle NOTIFY selectionChanged)
    Q_PROPERTY(QString selectAllTitle READ selectAllTitle NOTIFY selectionChanged)
    Q_PROPERTY(bool showsBulkBar READ showsBulkBar NOTIFY selectionChanged)
    Q_PROPERTY(QVariantList bulkButtons READ bulkButtons NOTIFY filterChanged)
    Q_PROPERTY(bool canSchedule READ canSchedule NOTIFY actionsChanged)

  public:
    static constexpr qint64 gridSpacing = 8;
    static constexpr QLatin1String gridSizeKey{"jobsGridSize"};

    AllJobsSheetModel(store::DataStore& store, model::Settings& appDefaults, QString sceneId,
                      AllJobsSheetActions actions, QObject* parent = nullptr);

    // --- reads -----------------------------------------------------------------------------------
    JobFilter filter() const { return m_filter; }
    QString filterText() const { return rawValue(m_filter); }
    // The jobs the current filter shows, the latest change first, as the store holds them (a copy
    // of each: the rows are what the sheet keeps).
    std::vector<model::Job> filteredJobs() const { return m_list.jobs(); }
    const std::vector<JobRow>& filteredRows() const { return m_list.rows(); }
    // The scene's job of an id as the store holds it now, while the sheet holds it (under any
    // filter, or none); else null. Valid until the store's next change.
    const model::Job* heldJob(const QString& jobId) const;
    const QString& sceneId() const { return m_sceneId; }
    JobListModel* jobList() { return &m_list; }
    bool isEmpty() const { return m_list.count() == 0; }
    // The server's count when the scene has counts, else the held jobs the filter shows.
    qint64 jobCount(JobFilter filter) const;
    QString filterTitle(JobFilter filter) const;
    QStringList filterTitles() const;
    // "+ 3 private jobs from teammates"; empty when there is nothing to tell.
    QString privateNotice() const;
    bool hasMore(JobFilter filter) const;
    bool showsEndMarker() const { return !isEmpty() && hasMore(m_filter); }
    bool isLoadingMore() const { return m_isLoadingMore; }
    const std::set<JobFilter>& loadedFilters() const { return m_loadedFilters; }
    QString gridSize() const;
    bool smallGrid() const { return gridSize() == QLatin1String("small"); }
    int columns() const { return smallGrid() ? 4 : 2; }
    bool isSelecting() const { return m_isSelecting; }
    const QSet<QString>& selectedJobIds() const { return m_selected; }
    int selectedCount() const { return int(m_selected.size()); }
    QString selectionTitle() const;
    QString selectAllTitle() const;
    bool showsBulkBar() const { return m_isSelecting && !m_selected.isEmpty(); }
    // [{action, title, symbol, destructive}] of the current filter.
    QVariantList bulkButtons() const;
    bool canSchedule() const { return bool(m_actions.onScheduleJob); }
    void setActions(AllJobsSheetActions actions);

    // --- actions ---------------------------------------------------------------------------------
    // The presentation came on screen: the current filter's first page.
    Q_INVOKABLE void shown();
    // A raw value ("Open", …); anything else changes nothing. Empties the selection.
    Q_INVOKABLE void selectFilter(const QString& raw);
    void selectFilter(JobFilter filter);
    Q_INVOKABLE void loadNextPage();
    Q_INVOKABLE void setGridSize(const QString& size);
    Q_INVOKABLE void tapCard(const QString& jobId);
    Q_INVOKABLE void startSelecting();
    Q_INVOKABLE void toggleSelectAll();
    Q_INVOKABLE void exitSelection();
    // "markDone", "markOpen", "archive", "unarchive", "delete".
    Q_INVOKABLE void bulkAction(const QString& action);
    // The card menu of a job: [{action, title, symbol, destructive}] with {divider: true} between
    // its groups; empty in selection mode or for a job not shown.
    Q_INVOKABLE QVariantList cardMenu(const QString& jobId) const;
    // "open", "schedule", "markDone", "markOpen", "archive", "unarchive", "delete".
    Q_INVOKABLE void cardAction(const QString& jobId, const QString& action);

  Q_SIGNALS:
    void filterChanged();
    void countsChanged();
    void listChanged();
    void pagingChanged();
    void gridSizeChanged();
    void selectionChanged();
    // The sheet is to close.
    void dismissRequested();
    void actionsChanged();
    // What the QML presenter hears of the default actions (see JobPages).
    void jobSelected(const QString& jobId);
    void jobScheduled(const QString& jobId);

  private:
    void refresh();
    void applyFilter();
    struct Placed;
    static bool byListing(const Placed& a, const Placed& b);
    // Brings the held and shown jobs up to the store's: every job on both sides, or those of the
    // given ids (written since the last look).
    void relistHeldJobs(const store::JobMap& jobs);
    void mergeHeldJobs(const store::JobMap& jobs, std::vector<QString> ids);
    void announceList(bool wasEmpty);
    void firstPage(JobFilter filter);
    void setSelected(QSet<QString> ids);
    const model::Job* storedJob(const QString& jobId) const;

    store::DataStore& m_store;
    model::Settings& m_defaults;
    QString m_sceneId;
    AllJobsSheetActions m_actions;
    JobFilter m_filter = JobFilter::open;
    bool m_isSelecting = false;
    QSet<QString> m_selected;
    bool m_isLoadingMore = false;
    std::map<JobFilter, bool> m_hasMore;
    std::set<JobFilter> m_loadedFilters;
    std::optional<store::JobCounts> m_counts;
    // The scene's jobs as last merged: where each stands in the listing and which filters show
    // it. Their fields are read from the store; a copy of the jobs (or of the store's map, which
    // would make its next write copy every job) would cost each opening what the scene holds.
    struct Placed {
        JobRow row;
        std::uint8_t filters = 0; // bit f: allJobFilters[f] shows it
    };
    QHash<QString, Placed> m_heldJobs;
    std::vector<Placed> m_sceneJobs;                         // the held jobs, in listing order
    std::array<qint64, allJobFilters.size()> m_heldCounts{}; // the held jobs each filter shows
    store::JobMap::Mark m_heldMark;                          // where the store's map stood then
    JobListModel m_list;
};

} // namespace tarvik::jobs::browser
