// Members and invitations, cell placement and cell share links against the fake server.
#include "DataStoreFixture.h"

#include <QSignalSpy>

#include <atomic>

namespace tarvik::store::testing {
namespace {

namespace json = boost::json;

// An open invitation has no joined_at key at all, rather than a null one; together with user_id
// this decides where a person is listed.
json::object personJSON(const char* id, const char* userId, bool joined, const char* role = "member") {
    json::object m{{"id", id},     {"scene_id", "s1"}, {"user_id", userId},
                   {"role", role}, {"name", id},       {"invited_at", "2025-03-04T10:20:30.123Z"}};
    if (joined)
        m["joined_at"] = "2025-03-05T10:20:30.123Z";
    return m;
}

model::SceneMember joinedMember(const char* id, model::MemberRole role = model::MemberRole::member) {
    model::SceneMember m = member(id);
    m.role = role;
    return m;
}

// Both id helpers sort what they read, so the expectations do not depend on the order in which the
// store lists people.
class EditsTest : public DataStoreTest {
  protected:
    DataStore& startWithScenes() { return startInWorld({sceneIn("s1", "w1"), sceneIn("s2", "w1")}); }
    std::vector<QString> memberIds(const DataStore& s, const char* sceneId) {
        std::vector<QString> ids;
        for (const auto& m : s.members(q(sceneId)))
            ids.push_back(m.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    std::vector<QString> pendingIds(const DataStore& s, const char* sceneId) {
        std::vector<QString> ids;
        for (const auto& m : s.pendingMembers(q(sceneId)))
            ids.push_back(m.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

// --- members ----------------------------------------------------------------------------------------

TEST_F(EditsTest, MemberListSplitsJoinedFromPendingAndReplacesBoth) {
    // Selects the answer: 0 gives the full list, 1 a single member, any other value a failure.
    std::atomic<int> round{0};
    server.route("GET", q("/api/scenes/:id/members"), [&round](const Request&) {
        if (round == 0) {
            // The same id twice in one answer, first as viewer and then as admin, to see which
            // entry is kept.
            auto older = personJSON("m1", "u-1", true, "viewer");
            return Response::json(json::array{older, personJSON("m1", "u-1", true, "admin"),
                                              personJSON("m2", "", true), personJSON("m3", "u-3", false),
                                              personJSON("p1", "", false)});
        }
        if (round == 1)
            return Response::json(json::array{personJSON("m1", "u-1", true)});
        return Response::error(500, q("down"));
    });
    DataStore& s = startWithScenes();
    runLoop(s.loadMembers(q("s1")));
    // A user id or a joining date is enough to be a member: m2 has only the date, m3 only the user
    // id. p1 has neither and stays an invitation.
    EXPECT_EQ(memberIds(s, "s1"), (std::vector<QString>{q("m1"), q("m2"), q("m3")}));
    EXPECT_EQ(s.state(q("s1"))->members.value(q("m1")).role, model::MemberRole::admin); // the later entry
    EXPECT_EQ(pendingIds(s, "s1"), (std::vector<QString>{q("p1")}));
    EXPECT_TRUE(
        tarvik::testing::waitUntil([&] { return logged(*log, q("commitUpdate(refreshMembers(s1))")); }));

    round = 1;
    runLoop(s.loadMembers(q("s1")));
    // The new list replaces the old one, so m2, m3 and the invitation p1 go although nothing named
    // them as removed.
    EXPECT_EQ(memberIds(s, "s1"), (std::vector<QString>{q("m1")}));
    EXPECT_TRUE(s.pendingMembers(q("s1")).empty());

    round = 2;
    const QString before = s.revision();
    // The failed load ends normally for its caller. What was held stays, the revision does not
    // move, and the log has the only trace.
    runLoop(s.loadMembers(q("s1")));
    EXPECT_EQ(s.revision(), before);
    EXPECT_EQ(memberIds(s, "s1"), (std::vector<QString>{q("m1")}));
    EXPECT_EQ(log->matching(q("[Members] Failed to load members: ")).size(), 1u);
}

TEST_F(EditsTest, MembersOfASceneNotHeldKeepOnlyTheInvitations) {
    server.route("GET", q("/api/scenes/:id/members"), [](const Request&) {
        return Response::json(json::array{personJSON("m1", "u-1", true), personJSON("p1", "", false)});
    });
    DataStore& s = startWithScenes();
    runLoop(s.loadMembers(q("elsewhere")));
    EXPECT_FALSE(s.state(q("elsewhere")));
    // Invitations are kept by scene id apart from the scene's state, so p1 can be read although no
    // state exists for "elsewhere", while the joined m1 has no place to go.
    EXPECT_EQ(pendingIds(s, "elsewhere"), (std::vector<QString>{q("p1")}));
}

TEST_F(EditsTest, AddRemoveAndBlockChangeTheStoreOnlyAfterTheServerAccepted) {
    std::atomic<int> status{500};
    // Wraps a success answer in a handler that looks at `status` on every request. The answer is
    // copied into the handler; `status` is held by reference, so one assignment switches all three
    // routes.
    auto answer = [&status](Response ok) {
        return
            [&status, ok](const Request&) { return status == 200 ? ok : Response::error(status, q("no")); };
    };
    server.route("POST", q("/api/scenes/:id/members"),
                 answer(Response::json(201, personJSON("p9", "", false))));
    server.route("DELETE", q("/api/scenes/:id/members/:member"), answer(Response::json(json::object{})));
    server.route("POST", q("/api/scenes/:id/members/:member/block"), answer(Response::json(json::object{})));
    DataStore& s = startWithScenes();
    s.upsertMember(joinedMember("m1"));
    s.upsertMember(joinedMember("m2"));
    model::SceneMember invitee = member("p9");
    // Both marks of a joined member have to go, as either one would make this record a member.
    invitee.userId.clear();
    invitee.joinedAt.reset();

    const QString before = s.revision();
    EXPECT_TRUE(failureOf(s.addMember(invitee)));
    EXPECT_TRUE(failureOf(s.removeMember(joinedMember("m1"))));
    EXPECT_TRUE(failureOf(s.blockMember(joinedMember("m2"))));
    // Three refusals leave even the revision alone, so nothing was shown early and then taken
    // back.
    EXPECT_EQ(s.revision(), before);
    EXPECT_EQ(memberIds(s, "s1"), (std::vector<QString>{q("m1"), q("m2")}));

    status = 200;
    const model::SceneMember added = runLoop(s.addMember(invitee));
    EXPECT_EQ(added.id, q("p9"));
    EXPECT_EQ(pendingIds(s, "s1"), (std::vector<QString>{q("p9")})); // an invitation, not a member
    // The same call removes an invitation or a member; blocking, further down, also takes the
    // person off the list.
    runLoop(s.removeMember(added));
    EXPECT_TRUE(s.pendingMembers(q("s1")).empty());
    runLoop(s.removeMember(joinedMember("m1")));
    runLoop(s.blockMember(joinedMember("m2")));
    EXPECT_TRUE(memberIds(s, "s1").empty());
}

// The gate keeps the request open, so the new role can be read before the server has answered.
TEST_F(EditsTest, RoleChangeShowsAtOnceAndARefusalPutsTheOldRoleBack) {
    auto gate = server.gate();
    std::atomic<int> status{200};
    server.route("PUT", q("/api/scenes/:id/members/:member"), [gate, &status](const Request&) {
        gate->wait();
        return status == 200 ? Response::json(personJSON("m1", "u-m1", true, "admin"))
                             : Response::error(403, q("no"));
    });
    DataStore& s = startWithScenes();
    const model::SceneMember viewer = joinedMember("m1", model::MemberRole::viewer);
    s.upsertMember(viewer);
    const QString start = s.revision();

    // The gate is still closed here, so a request for the unchanged role would leave this call
    // waiting.
    runLoop(s.changeMemberRole(viewer, model::MemberRole::viewer)); // the same role: nothing at all
    EXPECT_EQ(s.revision(), start);
    EXPECT_EQ(server.requestsTo("PUT", q("/api/scenes/:id/members/:member")).size(), 0);

    QSignalSpy revisions(&s, &DataStore::revisionChanged);
    status = 403;
    auto change = s.changeMemberRole(viewer, model::MemberRole::admin);
    // Read straight after the call and before the gate opens: the store has changed ahead of the
    // answer.
    EXPECT_EQ(s.state(q("s1"))->members.value(q("m1")).role, model::MemberRole::admin);
    ASSERT_TRUE(gate->waitForWaiters(1));
    gate->open();
    EXPECT_TRUE(failureOf(std::move(change)));
    EXPECT_EQ(s.state(q("s1"))->members.value(q("m1")).role, model::MemberRole::viewer);
    // One revision for the new role and one for its undo, so views are told of both.
    EXPECT_EQ(revisions.size(), 2);
    EXPECT_EQ(bodyOf(server.requestsTo("PUT", q("/api/scenes/:id/members/:member")).back()),
              json::parse(R"({"role":"admin"})"));
}

// The undo concerns the role alone. If the whole earlier member were put back, the name that
// arrived in the meantime would be lost.
TEST_F(EditsTest, RefusedRoleChangeKeepsWhatALoadBroughtMeanwhile) {
    auto gate = server.gate();
    server.route("PUT", q("/api/scenes/:id/members/:member"), [gate](const Request&) {
        gate->wait();
        return Response::error(403, q("no"));
    });
    DataStore& s = startWithScenes();
    const model::SceneMember viewer = joinedMember("m1", model::MemberRole::viewer);
    s.upsertMember(viewer);
    auto change = s.changeMemberRole(viewer, model::MemberRole::admin);
    ASSERT_TRUE(gate->waitForWaiters(1));
    // Copied from the store after the change, so it already carries the admin role, which the
    // refusal then has to reverse.
    model::SceneMember renamed = s.state(q("s1"))->members.value(q("m1"));
    renamed.name = q("New name");
    s.upsertMember(renamed); // a load merged meanwhile, still showing the new role
    gate->open();
    EXPECT_TRUE(failureOf(std::move(change)));
    const auto held = s.state(q("s1"))->members.value(q("m1"));
    EXPECT_EQ(held.role, model::MemberRole::viewer);
    EXPECT_EQ(held.name, q("New name"));
}

// --- cells ------------------------------------------------------------------------------------------

TEST_F(EditsTest, LayerChangeTakesTheServersLayer) {
    std::atomic<bool> withLayer{true};
    server.route("POST", q("/api/scenes/:id/assets/:asset/layer"), [&withLayer](const Request&) {
        return withLayer ? Response::json(json::object{{"layerSlug", "later"}, {"layerId", "L2"}})
                         : Response::json(json::object{});
    });
    DataStore& s = startWithScenes();
    auto cell = asset("c1");
    // An earlier value on the cell, there to show that a layer change clears it as well as setting
    // slug and id.
    cell.layerValue = q("old");
    s.insertAsset(q("s1"), cell);

    // Slug and id are taken from the answer. L2 appears nowhere in the call, so it can only come
    // from the server.
    runLoop(s.setAssetLayer(cell, q("s1"), q("later")));
    auto held = s.assets(q("s1")).front();
    EXPECT_EQ(held.layerSlug, q("later"));
    EXPECT_EQ(held.layerId, q("L2"));
    EXPECT_FALSE(held.layerValue);

    withLayer = false;
    // No layer is sent as an explicit null, not by leaving the key out. The answer then names no
    // layer, and the held slug and id are cleared.
    runLoop(s.setAssetLayer(cell, q("s1"), std::nullopt));
    EXPECT_EQ(bodyOf(server.requestsTo("POST", q("/api/scenes/:id/assets/:asset/layer")).back()),
              json::parse(R"({"layer":null})"));
    held = s.assets(q("s1")).front();
    EXPECT_FALSE(held.layerSlug);
    EXPECT_FALSE(held.layerId);

    const QString before = s.revision();
    runLoop(s.setAssetLayer(cell, q("nope"), q("later"))); // not held: asks and commits
    EXPECT_NE(s.revision(), before);
}

TEST_F(EditsTest, TransferPlacesTheCellInTheTargetOnlyWhenItKeptItsId) {
    std::atomic<int> mode{0}; // 0: same id, 1: new id, 2: refused
    server.route("POST", q("/api/scenes/:id/assets/:asset/transfer"), [&mode](const Request& r) {
        if (mode == 2)
            return Response::error(403, q("no"));
        // Mode 0 returns the id taken from the path, so the cell keeps it; otherwise the server
        // reports c-new.
        return Response::json(
            json::object{{"asset_id", mode == 0 ? r.param(q("asset")).toStdString() : std::string("c-new")}});
    });
    DataStore& s = startWithScenes();
    using Mode = api::AssetTransferMode;
    struct Case {
        const char* what;
        int answer;
        Mode mode;
        bool inSource;
        bool inTarget;
        bool fails;
    };
    // Source and target are decided separately. An accepted move always empties the source, and
    // the target gets the cell only when the id is unchanged. So a move with a new id leaves it in
    // neither scene, and a copy with a new id adds nothing to s2. A refusal changes nothing.
    const Case cases[] = {
        {"move, same id", 0, Mode::move, false, true, false},
        {"copy, new id", 1, Mode::copy, true, false, false},
        {"move, new id", 1, Mode::move, false, false, false},
        {"refused move", 2, Mode::move, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* id : {"s1", "s2"}) {
            // Empties both scenes before each row, because a cell left by the row before would
            // falsify the sizes checked below. The state is copied, cleared and put back as a
            // whole.
            SceneState state = *s.state(q(id));
            state.assets.clear();
            s.applySceneState(q(id), state, std::nullopt);
        }
        const auto cell = asset("c1", "Moved");
        s.insertAsset(q("s1"), cell);
        mode = c.answer;
        const auto error = failureOf(s.transferAsset(cell, q("s1"), q("s2"), c.mode));
        EXPECT_EQ(static_cast<bool>(error), c.fails);
        EXPECT_EQ(s.assets(q("s1")).size(), c.inSource ? 1u : 0u);
        EXPECT_EQ(s.assets(q("s2")).size(), c.inTarget ? 1u : 0u);
    }
}

// The second removal finds nothing to take out but still moves the revision, so a new revision is
// no proof that a cell was removed.
TEST_F(EditsTest, RemovingACellCommitsEvenWhenItIsNotHeld) {
    DataStore& s = startWithScenes();
    s.insertAsset(q("s1"), asset("c1"));
    s.removeAsset(q("c1"), q("s1"));
    EXPECT_TRUE(s.assets(q("s1")).empty());
    const QString before = s.revision();
    s.removeAsset(q("c1"), q("s1"));
    EXPECT_NE(s.revision(), before);
}

TEST_F(EditsTest, ShareLinksSetTheFlagOnEveryHeldCopy) {
    std::atomic<int> status{200};
    auto answer = [&status](const char* link) {
        return [&status, link](const Request&) {
            return status == 200 ? Response::json(json::object{{"url", link}, {"link_shared", true}})
                                 : Response::error(status, q("no"));
        };
    };
    server.route("GET", q("/api/views/:id/share"), answer("https://share.example/a"));
    server.route("POST", q("/api/views/:id/share/revoke"), answer("https://share.example/b"));
    server.route("POST", q("/api/views/:id/share/unshare"), answer("https://share.example/c"));
    DataStore& s = startWithScenes();
    s.insertAsset(q("s1"), asset("c1"));
    // The same cell id is held in two scenes; the flag belongs to the cell, so every call below
    // must reach both copies.
    s.insertAsset(q("s2"), asset("c1"));
    // Reading the front cell is enough, as each scene holds exactly one.
    auto flags = [&] {
        return std::pair{s.assets(q("s1")).front().linkShared, s.assets(q("s2")).front().linkShared};
    };

    // The first flag says whether the cell is to be shared, the second whether its link is to be
    // reset. The three addresses differ, so the returned one shows which route was used.
    EXPECT_EQ(runLoop(s.setCellShared(q("c1"), true, false)), q("https://share.example/a"));
    EXPECT_EQ(flags(), std::pair(true, true));
    EXPECT_EQ(runLoop(s.setCellShared(q("c1"), true, true)), q("https://share.example/b"));
    EXPECT_EQ(flags(), std::pair(true, true));
    // The server's answer carries a link and says link_shared true, yet the result is empty and
    // the flags go off: unsharing goes by the request, not by the body.
    EXPECT_EQ(runLoop(s.setCellShared(q("c1"), false, false)), QString());
    EXPECT_EQ(flags(), std::pair(false, false));

    status = 403;
    const auto error = failureOf(s.setCellShared(q("c1"), true, true));
    ASSERT_TRUE(error);
    // The error names the action that failed, so a refused reset reads differently from a refused
    // share.
    EXPECT_TRUE(api::describeError(error).contains(q("Failed to reset link")));
    EXPECT_EQ(flags(), std::pair(false, false));

    // A 200 that carries no usable link fails a share or a reset and leaves the flag alone; an
    // unshare needs no link and still goes through.
    const char* notLinks[] = {"",
                              "{}",
                              R"({"url":""})",
                              R"x({"url":"javascript:alert(1)"})x",
                              R"({"url":"not a link"})",
                              "<html>ok</html>"};
    // The bodies are, in turn, empty, without the key, with an empty link, with a scheme that is
    // no web link, with plain text, and not JSON at all. All come with status 200, so only the
    // check of the link can turn them down.
    for (const char* body : notLinks) {
        SCOPED_TRACE(body);
        for (const char* path : {"/api/views/:id/share", "/api/views/:id/share/revoke"}) {
            // Replaces the handlers set above, so the 403 still held in `status` plays no part for
            // these two routes. Reset is a POST, while fetching the link is a GET.
            server.respond(std::string_view(path).ends_with("revoke") ? "POST" : "GET", q(path),
                           Response::bytes(200, body, "application/json"));
        }
        const auto shareError = failureOf(s.setCellShared(q("c1"), true, false));
        ASSERT_TRUE(shareError);
        EXPECT_TRUE(api::describeError(shareError).contains(q("Failed to share link")));
        const auto resetError = failureOf(s.setCellShared(q("c1"), true, true));
        ASSERT_TRUE(resetError);
        EXPECT_TRUE(api::describeError(resetError).contains(q("Failed to reset link")));
        EXPECT_EQ(flags(), std::pair(false, false));
    }
    // Sets the flags first, as they are off by now and the unshare would otherwise have nothing to
    // clear.
    s.markCellLinkShared(q("c1"));
    server.respond("POST", q("/api/views/:id/share/unshare"), Response::bytes(200, "", "application/json"));
    EXPECT_EQ(runLoop(s.setCellShared(q("c1"), false, false)), QString());
    EXPECT_EQ(flags(), std::pair(false, false));

    server.clearRequests();
    // Only marks the held copies, in both scenes, and asks the server nothing; the cleared request
    // list makes the zero below count for this call alone.
    s.markCellLinkShared(q("c1"));
    EXPECT_EQ(flags(), std::pair(true, true));
    EXPECT_EQ(server.requestCount(), 0);
}

} // namespace
} // namespace tarvik::store::testing
