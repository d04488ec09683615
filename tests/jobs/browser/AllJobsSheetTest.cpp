// The all-jobs sheet: which jobs each filter lists, counts and titles, the private-jobs notice,
// first and next pages, selection with its bulk actions, and the card menu.
#include "BrowserFixture.h"

#include "jobs/browser/AllJobsSheetModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace tarvik::jobs::browser::testing {
namespace {

using model::JobStatus;

// Keeps the order of the jobs, so comparing the result checks the sorting as well as the content.
QStringList idsOf(const std::vector<model::Job>& jobs) {
    QStringList ids;
    for (const auto& j : jobs)
        ids << j.id;
    return ids;
}

// Turns each divider into "-", so a comparison also pins where the menu's groups begin and end.
QStringList actionsOf(const QVariantList& entries) {
    QStringList out;
    for (const auto& e : entries) {
        const auto m = e.toMap();
        out << (m.value(u"divider"_s).toBool() ? u"-"_s : m.value(u"action"_s).toString());
    }
    return out;
}

// Adds a sheet to the browser fixture and records what its callbacks get. The tester is declared
// after the sheet so that it is destroyed first, while the list it watches still exists.
class AllJobsSheetTest : public BrowserTest {
  protected:
    std::unique_ptr<AllJobsSheetModel> sheet;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QStringList selectedJobs;
    QStringList scheduledJobs;

    // Replaces the sheet of an earlier call, so a reference returned before is invalid after the
    // next call.
    AllJobsSheetModel& makeSheet(bool canSchedule = true) {
        AllJobsSheetActions actions;
        actions.onSelectJob = [this](const QString& id) { selectedJobs << id; };
        // Leaving the callback unset is how a sheet without a scheduler is made; its menus then
        // offer no scheduling.
        if (canSchedule)
            actions.onScheduleJob = [this](const model::Job& j) { scheduledJobs << j.id; };
        sheet = std::make_unique<AllJobsSheetModel>(*store, app, q("s1"), std::move(actions));
        // Watches the list for the whole test and aborts on a broken model rule, such as a row
        // change announced wrongly. Tests that never mention rows are covered by this too.
        tester = std::make_unique<QAbstractItemModelTester>(
            sheet->jobList(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        return *sheet;
    }
    // Writes straight into the store, one job at a time, without a request to the server.
    void hold(std::vector<model::Job> list) {
        for (const auto& j : list)
            store->upsertJob(j);
    }
    QList<Request> pageRequests() { return server.requestsTo("GET", q("/api/jobs")); }
    // Waits for at least count list requests and for the sheet to finish loading. Since more
    // requests would pass as well, tests check the exact number afterwards.
    bool pagesSettled(AllJobsSheetModel& s, std::size_t count) {
        return waitUntil([&] { return std::size_t(pageRequests().size()) >= count && !s.isLoadingMore(); }) &&
               quiet();
    }
};

TEST_F(AllJobsSheetTest, EachFilterListsItsJobsNewestFirst) {
    startStore();
    struct Case {
        const char* id;
        JobStatus status;
        std::optional<QString> origin;
        bool archived;
        std::optional<QString> runStatus;
        // Raw filter names; an empty list means the job shows under no filter at all.
        QStringList filters; // where it shows
    };
    // The origin counts before the archive flag and the status: "tool" is done and archived yet
    // shows just under Sessions. The archive flag in turn counts before the status, as
    // "doneArchived" is missing from Done.
    const std::vector<Case> cases{
        {"plain", JobStatus::active, std::nullopt, false, std::nullopt, {u"Open"_s}},
        {"finished", JobStatus::done, std::nullopt, false, std::nullopt, {u"Done"_s}},
        // The run says completed, the stored status does not.
        {"ran", JobStatus::active, std::nullopt, false, u"completed"_s, {u"Open"_s}},
        {"doneArchived", JobStatus::done, std::nullopt, true, std::nullopt, {u"Archived"_s}},
        {"openArchived", JobStatus::active, std::nullopt, true, std::nullopt, {u"Archived"_s}},
        {"scheduled", JobStatus::active, u"schedule"_s, false, std::nullopt, {}},
        {"tool", JobStatus::done, u"mcp"_s, true, std::nullopt, {u"Sessions"_s}},
        {"system", JobStatus::active, u"system"_s, false, std::nullopt, {u"Sessions"_s}},
        // Only the exact words hide a job.
        {"web", JobStatus::active, u"Schedule"_s, false, std::nullopt, {u"Open"_s}},
    };
    double updated = 100;
    for (const auto& c : cases) {
        // Each job is 10 newer than the one before, from 110 upwards, so the last row of the table
        // is the newest.
        auto j = heldJob(c.id, updated += 10, c.status, c.origin, c.archived);
        j.runStatus = c.runStatus;
        store->upsertJob(j);
    }
    AllJobsSheetModel& s = makeSheet();
    // One sheet goes through all the filters, so a list left over from the previous filter would
    // show up as a mismatch.
    for (JobFilter f : allJobFilters) {
        s.selectFilter(f);
        QStringList expected;
        // Newest first is the table read backwards.
        for (auto it = cases.rbegin(); it != cases.rend(); ++it) {
            if (it->filters.contains(rawValue(f)))
                expected << q(it->id);
        }
        EXPECT_EQ(idsOf(s.filteredJobs()), expected) << rawValue(f).toStdString();
    }
    EXPECT_FALSE(jobFilterFromRaw(u"open"_s)); // raw values are exact
}

// Each store change reaches the shown rows as what changed: the list matches a sheet made anew,
// a value change stays a value change in its row, and nothing is reset.
TEST_F(AllJobsSheetTest, StoreChangesMergeIntoTheShownRows) {
    startStore();
    hold({heldJob("a", 500), heldJob("b", 400), heldJob("c", 300), heldJob("d", 200), heldJob("e", 100)});
    AllJobsSheetModel& s = makeSheet();
    QAbstractItemModel* list = s.jobList();
    struct Counts {
        int inserted = 0, removed = 0, changed = 0, resets = 0;
    } seen;
    // Adds up rows and not signals, so three new rows count as 3 whether they arrive in one block
    // or apart.
    QObject::connect(list, &QAbstractItemModel::rowsInserted,
                     [&](auto, int f, int l) { seen.inserted += l - f + 1; });
    QObject::connect(list, &QAbstractItemModel::rowsRemoved,
                     [&](auto, int f, int l) { seen.removed += l - f + 1; });
    // Counts signals here, not rows: one change may cover several rows and still count as 1.
    QObject::connect(list, &QAbstractItemModel::dataChanged, [&] { ++seen.changed; });
    QObject::connect(list, &QAbstractItemModel::modelReset, [&] { ++seen.resets; });
    // Copies the scene, takes the jobs out of the copy and applies it whole, so all of them go in
    // a single store change.
    const auto without = [this](std::initializer_list<const char*> ids) {
        store::SceneState held = *store->state(q("s1"));
        for (const char* id : ids)
            held.jobs.remove(q(id));
        store->applySceneState(q("s1"), std::move(held), u"test"_s);
    };
    // Changes the title and leaves the update time alone, so the job has no reason to move.
    const auto retitled = [](model::Job j) {
        j.title = u"Renamed"_s;
        return j;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<const char*> shown;
        Counts expected;
    };
    // The cases run in order on the same sheet, and each starts from the rows the one before left
    // behind. Inserting or moving a case changes what the later ones must expect. A job that moves
    // counts as one row removed and one inserted, as when "d" goes from 200 to 700.
    const std::vector<Case> cases{
        {"a new job on top",
         [&] { hold({heldJob("f", 600)}); },
         {"f", "a", "b", "c", "d", "e"},
         {1, 0, 0, 0}},
        {"new jobs between and at the end",
         [&] {
             // 350 and 340 both fall between "b" at 400 and "c" at 300, while 50 goes below "e" at
             // 100. One batch thus covers a gap and the end.
             hold({heldJob("g", 350), heldJob("h", 50), heldJob("i", 340)});
         },
         {"f", "a", "b", "g", "i", "c", "d", "e", "h"},
         {3, 0, 0, 0}},
        {"a value change in place",
         [&] { hold({retitled(heldJob("c", 300))}); },
         {"f", "a", "b", "g", "i", "c", "d", "e", "h"},
         {0, 0, 1, 0}},
        {"a newer change moves its job up",
         [&] { hold({heldJob("d", 700)}); },
         {"d", "f", "a", "b", "g", "i", "c", "e", "h"},
         {1, 1, 0, 0}},
        {"an archived job leaves the open list",
         [&] { hold({heldJob("b", 400, JobStatus::active, std::nullopt, true)}); },
         {"d", "f", "a", "g", "i", "c", "e", "h"},
         {0, 1, 0, 0}},
        {"jobs that go",
         [&] {
             // "f" and "a" are neighbours and "h" is the last row, so the removal covers both a
             // block and a single row.
             without({"f", "a", "h"});
         },
         {"d", "g", "i", "c", "e"},
         {0, 3, 0, 0}},
        {"equal times keep one order",
         [&] {
             // All three jobs at 350 end up ordered by id, g, j, k, although "k" is written before
             // "j". Without such a tie-break equal times could change places between updates.
             hold({heldJob("k", 350), heldJob("j", 350)});
         },
         {"d", "g", "j", "k", "i", "c", "e"},
         {2, 0, 0, 0}},
        {"a store change that leaves the jobs alone",
         [&] { store->bumpRevision(); },
         {"d", "g", "j", "k", "i", "c", "e"},
         {0, 0, 0, 0}},
        // A map of its own, whose writes no one saw: every job is looked at again, and the rows
        // that keep their places take their values in one change.
        {"the jobs replaced whole",
         [&] {
             store::SceneState held = *store->state(q("s1"));
             // Takes the entries out as a plain hash, changes one title and puts the hash back as
             // a new map. The job ids and times are the same, so no row may come or go.
             QHash<QString, model::Job> jobs = held.jobs.entries();
             jobs[q("g")].title = u"Renamed again"_s;
             held.jobs = std::move(jobs);
             store->applySceneState(q("s1"), std::move(held), u"test"_s);
         },
         {"d", "g", "j", "k", "i", "c", "e"},
         {0, 0, 1, 0}},
    };
    for (const auto& c : cases) {
        // Resets the counters in place, because the connected lambdas hold a reference to this
        // very object.
        seen = {};
        // The checks follow at once without waiting, so a store change has to reach the rows
        // before the call returns.
        c.change();
        QStringList expected;
        for (const char* id : c.shown)
            expected << q(id);
        EXPECT_EQ(idsOf(s.filteredJobs()), expected) << c.what;
        // A sheet made now sorts and filters from scratch, which gives a second answer that does
        // not depend on the merging. Any drift between the two shows here.
        AllJobsSheetModel fresh(*store, app, q("s1"), {});
        EXPECT_EQ(idsOf(s.filteredJobs()), idsOf(fresh.filteredJobs())) << c.what;
        EXPECT_EQ(s.filteredJobs(), fresh.filteredJobs()) << c.what; // the values too
        EXPECT_EQ(seen.inserted, c.expected.inserted) << c.what;
        EXPECT_EQ(seen.removed, c.expected.removed) << c.what;
        EXPECT_EQ(seen.changed, c.expected.changed) << c.what;
        // After a reset a view has to start over with all its rows, so none is allowed in any
        // case.
        EXPECT_EQ(seen.resets, 0) << c.what;
    }
}

TEST_F(AllJobsSheetTest, CountsTitlesAndTheNotice) {
    startStore();
    // One open and two done jobs; the titles of the two filters with no jobs carry no number.
    hold({heldJob("a", 10), heldJob("b", 20, JobStatus::done), heldJob("c", 30, JobStatus::done)});
    AllJobsSheetModel& s = makeSheet();
    // Counted from the held jobs without server counts.
    EXPECT_EQ(s.filterTitles(), (QStringList{u"Open 1"_s, u"Done 2"_s, u"Sessions"_s, u"Archived"_s}));
    EXPECT_EQ(s.privateNotice(), QString());

    struct Case {
        qint64 privateHidden;
        QString notice;
    };
    // Covers no notice at zero, the singular at one and the plural from two.
    for (const Case& c : {Case{0, {}}, Case{1, u"+ 1 private job from teammates"_s},
                          Case{2, u"+ 2 private jobs from teammates"_s}}) {
        // Sets server counts of 12 open, 0 done, 1 archived and 7 sessions. The zero also wins:
        // Done loses its number although two done jobs are held.
        editScene("s1", [&](store::SceneState& st) {
            st.jobCounts = store::JobCounts{12, 0, 1, 0, 7, c.privateHidden};
        });
        EXPECT_EQ(s.privateNotice(), c.notice);
    }
    // The server's counts win over the cards shown.
    EXPECT_EQ(s.filterTitles(), (QStringList{u"Open 12"_s, u"Done"_s, u"Sessions 7"_s, u"Archived 1"_s}));
    // The server counts change the titles alone; the list still has the one open job that is held.
    EXPECT_EQ(s.filteredJobs().size(), 1u);
}

TEST_F(AllJobsSheetTest, FirstPageOncePerFilterAndNextPageFromTheCardsShown) {
    startStore();
    // 60 open jobs are more than one page holds, so Open has a second page to ask for, while the
    // single done job fits on one.
    for (int i = 0; i < 60; ++i)
        board.addJob(q("s1"), jobJSON(qPrintable(u"o%1"_s.arg(i))));
    board.addJob(q("s1"), jobJSON("d1", "done"));
    // Held already: two open jobs the server's pages do not bring, and one it hides.
    hold({heldJob("local1", 5), heldJob("local2", 6), heldJob("timer", 7, JobStatus::active, u"schedule"_s)});
    AllJobsSheetModel& s = makeSheet();
    // Presenting the sheet is what asks for the first page; making it does not count as showing
    // it.
    s.shown();
    ASSERT_TRUE(pagesSettled(s, 1));
    ASSERT_EQ(pageRequests().size(), 1);
    EXPECT_EQ(pageRequests()[0].queryValue(u"filter"_s), u"open"_s);
    EXPECT_EQ(pageRequests()[0].queryValue(u"offset"_s), u"0"_s);
    EXPECT_TRUE(s.hasMore(JobFilter::open));
    // The marker at the end of the list is there while the filter has more to load.
    EXPECT_TRUE(s.showsEndMarker());

    s.selectFilter(u"Done"_s);
    ASSERT_TRUE(pagesSettled(s, 2));
    EXPECT_EQ(pageRequests()[1].queryValue(u"filter"_s), u"done"_s);
    EXPECT_EQ(pageRequests()[1].queryValue(u"offset"_s), u"0"_s);
    EXPECT_FALSE(s.showsEndMarker()); // one page was all of Done

    s.selectFilter(u"Open"_s);
    // Gives an unwanted request time to arrive; without the wait the unchanged count would prove
    // little.
    settle();
    EXPECT_EQ(pageRequests().size(), 2); // Open's first page is not asked again

    // The offset is what the filter shows, not what the server sent.
    const auto shown = s.filteredJobs().size();
    // The 50 jobs of the first page plus the two local ones; the scheduled "timer" is held but
    // shows under no filter.
    EXPECT_EQ(shown, 52u);
    s.loadNextPage();
    s.loadNextPage(); // while one runs, nothing more is asked
    EXPECT_TRUE(s.isLoadingMore());
    ASSERT_TRUE(pagesSettled(s, 3));
    EXPECT_EQ(pageRequests().size(), 3);
    // The next offset is therefore 52, although the server itself has sent 50 open jobs.
    EXPECT_EQ(pageRequests()[2].queryValue(u"offset"_s), QString::number(shown));
}

TEST_F(AllJobsSheetTest, AFailedPageEndsTheFilterForThePresentation) {
    startStore();
    hold({heldJob("a", 10)});
    // Makes the server refuse list requests from the start, so the very first page fails.
    board.setStatus("list", 500);
    AllJobsSheetModel& s = makeSheet();
    s.shown();
    ASSERT_TRUE(pagesSettled(s, 1));
    // A failure counts as the end of the filter, which also takes the end marker away, so
    // scrolling cannot ask again and again.
    EXPECT_FALSE(s.hasMore(JobFilter::open));
    EXPECT_FALSE(s.showsEndMarker());
    // The server works again from here on, so a missing request below comes from the sheet's own
    // rule and not from the failure.
    board.setStatus("list", 200);
    // Three chances to ask, one request: the next page of Open and the return to Open stay silent,
    // and Done asks for its first page.
    s.loadNextPage();
    s.selectFilter(u"Done"_s);
    s.selectFilter(u"Open"_s);
    ASSERT_TRUE(pagesSettled(s, 2));
    // Only Done's first page went out.
    ASSERT_EQ(pageRequests().size(), 2);
    EXPECT_EQ(pageRequests()[1].queryValue(u"filter"_s), u"done"_s);
}

TEST_F(AllJobsSheetTest, AFilterSwitchLetsTheOldFirstPageAnswerForItsOwnFilter) {
    startStore();
    auto gate = server.gate();
    // Holds back the answer for Open on the server and answers Done at once, so the replies arrive
    // in the opposite order to the requests.
    server.route("GET", q("/api/jobs"), [gate](const Request& r) {
        if (r.queryValue(u"filter"_s) == u"open"_s)
            gate->wait();
        return Response::json(
            json::object{{"jobs", json::array{}}, {"hasMore", false}, {"offset", 0}, {"limit", 50}});
    });
    AllJobsSheetModel& s = makeSheet();
    s.shown();
    // Makes sure the request for Open has reached the server before the switch. Otherwise the
    // switch might come first and the late answer would not be tested.
    ASSERT_TRUE(gate->waitForWaiters(1));
    s.selectFilter(u"Done"_s);
    // A filter counts as having more until an answer says otherwise, so this turning false shows
    // that the reply for Done has arrived.
    ASSERT_TRUE(waitUntil([&] { return !s.hasMore(JobFilter::done); }));
    // The reply for Done must not be booked under Open, whose own request is still waiting.
    EXPECT_TRUE(s.hasMore(JobFilter::open));
    gate->open();
    ASSERT_TRUE(waitUntil([&] { return !s.hasMore(JobFilter::open); }));
    // The late reply counts for the filter it was asked for, although Done is the one selected by
    // then.
    EXPECT_EQ(s.loadedFilters(), (std::set<JobFilter>{JobFilter::open, JobFilter::done}));
}

TEST_F(AllJobsSheetTest, SelectionSelectAllAndTheCount) {
    startStore();
    AllJobsSheetModel& s = makeSheet();
    s.startSelecting();
    // An empty list selects nothing and keeps its title.
    s.toggleSelectAll();
    EXPECT_EQ(s.selectedCount(), 0);
    EXPECT_EQ(s.selectAllTitle(), u"Select All"_s);

    // Selecting began on an empty list and stays on while jobs arrive.
    hold({heldJob("a", 10), heldJob("b", 20), heldJob("c", 30)});
    s.tapCard(q("a"));
    EXPECT_TRUE(selectedJobs.isEmpty()); // selecting never opens
    EXPECT_EQ(s.selectionTitle(), u"1 Selected"_s);
    EXPECT_TRUE(s.showsBulkBar());
    s.toggleSelectAll();
    EXPECT_EQ(s.selectionTitle(), u"3 Selected"_s);
    EXPECT_EQ(s.selectAllTitle(), u"Deselect All"_s);
    // Row 0 is "c", the newest. The list itself has to report the selection, since the cards are
    // drawn from it.
    EXPECT_TRUE(sheet->jobList()->data(sheet->jobList()->index(0), JobListModel::SelectedRole).toBool());

    // A job added by paging is not selected; the title goes back to Select All.
    hold({heldJob("d", 40)});
    // The title compares the selection with the jobs listed: three of four is not all.
    EXPECT_EQ(s.selectAllTitle(), u"Select All"_s);
    // With a part selected the button fills up the rest, giving 4; with all selected the next
    // press clears them.
    s.toggleSelectAll();
    EXPECT_EQ(s.selectedCount(), 4);
    s.toggleSelectAll();
    EXPECT_EQ(s.selectedCount(), 0);

    // The count holds ids that left the list; a filter change empties the selection only.
    s.tapCard(q("a"));
    s.tapCard(q("b"));
    // Archiving moves "a" out of Open while it stays selected, so one job is listed as selected
    // but two are counted.
    editScene("s1", [](store::SceneState& st) { st.jobs[q("a")].isArchived = true; });
    EXPECT_EQ(s.selectionTitle(), u"2 Selected"_s);
    s.selectFilter(u"Done"_s);
    EXPECT_EQ(s.selectedCount(), 0);
    // Changing the filter drops the selected ids but not the mode; leaving the mode takes
    // exitSelection().
    EXPECT_TRUE(s.isSelecting());
    s.exitSelection();
    // Outside selection the same tap opens the job, and this is the first id the callback has
    // recorded.
    s.tapCard(q("b"));
    EXPECT_EQ(selectedJobs, QStringList{u"b"_s});
}

TEST_F(AllJobsSheetTest, BulkActionsByFilterAndTheirRollback) {
    startStore();
    hold({heldJob("a", 10), heldJob("b", 20), heldJob("c", 30, JobStatus::done)});
    AllJobsSheetModel& s = makeSheet();
    // Reads the buttons anew at each call, because they depend on the filter selected at that
    // moment.
    const auto titles = [&] {
        QStringList out;
        for (const auto& b : s.bulkButtons())
            out << b.toMap().value(u"title"_s).toString();
        return out;
    };
    EXPECT_EQ(titles(), (QStringList{u"Mark Done"_s, u"Archive"_s}));

    s.startSelecting();
    s.toggleSelectAll();
    s.bulkAction(u"markDone"_s);
    // The mode ends as soon as the action starts, with the server's answer still to come.
    EXPECT_FALSE(s.isSelecting());
    EXPECT_EQ(s.selectedCount(), 0);
    EXPECT_TRUE(s.filteredJobs().empty()); // gone from Open at once
    // Waits until the store has no change in flight, so the request is sure to have been made
    // before it is looked for.
    ASSERT_TRUE(waitUntil([&] { return store->pendingJobMutations().isEmpty(); }));
    const auto bulk = server.requestsTo("POST", q("/api/jobs/bulk"));
    // Both selected jobs travel in one request, not one each.
    ASSERT_EQ(bulk.size(), 1);
    EXPECT_EQ(store::testing::bodyOf(bulk[0]).at("updates"), json::parse(R"({"is_done":true})"));

    // A refusal brings them back.
    s.selectFilter(u"Done"_s);
    EXPECT_EQ(titles(), (QStringList{u"Mark Open"_s, u"Archive"_s}));
    // From here the server refuses bulk changes, so the archiving is shown first and then taken
    // back.
    board.setStatus("bulk", 500);
    s.startSelecting();
    s.toggleSelectAll();
    s.bulkAction(u"archive"_s);
    EXPECT_TRUE(s.filteredJobs().empty());
    // "a" and "b" were marked done above and join "c", so three jobs have to return.
    ASSERT_TRUE(waitUntil([&] { return s.filteredJobs().size() == 3u; }));
    EXPECT_FALSE(s.isSelecting()); // the selection is not restored

    // Sessions offers no bulk action; Archived swaps archiving for its reverse and adds a delete,
    // flagged as destructive.
    s.selectFilter(u"Sessions"_s);
    EXPECT_TRUE(s.bulkButtons().isEmpty());
    s.selectFilter(u"Archived"_s);
    EXPECT_EQ(titles(), (QStringList{u"Unarchive"_s, u"Delete"_s}));
    EXPECT_TRUE(s.bulkButtons().back().toMap().value(u"destructive"_s).toBool());
}

TEST_F(AllJobsSheetTest, BulkDeleteKeepsTheSelectionUntilTheDeletesEnd) {
    startStore();
    // Both jobs are archived, one open and one done, since Archived takes them whatever their
    // status.
    hold({heldJob("a", 10, JobStatus::active, std::nullopt, true),
          heldJob("b", 20, JobStatus::done, std::nullopt, true)});
    // Holds the delete requests on the server, which makes the time between asking and finishing
    // long enough to check.
    auto gate = server.gate();
    server.route("DELETE", q("/api/jobs/:id"), [gate](const Request&) {
        gate->wait();
        return Response::json(json::object{{"ok", true}});
    });
    AllJobsSheetModel& s = makeSheet();
    s.selectFilter(u"Archived"_s);
    s.startSelecting();
    s.toggleSelectAll();
    s.bulkAction(u"delete"_s);
    // One waiting request is enough to know that deleting has begun, whether the deletes go out
    // together or in turn.
    ASSERT_TRUE(gate->waitForWaiters(1));
    // Unlike marking done or archiving, deleting leaves the mode and the count in place while it
    // runs.
    EXPECT_TRUE(s.isSelecting());
    EXPECT_EQ(s.selectedCount(), 2);
    gate->open();
    // The end of the selection is the sign that the deletes are through, and by then the list has
    // to be empty.
    ASSERT_TRUE(waitUntil([&] { return !s.isSelecting(); }));
    EXPECT_TRUE(s.filteredJobs().empty());
}

TEST_F(AllJobsSheetTest, CardMenuFollowsTheJob) {
    startStore();
    auto ran = heldJob("ran", 10);
    // The run is completed while the stored status stays active, so the menu below shows which of
    // the two each entry follows.
    ran.runStatus = u"completed"_s;
    hold({ran, heldJob("done", 20, JobStatus::done),
          heldJob("arch", 30, JobStatus::done, std::nullopt, true)});
    AllJobsSheetModel& s = makeSheet();
    // The stored status picks Mark Done; the run state offers scheduling.
    EXPECT_EQ(actionsOf(s.cardMenu(q("ran"))), (QStringList{u"open"_s, u"schedule"_s, u"-"_s, u"markDone"_s,
                                                            u"archive"_s, u"-"_s, u"delete"_s}));
    EXPECT_EQ(actionsOf(s.cardMenu(q("done"))), (QStringList{u"open"_s, u"schedule"_s, u"-"_s, u"markOpen"_s,
                                                             u"archive"_s, u"-"_s, u"delete"_s}));
    // An archived job gets a single entry to bring it back, with neither Mark Done nor Mark Open
    // beside it.
    EXPECT_EQ(actionsOf(s.cardMenu(q("arch"))),
              (QStringList{u"open"_s, u"schedule"_s, u"-"_s, u"unarchive"_s, u"-"_s, u"delete"_s}));

    // Scheduling closes the sheet first.
    QStringList order;
    QObject::connect(&s, &AllJobsSheetModel::dismissRequested, [&] { order << u"dismiss"_s; });
    // Swaps the recording callbacks for one that writes to the same list as the dismiss signal, so
    // the order of the two can be compared.
    s.setActions({[](const QString&) {}, [&](const model::Job& j) { order << j.id; }});
    s.cardAction(q("done"), u"schedule"_s);
    EXPECT_EQ(order, (QStringList{u"dismiss"_s, u"done"_s}));

    s.cardAction(q("ran"), u"markDone"_s);
    // Read straight after the action: the store changes at once and does not wait for the server.
    EXPECT_EQ(store->job(q("ran"), q("s1"))->status, JobStatus::done);
    s.cardAction(q("arch"), u"unarchive"_s);
    EXPECT_FALSE(store->job(q("arch"), q("s1"))->isArchived);
    s.startSelecting();
    // While selecting, a card has no menu, even for a job that had one before.
    EXPECT_TRUE(s.cardMenu(q("ran")).isEmpty());

    // Without a scheduler there is no scheduling.
    AllJobsSheetModel& plain = makeSheet(false);
    EXPECT_FALSE(actionsOf(plain.cardMenu(q("done"))).contains(u"schedule"_s));
}

TEST_F(AllJobsSheetTest, GridSizeIsKeptInTheSettings) {
    startStore();
    AllJobsSheetModel& s = makeSheet();
    // Without a stored setting the grid has two columns.
    EXPECT_EQ(s.columns(), 2);
    s.setGridSize(u"small"_s);
    EXPECT_EQ(app.text(u"jobsGridSize"_s), u"small"_s);
    // A new sheet has to read the setting back, which shows that the size outlives the sheet that
    // set it.
    EXPECT_EQ(makeSheet().columns(), 4);
    // Writes the setting directly, past setGridSize, to put an unknown word there. It has to fall
    // back to the two-column grid.
    app.setText(u"jobsGridSize"_s, u"huge"_s);
    EXPECT_EQ(makeSheet().columns(), 2);
    EXPECT_FALSE(sheet->smallGrid());
}

} // namespace
} // namespace tarvik::jobs::browser::testing
