// The job page: construction, loading and refreshing on the manual clock, drafts, the job the chat
// page creates, the chat page's events, follow-ups, the focus chip and the actions menu.
#include "BrowserFixture.h"

#include "jobs/browser/JobMovePickerModel.h"
#include "jobs/browser/JobPageModel.h"
#include "jobs/browser/JobPageRules.h"
#include "jobs/chat/ChatWebViewCache.h"
#include "jobs/chat/JobConversationModel.h"

#include "store/drafts/ComposerDraftStore.h"

#include <QSignalSpy>
#include <QUrlQuery>

namespace tarvik::jobs::browser::testing {
namespace {

using Context = store::ComposerDraftStore::Context;
using model::JobStatus;

// Fills in only the id, the text and the scene s1. A test that needs another scene overwrites
// sceneId on the result, as the first-message test does with s2.
model::WebViewMessage message(const char* id, const char* text) {
    model::WebViewMessage m;
    m.id = q(id);
    m.text = q(text);
    m.sceneId = u"s1"_s;
    return m;
}

// Builds the answer of the job detail route: a job object beside an array of one user and one
// assistant message, so a page loaded from it counts two messages. Those two texts, Hi and Hello,
// are also what the Markdown test expects to see copied.
json::value detailJSON(const char* id, const char* title, const char* status = "running",
                       std::optional<double> cost = std::nullopt) {
    json::object job{{"id", id},         {"title", title},       {"userId", "u1"},
                     {"status", status}, {"agentId", "agent-9"}, {"createdAt", "2025-03-04T10:20:30.123Z"}};
    // Without a cost the three usage keys are absent, not null or zero, so the default answer
    // stands for a job that reports no usage. With one, the tokens add up to 1000 + 234 = 1234,
    // the total the loading test checks.
    if (cost) {
        job["totalCost"] = *cost;
        job["totalInputTokens"] = 1000;
        job["totalOutputTokens"] = 234;
    }
    return json::object{{"job", job},
                        {"messages", json::array{json::object{{"id", "m1"},
                                                              {"role", "user"},
                                                              {"content", "Hi"},
                                                              {"createdAt", "2025-03-04T10:20:30.123Z"}},
                                                 json::object{{"id", "m2"},
                                                              {"role", "assistant"},
                                                              {"content", "Hello"},
                                                              {"createdAt", "2025-03-04T10:20:31.123Z"}}}}};
}

// A null part or name leaves the field unset instead of storing an empty string. chips() depends
// on the difference: a set part adds "#" and a set name adds "@", even when the text behind them
// is empty.
model::AnchorRef anchor(const char* assetId, const char* part = nullptr, const char* name = nullptr) {
    model::AnchorRef a;
    a.assetId = q(assetId);
    if (part)
        a.anchor = q(part);
    if (name)
        a.name = q(name);
    return a;
}

// Flattens the page's anchors into strings in their own order, so that one list comparison checks
// asset, part, name and position together. An anchor on B with part row[1] becomes "B#row[1]", and
// one on D named Doc becomes "D@Doc".
QStringList chips(const JobPageModel& page) {
    QStringList out;
    for (const auto& a : page.anchors())
        out << a.assetId + (a.anchor ? u"#"_s + *a.anchor : QString()) +
                   (a.name ? u"@"_s + *a.name : QString());
    return out;
}

// Reduces each menu entry to one string by its shape: a divider to "-", a text line to its text in
// quotes, and the rest to the action id. The quotes keep a text line from being mistaken for an
// action spelled the same way.
QStringList menuActions(const JobPageModel& page) {
    QStringList out;
    for (const auto& e : page.menu()) {
        const auto m = e.toMap();
        if (m.value(u"divider"_s).toBool())
            out << u"-"_s;
        else if (m.contains(u"text"_s))
            out << u"\""_s + m.value(u"text"_s).toString() + u"\""_s;
        else
            out << m.value(u"action"_s).toString();
    }
    return out;
}

// An entry without a title gives an empty string and is not skipped, so an index in this list is
// also the index of the entry in page.menu().
QStringList menuTitles(const JobPageModel& page) {
    QStringList out;
    for (const auto& e : page.menu())
        out << e.toMap().value(u"title"_s).toString();
    return out;
}

// Opens job pages over the fixture's services and records which host callback each one uses to
// close. A test calls startStore() before makePage(), because services() dereferences the pointers
// that startStore() fills. The pages of one test share the store, the navigation coordinator and
// the drafts, so what one page does can be seen by the next.
class JobPageTest : public BrowserTest {
  protected:
    // Holding the pages by pointer keeps the references from makePage() valid while the vector
    // grows. A page that has disappeared is still alive here until TearDown().
    std::vector<std::unique_ptr<JobPageModel>> pages;
    // One word for each host callback called, in order, from all the pages of the test. Tests that
    // check several closings clear it in between or look only at the last entry.
    QStringList closes;

    // Sets up the host that each kind of page lives in; a kind not named in the branches, "page"
    // among them, is a full page with nothing but dismiss. A "card" has no callback, so its
    // closing leaves no word in closes. The callbacks capture the fixture, so no page may outlive
    // it.
    JobPageHost host(const QString& kind) {
        JobPageHost h;
        if (kind == u"docked"_s) {
            h.isDocked = true;
            h.onToggleExpanded = [this] { closes << u"toggle"_s; };
            h.onClose = [this] { closes << u"dock"_s; };
        } else if (kind == u"panel"_s) {
            h.isCard = true;
            h.onClose = [this] { closes << u"panel"_s; };
        } else if (kind == u"sheet"_s) {
            h.isCard = true;
            h.onClose = [this] { closes << u"onClose"_s; };
            // A sheet gets both onClose and sheetClose, each with its own word, so that the
            // closing test can tell that sheetClose is the one used.
            h.sheetClose = [this] { closes << u"sheet"_s; };
        } else if (kind == u"card"_s) {
            h.isCard = true;
        } else if (kind == u"stack"_s) {
            h.isStacked = true;
            h.dismiss = [this] { closes << u"dismiss"_s; };
        } else {
            h.dismiss = [this] { closes << u"dismiss"_s; };
        }
        return h;
    }
    // The pages go before the store they hand their unsent jobs back to.
    void TearDown() override {
        // Leaving this to the destructor would be too late: the test framework runs TearDown()
        // first, and the base class still processes events and takes the store down in it.
        pages.clear();
        BrowserTest::TearDown();
    }
    // Only constructs the page; a test calls appear() itself when it wants the opening task and
    // the poll loop to run. Each page gets a fresh services() value, but its references lead to
    // the same fixture objects.
    JobPageModel& makePage(const QString& jobId, const QString& kind = u"page"_s, const char* sceneId = "s1",
                           std::optional<model::WebViewMessage> first = std::nullopt) {
        pages.push_back(
            std::make_unique<JobPageModel>(services(), q(sceneId), jobId, host(kind), std::move(first)));
        return *pages.back();
    }
    // Counts by route pattern, so loads of different jobs by different pages add up in one number.
    // Tests with earlier loads take a count first and compare against it.
    std::size_t detailLoads() { return server.requestsTo("GET", q("/api/jobs/:id")).size(); }
};

// --- construction ---------------------------------------------------------------------------------

TEST_F(JobPageTest, ConstructionSeedsTheState) {
    startStore();
    store->upsertJob(heldJob("j1", 10));

    // A page of "new" has no conversation on the server to wait for, so it starts out of the
    // loading state, and the message it was opened with serves as the initial ask.
    JobPageModel& first = makePage(u"new"_s, u"page"_s, "s1", message("m-1", "First"));
    EXPECT_EQ(first.pendingInitialMessage()->id, u"m-1"_s);
    EXPECT_FALSE(first.isLoadingMessages());
    EXPECT_FALSE(first.hasJob());
    EXPECT_EQ(first.initialAsk(), u"First"_s);
    // A page of "new" opened without one starts without it.
    JobPageModel& second = makePage(u"new"_s, u"docked"_s);
    EXPECT_FALSE(second.pendingInitialMessage());

    struct Case {
        const char* jobId;
        bool held;
    };
    // "New" with a capital letter is an ordinary job id that is not held: the page is loading,
    // which a page of "new" is not. The comparison with "new" must therefore stay case-sensitive.
    for (const Case& c : {Case{"j1", true}, Case{"gone", false}, Case{"New", false}}) {
        JobPageModel& page = makePage(q(c.jobId));
        EXPECT_EQ(page.hasJob(), c.held) << c.jobId;
        EXPECT_TRUE(page.isLoadingMessages()) << c.jobId;
        EXPECT_FALSE(page.pendingInitialMessage()) << c.jobId;
    }
    JobPageModel& fresh = makePage(u"j1"_s);
    EXPECT_TRUE(fresh.isNearBottom());
    EXPECT_TRUE(fresh.wasOnline());
    EXPECT_FALSE(fresh.isReady() || fresh.isStreaming() || fresh.isRefreshingJob() ||
                 fresh.hasHydratedNativeJob() || fresh.showingJobMovePicker() || fresh.reportingJob() ||
                 fresh.showingAssetBrowser() || fresh.userPickedAgent());
    // Until agentChanged() is called the page carries a placeholder agent with the id "loading".
    // Code that needs a real agent has to tell the two apart.
    EXPECT_EQ(fresh.selectedAgent().id, u"loading"_s);
    EXPECT_EQ(fresh.conversation().sceneId, u"s1"_s);
    EXPECT_TRUE(fresh.conversation().messages.empty());
    EXPECT_EQ(fresh.title(), u"Job j1"_s);
    // The title falls back to "New Job" whenever the page has no job record, not only when its id
    // is "new".
    EXPECT_EQ(makePage(u"gone"_s).title(), u"New Job"_s);
}

TEST_F(JobPageTest, PlaceholderSceneAndWorld) {
    startStore();
    // Held: the store's scene, whose world is w1.
    JobPageModel& held = makePage(u"j1"_s);
    EXPECT_EQ(held.scene().name, u"s1"_s);
    ASSERT_TRUE(held.world());
    EXPECT_EQ(held.world()->id, u"w1"_s);

    // Not held, no current world: an empty parent and the cube.
    store->setCurrentOrganization(std::nullopt);
    // The store holds no scene "nope", so the page makes up a scene under that id. The current
    // world would supply its parent; with that cleared just above, the parent is an empty string.
    JobPageModel& unknown = makePage(u"j1"_s, u"page"_s, "nope");
    EXPECT_EQ(unknown.scene().id, u"nope"_s);
    EXPECT_EQ(unknown.scene().parentId, QString());
    EXPECT_EQ(unknown.scene().iconName, u"cube"_s);
    EXPECT_FALSE(unknown.world()); // "nope" is not held

    // A world id that names a scene with a parent is no world.
    auto nested = store::testing::sceneIn("s3", "s1");
    // With the root id cleared, s3 is tied to a world only through its parent s1. That is itself a
    // scene inside w1, so it must not be returned as the world.
    nested.rootSceneId.reset();
    store->mergeScenes({nested}, accountOf("u1"), q("w1"), false);
    EXPECT_FALSE(makePage(u"j1"_s, u"page"_s, "s3").world());
}

TEST_F(JobPageTest, AFullPageOfNewWithNothingToSendClosesItself) {
    startStore();
    JobPageModel& page = makePage(u"new"_s);
    // The dismissal is expected by the time appear() returns, without a turn of the event loop in
    // between.
    page.appear();
    EXPECT_EQ(closes, QStringList{u"dismiss"_s});
    // Docked, as a card or in a narrow window's stack (where New Job opens it) it waits.
    makePage(u"new"_s, u"docked"_s).appear();
    makePage(u"new"_s, u"card"_s).appear();
    makePage(u"new"_s, u"stack"_s).appear();
    EXPECT_EQ(closes.size(), 1);
}

// --- loading ----------------------------------------------------------------------------------------

TEST_F(JobPageTest, AHeldJobLoadsOnceAtTheFirstReadyReport) {
    // The job is already in the store, so the page can show something at once and leaves the
    // request until the chat page reports ready. The title in the store is "Job j1", which lets
    // the test see when the server's "From server" has replaced it.
    startStore();
    store->upsertJob(heldJob("j1", 10));
    board.setDetail(q("j1"), detailJSON("j1", "From server", "completed", 0.5));
    JobPageModel& page = makePage(u"j1"_s);
    page.appear();
    // Running the launched tasks until they sleep gives an early request the chance to go out.
    // Without this the count of zero loads below would prove nothing.
    ASSERT_TRUE(quiet());
    EXPECT_EQ(detailLoads(), 0u);
    EXPECT_TRUE(page.isLoadingMessages());
    page.onReady();
    // The loading state ends inside onReady() itself, before the answer has arrived, because the
    // held record is enough to show.
    EXPECT_FALSE(page.isLoadingMessages());
    ASSERT_TRUE(waitUntil([&] { return page.job()->title == u"From server"_s; }));
    page.onReady();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(detailLoads(), 1u);
    // The record built from the answer replaces the richer held one.
    EXPECT_EQ(page.job()->status, JobStatus::done);
    // The count comes from the two messages in the answer, and the status "completed" is read as
    // done.
    EXPECT_EQ(page.job()->messageCount, 2);
    EXPECT_EQ(page.job()->agentId, u"agent-9"_s);
    EXPECT_EQ(page.conversation().messages.size(), 2u);
    ASSERT_TRUE(page.lastTokenUsage());
    EXPECT_EQ(page.lastTokenUsage()->totalTokens, 1234);
}

TEST_F(JobPageTest, AJobNotHeldIsLoadedByTheOpeningTask) {
    // With no record in the store there is nothing to show, so appear() starts the load itself and
    // does not wait for the chat page. The ready report that follows must notice the finished load
    // and send no second request.
    startStore();
    board.setDetail(q("j2"), detailJSON("j2", "Loaded"));
    JobPageModel& page = makePage(u"j2"_s);
    page.appear();
    ASSERT_TRUE(waitUntil([&] { return page.hasHydratedNativeJob(); }));
    EXPECT_EQ(page.title(), u"Loaded"_s);
    EXPECT_FALSE(page.isLoadingMessages());
    page.onReady(); // after the load: no second one
    ASSERT_TRUE(quiet());
    EXPECT_EQ(detailLoads(), 1u);
}

TEST_F(JobPageTest, AFailedLoadFallsBackToTheCache) {
    startStore();
    board.setDetail(q("j3"), detailJSON("j3", "Cached title", "completed", 0.01));
    {
        // The first page's load succeeds and fills the cache. Its disappear() ends its poll loop,
        // as the object itself lives on in pages after this block.
        JobPageModel& first = makePage(u"j3"_s);
        first.appear();
        ASSERT_TRUE(waitUntil([&] { return first.hasJob(); }));
        first.disappear();
    }
    // From here on the detail route fails, so the title and status of the second page can come
    // only from what the first load left behind.
    board.setStatus("detail", 500);
    JobPageModel& page = makePage(u"j3"_s);
    page.appear();
    ASSERT_TRUE(waitUntil([&] { return page.hasJob(); }));
    EXPECT_EQ(page.title(), u"Cached title"_s);
    EXPECT_EQ(page.job()->status, JobStatus::done);
    EXPECT_FALSE(page.isLoadingMessages());
    EXPECT_TRUE(store::testing::logged(*log, u"Failed to load job: "_s));
    EXPECT_TRUE(store::testing::logged(*log, u"Loaded conversation from cache"_s));

    // Nothing cached: the loading state simply ends.
    JobPageModel& none = makePage(u"never"_s);
    none.appear();
    ASSERT_TRUE(waitUntil([&] { return !none.isLoadingMessages(); }));
    EXPECT_FALSE(none.hasJob());
}

TEST_F(JobPageTest, ALoadForAJobThePageNoLongerShowsIsDropped) {
    startStore();
    board.setDetail(q("a"), detailJSON("a", "Job A"));
    board.setDetail(q("b"), detailJSON("b", "Job B"));
    auto gate = server.gate();
    // The handler holds back the answer for "a" at the gate and answers for "b" at once, so the
    // answer to the older request arrives last. That is the order in which a late answer could
    // overwrite the job now shown.
    server.route("GET", q("/api/jobs/:id"), [gate](const Request& r) {
        if (r.param(u"id"_s) == u"a"_s)
            gate->wait();
        return Response::json(detailJSON(r.param(u"id"_s) == u"a"_s ? "a" : "b",
                                         r.param(u"id"_s) == u"a"_s ? "Job A" : "Job B"));
    });
    JobPageModel& page = makePage(u"a"_s, u"docked"_s);
    page.appear();
    // Waiting until the request for "a" stands at the gate makes sure it is under way before the
    // page changes to "b". Without it the page might switch before asking for "a" at all.
    ASSERT_TRUE(gate->waitForWaiters(1));
    page.onJobCreated(u"b"_s);
    ASSERT_TRUE(waitUntil([&] { return page.title() == u"Job B"_s && !page.isLoadingMessages(); }));
    gate->open();
    // The late answer has to be received and dropped before the title is checked. Checked right
    // after the gate opens, the test would pass whether or not the page drops it.
    ASSERT_TRUE(quiet());
    EXPECT_EQ(page.title(), u"Job B"_s);
    EXPECT_EQ(page.job()->id, u"b"_s);
}

TEST_F(JobPageTest, PollRefreshesSoftThenHardAndProbesAfterAChatPageFailure) {
    startStore();
    store->upsertJob(heldJob("j1", 10));
    board.setDetail(q("j1"), detailJSON("j1", "Server"));
    JobPageModel& page = makePage(u"j1"_s);
    page.appear();
    page.onReady();
    ASSERT_TRUE(quiet());
    // The baseline already includes the load that the ready report started; the later expectations
    // count from here.
    const std::size_t loads = detailLoads();

    // 30 s: a soft refresh only.
    clock.advance(std::chrono::seconds(29));
    // After 29 s no poll is due, so processing the events is enough. The signal id must still be
    // empty one second before the interval ends.
    settle();
    EXPECT_TRUE(page.refreshSignalId().isEmpty());
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(quiet());
    const QString firstSignal = page.refreshSignalId();
    EXPECT_FALSE(firstSignal.isEmpty());
    EXPECT_EQ(detailLoads(), loads);

    // Past 120 s since the last hard refresh the job is loaded again.
    for (int i = 0; i < 4; ++i) {
        // Four polls take the clock from 30 s to 150 s and cross the 120 s limit once, which gives
        // exactly one more load. The clock moves in steps with quiet() after each, because the
        // loop must be asleep again before the next step can wake it; a single jump of 120 s would
        // end only the sleep under way.
        clock.advance(std::chrono::seconds(30));
        ASSERT_TRUE(quiet());
    }
    EXPECT_EQ(detailLoads(), loads + 1);
    EXPECT_NE(page.refreshSignalId(), firstSignal);

    // A chat page failure: every 5 s a probe, and no refresh, until the server answers.
    page.onLoadError(u"net::ERR_FAILED"_s);
    serverAnswers = false;
    clock.advance(std::chrono::seconds(30)); // the sleep under way was 30 s long
    ASSERT_TRUE(quiet());
    // These baselines are taken after the long sleep has ended, since that wake-up may already
    // have probed. The next 5 s must then add exactly one probe and leave the refresh trigger
    // alone, and the first probe that succeeds must raise the trigger by one.
    const int trigger = page.refreshTrigger();
    const int probesBefore = probes;
    clock.advance(std::chrono::seconds(5));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(probes, probesBefore + 1);
    EXPECT_EQ(page.refreshTrigger(), trigger);
    serverAnswers = true;
    clock.advance(std::chrono::seconds(5));
    ASSERT_TRUE(quiet());
    // No error and an empty error both count as cleared.
    EXPECT_TRUE(page.loadError().value_or(QString()).isEmpty());
    EXPECT_EQ(page.refreshTrigger(), trigger + 1);

    // Offline, then the network returns: a hard refresh.
    online = false;
    // The page learns of the lost network only when a poll wakes up, so the clock has to move
    // before wasOnline() can be false. The load count is taken after that poll, so that the next
    // one measures only the return of the network.
    clock.advance(std::chrono::seconds(30));
    ASSERT_TRUE(quiet());
    EXPECT_FALSE(page.wasOnline());
    const std::size_t before = detailLoads();
    online = true;
    clock.advance(std::chrono::seconds(30));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(detailLoads(), before + 1);

    // Gone: the loop ends with the page.
    page.disappear();
    // Moving the clock once more ends a sleep that is still under way. A loop that had not noticed
    // the page was gone would go back to sleep and be counted as a sleeper below.
    clock.advance(std::chrono::seconds(30));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(clock.sleeperCount(), 0u);
}

// The job is held but onReady() is never called, so the page stays in the loading state. The poll
// at 30 s must then leave the signal id empty, since the chat page is not there yet to act on it.
TEST_F(JobPageTest, WhileLoadingARefreshSendsNoSoftSignal) {
    startStore();
    store->upsertJob(heldJob("j1", 10));
    JobPageModel& page = makePage(u"j1"_s);
    page.appear();
    clock.advance(std::chrono::seconds(30));
    ASSERT_TRUE(quiet());
    EXPECT_TRUE(page.refreshSignalId().isEmpty());
}

// --- drafts -----------------------------------------------------------------------------------------

TEST_F(JobPageTest, DraftsFollowTheJob) {
    startStore();
    drafts->save(u"B's draft"_s, Context::job(u"s1"_s, u"b"_s));
    JobPageModel& page = makePage(u"a"_s, u"docked"_s);
    page.appear();
    page.setInputText(u"typed for A"_s);
    // Changing the job has to store the text under the old id before it loads the draft of the new
    // one; the other way round, A's text would be lost or filed under B. The test neither flushes
    // the saver nor moves the clock here, so the switch itself must write the draft.
    page.setJobId(u"b"_s);
    EXPECT_EQ(drafts->load(Context::job(u"s1"_s, u"a"_s)), u"typed for A"_s);
    EXPECT_EQ(page.inputText(), u"B's draft"_s);
    page.setJobId(u"c"_s);
    // The job "c" has no draft, and the field must then become empty instead of keeping B's text.
    EXPECT_EQ(page.inputText(), QString());

    // "new" keeps no stored draft, but the scene's next page of "new" (the window's layout moved
    // the page, or it opened again) starts with what was typed; another scene's starts empty.
    JobPageModel& fresh = makePage(u"new"_s, u"docked"_s);
    fresh.appear();
    fresh.setInputText(u"still typing"_s);
    // Moving the clock and flushing the saver gives any delayed save its chance to happen first,
    // so the missing draft shows that "new" is not stored and not merely that it is late.
    clock.advance(std::chrono::seconds(2));
    saver->flush();
    EXPECT_FALSE(drafts->load(Context::job(u"s1"_s, u"new"_s)));
    fresh.disappear();
    JobPageModel& moved = makePage(u"new"_s, u"stack"_s);
    moved.appear();
    EXPECT_EQ(moved.inputText(), u"still typing"_s);
    JobPageModel& elsewhere = makePage(u"new"_s, u"docked"_s, "s2");
    elsewhere.appear();
    EXPECT_EQ(elsewhere.inputText(), QString());
    // Adopting a job keeps what was typed, as that job's draft, and the scene's next page of "new"
    // starts empty.
    moved.onJobCreated(u"created-1"_s);
    EXPECT_EQ(moved.inputText(), u"still typing"_s);
    saver->flush();
    EXPECT_EQ(drafts->load(Context::job(u"s1"_s, u"created-1"_s)), u"still typing"_s);
    JobPageModel& next = makePage(u"new"_s, u"docked"_s);
    next.appear();
    EXPECT_EQ(next.inputText(), QString());

    // Leaving a page of "new" hands the unsent job back to the scene.
    QSignalSpy returned(navigation.get(), &navigation::NavigationCoordinator::unsentJobReturned);
    // The spy is created after the earlier pages of "new" have come and gone, so it counts only
    // this one. The page hands the job back even though nothing was typed in it, and the signal
    // carries the scene id.
    JobPageModel& leaving = makePage(u"new"_s, u"card"_s);
    leaving.appear();
    leaving.disappear();
    ASSERT_EQ(returned.size(), 1);
    EXPECT_EQ(returned.front().front().toString(), u"s1"_s);
}

// --- adoption ---------------------------------------------------------------------------------------

TEST_F(JobPageTest, AdoptingTheCreatedJob) {
    startStore();
    // The unsent draft belongs to the scene while no job exists. Adopting the created job must
    // remove it, or the next new job would start with text that has already been sent.
    drafts->save(u"unsent"_s, Context::unsentJob(u"s1"_s));
    board.setDetail(q("job-123456789"), detailJSON("job-123456789", "Real"));
    JobPageModel& docked = makePage(u"new"_s, u"docked"_s);
    docked.appear();
    docked.onJobCreated(u"job-123456789"_s);
    EXPECT_EQ(docked.jobId(), u"job-123456789"_s);
    EXPECT_FALSE(drafts->load(Context::unsentJob(u"s1"_s)));
    EXPECT_EQ(navigation->dockedJobCreatedId(), u"job-123456789"_s);
    // onJobCreated() puts a provisional record into the store at once, titled "New Job", so the
    // job can be found before its details have loaded.
    EXPECT_TRUE(store->job(q("job-123456789"), q("s1")));
    // The log shows the first eight characters of the id: "job-123456789" becomes "job-1234",
    // while the shorter "j9" further down is written whole.
    EXPECT_TRUE(store::testing::logged(*log, u"Job created via WebView: job-1234, updating state"_s));
    ASSERT_TRUE(navigation->persistedRoute());
    EXPECT_EQ(navigation->persistedRoute()->jobId, u"job-123456789"_s);
    EXPECT_EQ(navigation->persistedRoute()->organizationId, u"w1"_s);
    ASSERT_TRUE(waitUntil([&] { return docked.title() == u"Real"_s; }));

    // A repeated report keeps the loaded record.
    docked.onJobCreated(u"job-123456789"_s);
    // Creating the provisional record again would put "New Job" back over the loaded title.
    EXPECT_EQ(docked.title(), u"Real"_s);

    // Only the docked page tells the coordinator; the agent id comes from a real agent only.
    navigation->setDockedJobId(std::nullopt);
    // The docked id was cleared just above, so that a value left by the docked page cannot be
    // taken for one set by this card. The card still has its placeholder agent, and the id
    // "loading" must not get into the job record.
    JobPageModel& card = makePage(u"new"_s, u"card"_s);
    card.onJobCreated(u"j9"_s);
    EXPECT_FALSE(navigation->dockedJobCreatedId());
    EXPECT_FALSE(store->job(q("j9"), q("s1"))->agentId);
    EXPECT_TRUE(store::testing::logged(*log, u"Job created via WebView: j9, updating state"_s));
    JobPageModel& picked = makePage(u"new"_s, u"card"_s);
    model::Agent agent = placeholderAgent();
    // The agent's id and agentId are given different values to show which one the job record
    // takes: it is id, "ag-1".
    agent.id = u"ag-1"_s;
    agent.agentId = u"coder"_s;
    picked.agentChanged(agent, true);
    picked.onJobCreated(u"j10"_s);
    EXPECT_EQ(store->job(q("j10"), q("s1"))->agentId, u"ag-1"_s);
    EXPECT_EQ(store->job(q("j10"), q("s1"))->title, u"New Job"_s);
}

// --- chat page events, follow-ups ---------------------------------------------------------------------

// The conversation of a new job's page hands the chat page the job's first message once the page is
// ready, and once: one handed over while the page still loads would be lost in it.
TEST_F(JobPageTest, TheFirstMessageReachesTheChatPageOnceItIsReady) {
    startStore();
    auto first = message("m-1", "First");
    first.sceneId = u"s2"_s;
    // The message names s2 while the page belongs to s1, and it must still be delivered exactly
    // once.
    JobPageModel& page = makePage(u"new"_s, u"docked"_s, "s1", first);
    page.appear();

    jobs::ChatBridgeContext context;
    context.serverBase = [] { return u"https://app.example"_s; };
    context.token = [] { return std::optional<QString>(u"T"_s); };
    context.currentSceneId = [] { return u"s1"_s; };
    context.clock = &clock;
    jobs::ChatWebViewCache pages(clock);
    // The conversation is declared after the view cache and is therefore destroyed before it. Both
    // are gone before the page they follow, which lives in the fixture until TearDown(); the local
    // pages hides the fixture member of that name from here on.
    jobs::JobConversationModel conversation(context, pages, clock);
    conversation.setConversationId(u"new"_s);
    conversation.followPage(&page);
    conversation.appear();
    // The conversation mounts only after its delay has passed on the manual clock, and the test
    // has a bridge to work with once a view has been adopted.
    clock.advance(jobs::JobConversationModel::mountDelay);
    ASSERT_TRUE(conversation.mounted());
    // A plain QObject stands in for the web view. The conversation is its parent and so deletes
    // it.
    conversation.adoptView(new QObject(&conversation));
    ASSERT_TRUE(conversation.bridge());
    std::vector<QString> scripts;
    QObject::connect(conversation.bridge(), &jobs::ChatBridge::scriptRequested,
                     [&](int, const QString& script) { scripts.push_back(script); });
    // The page asks for the message at its start.
    EXPECT_TRUE(conversation.bridge()->startScript().contains(u"First"_s));
    EXPECT_FALSE(store::testing::logged(*log, u"Got new pending message"_s));

    // The page reports ready to its bridge; the host then tells the job page (as JobChatHost does).
    conversation.bridge()->receiveMessage(u"tarvik"_s, u"{\"action\":\"ready\"}"_s, true,
                                          u"https://app.example"_s);
    // The bridge has to be ready before page.onReady() is called, because that call releases the
    // message to it. Turned round, the message would be handed to a chat page that cannot take it
    // yet.
    QCoreApplication::processEvents();
    ASSERT_TRUE(conversation.bridge()->isReady());
    page.onReady();
    // Other scripts may be requested too, so only those that contain the send call are counted.
    const auto sends = std::count_if(scripts.begin(), scripts.end(), [](const QString& s) {
        return s.contains(u"send(message, options)"_s);
    });
    EXPECT_EQ(sends, 1);
    page.onReady(); // a second ready hands nothing again
    EXPECT_EQ(std::count_if(scripts.begin(), scripts.end(),
                            [](const QString& s) { return s.contains(u"send(message, options)"_s); }),
              1);
}

TEST_F(JobPageTest, ChatEventsAndFollowUps) {
    startStore();
    JobPageModel& page = makePage(u"new"_s, u"docked"_s, "s1", message("m-1", "First"));
    page.appear();
    EXPECT_TRUE(page.pendingMessageId().isEmpty());
    page.onReady();
    EXPECT_EQ(page.pendingMessageId(), u"m-1"_s); // handed over once ready
    // Handing the message over also empties the page's own copy, so a later ready report has
    // nothing left to send.
    EXPECT_FALSE(page.pendingInitialMessage());

    // Sending into "new" removes no draft and clears the chat's selected cells.
    drafts->save(u"keep"_s, Context::unsentJob(u"s1"_s));
    page.setSelectedAssetIds({u"c1"_s});
    page.send(message("m-2", "Second"));
    EXPECT_EQ(page.pendingMessageId(), u"m-2"_s);
    EXPECT_TRUE(page.chatSelectedAssetIds().isEmpty());
    // The unsent draft survives this send because no job exists yet; it goes when the created job
    // is adopted. A page with a real job id, as below, removes that job's draft on sending.
    EXPECT_TRUE(drafts->load(Context::unsentJob(u"s1"_s)));

    JobPageModel& real = makePage(u"j1"_s);
    drafts->save(u"draft"_s, Context::job(u"s1"_s, u"j1"_s));
    real.send(message("m-3", "Third"));
    EXPECT_FALSE(drafts->load(Context::job(u"s1"_s, u"j1"_s)));

    // Two stops, two scrolls: each a new id.
    real.stop();
    // The signals are ids and not flags: two stops in a row must look different to whoever watches
    // the value, or the second would go unnoticed.
    const QString stop1 = real.stopSignalId();
    real.stop();
    EXPECT_NE(real.stopSignalId(), stop1);
    real.onScrollToBottom();
    const QString scroll1 = real.scrollSignalId();
    real.onScrollToBottom();
    EXPECT_NE(real.scrollSignalId(), scroll1);

    // Links: the app's own scheme goes to the coordinator; only web and mail links open.
    real.onLinkTap(u"https://example.com/a"_s);
    real.onLinkTap(u"mailto:a@example.com"_s);
    real.onLinkTap(u"file:///etc/passwd"_s);
    real.onLinkTap(u"javascript:alert(1)"_s);
    // Of the four taps only the web and the mail link reach the opener; the file and script links
    // are dropped.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl(u"https://example.com/a"_s));

    const int trigger = real.refreshTrigger();
    real.onRetry();
    EXPECT_EQ(real.refreshTrigger(), trigger + 1);

    // The first argument becomes the pending summary on the coordinator, and the page then closes
    // through its host, which for a full page is dismiss.
    real.onStartJobWithSummary(u"Summary"_s, u"ignored"_s);
    EXPECT_EQ(navigation->pendingSummaryText(), u"Summary"_s);
    EXPECT_EQ(closes.back(), u"dismiss"_s);
}

TEST_F(JobPageTest, AgentChoiceAndTheComposerSettings) {
    startStore();
    auto held = heldJob("j1", 10);
    held.agentId = u"job-agent"_s;
    store->upsertJob(held);
    JobPageModel& page = makePage(u"j1"_s);
    EXPECT_EQ(page.followUpAgentId(), u"job-agent"_s);
    EXPECT_FALSE(page.createsJob());

    model::Agent composerPick = placeholderAgent();
    composerPick.id = u"auto"_s;
    // The false argument marks a choice made by the composer and not by the user. It changes the
    // agent the chat shows, but follow-ups stay with the job's own agent until the user has picked
    // one.
    page.agentChanged(composerPick, false);
    EXPECT_FALSE(page.userPickedAgent());
    EXPECT_EQ(page.chatAgent().id, u"auto"_s);
    EXPECT_EQ(page.followUpAgentId(), u"job-agent"_s);
    model::Agent userPick = composerPick;
    userPick.id = u"mine"_s;
    page.agentChanged(userPick, true);
    // The flag stays set, but the agent is the latest one given. After the user's "mine", the
    // composer's "auto" becomes the follow-up agent, not "mine" and not the job's own.
    page.agentChanged(composerPick, false);
    EXPECT_TRUE(page.userPickedAgent()); // stays once set
    EXPECT_EQ(page.followUpAgentId(), u"auto"_s);

    JobPageModel& fresh = makePage(u"new"_s, u"card"_s);
    EXPECT_FALSE(fresh.followUpAgentId());
    EXPECT_TRUE(fresh.createsJob());
}

TEST_F(JobPageTest, TitleChangesRenameThePageAndTheStore) {
    startStore();
    store->upsertJob(heldJob("j1", 10));
    store->upsertJob(heldJob("other", 10));
    JobPageModel& page = makePage(u"j1"_s);
    page.onTitleChange(u"Renamed"_s);
    EXPECT_EQ(page.title(), u"Renamed"_s);
    EXPECT_EQ(store->job(q("j1"), q("s1"))->title, u"Renamed"_s);
    // This event names its job, so a title for another job must change the store's record and
    // leave the page alone.
    page.onTitleUpdated(u"other"_s, u"Elsewhere"_s);
    EXPECT_EQ(page.title(), u"Renamed"_s);
    EXPECT_EQ(store->job(q("other"), q("s1"))->title, u"Elsewhere"_s);
}

// --- anchors ----------------------------------------------------------------------------------------

TEST_F(JobPageTest, PendingAnchorsAndTheFocusChip) {
    startStore();
    JobPageModel& page = makePage(u"j1"_s);

    // Pending anchors whose first one is the focused cell: that chip is owned by the focus.
    navigation->setFocusedAssetId(u"A"_s);
    // The whole-cell chip for A matches the focus, so the page treats it as the focus's own chip
    // and removes it when the focus moves. The chip for B covers only row[1] and was handed over
    // by the user's request, so it stays through all the steps below.
    navigation->setPendingAnchors(std::vector<model::AnchorRef>{anchor("A"), anchor("B", "row[1]")});
    page.appear();
    EXPECT_FALSE(navigation->pendingAnchors());
    EXPECT_EQ(chips(page), (QStringList{u"A"_s, u"B#row[1]"_s}));
    EXPECT_EQ(page.focusAnchorAssetId(), u"A"_s);

    struct Step {
        std::optional<QString> focus;
        QStringList chips;
    };
    // The steps start from A and B#row[1]. Focusing B drops A, and since the B chip left over
    // covers only a part, a whole chip for B is put in front. Clearing the focus removes that
    // whole chip and keeps the partial one.
    const std::vector<Step> steps{
        {u"B"_s, {u"B"_s, u"B#row[1]"_s}}, // B's only chip has an anchor: a whole chip in front
        {u"B"_s, {u"B"_s, u"B#row[1]"_s}}, // the same focus again changes nothing
        {std::nullopt, {u"B#row[1]"_s}},   // cleared: the focus's chip goes
        {u"C"_s, {u"C"_s, u"B#row[1]"_s}},
    };
    for (const auto& s : steps) {
        // Each step sets the focus on the coordinator and then runs the sync directly with the
        // same value. The second run must find the chip in place and add no other.
        navigation->setFocusedAssetId(s.focus);
        page.syncFocusAnchor(s.focus); // a repeated value does not notify
        EXPECT_EQ(chips(page), s.chips) << s.focus.value_or(u"none"_s).toStdString();
    }

    // A named chip for the focused cell stays when the focus moves on.
    page.setAnchors({anchor("D", nullptr, "Doc")});
    // The named chip already covers the whole of D, so no second one is added. It was not put
    // there by the focus, so it also stays when E takes over.
    page.syncFocusAnchor(u"D"_s);
    EXPECT_EQ(chips(page), QStringList{u"D@Doc"_s});
    page.syncFocusAnchor(u"E"_s);
    EXPECT_EQ(chips(page), (QStringList{u"E"_s, u"D@Doc"_s}));

    // After a send the composer emptied the chips: the same focus adds its chip again.
    page.setAnchors({});
    // The focus is still E, but its chip is gone. The sync has to look at the list itself;
    // comparing only with the last focus would leave the chip out.
    page.syncFocusAnchor(u"E"_s);
    EXPECT_EQ(chips(page), QStringList{u"E"_s});

    // An empty pending list empties the chips and leaves the focus owner alone.
    navigation->setFocusedAssetId(std::nullopt);
    JobPageModel& other = makePage(u"j2"_s);
    // An empty list differs from no list at all: it is a request to show no chips, and it is used
    // up like any other. The page has not appeared, so the test calls the consuming method itself.
    navigation->setPendingAnchors(std::vector<model::AnchorRef>{});
    other.consumePendingAnchors();
    EXPECT_TRUE(other.anchors().empty());
    EXPECT_FALSE(navigation->pendingAnchors());

    // Unlike the focus sync, prependAnchor() does not look for an existing chip, so the same asset
    // can appear twice.
    other.prependAnchor(u"X"_s);
    other.prependAnchor(u"X"_s);
    EXPECT_EQ(chips(other), (QStringList{u"X"_s, u"X"_s}));
}

TEST_F(JobPageTest, AssetBrowserRequestsAndSelectionFollowTheScene) {
    startStore();
    editScene("s1", [](store::SceneState& st) {
        model::Asset a;
        a.id = u"c1"_s;
        st.assets.insert(a.id, store::Cell(a));
        a.id = u"c2"_s;
        st.assets.insert(a.id, store::Cell(a));
    });
    navigation->saveRouteRecord(u"w1"_s, u"s1"_s, u"j1"_s);
    // For another scene it stays pending.
    navigation->setPendingAssetBrowser(
        navigation::NavigationCoordinator::AssetBrowserRequest{u"s2"_s, u"github"_s, std::nullopt, false});
    JobPageModel& page = makePage(u"j1"_s);
    page.appear();
    EXPECT_FALSE(page.showingAssetBrowser());
    navigation->setPendingAssetBrowser(
        navigation::NavigationCoordinator::AssetBrowserRequest{u"s1"_s, u"github"_s, std::nullopt, false});
    // The page has already appeared when this request is set, so it must react to the change and
    // not only look for a request when it opens. Taking the request clears it, so no later page
    // acts on it again.
    EXPECT_TRUE(page.showingAssetBrowser());
    EXPECT_EQ(page.assetBrowserInitialProvider(), u"github"_s);
    EXPECT_FALSE(navigation->pendingAssetBrowser());
    page.setShowingAssetBrowser(false);
    // Closing the browser forgets the provider, so that the next opening does not start on the one
    // from an old request.
    EXPECT_FALSE(page.assetBrowserInitialProvider());

    page.setSelectedAssetIds({u"c1"_s, u"c2"_s});
    // Removing an asset from the store has to prune both selections, or the next message could
    // refer to a cell that no longer exists.
    store->removeAsset(u"c1"_s, u"s1"_s);
    EXPECT_EQ(page.selectedAssetIds(), QSet<QString>{u"c2"_s});
    EXPECT_EQ(page.chatSelectedAssetIds(), QSet<QString>{u"c2"_s});
}

// --- closing and the menu ---------------------------------------------------------------------------

TEST_F(JobPageTest, ClosingGoesThroughTheHost) {
    startStore();
    struct Case {
        const char* kind;
        QString expected;
    };
    for (const Case& c : {Case{"sheet", u"sheet"_s}, Case{"docked", u"dock"_s}, Case{"panel", u"panel"_s},
                          Case{"page", u"dismiss"_s}}) {
        closes.clear();
        JobPageModel& page = makePage(u"j1"_s, q(c.kind));
        // Whatever the host does, the page also emits closed exactly once.
        QSignalSpy closed(&page, &JobPageModel::closed);
        page.closePage();
        EXPECT_EQ(closes, QStringList{c.expected}) << c.kind;
        EXPECT_EQ(closed.size(), 1);
    }
}

TEST_F(JobPageTest, TheMenuFollowsTheJobAndTheFlags) {
    startStore();
    EXPECT_TRUE(makePage(u"new"_s, u"card"_s).menu().isEmpty());

    auto j = heldJob("j1", 10);
    j.userId = u"someone-else"_s;
    store->upsertJob(j);
    JobPageModel& page = makePage(u"j1"_s);
    // This is the plain menu, without usage lines, debug or scene entries. The order and the
    // dividers are part of the expectation, so a new entry has to be added here in its place.
    EXPECT_EQ(menuActions(page),
              (QStringList{u"markDone"_s, u"archive"_s, u"-"_s, u"approval"_s, u"-"_s, u"share"_s,
                           u"copyMarkdown"_s, u"report"_s, u"-"_s, u"move"_s, u"-"_s, u"delete"_s}));

    // Usage lines: the agent's name only with a real agent.
    page.onTokenUsageChange(10000, 2345, 12345, 0.5);
    // The usage line goes to the front of the menu, which moves the actions down. The agent's name
    // follows as a second line only once a real agent has replaced the placeholder.
    EXPECT_EQ(menuActions(page).front(), u"\"12,345 \u00B7 $0.50\""_s);
    model::Agent agent = placeholderAgent();
    agent.id = u"a1"_s;
    agent.displayName = u"Coder"_s;
    page.agentChanged(agent, true);
    EXPECT_EQ(menuActions(page)[1], u"\"Coder\""_s);

    // The flags: the current world's debug flag and the world's scene view on another scene's job.
    auto world = *store->scene(u"w1"_s);
    world.featureFlags.flags = {{u"debugLogging"_s, true}, {u"viewJobScene"_s, true}};
    // The two flags are read from different places, the held world and the current one. The edited
    // copy is therefore both merged into the store and set as current.
    store->mergeScenes({world}, accountOf("u1"), std::nullopt, false);
    store->setCurrentOrganization(world);
    EXPECT_TRUE(menuActions(page).contains(u"openInBrowser"_s));
    EXPECT_FALSE(menuActions(page).contains(u"viewScene"_s)); // the page's own scene
    auto elsewhere = heldJob("j2", 10, JobStatus::done, std::nullopt, true, "s2");
    // A done, archived job with automatic approval turns round all three labels checked below:
    // Mark Open, Unarchive and Require Approval.
    elsewhere.autoApprove = true;
    store->upsertJob(elsewhere);
    store->upsertJob([&] {
        auto c = elsewhere;
        c.sceneId = u"s1"_s;
        return c;
    }());
    JobPageModel& other = makePage(u"j2"_s);
    other.onTitleChange(u"x"_s);
    // The page's job names s2 once the server's record says so.
    auto moved = elsewhere;
    // The record stays filed under s1, where the page looks it up, while its own sceneId names s2.
    // That mismatch is what makes the job another scene's and brings up the viewScene entry.
    editScene("s1", [&](store::SceneState& st) { st.jobs[u"j2"_s].sceneId = u"s2"_s; });
    JobPageModel& viewing = makePage(u"j2"_s);
    EXPECT_TRUE(menuActions(viewing).contains(u"viewScene"_s));
    EXPECT_TRUE(menuTitles(viewing).contains(u"Mark Open"_s));
    EXPECT_TRUE(menuTitles(viewing).contains(u"Unarchive"_s));
    EXPECT_TRUE(menuTitles(viewing).contains(u"Require Approval"_s));
}

TEST_F(JobPageTest, LayerMovesOnlyForTheCreator) {
    startStore();
    editScene("s1", [](store::SceneState& st) {
        // The three destinations differ in what matters here: one with a layer value, one without,
        // and one of a kind that the menu does not offer.
        st.layerDestinations = {{u"mine"_s, u"Me"_s, u"private"_s, u"personal"_s},
                                {std::nullopt, u"Team"_s, u"everyone"_s, u"shared"_s},
                                {u"x"_s, u"Odd"_s, u"odd"_s, u"other"_s}};
    });
    // No signed-in user and no userId count as the same person.
    auto j = heldJob("j1", 10);
    store->upsertJob(j);
    JobPageModel& page = makePage(u"j1"_s);
    EXPECT_EQ(menuTitles(page).front(), u"Move to Me (private)"_s);
    EXPECT_EQ(page.menu().front().toMap().value(u"symbol"_s), u"lock"_s);
    // The second argument is the index of the destination, passed as text: "0" picks the first
    // one, whose value "mine" is then sent in the request.
    page.menuAction(u"moveLayer"_s, u"0"_s);
    ASSERT_EQ(server.waitForRequests("POST", q("/api/jobs/:id/layer"), 1).size(), 1u);
    EXPECT_EQ(store::testing::bodyOf(server.requestsTo("POST", q("/api/jobs/:id/layer")).front()),
              json::parse(R"({"layer":"mine"})"));

    // In a layer: every other destination, the one without a value included.
    const auto offered = moveDestinations(store->layerDestinations(u"s1"_s), [&] {
        auto layered = j;
        layered.layerId = u"L1"_s;
        return layered;
    }());
    // For a job already in layer L1 only Team is offered; neither the personal destination nor the
    // odd kind appears.
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].label, u"Team"_s);

    // A refused move is logged and nothing else happens.
    board.setStatus("layer", 500);
    page.menuAction(u"moveLayer"_s, u"0"_s);
    ASSERT_TRUE(waitUntil([&] { return store::testing::logged(*log, u"Job layer move failed: "_s); }));

    // Another creator: no layer entries.
    j.userId = u"u-other"_s;
    store->upsertJob(j);
    EXPECT_NE(menuTitles(makePage(u"j1"_s)).front(), u"Move to Me (private)"_s);
}

TEST_F(JobPageTest, MenuActionsAndTheirFailures) {
    startStore();
    store->upsertJob(heldJob("j1", 10));
    store->upsertJob(heldJob("j2", 10, JobStatus::done));
    JobPageModel& page = makePage(u"j1"_s);

    // Marking an active job done closes the page; marking a done job open does not.
    page.menuAction(u"markDone"_s);
    // Closing depends on the direction of the change: marking done or archiving closes the page,
    // while marking open or unarchiving keeps it.
    EXPECT_EQ(closes, QStringList{u"dismiss"_s});
    EXPECT_EQ(store->job(q("j1"), q("s1"))->status, JobStatus::done);
    EXPECT_TRUE(menuTitles(page).contains(u"Mark Open"_s)); // the labels follow the store
    closes.clear();
    JobPageModel& done = makePage(u"j2"_s);
    done.menuAction(u"markOpen"_s);
    EXPECT_TRUE(closes.isEmpty());
    done.menuAction(u"archive"_s);
    EXPECT_EQ(closes, QStringList{u"dismiss"_s});
    closes.clear();
    done.menuAction(u"unarchive"_s);
    EXPECT_TRUE(closes.isEmpty());

    // Share: the Linux form offers the link to copy or mail.
    page.menuAction(u"share"_s);
    // The link arrives with the server's answer, so the test waits for the text. Copying it
    // afterwards also clears it.
    ASSERT_TRUE(waitUntil([&] { return !page.shareLinkText().isEmpty(); }));
    EXPECT_EQ(page.shareLinkText(), u"https://share.example/j/j1"_s);
    page.copyShareLink();
    EXPECT_EQ(copied.back(), u"https://share.example/j/j1"_s);
    EXPECT_TRUE(page.shareLinkText().isEmpty());
    // One row for each failing action: arrange changes the fake server, action is run through the
    // menu, and toast is the message the user must see.
    struct Failure {
        const char* action;
        std::function<void()> arrange;
        QString toast;
    };
    // In the first two rows the request itself succeeds but the link in the answer is empty or not
    // a web link, and the page must treat that as a failure. The arrangements are not undone
    // between rows, so the handoff and delete routes are set back to 200 before they are used
    // again below.
    const std::vector<Failure> failures{
        {"share", [&] { board.setShareURL(QString()); }, u"Couldn't create share link"_s},
        {"share", [&] { board.setShareURL(u"javascript:alert(1)"_s); }, u"Couldn't create share link"_s},
        {"share", [&] { board.setStatus("share", 500); }, u"Couldn't create share link"_s},
        {"openInBrowser", [&] { board.setStatus("handoff", 500); }, u"Couldn't open in browser"_s},
        {"delete", [&] { board.setStatus("delete", 500); }, u"Failed to delete job"_s},
    };
    for (const auto& f : failures) {
        // Without clearing, the wait below would be satisfied at once by the toast of the row
        // before.
        page.toastState()->clear();
        f.arrange();
        page.menuAction(q(f.action));
        ASSERT_TRUE(waitUntil([&] { return page.toastState()->shown(); })) << f.action;
        EXPECT_EQ(page.toastState()->message(), f.toast) << f.action;
    }
    EXPECT_TRUE(store->job(q("j1"), q("s1"))); // the failed delete left it

    // Open in browser: the page on the account's own server, the token as an encoded query value.
    opened.clear();
    board.setStatus("handoff", 200);
    // The token holds "&", "=" and a space. Put into the address unencoded, "a&b=c d" would be
    // split into two query items, and handoff would read as just "a".
    board.setHandoffToken(u"a&b=c d"_s);
    page.menuAction(u"openInBrowser"_s);
    ASSERT_TRUE(waitUntil([&] { return !opened.empty(); }));
    const QUrl url = opened.front();
    EXPECT_EQ(url.host(), server.baseUrl().host());
    EXPECT_EQ(url.path(), u"/v2-chat/s1/j1"_s);
    EXPECT_EQ(QUrlQuery(url).queryItemValue(u"handoff"_s, QUrl::FullyDecoded), u"a&b=c d"_s);

    // Delete: on success the page closes.
    board.setStatus("delete", 200);
    closes.clear();
    page.menuAction(u"delete"_s);
    ASSERT_TRUE(waitUntil([&] { return !closes.isEmpty(); }));
    // The job leaves the store once the server has accepted the delete; the refused one above left
    // it in place.
    EXPECT_FALSE(store->job(q("j1"), q("s1")));
}

TEST_F(JobPageTest, CopyAsMarkdown) {
    startStore();
    board.setDetail(q("j1"), detailJSON("j1", "T"));
    // This page is made before the store holds the job, and the test never reports the chat page
    // ready, so appear() has to bring in the conversation.
    JobPageModel& page = makePage(u"j1"_s);
    store->upsertJob(heldJob("j1", 10));
    JobPageModel& empty = makePage(u"j1"_s);
    empty.menuAction(u"copyMarkdown"_s);
    // A conversation without messages still copies, as an empty string. That page never appeared
    // and so has loaded nothing.
    EXPECT_EQ(copied.back(), QString());
    page.appear();
    ASSERT_TRUE(waitUntil([&] { return page.hasJob() && page.conversation().messages.size() == 2u; }));
    page.menuAction(u"copyMarkdown"_s);
    // Each message is a bold role heading followed by its text, and the rule stands only between
    // messages, not after the last.
    EXPECT_EQ(copied.back(), u"**You:**\n\nHi\n\n---\n\n**Assistant:**\n\nHello"_s);
}

TEST_F(JobPageTest, UsageLineFormats) {
    struct Case {
        qint64 total;
        double cost;
        QString text;
    };
    // Costs of 0.5 and 0.01 are written with two decimals, but 0.0042 needs four, as two would
    // show it as $0.00. The locale is passed in, so the thousands separator does not depend on the
    // machine.
    for (const Case& c : {Case{12345, 0.5, u"12,345 \u00B7 $0.50"_s}, Case{7, 0.0042, u"7 \u00B7 $0.0042"_s},
                          Case{1000, 0.01, u"1,000 \u00B7 $0.01"_s}}) {
        EXPECT_EQ(usageLine(model::TokenUsage{0, 0, c.total, c.cost}, QLocale(QLocale::English)), c.text);
    }
}

// --- move picker -----------------------------------------------------------------------------------

TEST_F(JobPageTest, MovePickerListsSortsAndMoves) {
    auto named = [](const char* id, const char* name, bool archived = false) {
        auto s = store::testing::sceneIn(id, "w1");
        s.name = q(name);
        s.isArchived = archived;
        return s;
    };
    // The scenes cover each rule of the list: s1 holds the job and s5 is archived, so both are
    // left out, and the others test the sorting. The smiley is stored in UTF-16 as a surrogate
    // pair beginning with 0xD83D, which is below 0xFF5E, so comparing code units would reverse the
    // last two.
    startInWorld({named("s1", "Home"), named("s2", "beta"), named("s3", "Beta"), named("s4", "alpha"),
                  named("s5", "Old", true), named("s6", "\U0001F600 smile"), named("s7", "\uFF5E wave")});
    // This test needs its own scenes and so does not call startStore(). It builds the same
    // services by hand, after the store and the API exist.
    jobs = std::make_unique<services::JobsService>(*api);
    drafts =
        std::make_unique<store::ComposerDraftStore>(shared, clock, [] { return std::optional<QString>(); });
    saver = std::make_unique<store::ComposerDraftSaver>(*drafts, clock);
    navigation = std::make_unique<navigation::NavigationCoordinator>(app, clock);
    store->upsertJob(heldJob("j1", 10));
    int moved = 0;
    JobMovePickerModel picker(*store, clock, *store->job(q("j1"), q("s1")), [&] { ++moved; });
    // The order is case-sensitive, so "Beta" comes before "alpha", and "beta" after both.
    QStringList names;
    for (const auto& row : picker.scenes())
        names << row.toMap().value(u"name"_s).toString();
    // By scalar value: U+FF5E comes before U+1F600 (UTF-16 units would put it after).
    EXPECT_EQ(names,
              (QStringList{u"Beta"_s, u"alpha"_s, u"beta"_s, u"\uFF5E wave"_s, u"\U0001F600 smile"_s}));

    board.setStatus("patch", 500);
    picker.move(u"s2"_s);
    picker.move(u"s3"_s); // disabled while moving
    // The second move was asked for while the first was still running and must be ignored. One
    // recorded request shows that, and the job is still in s1 after the failure.
    ASSERT_TRUE(waitUntil([&] { return !picker.isMoving(); }));
    EXPECT_EQ(picker.toastState()->message(), u"Failed to move job"_s);
    EXPECT_EQ(server.requestsTo("PATCH", q("/api/jobs/:id")).size(), 1u);
    EXPECT_TRUE(store->job(q("j1"), q("s1")));

    board.setStatus("patch", 200);
    // The spy is made after the failed attempt, so its count covers only the successful move. On
    // success the picker asks to be dismissed, calls the callback once, and the store has the job
    // under s2 and no longer under s1.
    QSignalSpy dismissed(&picker, &JobMovePickerModel::dismissRequested);
    picker.move(u"s2"_s);
    ASSERT_TRUE(waitUntil([&] { return moved == 1; }));
    EXPECT_EQ(dismissed.size(), 1);
    EXPECT_FALSE(store->job(q("j1"), q("s1")));
    EXPECT_TRUE(store->job(q("j1"), q("s2")));

    // A job directly in a world has nowhere to go.
    auto top = heldJob("j2", 10, JobStatus::active, std::nullopt, false, "w1");
    // The job is never put into the store: moveCandidates() works from the record it is given, and
    // here its scene is the world w1 itself.
    EXPECT_TRUE(moveCandidates(*store, top).empty());
}

} // namespace
} // namespace tarvik::jobs::browser::testing
