/*
 * Runs the scheduled job page and its loader against an in-memory store and a scripted HTTP
 * server. The services handed to a page are callbacks onto the fixture's members, so a test steers
 * the page by changing the store, the signed-out flag or a route's response. Actions end
 * asynchronously: a test tracks the page first, starts an action, then waits for its name. The
 * wait after a trigger runs on a clock moved by hand. The loader uses the same services to find a
 * job in the store.
 */
#include "jobs/schedules/SchedulePickerModel.h"
#include "jobs/schedules/ScheduledJobLoader.h"
#include "jobs/schedules/ScheduledJobPageModel.h"

#include "api/endpoints/History.h"
#include "services/jobs/JobsService.h"
#include "support/routes/ScheduleRunRoutes.h"
#include "support/routes/ServiceTestFixture.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvik::jobs::schedules {
namespace {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using tarvik::testing::Request;
using tarvik::testing::Response;

// The next run lies 7500 seconds after the base time, which is 2 hours and 5 minutes, the
// countdown the first test expects. The base therefore has to agree with the fixture clock's time;
// changing one means changing the other.
model::Job scheduledJob(const QString& id, const QString& sceneId, bool enabled = true) {
    model::Job job;
    job.id = id;
    job.sceneId = sceneId;
    job.title = u"Morning report"_s;
    model::ScheduleConfig schedule;
    schedule.cron = u"TZ=UTC 0 9 * * *"_s;
    schedule.enabled = enabled;
    schedule.prompt = u"Summarise"_s;
    job.schedule = schedule;
    job.nextRunAt = model::TKDate::fromReference(800000000.0 + 7500);
    return job;
}

// Builds one run as the server would send it. Without a status the key is left out altogether
// instead of being null, so the page has to fall back on is_done.
boost::json::object runJSON(const char* id, std::optional<const char*> runStatus, bool done = false) {
    boost::json::object run{{"id", id},
                            {"title", std::string("Run ") + id},
                            {"is_done", done},
                            {"created_at", "2026-01-01T09:00:00.000Z"},
                            {"updated_at", "2026-01-01T09:00:00.000Z"}};
    if (runStatus)
        run["run_status"] = *runStatus;
    return run;
}

// The store as the page reads it: jobs per scene, a scene load that may bring jobs, a delete.
struct FakeStore {
    std::map<QString, std::vector<model::Job>> jobs;
    // Jobs that appear in a scene when it is loaded. The load moves them over once, so a second
    // load adds nothing.
    std::map<QString, std::vector<model::Job>> arriveOnLoad;
    // Scene ids in the order of their loads, which lets a test check that a load did or did not
    // happen.
    std::vector<QString> loads;
    bool deleteFails = false;
    std::vector<QString> deleted;
};

class ScheduledJobPageTest : public services::test::ServiceFixture {
  protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        runRoutes.install(server);
        jobs = std::make_unique<services::JobsService>(*api);
        // A subscription the routes know, so that updates and triggers find it.
        subscriptionId =
            api::test::finish(jobs->createSubscription(u"s1"_s, u"Summarise"_s, {}, token()))->value.value();
    }
    void TearDown() override {
        // The service was built on the base fixture's client, so it is released before the base is
        // torn down.
        jobs.reset();
        ServiceFixture::TearDown();
    }

    // The callbacks capture the fixture and look at its members when called, so changes made after
    // a page is built still take effect. A page must not outlive the fixture.
    ScheduledJobServices services() {
        ScheduledJobServices s;
        // Returns a copy of the scene's jobs. An unknown scene gains an empty entry in the map,
        // which is harmless here because an empty list adds nothing to allJobs.
        s.jobs = [this](const QString& sceneId) { return store.jobs[sceneId]; };
        s.allJobs = [this] {
            std::vector<model::Job> all;
            for (const auto& [id, list] : store.jobs)
                all.insert(all.end(), list.begin(), list.end());
            return all;
        };
        s.loadScene = [this](QString sceneId) -> QCoro::Task<void> {
            // Nothing in this coroutine waits, so the load is recorded and its jobs are in the
            // store by the time it returns.
            store.loads.push_back(sceneId);
            for (auto& job : store.arriveOnLoad[sceneId])
                store.jobs[sceneId].push_back(job);
            store.arriveOnLoad.erase(sceneId);
            co_return;
        };
        s.deleteJob = [this](model::Job job) -> QCoro::Task<void> {
            // The exception is kept in the task and comes out where the page awaits it. Its text
            // is what the delete test looks for in the log.
            if (store.deleteFails)
                throw std::runtime_error("refused");
            store.deleted.push_back(job.id);
            co_return;
        };
        s.fetchRuns = [this](QString id, QString sceneId) {
            return api::fetchSubscriptionRuns(*api, id, sceneId);
        };
        // The page gets a plain pointer; the fixture keeps ownership.
        s.jobsService = jobs.get();
        s.token = [this]() -> std::optional<QString> {
            return signedOut ? std::nullopt : std::optional(token());
        };
        s.clock = &clock;
        s.zone = u"UTC"_s;
        s.copyText = [this](const QString& text) { copied = text; };
        return s;
    }
    // The actions the page reports as finished, in order (tracked from the page's making, so an
    // action that ends at once is not missed).
    static std::shared_ptr<QStringList> track(ScheduledJobPageModel& page) {
        // The list is shared between the test and the connected lambda, so it stays valid for as
        // long as either needs it.
        auto done = std::make_shared<QStringList>();
        QObject::connect(&page, &ScheduledJobPageModel::actionFinished,
                         [done](const QString& a) { done->append(a); });
        return done;
    }
    // Waits for the next finish of `action` and takes it off the list.
    static void waitFor(const std::shared_ptr<QStringList>& done, const QString& action) {
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // after a timeout with a failure recorded.
        ASSERT_TRUE(testing::waitUntil([&] { return done->contains(action); })) << action.toStdString();
        // Taking the name off makes the next wait for the same action need a new finish, which
        // matters where a test pauses or deletes twice.
        done->removeOne(action);
    }

    testing::ScheduleRunRoutes runRoutes{auth};
    std::unique_ptr<services::JobsService> jobs;
    QString subscriptionId;
    FakeStore store;
    bool signedOut = false;
    QString copied;
};

TEST_F(ScheduledJobPageTest, FollowsTheStoresJobAndItsEnabledFlag) {
    ScheduledJobPageModel page(services(), scheduledJob(subscriptionId, u"s1"_s));
    auto done = track(page);
    EXPECT_FALSE(page.isPaused());
    EXPECT_TRUE(page.showsNextRun());
    EXPECT_EQ(page.nextRunText(), u"2 hr, 5 min"_s);
    // Changing the store does nothing to the page until storeChanged() tells it to read again. The
    // page finds its job by id and takes over both the title and the enabled flag.
    auto changed = scheduledJob(subscriptionId, u"s1"_s, false);
    changed.title = u"Evening report"_s;
    store.jobs[u"s1"_s] = {changed};
    page.storeChanged();
    EXPECT_EQ(page.title(), u"Evening report"_s);
    EXPECT_TRUE(page.isPaused());
    EXPECT_FALSE(page.showsNextRun()); // paused: no countdown even with a next run
    changed.schedule.reset();          // no schedule: isPaused keeps its value
    store.jobs[u"s1"_s] = {changed};
    page.storeChanged();
    EXPECT_TRUE(page.isPaused());

    model::Job bare = scheduledJob(u"job_x"_s, u"s2"_s);
    bare.schedule.reset();
    ScheduledJobPageModel unscheduled(services(), bare);
    EXPECT_TRUE(unscheduled.isPaused()); // a job without a schedule starts paused
    EXPECT_TRUE(unscheduled.offersEditSchedule());
    EXPECT_EQ(unscheduled.runsWhat(), u""_s);
}

// The page shows the new state before the server has answered, and takes it back if the request
// fails. Both halves are checked: once right after the call and once after the action has
// finished.
TEST_F(ScheduledJobPageTest, PauseFlipsAtOnceAndBackWhenRefused) {
    ScheduledJobPageModel page(services(), scheduledJob(subscriptionId, u"s1"_s));
    auto done = track(page);
    page.togglePause();
    EXPECT_TRUE(page.isPaused());
    waitFor(done, u"pause"_s);
    EXPECT_TRUE(page.isPaused());
    // The request carries the enabled flag and nothing else, so pausing cannot alter the prompt or
    // the schedule.
    const auto body = bodyOf(server.requestsTo("PATCH", u"/api/subscriptions/:id"_s).back());
    EXPECT_EQ(body, (boost::json::object{{"enabled", false}}));

    // The page is paused at this point, so the toggle shows it running at once, and the 500 answer
    // puts it back to paused with one log entry.
    server.respond("PATCH", u"/api/subscriptions/:id"_s, Response::error(500, u"nope"_s));
    page.togglePause();
    EXPECT_FALSE(page.isPaused());
    waitFor(done, u"pause"_s);
    EXPECT_TRUE(page.isPaused());
    EXPECT_EQ(logs->matching(u"Failed to toggle pause: "_s).size(), 1u);
    EXPECT_EQ(logs->matching(u"Failed to toggle pause: "_s)[0].source, u"ScheduledJobDetailView"_s);

    // Without a token the state does not flip, and the unchanged request count shows that nothing
    // was sent.
    signedOut = true;
    const int before = server.requestCount();
    page.togglePause();
    EXPECT_TRUE(page.isPaused());
    EXPECT_EQ(server.requestCount(), before);
}

// The order is trigger, a wait of one second, then the scene load and the list of runs. The test
// stops inside the wait to show that no scene has been loaded yet.
TEST_F(ScheduledJobPageTest, RunNowTriggersWaitsASecondThenReloadsTheSceneAndRuns) {
    // The five runs cover the statuses and both fallbacks: r4 has no status and is not done, r5
    // has no status but is done.
    runRoutes.setRuns(subscriptionId,
                      {runJSON("r1", "running"), runJSON("r2", "failed"), runJSON("r3", "completed"),
                       runJSON("r4", std::nullopt), runJSON("r5", std::nullopt, true)});
    ScheduledJobPageModel page(services(), scheduledJob(subscriptionId, u"s1"_s));
    auto done = track(page);
    page.runNow();
    ASSERT_TRUE(server.waitForRequest("POST", u"/api/subscriptions/:id/trigger"_s));
    // The sleep has to have begun before the clock is advanced, or the second would pass without
    // waking it.
    ASSERT_TRUE(testing::waitUntil([&] { return clock.sleeperCount() == 1; }));
    EXPECT_TRUE(store.loads.empty());
    clock.advance(1s);
    waitFor(done, u"run"_s);
    EXPECT_EQ(store.loads, std::vector<QString>{u"s1"_s});
    ASSERT_EQ(page.runs().size(), 5u);
    // Expected looks in the order of the runs. r4 counts as a failure and r5 as a success, decided
    // by is_done alone; a run still going gets the accent tone.
    const QStringList tones{u"accent"_s, u"failure"_s, u"success"_s, u"failure"_s, u"success"_s};
    const QStringList symbols{u"circle.dotted"_s, u"xmark.circle.fill"_s, u"checkmark.circle.fill"_s,
                              u"xmark.circle.fill"_s, u"checkmark.circle.fill"_s};
    for (int i = 0; i < 5; ++i) {
        const auto row = page.runRows()[i].toMap();
        EXPECT_EQ(row.value(u"tone"_s).toString(), tones[i]) << i;
        EXPECT_EQ(row.value(u"symbol"_s).toString(), symbols[i]) << i;
    }

    QSignalSpy opened(&page, &ScheduledJobPageModel::openJob);
    // Index 1 is the second run, so the signal's second argument has to be "r2".
    page.openRun(1);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened[0].at(1).toString(), u"r2"_s);
}

// A failed trigger still finishes its action, but stops before the wait and the scene load. The
// clock is not advanced here, so an action that went on to sleep would not finish.
TEST_F(ScheduledJobPageTest, AFailedTriggerLogsAndLoadsNothingAndFailedRunsEmptyTheHistory) {
    server.respond("POST", u"/api/subscriptions/:id/trigger"_s, Response::error(500, u"down"_s));
    ScheduledJobPageModel page(services(), scheduledJob(subscriptionId, u"s1"_s));
    auto done = track(page);
    page.runNow();
    waitFor(done, u"run"_s);
    EXPECT_TRUE(store.loads.empty());
    EXPECT_EQ(logs->matching(u"Failed to trigger job: "_s).size(), 1u);

    runRoutes.setRuns(subscriptionId, {runJSON("r1", "completed")});
    page.appear();
    waitFor(done, u"appear"_s);
    EXPECT_EQ(page.runs().size(), 1u);
    // The page already holds one run. When the next fetch fails, the history is emptied and the
    // old run is not kept.
    server.respond("GET", u"/api/subscriptions/:id/runs"_s, Response::error(500, u"down"_s));
    page.appear();
    waitFor(done, u"appear"_s);
    EXPECT_TRUE(page.runs().empty());
}

// A refused delete logs the reason and leaves the page open; the second attempt succeeds and
// dismisses it. The count going from 0 to 1 shows that the failure did not dismiss it.
TEST_F(ScheduledJobPageTest, DeleteDismissesOnlyOnSuccess) {
    ScheduledJobPageModel page(services(), scheduledJob(subscriptionId, u"s1"_s));
    auto done = track(page);
    QSignalSpy dismissed(&page, &ScheduledJobPageModel::dismissed);
    store.deleteFails = true;
    page.deleteTrigger();
    waitFor(done, u"delete"_s);
    EXPECT_EQ(dismissed.count(), 0);
    EXPECT_EQ(logs->matching(u"Failed to delete scheduled job: refused"_s).size(), 1u);
    store.deleteFails = false;
    page.deleteTrigger();
    waitFor(done, u"delete"_s);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(store.deleted, std::vector<QString>{subscriptionId});
}

// The picker belongs to the page: editSchedule() makes it, its commit sends the update, and it is
// gone afterwards. The job's "TZ=UTC 0 9 * * *" opens as daily, so setting 07:30 is the one
// change.
TEST_F(ScheduledJobPageTest, ReScheduleSendsThePickersPayloadAndNowSendsNothing) {
    ScheduledJobPageModel page(services(), scheduledJob(subscriptionId, u"s1"_s));
    auto done = track(page);
    page.editSchedule();
    ASSERT_NE(page.schedulePicker(), nullptr);
    page.schedulePicker()->appear();
    EXPECT_EQ(page.schedulePicker()->presetText(), u"daily"_s);
    page.schedulePicker()->setTime(7, 30);
    page.schedulePicker()->commit();
    waitFor(done, u"schedule"_s);
    const auto body = bodyOf(server.requestsTo("PATCH", u"/api/subscriptions/:id"_s).back());
    // The cron text goes out behind a "timer:" prefix in the stream field, minute first, so 07:30
    // reads "30 7".
    EXPECT_EQ(body.at("stream"), "timer:TZ=UTC 30 7 * * *");
    // The picker is removed through the event loop, so events are processed before the pointer is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(page.schedulePicker(), nullptr); // the picker closed itself

    const int before = server.requestCount();
    // An empty payload is what the picker gives for "Now". There is no schedule to send then, so
    // the request count stays as it was.
    page.applySchedule(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requestCount(), before);

    // The route is now replaced by a refusal, and the update must still finish and log once.
    server.respond("PATCH", u"/api/subscriptions/:id"_s, Response::error(404, u"gone"_s));
    services::SchedulePayload payload;
    payload.intervalSeconds = 600;
    page.applySchedule(payload);
    waitFor(done, u"schedule"_s);
    EXPECT_EQ(logs->matching(u"Failed to update schedule: "_s).size(), 1u);
}

TEST_F(ScheduledJobPageTest, TriggerKindAndWhatItRuns) {
    // A webhook job gets its own symbol and a URL to copy, and offers no schedule editing, since
    // no timer drives it.
    auto webhook = scheduledJob(subscriptionId, u"s1"_s);
    webhook.schedule->triggerKind = u"webhook"_s;
    webhook.schedule->inboundURL = u"https://hooks.example/t/secret-token"_s;
    ScheduledJobPageModel hook(services(), webhook);
    EXPECT_EQ(hook.triggerSymbol(), u"bolt.horizontal.circle"_s);
    EXPECT_FALSE(hook.offersEditSchedule());
    EXPECT_EQ(hook.webhookURL(), u"https://hooks.example/t/secret-token"_s);
    hook.copyWebhookURL();
    EXPECT_EQ(copied, u"https://hooks.example/t/secret-token"_s);
    // The URL carries a secret, so copying it must not leave that part in any log entry.
    for (const auto& entry : logs->entries())
        EXPECT_FALSE(entry.message.contains(u"secret-token"_s));

    // What a timer job runs follows from its run kind and prompt. An explicit "program" wins even
    // over a prompt. With no kind, a missing or empty prompt means a program and a filled one a
    // prompt. An agent without a prompt gives an empty text.
    struct Case {
        std::optional<QString> runKind;
        std::optional<QString> prompt;
        QString runsWhat;
    } cases[] = {
        {{}, {}, u"program"_s},
        {{}, u""_s, u"program"_s},
        {u"program"_s, u"Do it"_s, u"program"_s},
        {u"agent"_s, {}, u""_s},
        {u"agent"_s, u"Do it"_s, u"prompt"_s},
        {{}, u"Do it"_s, u"prompt"_s},
    };
    for (const auto& c : cases) {
        auto job = scheduledJob(subscriptionId, u"s1"_s);
        job.schedule->runKind = c.runKind;
        job.schedule->prompt = c.prompt;
        job.schedule->triggerKind = u"timer"_s;
        ScheduledJobPageModel page(services(), job);
        auto done = track(page);
        EXPECT_EQ(page.runsWhat(), c.runsWhat);
        EXPECT_TRUE(page.offersEditSchedule());
    }

    auto longPrompt = scheduledJob(subscriptionId, u"s1"_s);
    // The limit is exclusive: 400 characters are not yet long, 401 are.
    longPrompt.schedule->prompt = QString(400, u'x');
    EXPECT_FALSE(ScheduledJobPageModel(services(), longPrompt).promptIsLong());
    longPrompt.schedule->prompt = QString(401, u'x');
    EXPECT_TRUE(ScheduledJobPageModel(services(), longPrompt).promptIsLong());
}

// The loader looks through the jobs already held, in its own scene and in others, before it loads
// anything. A load costs a request, so the cases count loads: 0 when the job is held, 1 when it
// has to be fetched or does not exist.
TEST_F(ScheduledJobPageTest, LoaderFindsTheJobHeldLoadedOrNowhere) {
    struct Case {
        const char* what;
        std::map<QString, std::vector<model::Job>> held;
        std::map<QString, std::vector<model::Job>> onLoad;
        bool found;
        std::size_t loads;
    } cases[] = {
        {"in its scene", {{u"s1"_s, {scheduledJob(u"j1"_s, u"s1"_s)}}}, {}, true, 0},
        {"in another scene", {{u"s9"_s, {scheduledJob(u"j1"_s, u"s9"_s)}}}, {}, true, 0},
        {"after the load", {}, {{u"s1"_s, {scheduledJob(u"j1"_s, u"s1"_s)}}}, true, 1},
        {"nowhere", {{u"s1"_s, {scheduledJob(u"j2"_s, u"s1"_s)}}}, {}, false, 1},
    };
    for (const auto& c : cases) {
        // A fresh store keeps the jobs and the load count of one case out of the next.
        store = FakeStore{};
        store.jobs = c.held;
        store.arriveOnLoad = c.onLoad;
        ScheduledJobLoader loader(services(), u"s1"_s, u"j1"_s);
        // Loading is reported from construction on, before load() is called, so a view does not
        // show "not found" too early.
        EXPECT_TRUE(loader.isLoading());
        loader.load();
        ASSERT_TRUE(testing::waitUntil([&] { return !loader.isLoading(); })) << c.what;
        // Once loading has ended, exactly one of the two outcomes holds: a page for the job or
        // notFound(). The "nowhere" case has a different job in the same scene, which shows that
        // the id has to match.
        EXPECT_EQ(loader.page() != nullptr, c.found) << c.what;
        EXPECT_EQ(loader.notFound(), !c.found) << c.what;
        EXPECT_EQ(store.loads.size(), c.loads) << c.what;
    }
}

} // namespace
} // namespace tarvik::jobs::schedules
