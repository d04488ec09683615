/*
 * Keeps an ordered, filtered list of one scene's jobs in step with the store and carries out the
 * user's acts on them. Each store revision runs refresh(), which either rebuilds the listing or
 * merges just the jobs written since the last mark. Both ways keep three views of the same jobs in
 * agreement: the map by id, the ordered vector and the counts per filter. The list model receives
 * the rows of the chosen filter. Coroutines that come back to the sheet after a wait hold a
 * guarded pointer, because the sheet may be gone by then.
 */
#include "jobs/browser/AllJobsSheetModel.h"

#include "jobs/browser/JobAction.h"

#include "model/async/Launch.h"
#include "model/core/Settings.h"
#include "store/DataStore.h"
#include "store/edits/JobEdits.h"

#include <QVariantMap>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::jobs::browser {

namespace {

using A = JobAction;

// The action travels to QML as the enum's text and comes back through enumFromText() in
// bulkAction() and cardAction().
QVariantMap entry(JobAction action, const QString& title, const QString& symbol, bool destructive = false) {
    return {{u"action"_s, model::enumQText(action)},
            {u"title"_s, title},
            {u"symbol"_s, symbol},
            {u"destructive"_s, destructive}};
}

QVariantMap divider() {
    return {{u"divider"_s, true}};
}

// A bulk change that the store shows at once; its refusal is the store's to undo and to log.
QCoro::Task<void> quietly(QCoro::Task<void> change) {
    // The task was taken by value, so it lives in this coroutine's frame until it ends; its
    // exceptions stop here.
    try {
        co_await std::move(change);
    } catch (...) {
    }
}

} // namespace

AllJobsSheetModel::AllJobsSheetModel(store::DataStore& store, model::Settings& appDefaults, QString sceneId,
                                     AllJobsSheetActions actions, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_defaults(appDefaults)
    , m_sceneId(std::move(sceneId))
    , m_actions(std::move(actions))
    , m_list([this](const QString& id) { return storedJob(id); }) {
    // Having this model as the receiver ends both connections with it; the store and the settings
    // are held by reference and must outlive it.
    connect(&m_store, &store::DataStore::revisionChanged, this, &AllJobsSheetModel::refresh);
    connect(&m_defaults, &model::Settings::keyChanged, this, [this](const QString& key) {
        if (key == gridSizeKey)
            Q_EMIT gridSizeChanged();
    });
    // Jobs the store already holds send no signal for this new sheet, so they are listed here
    // once.
    refresh();
}

void AllJobsSheetModel::setActions(AllJobsSheetActions actions) {
    m_actions = std::move(actions);
    Q_EMIT actionsChanged();
}

// --- reads -----------------------------------------------------------------------------------------

void AllJobsSheetModel::refresh() {
    // May come back empty; jobCount() then falls back on the counts of the held jobs.
    m_counts = m_store.jobCounts(m_sceneId);
    // Stands in for a scene the store does not hold, so the steps below need no separate case and
    // the listed jobs simply go.
    static const store::JobMap none;
    const store::SceneState* held = m_store.state(m_sceneId);
    const store::JobMap& jobs = held ? held->jobs : none;
    // Read before the list changes, so that announceList() can tell whether it became empty or
    // stopped being so.
    const bool wasEmpty = isEmpty();
    // No value means the changes since the mark cannot be told, which calls for a full relisting;
    // an empty set leaves the rows untouched.
    const auto written = jobs.writtenSince(m_heldMark);
    if (!written)
        relistHeldJobs(jobs);
    else if (!written->empty())
        mergeHeldJobs(jobs, *written);
    m_heldMark = jobs.mark();
    // Runs even when no job was written, because the store's counts read above may have changed by
    // themselves.
    announceList(wasEmpty);
}

namespace {

// Packs the filters that show a job into bits, one for each position in allJobFilters: a job shown
// by the first and third gets 1 + 4 = 5. Eight filters are the most that fit.
std::uint8_t filtersOf(const model::Job& job) {
    std::uint8_t filters = 0;
    for (std::size_t f = 0; f < allJobFilters.size(); ++f) {
        if (showsJob(allJobFilters[f], job))
            filters |= std::uint8_t(1U << f);
    }
    return filters;
}

// Uses the enum's value where filtersOf() uses the position in allJobFilters. The two agree only
// while that array lists the filters in enum order from 0; the held counts rely on the same match.
std::uint8_t bitOf(JobFilter filter) {
    return std::uint8_t(1U << std::size_t(filter));
}

} // namespace

// The one order behind every sort and binary search here. m_sceneJobs must stay sorted by it, or
// the searches in mergeHeldJobs() land on wrong places.
bool AllJobsSheetModel::byListing(const Placed& a, const Placed& b) {
    return listedBefore(a.row, b.row);
}

// Builds the map, the counts and the order anew from the store's jobs, at the cost of a full sort.
void AllJobsSheetModel::relistHeldJobs(const store::JobMap& jobs) {
    std::vector<Placed> listed;
    listed.reserve(std::size_t(jobs.size()));
    for (auto it = jobs.cbegin(); it != jobs.cend(); ++it)
        listed.push_back({JobRow::of(it.value()), filtersOf(it.value())});
    std::sort(listed.begin(), listed.end(), byListing);
    m_heldJobs.clear();
    m_heldJobs.reserve(qsizetype(listed.size()));
    m_heldCounts = {};
    for (const Placed& job : listed) {
        m_heldJobs.insert(job.row.id, job);
        for (std::size_t f = 0; f < allJobFilters.size(); ++f) {
            if (job.filters & (1U << f))
                ++m_heldCounts[f];
        }
    }
    // Every job on both sides counts as written: the shown rows as they were go, or take their
    // new values where they stay, and the rest arrive.
    const std::uint8_t shown = bitOf(m_filter);
    std::vector<JobRow> goneRows;
    std::vector<JobRow> cameRows;
    // Reads the old listing with its old filter bits, so it has to run before m_sceneJobs is
    // replaced below.
    for (const Placed& job : m_sceneJobs) {
        if (job.filters & shown)
            goneRows.push_back(job.row);
    }
    for (const Placed& job : listed) {
        if (job.filters & shown)
            cameRows.push_back(job.row);
    }
    m_sceneJobs = std::move(listed);
    m_list.mergeRows(std::move(goneRows), std::move(cameRows));
}

// Updates the listing for the given ids alone: the former entries are taken out, then the present
// ones put in, and the list model is told of both. Untouched jobs are neither rebuilt nor sorted
// again.
void AllJobsSheetModel::mergeHeldJobs(const store::JobMap& jobs, std::vector<QString> ids) {
    // An id may be given twice; left in, it would be taken out and counted twice.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());

    // What went or was written (as it was placed) and what arrived or was written (as it is now),
    // with the places in the listing order of those that went. A written job counts as changed:
    // its former fields are not kept to compare.
    std::vector<Placed> gone;
    std::vector<Placed> came;
    std::vector<std::size_t> goneAt;
    for (const QString& id : ids) {
        const auto old = m_heldJobs.constFind(id);
        const auto now = jobs.constFind(id);
        if (old != m_heldJobs.cend()) {
            // Searches with the former values, since the vector is still sorted by those.
            // lower_bound gives the first of equals, so this counts on listedBefore telling any
            // two jobs apart.
            const auto at = std::lower_bound(m_sceneJobs.begin(), m_sceneJobs.end(), *old, byListing);
            goneAt.push_back(std::size_t(at - m_sceneJobs.begin()));
            gone.push_back(*old);
        }
        // An id found on both sides was rewritten and both goes and comes; one found on neither
        // side is passed over.
        if (now != jobs.cend())
            came.push_back({JobRow::of(now.value()), filtersOf(now.value())});
    }
    if (gone.empty() && came.empty())
        return;

    // Out of the order in one pass from the first place that goes.
    if (!goneAt.empty()) {
        // Closes the gaps by moving the kept rows left. From a b c d e f with places 1 and 3
        // going, c, e and f move to 1, 2 and 3, and the vector shrinks to 4. The first row visited
        // is one that goes, so no row is moved onto itself.
        std::sort(goneAt.begin(), goneAt.end());
        std::size_t to = goneAt.front();
        std::size_t next = 0;
        for (std::size_t from = goneAt.front(); from < m_sceneJobs.size(); ++from) {
            if (next < goneAt.size() && goneAt[next] == from) {
                ++next;
                continue;
            }
            m_sceneJobs[to++] = std::move(m_sceneJobs[from]);
        }
        m_sceneJobs.resize(to);
    }
    // One job can count under several filters, so every set bit takes the step.
    const auto tally = [this](const Placed& job, qint64 step) {
        for (std::size_t f = 0; f < allJobFilters.size(); ++f) {
            if (job.filters & (1U << f))
                m_heldCounts[f] += step;
        }
    };
    // Removal must come before insertion: a rewritten job is in both lists and would otherwise
    // vanish from the map. Its old bits leave the counts here and its new bits enter them below.
    for (const Placed& job : gone) {
        tally(job, -1);
        m_heldJobs.remove(job.row.id);
    }
    m_heldJobs.reserve(m_heldJobs.size() + qsizetype(came.size()));
    for (const Placed& job : came) {
        tally(job, 1);
        m_heldJobs.insert(job.row.id, job);
    }

    // Into the order: each arrival's place is found, then the rows after the first place move once.
    std::vector<Placed> arrived = came;
    // Sorts a copy; `came` keeps its own rows for the list model at the end.
    std::sort(arrived.begin(), arrived.end(), byListing);
    // Places refer to the vector before it grows. As the arrivals are sorted, their places do not
    // decrease, which the backward pass below relies on.
    std::vector<std::size_t> places;
    places.reserve(arrived.size());
    for (const Placed& job : arrived)
        places.push_back(std::size_t(
            std::upper_bound(m_sceneJobs.begin(), m_sceneJobs.end(), job, byListing) - m_sceneJobs.begin()));
    std::size_t from = m_sceneJobs.size();
    m_sceneJobs.resize(m_sceneJobs.size() + arrived.size());
    // Works from the last arrival to the first, shifting each block of rows by the number of
    // arrivals that precede it. With a c e and arrivals b at 1 and d at 2: e moves to 4, d lands
    // at 3, c moves to 2, b lands at 1.
    for (std::size_t k = arrived.size(); k-- > 0;) {
        const std::size_t place = places[k];
        // Source and target can overlap to the right, so the block is copied from its end.
        std::move_backward(m_sceneJobs.begin() + std::ptrdiff_t(place),
                           m_sceneJobs.begin() + std::ptrdiff_t(from),
                           m_sceneJobs.begin() + std::ptrdiff_t(from + k + 1));
        m_sceneJobs[place + k] = std::move(arrived[k]);
        from = place;
    }

    // The shown rows of what went and came.
    const std::uint8_t shown = bitOf(m_filter);
    std::vector<JobRow> goneRows;
    std::vector<JobRow> cameRows;
    // Each side is judged by its own bits. A job that moves from one filter to another is thus
    // only gone for the first and only come for the second. The rows can be moved out, as this is
    // their last use.
    for (Placed& job : gone) {
        if (job.filters & shown)
            goneRows.push_back(std::move(job.row));
    }
    for (Placed& job : came) {
        if (job.filters & shown)
            cameRows.push_back(std::move(job.row));
    }
    m_list.mergeRows(std::move(goneRows), std::move(cameRows));
}

void AllJobsSheetModel::applyFilter() {
    const bool wasEmpty = isEmpty();
    const std::uint8_t filter = bitOf(m_filter);
    std::vector<JobRow> shown;
    // The held count for a filter is the number of jobs carrying its bit, so this reserves exactly
    // what the loop adds.
    shown.reserve(std::size_t(m_heldCounts[std::size_t(m_filter)]));
    // m_sceneJobs is already in listing order, so the picked rows need no sort.
    for (const Placed& job : m_sceneJobs) {
        if (job.filters & filter)
            shown.push_back(job.row);
    }
    m_list.setRows(std::move(shown));
    announceList(wasEmpty);
}

void AllJobsSheetModel::announceList(bool wasEmpty) {
    Q_EMIT countsChanged();
    // The paging signal goes out only when the list turned empty or stopped being empty; the other
    // signals go out each time.
    if (wasEmpty != isEmpty())
        Q_EMIT pagingChanged();
    Q_EMIT listChanged();
    Q_EMIT selectionChanged(); // "Deselect All" follows the shown list
}

qint64 AllJobsSheetModel::jobCount(JobFilter filter) const {
    // The store's counts win when there are any; the held counts cover just the jobs loaded so
    // far.
    if (m_counts) {
        switch (filter) {
        case JobFilter::open:
            return m_counts->open;
        case JobFilter::done:
            return m_counts->done;
        case JobFilter::sessions:
            return m_counts->activity;
        case JobFilter::archived:
            return m_counts->archived;
        }
    }
    return m_heldCounts[std::size_t(filter)];
}

QString AllJobsSheetModel::filterTitle(JobFilter filter) const {
    const qint64 count = jobCount(filter);
    // A count below 1 leaves the bare name; 12 adds a space and "12".
    return count < 1 ? rawValue(filter) : rawValue(filter) + u' ' + QString::number(count);
}

QStringList AllJobsSheetModel::filterTitles() const {
    QStringList titles;
    for (JobFilter f : allJobFilters)
        titles << filterTitle(f);
    return titles;
}

QString AllJobsSheetModel::privateNotice() const {
    if (!m_counts || m_counts->privateHidden < 1)
        return {};
    // 1 gives "+ 1 private job from teammates", 3 gives "+ 3 private jobs from teammates".
    const qint64 n = m_counts->privateHidden;
    return u"+ "_s + QString::number(n) + u" private job"_s + (n == 1 ? QString() : u"s"_s) +
           u" from teammates"_s;
}

bool AllJobsSheetModel::hasMore(JobFilter filter) const {
    const auto found = m_hasMore.find(filter);
    // A filter that has had no answer yet counts as having more, so paging is open until a load
    // says otherwise.
    return found == m_hasMore.end() || found->second;
}

QString AllJobsSheetModel::gridSize() const {
    return m_defaults.text(gridSizeKey).value_or(u"medium"_s);
}

QString AllJobsSheetModel::selectionTitle() const {
    if (!m_isSelecting || m_selected.isEmpty())
        return {};
    return QString::number(m_selected.size()) + u" Selected"_s;
}

QString AllJobsSheetModel::selectAllTitle() const {
    const auto& shown = filteredRows();
    // The empty check is needed because all_of is true for no rows, which would offer "Deselect
    // All" on an empty list.
    const bool all = !shown.empty() && std::all_of(shown.begin(), shown.end(), [this](const JobRow& row) {
        return m_selected.contains(row.id);
    });
    return all ? u"Deselect All"_s : u"Select All"_s;
}

QVariantList AllJobsSheetModel::bulkButtons() const {
    // Deleting in bulk is offered for archived jobs alone, and sessions have no bulk actions.
    switch (m_filter) {
    case JobFilter::open:
        return {entry(A::MarkDone, u"Mark Done"_s, u"checkmark.circle"_s),
                entry(A::Archive, u"Archive"_s, u"archivebox"_s)};
    case JobFilter::done:
        return {entry(A::MarkOpen, u"Mark Open"_s, u"arrow.uturn.backward.circle"_s),
                entry(A::Archive, u"Archive"_s, u"archivebox"_s)};
    case JobFilter::sessions:
        return {};
    case JobFilter::archived:
        return {entry(A::Unarchive, u"Unarchive"_s, u"tray.and.arrow.up"_s),
                entry(A::Delete, u"Delete"_s, u"trash"_s, true)};
    }
    return {};
}

// The pointer leads into the store's own map: use it at once and do not keep it across a change of
// the store.
const model::Job* AllJobsSheetModel::storedJob(const QString& jobId) const {
    const store::SceneState* held = m_store.state(m_sceneId);
    if (!held)
        return nullptr;
    const auto found = held->jobs.constFind(jobId);
    return found == held->jobs.cend() ? nullptr : &found.value();
}

const model::Job* AllJobsSheetModel::heldJob(const QString& jobId) const {
    // Null unless the job was there at the last refresh and the store still holds it now.
    return m_heldJobs.contains(jobId) ? storedJob(jobId) : nullptr;
}

// --- paging ----------------------------------------------------------------------------------------

void AllJobsSheetModel::shown() {
    // Showing the sheet again loads nothing, since firstPage() passes over a filter it has already
    // asked for.
    firstPage(m_filter);
}

void AllJobsSheetModel::firstPage(JobFilter filter) {
    if (m_loadedFilters.contains(filter))
        return;
    // Marked before the load starts, so a quick switch away and back does not start a second one.
    m_loadedFilters.insert(filter);
    // Not cancelled by a later filter switch: the page ends and answers for its own filter.
    auto load = [](QPointer<AllJobsSheetModel> self, store::DataStore& store, QString sceneId,
                   JobFilter filter) -> QCoro::Task<void> {
        // All the coroutine needs comes in as parameters, which live in its frame; captures would
        // die with the lambda when the function returns.
        const bool more = co_await store.loadMoreJobs(sceneId, serverWord(filter), 0);
        if (!self)
            co_return;
        self->m_hasMore[filter] = more;
        Q_EMIT self->pagingChanged();
    };
    model::launch(this, load(QPointer<AllJobsSheetModel>(this), m_store, m_sceneId, filter),
                  u"[AllJobsSheet] first page"_s);
}

void AllJobsSheetModel::loadNextPage() {
    // One flag serves all filters, so a next page still loading for one filter holds back the next
    // page of another.
    if (m_isLoadingMore)
        return;
    if (!hasMore(m_filter))
        return;
    m_isLoadingMore = true;
    Q_EMIT pagingChanged();
    // Filter and offset are fixed now, because the user may switch filters during the wait. With
    // 40 rows shown, the page is asked for from offset 40.
    const JobFilter filter = m_filter;
    const qint64 offset = qint64(filteredRows().size());
    auto load = [](QPointer<AllJobsSheetModel> self, store::DataStore& store, QString sceneId,
                   JobFilter filter, qint64 offset) -> QCoro::Task<void> {
        const bool more = co_await store.loadMoreJobs(sceneId, serverWord(filter), offset);
        if (!self)
            co_return;
        self->m_hasMore[filter] = more;
        self->m_isLoadingMore = false;
        Q_EMIT self->pagingChanged();
    };
    model::launch(this, load(QPointer<AllJobsSheetModel>(this), m_store, m_sceneId, filter, offset),
                  u"[AllJobsSheet] next page"_s);
}

// --- filter, grid ----------------------------------------------------------------------------------

void AllJobsSheetModel::selectFilter(const QString& raw) {
    // Text that names no filter is ignored.
    if (const auto f = jobFilterFromRaw(raw))
        selectFilter(*f);
}

void AllJobsSheetModel::selectFilter(JobFilter filter) {
    if (filter == m_filter)
        return;
    // Set first, because applyFilter(), bulkButtons() and hasMore() calls for the current filter
    // depend on it. The selection is cleared before the rows change, so no job of the former
    // filter stays selected out of sight.
    m_filter = filter;
    setSelected({});
    Q_EMIT filterChanged();
    applyFilter(); // the held jobs are those of the last store change
    Q_EMIT pagingChanged();
    firstPage(filter);
}

void AllJobsSheetModel::setGridSize(const QString& size) {
    // An unset value equals no size, so choosing "medium" then is still written although
    // gridSize() already shows it.
    if (m_defaults.text(gridSizeKey) == size)
        return;
    m_defaults.setText(gridSizeKey, size);
    Q_EMIT gridSizeChanged();
}

// --- selection -------------------------------------------------------------------------------------

void AllJobsSheetModel::setSelected(QSet<QString> ids) {
    // Keeps m_selected and the list model's marks equal; an unchanged set ends here without a
    // signal.
    if (ids == m_selected)
        return;
    m_selected = std::move(ids);
    m_list.setSelection(m_selected);
    Q_EMIT selectionChanged();
}

void AllJobsSheetModel::tapCard(const QString& jobId) {
    if (!m_isSelecting) {
        if (m_actions.onSelectJob)
            m_actions.onSelectJob(jobId);
        return;
    }
    QSet<QString> next = m_selected;
    // remove() reports false for an id that was not selected, which makes the tap a toggle. It
    // works on a copy so that setSelected() can compare old with new.
    if (!next.remove(jobId))
        next.insert(jobId);
    setSelected(std::move(next));
}

void AllJobsSheetModel::startSelecting() {
    if (m_isSelecting)
        return;
    m_isSelecting = true;
    Q_EMIT selectionChanged();
}

void AllJobsSheetModel::toggleSelectAll() {
    // Decides by the button's own text, so the literal must match the one in selectAllTitle().
    if (selectAllTitle() == u"Deselect All"_s) {
        setSelected({});
        return;
    }
    // Takes the rows shown at this moment; jobs on pages not yet loaded are left out.
    QSet<QString> all;
    for (const JobRow& row : filteredRows())
        all.insert(row.id);
    setSelected(std::move(all));
}

void AllJobsSheetModel::exitSelection() {
    const bool was = m_isSelecting;
    m_isSelecting = false;
    // Clears the marks directly instead of through setSelected(), so that one signal covers both
    // the mode and the ids.
    m_list.setSelection({});
    const bool had = !m_selected.isEmpty();
    m_selected.clear();
    if (was || had)
        Q_EMIT selectionChanged();
}

void AllJobsSheetModel::bulkAction(const QString& actionText) {
    const auto action = model::enumFromText<JobAction>(actionText);
    if (m_selected.isEmpty() || !action)
        return;
    // A copy, because exitSelection() below empties m_selected.
    const QSet<QString> ids = m_selected;
    if (*action == A::Delete) {
        // The selection and the bar stay until the deletes have ended.
        auto remove = [](QPointer<AllJobsSheetModel> self, store::DataStore& store,
                         QSet<QString> ids) -> QCoro::Task<void> {
            co_await store.removeJob(std::move(ids));
            if (self)
                self->exitSelection();
        };
        model::launch(this, remove(QPointer<AllJobsSheetModel>(this), m_store, ids),
                      u"[AllJobsSheet] delete"_s);
        return;
    }
    // Called on the spot to pick the store's task. An action without a bulk change gets a task
    // that ends at once, so there is a valid one to launch in every case.
    QCoro::Task<void> change = [&]() -> QCoro::Task<void> {
        switch (*action) {
        case A::MarkDone:
            return m_store.markJobsDone(ids);
        case A::MarkOpen:
            return m_store.markJobsActive(ids);
        case A::Archive:
            return m_store.archiveJobs(ids);
        case A::Unarchive:
            return m_store.unarchiveJobs(ids);
        default:
            return []() -> QCoro::Task<void> { co_return; }();
        }
    }();
    // Runs on the store, as nothing in the task touches this sheet; the selection then ends
    // without waiting, unlike for a delete.
    model::launch(&m_store, quietly(std::move(change)), u"[AllJobsSheet] bulk change"_s);
    exitSelection();
}

// --- card menu -------------------------------------------------------------------------------------

QVariantList AllJobsSheetModel::cardMenu(const QString& jobId) const {
    // While selecting, a card has no menu; its tap toggles the selection instead.
    if (m_isSelecting)
        return {};
    const model::Job* job = heldJob(jobId);
    if (!job)
        return {};
    QVariantList menu{entry(A::Open, u"Open Job"_s, u"arrow.right.circle"_s)};
    // Offered only for a finished job and only when the opener has given a handler.
    if (job->isDone() && m_actions.onScheduleJob)
        menu << entry(A::Schedule, u"Schedule this"_s, u"clock"_s);
    menu << divider();
    // An archived job has to be unarchived before its menu offers marking it done or open.
    if (job->isArchived) {
        menu << entry(A::Unarchive, u"Unarchive"_s, u"tray.and.arrow.up"_s);
    } else {
        if (job->status == model::JobStatus::done)
            menu << entry(A::MarkOpen, u"Mark Open"_s, u"arrow.uturn.backward.circle"_s);
        else
            menu << entry(A::MarkDone, u"Mark Done"_s, u"checkmark.circle"_s);
        menu << entry(A::Archive, u"Archive"_s, u"archivebox"_s);
    }
    menu << divider() << entry(A::Delete, u"Delete"_s, u"trash"_s, true);
    return menu;
}

void AllJobsSheetModel::cardAction(const QString& jobId, const QString& actionText) {
    // Looked up again, since the job may have gone while its menu was open.
    const model::Job* held = heldJob(jobId);
    const auto action = model::enumFromText<JobAction>(actionText);
    if (!held || !action)
        return;
    // A copy: the store's changes below replace the job it points at.
    const model::Job job = *held;
    switch (*action) {
    case A::Open:
        if (m_actions.onSelectJob)
            m_actions.onSelectJob(job.id);
        break;
    case A::Schedule: {
        if (!m_actions.onScheduleJob)
            return;
        // Copied before the signal: closing the sheet may destroy this model or its actions, and
        // after the signal only local values are used.
        const auto schedule = m_actions.onScheduleJob;
        Q_EMIT dismissRequested();
        schedule(job);
        break;
    }
    case A::MarkDone:
    // Both entries lead to the same toggle, so the store goes by the copied job and not by which
    // of the two was chosen.
    case A::MarkOpen:
        m_store.toggleJobDone(job);
        break;
    case A::Archive:
        m_store.archiveJob(job);
        break;
    case A::Unarchive:
        m_store.unarchiveJob(job);
        break;
    case A::Delete:
        // Goes through quietly(), so a failed delete does not throw out of the launched task.
        model::launch(&m_store, quietly(m_store.deleteJob(job)), u"[AllJobsSheet] delete job"_s);
        break;
    default:
        break; // entries of the job page only
    }
}

} // namespace tarvik::jobs::browser
