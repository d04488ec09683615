/*
 * Drives the store's loads of the world list and of arrival notices against two fake servers, and
 * checks what ends up in memory, on disk, in the log and in the requests the servers received. A
 * test first seeds settings, tokens and sometimes the disk cache, then calls start(), and only
 * then runs a load task to its end, because the store is meant to find the seeded state at its
 * start. Gates hold back a server's answer so that a test can fix the order of overlapping calls.
 * Time comes from a manual clock, so waits pass only when a test advances it.
 */
#include "DataStoreFixture.h"

#include "services/ServerAccount.h"
#include "services/auth/ShareCaches.h"

#include <QSignalSpy>

#include <atomic>

namespace tarvik::store::testing {
namespace {

using tarvik::testing::waitUntil;

// Each id also serves as the world's name, and each row gives its user the role of owner. With an
// empty list the result is an empty array: a server that answers properly but lists no world.
boost::json::array rows(std::initializer_list<const char*> ids) {
    boost::json::array out;
    for (const char* id : ids) {
        auto row = worldJSON(id, id);
        row["userRole"] = "owner";
        out.push_back(row);
    }
    return out;
}

// Scene and world names are the same in each notice, so tests tell notices apart by their ids
// alone.
boost::json::object arrivalJSON(const char* sceneId, const char* worldId) {
    return {{"sceneId", sceneId}, {"sceneName", "Scene"}, {"worldId", worldId}, {"worldName", "World"}};
}

// Two accounts, each on a server of its own; `server` is the first.
class WorldListTest : public DataStoreTest {
  protected:
    FakeServer other;

    // The base fixture is set up before the second server starts. A failed assertion here is
    // fatal, so the test body does not run without that server.
    void SetUp() override {
        DataStoreTest::SetUp();
        ASSERT_TRUE(other.start());
    }
    QString otherURL() const { return other.baseUrl().toString(); }
    // An account is keyed by its server's URL, a bar and the user id; heldWorlds() relies on that
    // bar to cut the user back out.
    QString otherAccount() const { return otherURL() + QStringLiteral("|u2"); }

    // Signs in u1 on `server` as the active account and u2 on `other`. With false, u2 stays in the
    // account list but has no token, which is a different state from not being listed. Call it
    // before start().
    void twoAccounts(bool secondHasToken = true) {
        const std::vector<services::ServerAccount> accounts{
            {serverURL(), q("u1"), q("Ada"), q("ada@mail.example"), std::nullopt},
            {otherURL(), q("u2"), q("Bo"), q("bo@mail.example"), std::nullopt}};
        shared.setData(services::ServerConfig::accountsKey, model::plainJSONEncoder().encode(accounts));
        shared.setText(services::ServerConfig::activeAccountKey, accountOf("u1"));
        secrets.put(services::authkeys::tokenKey(accountOf("u1")), QByteArray("tok-1"));
        if (secondHasToken)
            secrets.put(services::authkeys::tokenKey(otherAccount()), QByteArray("tok-2"));
    }

    // Gives each world as "id@user", for example "b-old@u2", so one comparison checks both which
    // worlds are held and which account holds them. Sorting makes the result independent of the
    // store's own order.
    std::vector<QString> heldWorlds() const {
        std::vector<QString> ids;
        for (const auto& w : store->worlds(false))
            ids.push_back(w.id + QLatin1Char('@') + w.accountId.section(QLatin1Char('|'), 1));
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Reads the list back from disk rather than from the store. A cache that yields no list counts
    // as an empty one, so this helper cannot tell the two apart.
    std::vector<QString> diskWorlds() const {
        std::vector<QString> ids;
        for (const auto& w : diskCache().loadOrganizations().value_or(std::vector<model::TKScene>{}))
            ids.push_back(w.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(WorldListTest, EveryAccountAtOnceAFailedServerKeepsItsWorlds) {
    twoAccounts();
    auto folder = diskCache();
    // This world belongs to the second account and exists only on disk, so finding it after the
    // load shows that it was kept and not fetched.
    folder.saveOrganizations({[this] {
        auto w = scene("b-old", "Kept");
        w.accountId = otherAccount();
        return w;
    }()});
    server.route("GET", q("/api/orgs/summary"), [](const Request&) {
        return Response::json(rows({"a1", "a2"}));
    });
    other.route("GET", q("/api/orgs/summary"),
                [](const Request&) { return Response::error(503, q("busy")); });
    server.route("GET", q("/api/me/arrivals"), [](const Request&) {
        return Response::json({{"arrivals", boost::json::array{}}});
    });
    DataStore& s = start();

    runLoop(s.loadOrganizations(true));
    // The second server answered 503, so its b-old stays beside the two fresh worlds: a failure
    // says nothing about which worlds still exist.
    EXPECT_EQ(heldWorlds(), (std::vector<QString>{q("a1@u1"), q("a2@u1"), q("b-old@u2")}));
    // One server failing does not count as a failed load while another has answered; the failure
    // goes to the log only.
    EXPECT_FALSE(s.loadError());
    EXPECT_FALSE(s.isLoading());
    EXPECT_TRUE(s.lastOrganizationsRefresh());
    EXPECT_EQ(diskWorlds(), (std::vector<QString>{q("a1"), q("a2"), q("b-old")}));
    const auto request = server.requestsTo("GET", q("/api/orgs/summary"));
    ASSERT_EQ(request.size(), 1);
    EXPECT_EQ(request.front().header("Authorization"), "Bearer tok-1");
    // Passing true sends no refresh parameter. The next test passes false and finds refresh=1 in
    // the request.
    EXPECT_EQ(request.front().queryValue(q("refresh")), std::nullopt);
    EXPECT_EQ(other.requestsTo("GET", q("/api/orgs/summary")).front().header("Authorization"),
              "Bearer tok-2");
    // The line names the server and writes the error out as its case, not as the screen's text.
    const auto failed = log->matching(q("Failed to load orgs from ") + otherURL());
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(
        failed[0].message.startsWith(q("Failed to load orgs from ") + otherURL() + q(": serverError(\"")))
        << failed[0].message.toStdString();
    EXPECT_TRUE(failed[0].message.contains(q("503")));
    EXPECT_EQ(failed[0].level, model::LogLevel::error);
    // The wait lets this line arrive after the load task has ended. Its count of 3 is a1, a2 and
    // the kept b-old, so kept worlds are committed along with fetched ones.
    EXPECT_TRUE(
        waitUntil([&] { return !log->matching(q("commitUpdate(loadOrgsFromAllServers: 3 orgs)")).empty(); }));
    EXPECT_EQ(server.requestsTo("GET", q("/api/me/arrivals")).size(), 1);
    EXPECT_EQ(services::sharecache::storedWorlds(shared).size(), 3u);
}

// A missing token is treated unlike a failing server: the account's worlds are removed, from
// memory and from disk, instead of being kept.
TEST_F(WorldListTest, AnAccountWithoutATokenLosesItsWorlds) {
    twoAccounts(false);
    auto folder = diskCache();
    auto gone = scene("b1", "Gone");
    gone.accountId = otherAccount();
    folder.saveOrganizations({gone});
    // The inner scene is tied to its world by parentId. It is saved so that the test can see
    // whether removing a world also removes what is inside it.
    folder.saveOrganizationFull(gone, {[] {
                                    auto s = scene("b1-s", "Inside");
                                    s.parentId = q("b1");
                                    return s;
                                }()},
                                {});
    server.route("GET", q("/api/orgs/summary"), [](const Request&) { return Response::json(rows({"a1"})); });
    DataStore& s = start();
    // Shows that the cached scene was loaded at the start; without this, its absence further down
    // would prove nothing.
    ASSERT_TRUE(s.scene(q("b1-s")));

    runLoop(s.loadOrganizations(false));
    EXPECT_EQ(heldWorlds(), std::vector<QString>{q("a1@u1")});
    EXPECT_FALSE(s.scene(q("b1-s")));
    // Without a token the second server is not contacted at all, and the skipped account is not
    // logged as a failure either.
    EXPECT_TRUE(other.requests().isEmpty());
    EXPECT_TRUE(log->matching(q("Failed to load orgs")).empty());
    EXPECT_EQ(diskWorlds(), std::vector<QString>{q("a1")});
    EXPECT_EQ(server.requestsTo("GET", q("/api/orgs/summary")).front().queryValue(q("refresh")), q("1"));
}

// Both servers list "shared", and the active account has to win whatever the order of the answers.
// The gate makes the active one answer last, so a rule of first come, first held would give
// shared@u2 and fail here.
TEST_F(WorldListTest, AWorldBothAccountsListIsHeldOnceWithTheActiveAccount) {
    twoAccounts();
    auto slowFirst = server.gate();
    server.route("GET", q("/api/orgs/summary"), [slowFirst](const Request&) {
        slowFirst->wait(); // the active account answers last
        return Response::json(rows({"shared"}));
    });
    other.route("GET", q("/api/orgs/summary"), [](const Request&) {
        return Response::json(rows({"shared", "b1"}));
    });
    DataStore& s = start();
    auto loading = s.loadOrganizations(true);
    // Both checks are needed before the gate opens: the second server has received its request,
    // and the active account's handler is already blocked on the gate.
    ASSERT_TRUE(other.waitForRequest("GET", q("/api/orgs/summary")));
    ASSERT_TRUE(slowFirst->waitForWaiters(1));
    slowFirst->open();
    runLoop(std::move(loading));
    EXPECT_EQ(heldWorlds(), (std::vector<QString>{q("b1@u2"), q("shared@u1")}));
    EXPECT_EQ(diskWorlds(), (std::vector<QString>{q("b1"), q("shared")})); // written once, no twin
}

// No account is seeded, so each try fails as unauthorized before any request is sent. The tries
// fall at 0 s, 2 s and 6 s on the manual clock: one at once, one after a wait of 2 s and one after
// a further 4 s.
TEST_F(WorldListTest, NothingHeldAndNoTokenTriesThreeTimesThenReports) {
    DataStore& s = start();
    QSignalSpy loading(&s, &DataStore::isLoadingChanged);
    auto run = s.loadOrganizations(true);
    for (int wait : {2, 4}) {
        // The task must already be asleep before the clock moves. Time advanced earlier would not
        // count towards the wait, and the sleeper would wake later than the test expects.
        ASSERT_TRUE(waitUntil([&] { return clock.sleeperCount() == 1; }));
        // The error is already visible between tries, while the store still reports that it is
        // loading.
        EXPECT_EQ(s.loadError(), q("Session expired. Please sign in again."));
        EXPECT_TRUE(s.isLoading());
        // Stops one millisecond short, at 1999 ms and then at 3999 ms, to pin the wait from below;
        // the last millisecond then ends it.
        clock.advance(std::chrono::seconds(wait) - std::chrono::milliseconds(1));
        EXPECT_EQ(clock.sleeperCount(), 1u); // not before its time
        clock.advance(std::chrono::milliseconds(1));
    }
    runLoop(std::move(run));
    const auto failed = log->matching(q("Failed to load from API: "));
    ASSERT_EQ(failed.size(), 3u);
    for (const auto& line : failed)
        EXPECT_EQ(line.message, q("Failed to load from API: unauthorized"));
    EXPECT_FALSE(s.isLoading());
    EXPECT_EQ(s.loadError(), q("Session expired. Please sign in again."));
    EXPECT_EQ(loading.size(), 2);             // on, then off once
    EXPECT_TRUE(server.requests().isEmpty()); // no arrivals after a failed run
}

// The counterpart of the test above: here too there is no token, but a world from disk is held.
// The run then ends after one pass, with no sleeper on the clock and no error to show.
TEST_F(WorldListTest, AFailedPassWithWorldsHeldIsNotRetried) {
    auto folder = diskCache();
    folder.saveOrganizations({scene("w1", "Held")});
    DataStore& s = start();
    runLoop(s.loadOrganizations(true));
    EXPECT_EQ(clock.sleeperCount(), 0u);
    EXPECT_FALSE(s.loadError());
    EXPECT_EQ(s.worlds(false).size(), 1u);
}

// The first caller's true decides the request, so no refresh parameter is sent although the second
// caller passed false. The one request serves both tasks, and both must still finish after the
// sign-out.
TEST_F(WorldListTest, TwoCallersShareOneLoadAndAStaleAnswerAfterSignOutIsDropped) {
    twoAccounts();
    auto gate = server.gate();
    server.route("GET", q("/api/orgs/summary"), [gate](const Request&) {
        gate->wait();
        return Response::json(rows({"a1"}));
    });
    other.route("GET", q("/api/orgs/summary"), [](const Request&) { return Response::json(rows({"b1"})); });
    DataStore& s = start();
    auto first = s.loadOrganizations(true);
    auto second = s.loadOrganizations(false); // joins: its flag has no say
    // The request has to be at the server before clearData() runs; otherwise the answer would not
    // be one from before the sign-out.
    ASSERT_TRUE(gate->waitForWaiters(1));
    s.clearData();
    gate->open();
    runLoop(std::move(first));
    runLoop(std::move(second));
    EXPECT_EQ(server.requestsTo("GET", q("/api/orgs/summary")).size(), 1);
    EXPECT_EQ(server.requestsTo("GET", q("/api/orgs/summary")).front().queryValue(q("refresh")),
              std::nullopt);
    EXPECT_TRUE(s.rootScenes().empty()); // the signed-out accounts' worlds do not come back
    EXPECT_FALSE(s.isLoading());
    // An answer that was dropped does not go on to fetch arrivals.
    EXPECT_TRUE(server.requestsTo("GET", q("/api/me/arrivals")).isEmpty());
}

// Seen is a matter of worlds, not of single notices: the two notices of "w 1" leave together with
// one request. The space in the id is there to check that it is escaped in the path.
TEST_F(WorldListTest, ArrivalsAreMarkedSeenPerWorldOnTheAccountTheyCameFrom) {
    twoAccounts();
    server.route("GET", q("/api/me/arrivals"), [](const Request&) {
        return Response::json(
            {{"arrivals", boost::json::array{arrivalJSON("w 1", "w 1"), arrivalJSON("s2", "w 1"),
                                             arrivalJSON("s3", "w3")}}});
    });
    server.route("POST", q("/api/me/arrivals/:id/seen"), [](const Request&) { return Response::json({}); });
    DataStore& s = start();
    QSignalSpy changed(&s, &DataStore::arrivalsChanged);
    runLoop(s.loadArrivals());
    ASSERT_EQ(s.arrivals().size(), 3u);
    runLoop(s.loadArrivals()); // the same notices again: nobody is told
    // The first load raised the signal once, and the second, with equal content, did not raise it
    // again.
    EXPECT_EQ(changed.size(), 1);

    // A world without a held notice sends no request.
    runLoop(s.markArrivalSeen(q("nothing-held")));
    EXPECT_TRUE(server.requestsTo("POST", q("/api/me/arrivals/:id/seen")).isEmpty());

    config->setActiveAccount(otherAccount()); // the notices still belong to the first account
    runLoop(s.markArrivalSeen(q("w 1")));
    ASSERT_EQ(s.arrivals().size(), 1u);
    EXPECT_EQ(s.arrivals().front().worldId, q("w3"));
    const auto posts = server.requestsTo("POST", q("/api/me/arrivals/:id/seen"));
    ASSERT_EQ(posts.size(), 1);
    // The space is written as %20, and the token is still that of the first account although the
    // active account has changed.
    EXPECT_EQ(posts.front().target, QByteArray("/api/me/arrivals/w%201/seen"));
    EXPECT_EQ(posts.front().header("Authorization"), "Bearer tok-1");

    // From here on the server refuses the mark. The notice still goes, and the failure is only
    // logged.
    server.route("POST", q("/api/me/arrivals/:id/seen"),
                 [](const Request&) { return Response::error(500, q("no")); });
    runLoop(s.markArrivalSeen(q("w3")));
    EXPECT_TRUE(s.arrivals().empty()); // not restored
    EXPECT_FALSE(log->matching(q("[Arrivals] mark seen failed for w3: ")).empty());

    s.clearData();
    EXPECT_TRUE(s.arrivals().empty());
}

// A load whose request crosses a world's "seen" on its way answers from before the server took
// it: the dismissed world's notices stay out, whether the load started before the "seen" or while
// it was on its way. A load after it is the server's word again.
TEST_F(WorldListTest, ALoadThatCrossesASeenLeavesThatWorldsNoticesOut) {
    twoAccounts();
    // The listing handler blocks on its gate only while the flag is set, so the earlier loads pass
    // straight through. The flag is atomic because the handler waits while the test's own thread
    // goes on.
    auto listing = server.gate();
    auto holdListing = std::make_shared<std::atomic<bool>>(false);
    server.route("GET", q("/api/me/arrivals"), [listing, holdListing](const Request&) {
        if (*holdListing)
            listing->wait();
        return Response::json(
            {{"arrivals", boost::json::array{arrivalJSON("s1", "w1"), arrivalJSON("s3", "w3")}}});
    });
    auto seen = server.gate();
    server.route("POST", q("/api/me/arrivals/:id/seen"), [seen](const Request&) {
        seen->wait();
        return Response::json({});
    });
    DataStore& s = start();
    // Keeps the store's order, unlike heldWorlds(), so these comparisons also check the order of
    // the notices.
    const auto worlds = [&] {
        QStringList ids;
        for (const auto& a : s.arrivals())
            ids.append(a.worldId);
        return ids;
    };
    runLoop(s.loadArrivals());
    ASSERT_EQ(worlds(), (QStringList{q("w1"), q("w3")}));

    // A load started while the "seen" is on its way.
    auto marking = s.markArrivalSeen(q("w1"));
    ASSERT_TRUE(seen->waitForWaiters(1));
    // The notice is gone while the server has not yet answered: it is removed first and reported
    // afterwards.
    EXPECT_EQ(worlds(), QStringList{q("w3")});
    // This answer still lists w1, so only the store's memory of the pending mark can keep it out.
    runLoop(s.loadArrivals());
    EXPECT_EQ(worlds(), QStringList{q("w3")}) << "the dismissed notice came back";
    seen->open();
    runLoop(std::move(marking));

    // A load on its way when the "seen" starts.
    runLoop(s.loadArrivals()); // the server still holds the notice: it comes back
    ASSERT_EQ(worlds(), (QStringList{q("w1"), q("w3")}));
    *holdListing = true;
    auto loading = s.loadArrivals();
    // The load's request is held at the server while the mark runs from start to end. Opening the
    // gate then releases a listing that still names w1. The other gate was opened earlier, so the
    // mark does not wait.
    ASSERT_TRUE(listing->waitForWaiters(1));
    runLoop(s.markArrivalSeen(q("w1")));
    listing->open();
    runLoop(std::move(loading));
    EXPECT_EQ(worlds(), QStringList{q("w3")}) << "the dismissed notice came back";
}

TEST_F(WorldListTest, ForegroundRefreshRunsAtMostOnceInTenSecondsUnlessForced) {
    shared.setText(services::ServerConfig::activeAccountKey, accountOf("u1"));
    secrets.put(services::authkeys::tokenKey(accountOf("u1")), QByteArray("tok-1"));
    server.route("GET", q("/api/orgs/summary"), [](const Request&) { return Response::json(rows({"w1"})); });
    server.route("GET", q("/api/orgs/:id/full"), [](const Request&) {
        auto w = worldJSON("w1", "w1");
        w["scenes"] = boost::json::array{};
        w["members"] = boost::json::array{};
        return Response::json(w);
    });
    // With w1 as the saved selection, a refresh asks for the list and also for that world in full,
    // which is why both requests are counted.
    app.setText(q("tarvik_selected_org_id"), q("w1"));
    DataStore& s = start();
    runLoop(s.refreshOnForeground(false));
    EXPECT_EQ(server.requestsTo("GET", q("/api/orgs/summary")).size(), 1);
    EXPECT_EQ(server.requestsTo("GET", q("/api/orgs/:id/full")).size(), 1);

    // Nine seconds is inside the window, so the unforced call sends nothing. The forced one right
    // after it ignores the window and asks for both again.
    clock.advance(std::chrono::seconds(9));
    runLoop(s.refreshOnForeground(false));
    EXPECT_EQ(server.requestsTo("GET", q("/api/orgs/summary")).size(), 1);
    runLoop(s.refreshOnForeground(true));
    EXPECT_EQ(server.requestsTo("GET", q("/api/orgs/summary")).size(), 2);
    EXPECT_EQ(server.requestsTo("GET", q("/api/orgs/:id/full")).size(), 2);
}

// A world's settings decide on its owner's controls before the world itself has been fetched:
// the listing's role is the user's role until a fetch of the world names another.
TEST_F(WorldListTest, TheListedRoleIsTheUsersRoleBeforeTheWorldIsFetched) {
    twoAccounts();
    other.route("GET", q("/api/orgs/summary"), [](const Request&) { return Response::json(rows({})); });
    server.route("GET", q("/api/orgs/summary"), [](const Request&) {
        auto owned = worldJSON("w-own", "Own");
        owned["userRole"] = "owner";
        auto joined = worldJSON("w-member", "Joined");
        joined["userRole"] = "member";
        // This row is given no role, and the store must then answer with no role instead of
        // assuming one.
        auto unnamed = worldJSON("w-none", "Unnamed");
        return Response::json(boost::json::array{owned, joined, unnamed});
    });
    server.route("GET", q("/api/me/arrivals"), [](const Request&) {
        return Response::json({{"arrivals", boost::json::array{}}});
    });
    DataStore& s = start();

    runLoop(s.loadOrganizations(true));
    EXPECT_EQ(s.myRole(q("w-own")), model::MemberRole::owner);
    EXPECT_EQ(s.myRole(q("w-member")), model::MemberRole::member);
    EXPECT_EQ(s.myRole(q("w-none")), std::nullopt);
}

// The world list again: a listed world keeps the values the store holds where its row carries none,
// and takes those it carries.
TEST_F(WorldListTest, AWorldListedAgainKeepsWhatItsRowLeavesOut) {
    twoAccounts();
    other.route("GET", q("/api/orgs/summary"), [](const Request&) { return Response::json(rows({})); });
    // Counts the listing requests, one for each load. Request 0 carries all three values, request
    // 1 none of them, and request 2 a new description and notifyOnComplete but no settings.
    int pass = 0;
    server.route("GET", q("/api/orgs/summary"), [&pass](const Request&) {
        auto row = worldJSON("w1", "Studio");
        if (pass == 0) {
            row["description"] = "Design studio";
            row["notifyOnComplete"] = false;
            row["settings"] = boost::json::object{{"requireApproval", false}};
        } else if (pass == 2) {
            row["description"] = "Print shop";
            row["notifyOnComplete"] = true;
        }
        ++pass;
        return Response::json(boost::json::array{row});
    });
    server.route("GET", q("/api/me/arrivals"), [](const Request&) {
        return Response::json({{"arrivals", boost::json::array{}}});
    });
    DataStore& s = start();
    runLoop(s.loadOrganizations(true));
    ASSERT_TRUE(s.scene(q("w1")));
    EXPECT_EQ(s.scene(q("w1"))->description, q("Design studio"));
    EXPECT_FALSE(s.scene(q("w1"))->notifyOnComplete);
    EXPECT_FALSE(s.scene(q("w1"))->requireApproval);

    runLoop(s.loadOrganizations(true)); // a row with none of them
    // The row left these out, so the values from the first load stay. An absent field must not be
    // read as a default or as a cleared value.
    EXPECT_EQ(s.scene(q("w1"))->description, q("Design studio"));
    EXPECT_FALSE(s.scene(q("w1"))->notifyOnComplete);
    EXPECT_FALSE(s.scene(q("w1"))->requireApproval);

    runLoop(s.loadOrganizations(true));
    EXPECT_EQ(s.scene(q("w1"))->description, q("Print shop"));
    EXPECT_TRUE(s.scene(q("w1"))->notifyOnComplete);
    // The third row has no settings, so this false still dates from the first load, two passes
    // back.
    EXPECT_FALSE(s.scene(q("w1"))->requireApproval);
    // Checks that the merged values were written to disk, not just shown from memory.
    const auto cached = diskCache().loadOrganizations();
    ASSERT_TRUE(cached && cached->size() == 1u);
    EXPECT_EQ(cached->front().description, q("Print shop")) << "the disk copy holds what is shown";
}

} // namespace
} // namespace tarvik::store::testing
