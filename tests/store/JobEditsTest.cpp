// The jobs of held scenes against the fake server: reads, paging, the edits, and the optimistic done
// and archive changes with their rollback.
#include "DataStoreFixture.h"

#include <QSignalSpy>

#include <atomic>

namespace tarvik::store::testing {
namespace {

namespace json = boost::json;
using tarvik::testing::waitUntil;

// The record names no scene, so a job from a page can only land in the scene the page was asked
// for.
json::object jobJSON(const char* id, const char* title) {
    return {{"id", id},
            {"title", title},
            {"status", "active"},
            {"createdAt", "2025-03-04T10:20:30.123Z"},
            {"updatedAt", "2025-03-04T10:20:30.123Z"}};
}

// Sets the fields these tests compare; `updated` also decides the place in the sorted list.
model::Job heldJob(const char* id, double updated, model::JobStatus status = model::JobStatus::active) {
    model::Job j = job(id);
    j.status = status;
    j.isArchived = false;
    j.updatedAt = model::TKDate::fromReference(updated);
    return j;
}

// The fake server answers while the test goes on, so values that handlers read and tests change
// are atomic.
class JobEditsTest : public DataStoreTest {
  protected:
    // The jobs enter through upsertJob, without a request, and are found in s1 afterwards; s2
    // starts empty and serves as the other scene.
    DataStore& startWithJobs(std::vector<model::Job> jobs) {
        DataStore& s = startInWorld({sceneIn("s1", "w1"), sceneIn("s2", "w1")});
        for (const auto& j : jobs)
            s.upsertJob(j);
        return s;
    }
    // Answers the job routes with `status` (any method).
    void answerJobs(std::atomic<int>& status) {
        // Holds a reference and reads it at each request, so a test can switch from acceptance to
        // refusal midway. The variable therefore has to outlive the last request.
        auto handler = [&status](const Request&) {
            return status == 200 ? Response::json(json::object{{"ok", true}})
                                 : Response::error(status, q("no"));
        };
        server.route("PATCH", q("/api/jobs/:id"), handler);
        server.route("DELETE", q("/api/jobs/:id"), handler);
        server.route("POST", q("/api/jobs/bulk"), handler);
    }
    // An id leaves the pending set when its request is over, accepted or refused, so an empty set
    // means that any rollback has been applied too. False means that the wait ran out.
    bool settled(DataStore& s) {
        return waitUntil([&] { return s.pendingJobMutations().isEmpty(); });
    }
};

// Sorted by updatedAt, newest first: 300, 200, 100 gives j2, j3, j1. A scene that is not held
// reads as empty, like one without jobs.
TEST_F(JobEditsTest, ReadsSortTheLatestChangeFirst) {
    DataStore& s = startWithJobs({heldJob("j1", 100), heldJob("j2", 300), heldJob("j3", 200)});
    std::vector<QString> order;
    for (const auto& j : s.jobs(q("s1")))
        order.push_back(j.id);
    EXPECT_EQ(order, (std::vector<QString>{q("j2"), q("j3"), q("j1")}));
    EXPECT_TRUE(s.jobs(q("s2")).empty());
    EXPECT_TRUE(s.jobs(q("nope")).empty());
    EXPECT_EQ(s.job(q("j3"), q("s1"))->id, q("j3"));
    // A job is looked up within the given scene only, even if another scene holds it.
    EXPECT_FALSE(s.job(q("j3"), q("s2")));
    // Counts are not worked out from the held jobs: three jobs are there, yet no counts exist.
    EXPECT_FALSE(s.jobCounts(q("s1")));
}

TEST_F(JobEditsTest, PagingAddsJobsSkipsMarkedOnesAndRemembersTheLastPage) {
    std::atomic<bool> more{true};
    server.route("GET", q("/api/jobs"), [&more](const Request&) {
        return Response::json(
            json::object{{"jobs", json::array{jobJSON("j1", "From server"), jobJSON("j9", "New")}},
                         {"has_more", more.load()},
                         {"offset", 0},
                         {"limit", 50}});
    });
    DataStore& s = startWithJobs({heldJob("j1", 100), heldJob("j5", 100)});
    // Marked by hand, as if a change to j1 were still on its way to the server.
    s.pendingJobMutations().insert(q("j1"));

    // The result is the server's has_more. The page names j1 and j9: the first is skipped for its
    // mark and the second added.
    EXPECT_TRUE(runLoop(s.loadMoreJobs(q("s1"), q("done"), 0)));
    EXPECT_EQ(s.job(q("j1"), q("s1"))->title, q("Job j1")); // its change is in flight
    EXPECT_EQ(s.job(q("j9"), q("s1"))->title, q("New"));
    // j5 is not in the page but stays, since a page adds to the held jobs and does not replace
    // them.
    EXPECT_TRUE(s.job(q("j5"), q("s1")));
    EXPECT_FALSE(s.state(q("s1"))->jobsFullyLoaded.contains(q("done")));
    const auto requests = server.requestsTo("GET", q("/api/jobs"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests.front().target.contains("limit=50"));

    more = false;
    EXPECT_FALSE(runLoop(s.loadMoreJobs(q("s1"), q("done"), 50)));
    // The end of the list is remembered per status, so only "done" counts as fully loaded here.
    EXPECT_EQ(s.state(q("s1"))->jobsFullyLoaded, QSet<QString>{q("done")});
    // The logged number is the size of the answer: it says 2 although j1 was skipped.
    EXPECT_TRUE(waitUntil(
        [&] { return logged(*log, q("commitUpdate(loadMoreJobs(s1, done, offset=50): 2 jobs)")); }));

    // A scene that is not held stores nothing but still commits.
    const QString before = s.revision();
    runLoop(s.loadMoreJobs(q("nope"), q("open"), 0));
    EXPECT_NE(s.revision(), before);
    EXPECT_FALSE(s.state(q("nope")));
}

// False is also what the last page returns; a failure shows in the error line and in the unmoved
// revision.
TEST_F(JobEditsTest, FailedPageIsLoggedAndChangesNothing) {
    server.route("GET", q("/api/jobs"), [](const Request&) { return Response::error(500, q("down")); });
    DataStore& s = startWithJobs({heldJob("j1", 100)});
    const QString before = s.revision();
    EXPECT_FALSE(runLoop(s.loadMoreJobs(q("s1"), q("done"), 0)));
    EXPECT_EQ(s.revision(), before);
    EXPECT_EQ(s.jobs(q("s1")).size(), 1u);
    const auto lines = log->matching(q("[DataStore] loadMoreJobs failed: "));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front().level, model::LogLevel::error);
}

TEST_F(JobEditsTest, MoveAndDeleteChangeTheStoreOnlyAfterTheServerAccepted) {
    std::atomic<int> status{500};
    answerJobs(status);
    DataStore& s = startWithJobs({heldJob("j1", 100), heldJob("j2", 100)});
    // A copy, so the refused calls and the later accepted move all start from the same record.
    const model::Job j1 = *s.job(q("j1"), q("s1"));

    EXPECT_TRUE(failureOf(s.updateJob(j1, q("s2"))));
    EXPECT_TRUE(failureOf(s.deleteJob(j1)));
    EXPECT_TRUE(s.job(q("j1"), q("s1")));

    status = 200;
    runLoop(s.updateJob(j1, q("s2")));
    EXPECT_FALSE(s.job(q("j1"), q("s1")));
    ASSERT_TRUE(s.job(q("j1"), q("s2")));
    EXPECT_EQ(s.job(q("j1"), q("s2"))->sceneId, q("s2"));
    // Only the field that changes is sent, not the whole job.
    EXPECT_EQ(bodyOf(server.requestsTo("PATCH", q("/api/jobs/:id")).back()),
              json::parse(R"({"scene_id":"s2"})"));

    runLoop(s.deleteJob(*s.job(q("j2"), q("s1"))));
    EXPECT_FALSE(s.job(q("j2"), q("s1")));

    // A move to a scene that is not held stores the job nowhere.
    s.upsertJob(heldJob("j3", 100));
    runLoop(s.updateJob(*s.job(q("j3"), q("s1")), q("elsewhere")));
    EXPECT_FALSE(s.job(q("j3"), q("s1")));
}

// Each id gets its own request and its own outcome, so the refusal of j2 does not save j3. The
// removals are published together: two jobs go, but the revision changes once.
TEST_F(JobEditsTest, RemovingSeveralJobsKeepsTheOnesTheServerRefused) {
    server.route("DELETE", q("/api/jobs/:id"), [](const Request& r) {
        return r.param(q("id")) == q("j2") ? Response::error(500, q("no")) : Response::json(json::object{});
    });
    DataStore& s = startWithJobs({heldJob("j1", 100), heldJob("j2", 100), heldJob("j3", 100)});
    QSignalSpy revisions(&s, &DataStore::revisionChanged);
    runLoop(s.removeJob({q("j1"), q("j2"), q("j3"), q("unknown")}));
    EXPECT_FALSE(s.job(q("j1"), q("s1")));
    EXPECT_TRUE(s.job(q("j2"), q("s1")));
    EXPECT_FALSE(s.job(q("j3"), q("s1")));
    EXPECT_EQ(server.requestsTo("DELETE", q("/api/jobs/:id")).size(), 3); // the unknown id is not sent
    EXPECT_EQ(revisions.size(), 1);
}

// A rename stays in the store: the server refuses everything here, yet the new title remains. The
// approval flag is sent and can therefore be undone.
TEST_F(JobEditsTest, LocalEditsAndAutoApproval) {
    std::atomic<int> status{500};
    answerJobs(status);
    DataStore& s = startWithJobs({heldJob("j1", 100)});
    s.renameJob(*s.job(q("j1"), q("s1")), q("Renamed"));
    EXPECT_EQ(s.job(q("j1"), q("s1"))->title, q("Renamed"));

    s.setAutoApprove(*s.job(q("j1"), q("s1")));
    EXPECT_TRUE(s.job(q("j1"), q("s1"))->autoApprove); // at once, whatever the server says
    ASSERT_EQ(server.waitForRequests("PATCH", q("/api/jobs/:id"), 1).size(), 1);
    // This is the first PATCH to arrive, which also shows that the rename sent none.
    EXPECT_EQ(bodyOf(server.requestsTo("PATCH", q("/api/jobs/:id")).front()),
              json::parse(R"({"auto_approve":true})"));
    // The refusal puts the flag back.
    EXPECT_TRUE(waitUntil([&] { return !s.job(q("j1"), q("s1"))->autoApprove; }));
}

TEST_F(JobEditsTest, SingleChangesShowAtOnceAndRollBackOnARefusal) {
    std::atomic<int> status{200};
    answerJobs(status);
    DataStore& s = startWithJobs({heldJob("j1", 100), heldJob("j2", 100, model::JobStatus::active)});
    // j1 and j2 begin with the same updatedAt, so this value also serves to show that j2's moved.
    const auto start = s.job(q("j1"), q("s1"))->updatedAt;

    s.archiveJob(*s.job(q("j1"), q("s1")));
    EXPECT_TRUE(s.job(q("j1"), q("s1"))->isArchived);
    // The mark is set in the same call as the change, before any answer, so a load arriving in
    // between knows to leave this job's fields alone.
    EXPECT_TRUE(s.pendingJobMutations().contains(q("j1")));
    ASSERT_TRUE(settled(s));
    EXPECT_TRUE(s.job(q("j1"), q("s1"))->isArchived);
    EXPECT_EQ(bodyOf(server.requestsTo("PATCH", q("/api/jobs/:id")).back()),
              json::parse(R"({"is_archived":true})"));

    status = 500;
    // Moves the test clock on before the second change; the spy below is created only now, so the
    // archiving is not counted.
    clock.advance(std::chrono::seconds(10));
    QSignalSpy revisions(&s, &DataStore::revisionChanged);
    s.toggleJobDone(*s.job(q("j2"), q("s1")));
    EXPECT_EQ(s.job(q("j2"), q("s1"))->status, model::JobStatus::done);
    const auto changedAt = s.job(q("j2"), q("s1"))->updatedAt;
    ASSERT_TRUE(settled(s));
    EXPECT_EQ(s.job(q("j2"), q("s1"))->status, model::JobStatus::active);
    // The undo restores the status but not updatedAt, which keeps the time of the optimistic
    // change.
    EXPECT_EQ(s.job(q("j2"), q("s1"))->updatedAt, changedAt);
    EXPECT_NE(changedAt, start);
    EXPECT_EQ(revisions.size(), 2); // the change and its undo
    EXPECT_EQ(bodyOf(server.requestsTo("PATCH", q("/api/jobs/:id")).back()),
              json::parse(R"({"is_done":true})"));

    // A job whose scene is not held: nothing changes, nothing is sent.
    server.clearRequests();
    // Never put in the store, and its scene is unknown to it as well.
    model::Job stranger = heldJob("j7", 1);
    stranger.sceneId = q("nope");
    s.archiveJob(stranger);
    EXPECT_TRUE(s.pendingJobMutations().isEmpty());
    EXPECT_EQ(server.requestCount(), 0);
}

// A refusal undoes the one field the change touched. Putting back the whole earlier record would
// lose the title that arrived while the request was open.
TEST_F(JobEditsTest, RefusalKeepsWhatALoadMergedMeanwhile) {
    auto gate = server.gate();
    server.route("PATCH", q("/api/jobs/:id"), [gate](const Request&) {
        gate->wait();
        return Response::error(500, q("no"));
    });
    DataStore& s = startWithJobs({heldJob("j1", 100)});
    s.archiveJob(*s.job(q("j1"), q("s1")));
    // Makes sure that the request has reached the server before the newer record is stored;
    // otherwise the order under test would be left to chance.
    ASSERT_TRUE(gate->waitForWaiters(1));
    // Meanwhile a newer record arrives (a load keeps the flag of a marked job).
    model::Job newer = *s.job(q("j1"), q("s1"));
    newer.title = q("Retitled by the agent");
    s.upsertJob(newer);
    gate->open();
    ASSERT_TRUE(settled(s));
    EXPECT_FALSE(s.job(q("j1"), q("s1"))->isArchived);
    EXPECT_EQ(s.job(q("j1"), q("s1"))->title, q("Retitled by the agent"));
}

TEST_F(JobEditsTest, BulkChangesShowAtOnceAndRollBackAndReportOnARefusal) {
    std::atomic<int> status{200};
    answerJobs(status);
    DataStore& s = startWithJobs({heldJob("j1", 100), heldJob("j2", 100)});

    // The store changes when the call is made; running the returned task only waits for the
    // server. That is why j1 is checked before runLoop.
    auto done = s.markJobsDone({q("j1"), q("j2"), q("ghost")});
    EXPECT_EQ(s.job(q("j1"), q("s1"))->status, model::JobStatus::done);
    // An id that is not held is marked and sent like the others, since the server may know it, and
    // the mark is cleared with the rest.
    EXPECT_TRUE(s.pendingJobMutations().contains(q("ghost")));
    runLoop(std::move(done));
    EXPECT_TRUE(s.pendingJobMutations().isEmpty());
    const auto sent = bodyOf(server.requestsTo("POST", q("/api/jobs/bulk")).back()).as_object();
    EXPECT_EQ(sent.at("job_ids").as_array().size(), 3u);
    EXPECT_EQ(sent.at("updates"), json::parse(R"({"is_done":true})"));

    status = 500;
    auto archive = s.archiveJobs({q("j1"), q("j2")});
    EXPECT_TRUE(s.job(q("j2"), q("s1"))->isArchived);
    EXPECT_TRUE(failureOf(std::move(archive)));
    EXPECT_FALSE(s.job(q("j1"), q("s1"))->isArchived);
    EXPECT_FALSE(s.job(q("j2"), q("s1"))->isArchived);
    // The rollback reaches back only to the start of the refused call, so the done status accepted
    // before it is kept.
    EXPECT_EQ(s.job(q("j1"), q("s1"))->status, model::JobStatus::done); // the earlier change stands
    EXPECT_TRUE(s.pendingJobMutations().isEmpty());
    EXPECT_TRUE(logged(*log, q("[DataStore] Bulk job change failed: ")));

    status = 200;
    // An empty list is not a shortcut: the request still goes out, with an empty job_ids array.
    runLoop(s.unarchiveJobs({}));
    EXPECT_EQ(bodyOf(server.requestsTo("POST", q("/api/jobs/bulk")).back()).as_object().at("job_ids"),
              json::array{});
}

} // namespace
} // namespace tarvik::store::testing
