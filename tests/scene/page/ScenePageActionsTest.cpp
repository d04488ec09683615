/*
 * Drives the scene page's actions against a scripted server and a clock moved by hand. The tests
 * look at what the page shows at once, what request goes out, and what is left after success or
 * refusal. They start from scene s1 with cells a and b and the schedule tile of job j1, already
 * loaded. A server answer is set up before the action that needs it; settle then lets pending work
 * finish, with a condition to wait for where one is given. Calling hold again changes what the
 * store lists, which shows whether the page keeps its own changes over the store's.
 */
#include "ScenePageFixture.h"

#include <boost/json.hpp>

namespace tarvik::scene::testing {
namespace {

using namespace std::chrono_literals;
using tarvik::testing::Request;
using tarvik::testing::Response;

// The size is passed explicitly, so the parse does not depend on a terminating zero. Malformed
// JSON throws and fails the test.
boost::json::value bodyOf(const Request& r) {
    return boost::json::parse(std::string_view(r.body.constData(), std::size_t(r.body.size())));
}

// Sets just the widget size, the value by which the tests tell one configuration from another.
model::AssetViewConfig sized(qint64 size) {
    model::AssetViewConfig c;
    c.widgetSize = size;
    return c;
}

class ScenePageActions : public ScenePageTest {
  protected:
    void SetUp() override {
        ScenePageTest::SetUp();
        // The scene is in place before the page appears, and the wait for loading to end means a
        // test can read its cells straight away.
        hold("s1", {cell(u"a"_s), cell(u"b"_s), scheduleTile("j1", true)});
        makePage(u"s1"_s).appear();
        ASSERT_TRUE(settle([&] { return !page->isLoading(); }));
    }

    // The tile's own id is the job id with a prefix, so job "j1" becomes cell "ast_schedule_j1",
    // while externalId keeps the bare job id. Actions are called with the job id, whereas shown,
    // enabledOf and statusOf need the prefixed one.
    static model::Asset scheduleTile(const char* jobId, bool enabled) {
        auto tile = cell(u"ast_schedule_"_s + q(jobId), u"Daily digest"_s);
        tile.type = u"tarvik/schedule"_s;
        tile.externalId = q(jobId);
        tile.fields = model::AnyCodableMap{{u"enabled"_s, model::AnyCodable(enabled)},
                                           {u"prompt"_s, model::AnyCodable(u"Summarise the news"_s)}};
        return tile;
    }

    // An unknown id records a failure and yields a blank asset, so the test goes on to report
    // instead of crashing. Take a copy, as callers that keep the cell do, when it is needed after
    // the page changes.
    const model::Asset& shown(const QString& id) {
        for (const auto& c : page->enrichedAssets())
            if (c.id == id)
                return c;
        static model::Asset none;
        ADD_FAILURE() << "no cell " << id.toStdString();
        return none;
    }

    // Gives no value for a cell without fields. A cell that has fields must hold "enabled",
    // because the result of find is used unchecked; scheduleTile writes it.
    std::optional<bool> enabledOf(const QString& id) {
        const auto& c = shown(id);
        return c.fields ? c.fields->find(u"enabled"_s)->boolValue() : std::nullopt;
    }
    // Unlike enabledOf, this accepts a missing key: no fields, no current_status or a value that
    // is not text all read as an empty string.
    QString statusOf(const QString& id) {
        const auto& c = shown(id);
        const auto* v = c.fields ? c.fields->find(u"current_status"_s) : nullptr;
        return v ? v->textValue().value_or(QString()) : QString();
    }
};

// The changes to a fall at 0, 300 and 600 ms, and each restarts the wait. Nothing may go out at
// 1099 ms, and the save is due at 1100 ms. A wait counted from the first change would have saved
// at 500 ms and failed the check for no requests.
TEST_F(ScenePageActions, ViewConfigurationsAreShownAtOnceAndSavedOnceAfterAQuietHalfSecond) {
    server.respond("PUT", u"/api/scenes/:id/assets/:asset"_s, Response::json({{"ok", true}}));
    const auto a = shown(u"a"_s);
    page->actions().updateViewConfig(a, sized(2));
    clock.advance(300ms);
    page->actions().updateViewConfig(a, sized(3));
    clock.advance(300ms);
    page->actions().updateViewConfig(a, sized(4));
    page->actions().updateViewConfig(cell(u"gone"_s), sized(2)); // not on the page: still saved
    EXPECT_EQ(shown(u"a"_s).viewConfig->widgetSize, 4);
    clock.advance(499ms);
    // Gives a request sent too early the time to reach the server; without it the empty check
    // could pass by luck.
    settle();
    EXPECT_TRUE(server.requestsTo("PUT", u"/api/scenes/:id/assets/:asset"_s).isEmpty());
    clock.advance(1ms);
    // Two requests, one for a and one for the cell that is not on the page: three changes to the
    // same cell merge into one save.
    const auto sent = server.waitForRequests("PUT", u"/api/scenes/:id/assets/:asset"_s, 2);
    ASSERT_EQ(sent.size(), 2);
    // The two saves may arrive in either order, so the one for a is picked by its path.
    const auto& forA = sent[0].path.endsWith(u"/a"_s) ? sent[0] : sent[1];
    EXPECT_EQ(bodyOf(forA).at("view_config").at("widget_size").as_int64(), 4);
}

TEST_F(ScenePageActions, PendingViewConfigurationsAreSavedToTheirSceneWhenTheSceneChanges) {
    server.respond("PUT", u"/api/scenes/:id/assets/:asset"_s, Response::json({{"ok", true}}));
    hold("s2", {cell(u"x"_s)});
    page->actions().updateViewConfig(shown(u"a"_s), sized(2));
    // Leaving the scene sends the waiting save without the clock moving. It must carry the id of
    // the scene it was made in, s1, not that of the scene now shown.
    page->setSceneId(u"s2"_s);
    const auto sent = server.waitForRequest("PUT", u"/api/scenes/:id/assets/:asset"_s);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->param(u"id"_s), u"s1"_s);
    // Moves well past the half second to show that the save sent early is not sent again by its
    // timer.
    clock.advance(1s);
    settle();
    EXPECT_EQ(server.requestsTo("PUT", u"/api/scenes/:id/assets/:asset"_s).size(), 1);
}

TEST_F(ScenePageActions, AFailedReorderPutsEveryConfigurationBack) {
    server.respond("PUT", u"/api/scenes/:id/assets/reorder"_s, Response::error(500, u"no"_s));
    // Cell a starts with size 2 and b with no configuration, so the rollback has both a value and
    // an absence to restore.
    auto a = shown(u"a"_s);
    a.viewConfig = sized(2);
    hold("s1", {a, cell(u"b"_s)});
    page->actions().applyViewConfigUpdates({{u"a"_s, sized(5)}, {u"b"_s, sized(6)}, {u"ghost"_s, sized(1)}});
    EXPECT_EQ(shown(u"a"_s).viewConfig->widgetSize, 5);
    ASSERT_TRUE(settle([&] { return page->toast()->shown(); }));
    EXPECT_EQ(page->toast()->message(), u"Couldn't save widget order"_s);
    EXPECT_EQ(shown(u"a"_s).viewConfig->widgetSize, 2);
    EXPECT_FALSE(shown(u"b"_s).viewConfig); // an absent configuration comes back absent
    const auto sent = server.requestsTo("PUT", u"/api/scenes/:id/assets/reorder"_s);
    ASSERT_EQ(sent.size(), 1);
    // The ghost cell is not on the page, yet its update is sent with the other two.
    EXPECT_EQ(bodyOf(sent[0]).at("updates").as_array().size(), 3u);
    EXPECT_FALSE(log->matching(u"Failed to batch reorder widgets: "_s).empty());
}

// `enabled` is the state asked for: true resumes, false pauses.
struct ToggleCase {
    const char* name;
    bool enabled;
    int status; // the server's answer; 0: no token at hand
    // Not checked in the case without a token, which looks at the final message alone.
    const char* firstToast;
    // The state once the outcome is known, as opposed to the one shown at once, which equals
    // `enabled`.
    std::optional<bool> enabledAfter;
    const char* statusAfter;
    const char* lastToast;
};

// The fixture already derives from the test base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class ScenePageToggle : public ScenePageActions, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ScenePageToggle, ShowsAtOnceAndTakesBackOnFailure) {
    const auto& c = GetParam();
    server.respond("PATCH", u"/api/subscriptions/:id"_s,
                   c.status == 200 ? Response::json({{"ok", true}}) : Response::error(c.status, u"no"_s));
    // With the tokens deleted no PATCH goes out, so the answer set above stays unused. The page
    // must still take the change back and report it, just as for a refusal.
    if (c.status == 0) {
        for (const auto& key : secrets.keys())
            tokens.deleteToken(key);
    }
    page->actions().toggleSchedulePause(u"j1"_s, c.enabled);
    if (c.status != 0) { // shown before the server answers
        EXPECT_EQ(page->toast()->message(), q(c.firstToast));
        EXPECT_EQ(enabledOf(u"ast_schedule_j1"_s), c.enabled);
        EXPECT_EQ(statusOf(u"ast_schedule_j1"_s), c.enabled ? u"unknown"_s : u"paused"_s);
    }
    ASSERT_TRUE(settle([&] { return page->toast()->message() == q(c.lastToast); }));
    // On success the last message equals the first, so the wait above can end before the server
    // has answered. This lets the answer arrive before the final state is read.
    settle();
    EXPECT_EQ(enabledOf(u"ast_schedule_j1"_s), c.enabledAfter);
    EXPECT_EQ(statusOf(u"ast_schedule_j1"_s), q(c.statusAfter));
    if (c.status != 0) {
        const auto sent = server.waitForRequest("PATCH", u"/api/subscriptions/:id"_s);
        ASSERT_TRUE(sent);
        EXPECT_EQ(bodyOf(*sent).at("enabled").as_bool(), c.enabled);
    } else {
        EXPECT_TRUE(server.requestsTo("PATCH", u"/api/subscriptions/:id"_s).isEmpty());
    }
}

// A refused change ends in the opposite of the state asked for, not in the state the tile had
// before. The tile starts enabled, yet resumeRefused asks for true and ends with false and
// "paused". Likewise pauseRefused shows false and "paused" at first, then returns to true and
// "unknown".
INSTANTIATE_TEST_SUITE_P(Cases, ScenePageToggle,
                         ::testing::Values(ToggleCase{"pause", false, 200, "Schedule paused", false, "paused",
                                                      "Schedule paused"},
                                           ToggleCase{"resume", true, 200, "Schedule resumed", true,
                                                      "unknown", "Schedule resumed"},
                                           ToggleCase{"pauseRefused", false, 500, "Schedule paused", true,
                                                      "unknown", "Failed to update schedule"},
                                           ToggleCase{"resumeRefused", true, 500, "Schedule resumed", false,
                                                      "paused", "Failed to update schedule"},
                                           ToggleCase{"pauseWithoutToken", false, 0, "Schedule paused", true,
                                                      "unknown", "Failed to update schedule"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScenePageActions, DeletingAScheduleReloadsAndReports) {
    server.respond("DELETE", u"/api/subscriptions/:id"_s, Response::json({{"ok", true}}));
    // The two addresses answer differently, so the outcome shows which one was used: sub_2 goes to
    // subscriptions and succeeds, j1 goes to jobs and is refused.
    server.respond("DELETE", u"/api/jobs/:id"_s, Response::error(500, u"no"_s));
    const auto before = loads.size();
    page->actions().openScheduleTile(u"s1"_s, u"j1"_s); // a prompt, not a program: the composer edits it
    ASSERT_EQ(page->editScheduleJobId(), u"j1"_s);
    page->actions().openScheduleTile(u"s1"_s, u"j-program"_s); // no tile: the composer too
    EXPECT_EQ(page->editScheduleJobId(), u"j-program"_s);
    // Opens the composer on j1 again, so that deleting this schedule can be seen to close it.
    page->actions().openScheduleTile(u"s1"_s, u"j1"_s);

    page->actions().deleteSchedule(u"j1"_s); // a job id: the job address, refused
    EXPECT_FALSE(page->editScheduleJobId());
    // Read before waiting for the answer: the tile leaves the page at once, even though the server
    // is going to refuse.
    EXPECT_EQ(sortedIds(page->enrichedAssets()), (QStringList{u"a"_s, u"b"_s}));
    ASSERT_TRUE(settle([&] { return page->toast()->message() == u"Failed to delete schedule"_s; }));
    EXPECT_EQ(loads.size(), before + 1); // reloaded whatever the outcome
    EXPECT_EQ(server.requestsTo("DELETE", u"/api/jobs/:id"_s).size(), 1);

    // Replaces the scene's cells, so the tile of j1 is no longer listed and sub_2 takes its place.
    hold("s1", {cell(u"a"_s), cell(u"b"_s), scheduleTile("sub_2", true)});
    page->actions().deleteSchedule(u"sub_2"_s);
    ASSERT_TRUE(settle([&] { return page->toast()->message() == u"Schedule deleted"_s; }));
    EXPECT_EQ(server.requestsTo("DELETE", u"/api/subscriptions/:id"_s).size(), 1);
    hold("s1", {cell(u"a"_s), cell(u"b"_s), scheduleTile("sub_2", true)}); // the store still lists it
    // After a successful deletion the page goes on hiding the tile, even when the store hands it
    // over again.
    EXPECT_EQ(sortedIds(page->enrichedAssets()), (QStringList{u"a"_s, u"b"_s}));
}

TEST_F(ScenePageActions, HardDeleteAsksFirstAndACellDeletedForGoodStaysGone) {
    server.respond("DELETE", u"/api/orgs/:world/assets/:asset"_s, Response::json({{"ok", true}}));
    page->deleteAsset(u"a"_s);
    ASSERT_TRUE(page->showingDeleteAlert());
    EXPECT_EQ(page->deleteAlertTitle(), u"Delete a?"_s);
    EXPECT_EQ(page->deleteAlertMessage(), u"This will permanently delete the cell. This can't be undone."_s);
    // Cancelling and then dismissing the alert must leave nothing pending: all three cells are
    // still there, and the next request to delete starts afresh.
    page->cancelDeleteAsset();
    page->alertDismissed();
    EXPECT_FALSE(page->showingDeleteAlert());
    EXPECT_EQ(page->enrichedAssets().size(), 3u);

    page->deleteAsset(u"a"_s);
    page->confirmDeleteAsset();
    EXPECT_EQ(sortedIds(page->enrichedAssets()),
              (QStringList{u"ast_schedule_j1"_s, u"b"_s})); // before the answer
    const auto sent = server.waitForRequest("DELETE", u"/api/orgs/:world/assets/:asset"_s);
    ASSERT_TRUE(sent);
    // The address is built from the world's id, not from the scene's.
    EXPECT_EQ(sent->param(u"world"_s), u"w1"_s);
    // The success has to arrive before the store lists the cell again, because a refused deletion
    // lets the cell return, as the next test shows.
    settle();
    hold("s1", {cell(u"a"_s), cell(u"b"_s)}); // the store has not heard of the deletion yet
    EXPECT_EQ(sortedIds(page->enrichedAssets()), (QStringList{u"b"_s}));
}

TEST_F(ScenePageActions, AFailedHardDeleteReportsAndTheCellMayReturnWithTheNextLoad) {
    server.respond("DELETE", u"/api/orgs/:world/assets/:asset"_s, Response::error(403, u"no"_s));
    page->deleteAsset(u"b"_s);
    page->confirmDeleteAsset();
    ASSERT_TRUE(settle([&] { return page->toast()->shown(); }));
    EXPECT_EQ(page->toast()->message(), u"Failed to delete b"_s);
    // A refusal alone does not bring b back; it stays away until the store next delivers the
    // scene.
    EXPECT_EQ(sortedIds(page->enrichedAssets()), (QStringList{u"a"_s, u"ast_schedule_j1"_s}));
    EXPECT_FALSE(log->matching(u"Hard delete failed for b: "_s).empty());
    hold("s1", {cell(u"a"_s), cell(u"b"_s)});
    // The counterpart of the test above: after a failure the page stops hiding the cell, so the
    // same kind of update restores it.
    EXPECT_EQ(sortedIds(page->enrichedAssets()), (QStringList{u"a"_s, u"b"_s}));
}

TEST_F(ScenePageActions, ConfirmedItemActionsRunOnceWithTheItem) {
    server.respond("POST", u"/api/assets/:asset/actions/:action"_s,
                   Response::json(201, {{"job_id", "job-5"}}));
    model::ListWidgetItem item;
    item.setTitle(u"Row"_s);
    item.setExternalId(u"ext-1"_s);
    model::ListWidgetItemAction archive{u"archive"_s, u"Archive"_s, u"archivebox"_s, u"Archive this row?"_s,
                                        true};
    // The action carries a question, so this call sends nothing. The item is kept with the pending
    // action until confirmPendingAction runs it.
    page->actions().runWidgetItemAction(shown(u"a"_s), item, archive);
    ASSERT_TRUE(page->showingPendingActionAlert());
    EXPECT_EQ(page->pendingActionTitle(), u"Archive"_s);
    EXPECT_EQ(page->pendingActionMessage(), u"Archive this row?"_s);
    EXPECT_TRUE(page->pendingActionDestructive());
    EXPECT_TRUE(server.requestsTo("POST", u"/api/assets/:asset/actions/:action"_s).isEmpty());

    page->confirmPendingAction();
    EXPECT_FALSE(page->confirmations().pendingAction()); // cleared at once
    const auto sent = server.waitForRequest("POST", u"/api/assets/:asset/actions/:action"_s);
    ASSERT_TRUE(sent);
    // The row is named to the server by its external id, which shows that the item survived the
    // wait for confirmation.
    EXPECT_EQ(bodyOf(*sent).at("item_external_id").as_string(), "ext-1");
    // The job id comes from the server's answer, so this line in the log also proves that the
    // answer was read.
    ASSERT_TRUE(settle([&] { return !log->matching(u"Action 'Archive' triggered, job: job-5"_s).empty(); }));
}

TEST_F(ScenePageActions, CreatedWidgetsJoinThePageAndFailuresSaySo) {
    // Sends the name and type back from the request, so the cell that joins the page is built from
    // what the page really sent. The id w-new exists in this answer alone, which makes the new
    // cell easy to recognise.
    server.route("POST", u"/api/scenes/:id/assets"_s, [](const Request& r) {
        const auto body = bodyOf(r);
        return Response::json(201, {{"id", "w-new"},
                                    {"name", body.at("name")},
                                    {"type", body.at("type")},
                                    {"created_at", "2025-03-04T10:20:30.123Z"}});
    });
    model::AssetTypeView view;
    view.id = u"chart"_s;
    view.name = u"Chart"_s;
    view.widgetType = u"chart"_s;
    page->actions().createWidget(shown(u"a"_s), view);
    ASSERT_TRUE(settle([&] { return page->toast()->message() == u"Chart widget added"_s; }));
    EXPECT_EQ(page->enrichedAssets().back().id, u"w-new"_s);
    const auto sent = server.requestsTo("POST", u"/api/scenes/:id/assets"_s);
    ASSERT_EQ(sent.size(), 1);
    const auto body = bodyOf(sent[0]);
    // The name joins those of the source cell and the view with a dash, while the external id
    // joins their ids: a and chart give "a:chart".
    EXPECT_EQ(body.at("name").as_string(), "a \u2014 Chart");
    EXPECT_EQ(body.at("externalId").as_string(), "a:chart");
    EXPECT_EQ(body.at("metadata").at("input_assets").as_array().at(0).as_string(), "a");

    page->actions().quickAddTodo(shown(u"a"_s), u" \n "_s); // blank: nothing happens
    // Lets a request made by mistake show up before the check that there is none.
    settle();
    EXPECT_TRUE(server.requestsTo("POST", u"/api/assets/:asset/actions/:action"_s).isEmpty());
    server.respond("POST", u"/api/assets/:asset/actions/:action"_s, Response::error(500, u"no"_s));
    page->actions().quickAddTodo(shown(u"a"_s), u"  milk "_s);
    ASSERT_TRUE(settle([&] { return page->toast()->message() == u"Failed to add todo"_s; }));
    const auto todo = server.requestsTo("POST", u"/api/assets/:asset/actions/:action"_s);
    ASSERT_EQ(todo.size(), 1);
    EXPECT_EQ(bodyOf(todo[0]).at("prompt_value").as_string(), "milk");
}

// The asset browser adds and removes cells on the server itself: the page hands each change to the
// store, so the scene the store holds (and every view of it) follows, not only this page's copy.
TEST_F(ScenePageActions, CellsTheBrowserAddsOrRemovesChangeTheStoresScene) {
    page->assetBrowserAdded(cell(u"c"_s));
    // Read from the store, not the page: a change kept in the page's own copy would pass the check
    // on enrichedAssets but fail here.
    EXPECT_EQ(sortedIds(store->assets(u"s1"_s)), (QStringList{u"a"_s, u"ast_schedule_j1"_s, u"b"_s, u"c"_s}));
    EXPECT_TRUE(idsOf(page->enrichedAssets()).contains(u"c"_s));

    page->assetBrowserRemoved(shown(u"a"_s));
    EXPECT_EQ(sortedIds(store->assets(u"s1"_s)), (QStringList{u"ast_schedule_j1"_s, u"b"_s, u"c"_s}));
    EXPECT_FALSE(idsOf(page->enrichedAssets()).contains(u"a"_s));
}

TEST_F(ScenePageActions, SuggestionsStillLoadingForASceneLeftBehindDoNotLoadOnTheNext) {
    auto gate = server.gate();
    // The answer waits at the gate, and its prompt names the scene found in the request path, so a
    // suggestion that reaches the page reveals which scene asked for it.
    server.route("GET", u"/api/scenes/:id/welcome"_s, [gate](const Request& r) {
        gate->wait();
        const auto prompt = r.path.contains(u"/s2/"_s) ? "From s2" : "From s3";
        return Response::json({{"welcome",
                                {{"greeting", "Hi"},
                                 {"insights", boost::json::array{}},
                                 {"suggestions", {{{"label", "Go"}, {"prompt", prompt}}}}}}});
    });
    hold("s2", {cell(u"c"_s)});
    page->setSceneId(u"s2"_s);
    ASSERT_TRUE(settle([&] { return page->isLoadingWelcomeSuggestions(); }));

    // The next scene's load is held, so it has not asked for suggestions of its own yet.
    held.insert(u"s3"_s);
    page->setSceneId(u"s3"_s);
    // The loading mark belongs to the scene just left, so it must drop at once although that
    // request is still unanswered.
    EXPECT_FALSE(page->isLoadingWelcomeSuggestions());
    // The late answer for s2 is let go while s3 is still held back. If the page accepted it, "From
    // s2" would appear among the suggestions of s3.
    gate->open();
    release(u"s3"_s);
    ASSERT_TRUE(settle([&] { return page->welcomeSuggestions().size() == 1; }));
    EXPECT_EQ(page->welcomeSuggestions()[0].prompt, u"From s3"_s);
    EXPECT_FALSE(page->isLoadingWelcomeSuggestions());
}

TEST_F(ScenePageActions, WelcomeSuggestionsAndFeaturedProviders) {
    // Two of the three suggestions are identical, and the page is expected to show two.
    server.respond("GET", u"/api/scenes/:id/welcome"_s,
                   Response::json({{"welcome",
                                    {{"greeting", "Hi"},
                                     {"insights", boost::json::array{}},
                                     {"suggestions",
                                      {{{"label", "Plan"}, {"prompt", "Plan my week"}},
                                       {{"label", "Plan"}, {"prompt", "Plan my week"}},
                                       {{"label", "Sum"}, {"prompt", "Summarise"}}}}}}}));
    const auto provider = [](const char* id) {
        return boost::json::object{{"id", id},
                                   {"name", id},
                                   {"icon", "link"},
                                   {"color", "333333"},
                                   {"requires_connection", false},
                                   {"connected", false},
                                   {"asset_types", boost::json::array{}}};
    };
    // Listed as slack, render, github, but the page puts github first and render last, so its
    // order is not the server's.
    server.respond(
        "GET", u"/api/providers"_s,
        Response::json(boost::json::array{provider("slack"), provider("render"), provider("github")}));
    // An empty scene, which is what makes hasNoSceneContent true further down.
    hold("s2", {});
    page->setSceneId(u"s2"_s);
    ASSERT_TRUE(settle(
        [&] { return page->welcomeSuggestions().size() == 2 && page->featuredProviders().size() == 3; }));
    EXPECT_EQ(page->featuredProviders()[0].id, u"github"_s);
    EXPECT_EQ(page->featuredProviders()[2].id, u"render"_s);
    EXPECT_FALSE(page->isLoadingWelcomeSuggestions());
    EXPECT_TRUE(page->hasNoSceneContent());

    // A refused removal puts the list back; a second removal while one is in flight is ignored.
    auto gate = server.gate();
    server.route("POST", u"/api/scenes/:id/welcome/blacklist"_s, [gate](const Request&) {
        gate->wait();
        return Response::error(500, u"no"_s);
    });
    // The list shrinks before the server answers, and the prompt is marked as being removed until
    // it does.
    page->removeSuggestion(0);
    EXPECT_EQ(page->welcomeSuggestions().size(), 1u);
    EXPECT_TRUE(page->removingSuggestionPrompts().contains(u"Plan my week"_s));
    // The first removal is still waiting at the gate, so this one must send nothing; the single
    // request counted below confirms it.
    page->removeWelcomeSuggestion({u"Plan"_s, u"Plan my week"_s});
    gate->open();
    ASSERT_TRUE(settle([&] { return page->removingSuggestionPrompts().isEmpty(); }));
    EXPECT_EQ(page->welcomeSuggestions().size(), 2u);
    // The suggestion returns to its old place at the front, not to the end of the list.
    EXPECT_EQ(page->welcomeSuggestions()[0].prompt, u"Plan my week"_s);
    EXPECT_EQ(server.requestsTo("POST", u"/api/scenes/:id/welcome/blacklist"_s).size(), 1);

    // Index 1 is "Summarise" again because the refused removal has been undone. Choosing a
    // suggestion puts its prompt, not its label, into the composer.
    page->selectSuggestion(1);
    EXPECT_EQ(page->composerText(), u"Summarise"_s);
    // The draft is looked up after the clock has moved on by a second, and under s2, the scene now
    // shown.
    clock.advance(1s);
    EXPECT_EQ(drafts->load(store::ComposerDraftStore::Context::scene(u"s2"_s)), u"Summarise"_s);
}

} // namespace
} // namespace tarvik::scene::testing
