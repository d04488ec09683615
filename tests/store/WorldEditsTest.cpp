// World and scene edits against the fake server: what each sends, what the store holds after an
// acceptance and after a refusal, the optimistic scene change and its rollback, and the role queries.
#include "DataStoreFixture.h"

#include "api/APIError.h"

#include <QSignalSpy>

namespace tarvik::store::testing {
namespace {

namespace json = boost::json;
using tarvik::testing::waitUntil;

class WorldEditsTest : public DataStoreTest {
  protected:
    // Each test starts from world w1 with the one scene s1 and adds the server routes it needs.
    DataStore& startWithWorld() { return startInWorld({sceneIn("s1", "w1")}); }
};

TEST_F(WorldEditsTest, CreatedWorldIsHeldWithTheUserAsItsOwner) {
    server.route("POST", q("/api/orgs"),
                 [](const Request&) { return Response::json(201, worldJSON("w9", "Studio Two")); });
    DataStore& s = startWithWorld();
    const model::TKScene world =
        runLoop(s.createOrganization(q("Studio  Ünder Way "), q("cube"), std::nullopt));
    EXPECT_EQ(world.id, q("w9"));
    EXPECT_EQ(world.accountId, accountOf("u1"));
    const auto requests = server.requestsTo("POST", q("/api/orgs"));
    ASSERT_EQ(requests.size(), 1);
    // The name goes out as typed. The slug is lower-cased and each space becomes a hyphen with
    // nothing trimmed or joined, so two spaces give "--" and the trailing one a final "-"; the ü
    // stays.
    const auto sent = bodyOf(requests.front()).as_object();
    EXPECT_EQ(sent.at("slug"), "studio--ünder-way-");
    EXPECT_EQ(sent.at("name"), "Studio  Ünder Way ");
    // A tint that isn't given is left out of the body rather than sent as null.
    EXPECT_FALSE(sent.contains("tint"));

    // The store holds the signed-in user as the new world's single member, named "You", and the
    // owner role asked for at the end agrees with that entry.
    const auto members = s.members(q("w9"));
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members.front().name, q("You"));
    EXPECT_EQ(members.front().role, model::MemberRole::owner);
    EXPECT_EQ(members.front().userId, q("u1"));
    EXPECT_EQ(members.front().sceneId, q("w9"));
    std::vector<QString> worlds;
    for (const auto& w : s.worlds(false))
        worlds.push_back(w.id);
    // Searched for and not compared as a whole, since w1 is in the list as well.
    EXPECT_NE(std::find(worlds.begin(), worlds.end(), q("w9")), worlds.end());
    EXPECT_EQ(s.myRole(q("w9")), model::MemberRole::owner);
}

TEST_F(WorldEditsTest, RefusedWorldCreationIsAFailureAndHoldsNothing) {
    server.route("POST", q("/api/orgs"), [](const Request&) { return Response::error(403, q("no")); });
    DataStore& s = startWithWorld();
    // Count and revision are taken after the start, so what loading the world did to them isn't
    // blamed on the refused call.
    const auto held = s.loadedWorlds().size();
    const QString before = s.revision();
    const auto error = failureOf(s.createOrganization(q("Mine"), std::nullopt, std::nullopt));
    ASSERT_TRUE(error);
    EXPECT_EQ(s.loadedWorlds().size(), held);
    EXPECT_EQ(s.revision(), before);
    const auto lines = log->matching(q("Failed to create org on server: "));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.front().level, model::LogLevel::error);
}

TEST_F(WorldEditsTest, WorldChangeSendsOnlyWhatChangesAndAppliesTheThemeOfTheCurrentWorld) {
    // The answer names the world "x", yet the store ends with "New Name": an accepted change is
    // applied from the arguments, not from the answered record.
    server.route("PUT", q("/api/orgs/:id"),
                 [](const Request&) { return Response::json(worldJSON("w1", "x")); });
    DataStore& s = startWithWorld();
    model::TKScene world = *s.scene(q("w1"));
    s.setCurrentOrganization(world);
    // Drops whatever theme was announced by making w1 the current world, so that only the edits
    // count below.
    themes.clear();

    struct Case {
        const char* what;
        std::optional<QString> name;
        // Has three settings: nullopt leaves the field out of the change, a given but empty
        // optional asks for no value, and a text sets it. For the theme, the empty one still sends
        // a "settings" object, with nothing in it.
        ClearableText tint;
        ClearableText theme;
        const char* sent;
    };
    // A new name brings its slug along: "New Name" also sends "new-name".
    const Case cases[] = {
        {"name alone", q("New Name"), std::nullopt, std::nullopt, R"({"name":"New Name","slug":"new-name"})"},
        {"no tint", std::nullopt, std::optional<QString>(), std::nullopt, R"({})"},
        {"a tint", std::nullopt, std::optional<QString>(q("#ff0000")), std::nullopt, R"({"tint":"#ff0000"})"},
        {"no theme", std::nullopt, std::nullopt, std::optional<QString>(), R"({"settings":{}})"},
        {"a theme", std::nullopt, std::nullopt, std::optional<QString>(q("dusk")),
         R"({"settings":{"theme":"dusk"}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case counts its own single PUT, so the requests of the one before have to go.
        server.clearRequests();
        runLoop(s.updateOrganization(world, c.name, std::nullopt, c.tint, std::nullopt, c.theme));
        const auto requests = server.requestsTo("PUT", q("/api/orgs/:id"));
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(bodyOf(requests.front()), json::parse(c.sent));
    }
    // The edits add up although each call was given the record read before the loop: the name is
    // from the first case, the tint from the third and the theme from the last. An edit that wrote
    // the passed record back whole would have undone the earlier ones.
    const auto held = *s.scene(q("w1"));
    EXPECT_EQ(held.name, q("New Name"));
    EXPECT_EQ(held.slug, q("new-name"));
    EXPECT_EQ(held.tint, q("#ff0000"));
    EXPECT_EQ(held.theme, q("dusk"));
    // Five edits but two entries, because only those that mention the theme announce one: nullopt
    // for no theme, then dusk.
    EXPECT_EQ(themes, (std::vector<std::optional<QString>>{std::nullopt, q("dusk")}));
}

TEST_F(WorldEditsTest, RefusedEditsLeaveTheStoreAsItWas) {
    // Answers requests that have no route of their own, so one handler refuses all five edits.
    server.setFallback([](const Request&) { return Response::error(500, q("down")); });
    DataStore& s = startWithWorld();
    const model::TKScene world = *s.scene(q("w1"));
    const model::TKScene sceneRecord = *s.scene(q("s1"));
    const QString before = s.revision();
    EXPECT_TRUE(failureOf(
        s.updateOrganization(world, q("X"), std::nullopt, std::nullopt, std::nullopt, std::nullopt)));
    EXPECT_TRUE(failureOf(s.deleteOrganization(world)));
    EXPECT_TRUE(failureOf(s.deleteScene(sceneRecord)));
    EXPECT_TRUE(failureOf(s.setNotifyOnComplete(sceneRecord, false)));
    EXPECT_TRUE(failureOf(s.createScene(q("n"), q("d"), std::nullopt, std::nullopt, q("w1"))));
    // The revision is compared besides the record, so a change that was made and then undone would
    // also be noticed.
    EXPECT_EQ(s.revision(), before);
    EXPECT_FALSE(sceneDifference(*s.scene(q("s1")), sceneRecord));
}

TEST_F(WorldEditsTest, SettingsAndArchiveChangeTheHeldRecordOnlyAfterA200SceneRecord) {
    // Atomic because the handler reads it while the test writes it. Handlers don't run on the
    // test's thread: RefusedSceneChangeRollsBackOnlyWhatStillShowsIt blocks in one while the test
    // goes on.
    std::atomic<int> status{200};
    server.route("PUT", q("/api/scenes/:id"), [&status](const Request&) {
        if (status == 204)
            return Response::empty(204);
        // 1 is no HTTP status, only a switch for an answer that succeeds but whose body isn't a
        // scene record.
        if (status == 1)
            return Response::json(json::object{{"ok", true}});
        return Response::json(sceneJSON("s1", "s1", "w1"));
    });
    server.route("DELETE", q("/api/scenes/:id"),
                 [](const Request&) { return Response::json(json::object{}); });
    DataStore& s = startWithWorld();
    // A copy that none of the edits below changes; results have to be read back through s.scene().
    const model::TKScene record = *s.scene(q("s1"));

    runLoop(s.setRequireApproval(record, false));
    EXPECT_FALSE(s.scene(q("s1"))->requireApproval);
    EXPECT_EQ(bodyOf(server.requestsTo("PUT", q("/api/scenes/:id")).back()),
              json::parse(R"({"settings":{"requireApproval":false}})"));
    runLoop(s.setLastAgent(record, q("agent-7")));
    EXPECT_EQ(s.scene(q("s1"))->lastAgentId, q("agent-7"));
    runLoop(s.setVisibleToOrg(record, false));
    EXPECT_FALSE(s.scene(q("s1"))->isVisibleToOrg);

    // Deleting a scene archives it: the DELETE is accepted, and the record stays held with
    // isArchived set.
    runLoop(s.deleteScene(record));
    EXPECT_TRUE(s.scene(q("s1"))->isArchived);
    // The passed record still says that it isn't archived, yet the request goes out: the call
    // doesn't skip the work because of what the copy says.
    runLoop(s.unarchiveScene(record));
    EXPECT_FALSE(s.scene(q("s1"))->isArchived);
    EXPECT_EQ(bodyOf(server.requestsTo("PUT", q("/api/scenes/:id")).back()),
              json::parse(R"({"isArchived":false})"));

    // Both answers are successes by their status, but neither carries a scene. They count as
    // failures, and notifyOnComplete keeps its value.
    for (int answer : {204, 1}) {
        SCOPED_TRACE(answer);
        status = answer;
        EXPECT_TRUE(failureOf(s.setNotifyOnComplete(record, false)));
        EXPECT_TRUE(s.scene(q("s1"))->notifyOnComplete);
    }
}

TEST_F(WorldEditsTest, SceneChangeShowsAtOnceAndIsKeptOnDisk) {
    server.route("PUT", q("/api/scenes/:id"),
                 [](const Request&) { return Response::json(sceneJSON("s1", "Plans", "w1")); });
    DataStore& s = startWithWorld();
    // The world holds an asset for the scene, with the id "ast_scene_" and the scene's id.
    // updateScene() changes the description there too, which is checked below.
    s.insertAsset(q("w1"), asset("ast_scene_s1", "s1"));
    const model::TKScene record = *s.scene(q("s1"));
    QSignalSpy revisions(&s, &DataStore::revisionChanged);

    // A QCoro task starts running when it is called, up to its first wait. The store therefore
    // shows the change before anything waits for the task, and the request is still open. The
    // empty optional at the end adds nothing to the body.
    auto change =
        s.updateScene(record, q("Plans"), q("What we plan"), std::nullopt, std::optional<QString>());
    EXPECT_EQ(s.scene(q("s1"))->name, q("Plans")); // before the answer
    EXPECT_EQ(s.assets(q("w1")).front().description, q("What we plan"));
    runLoop(std::move(change));
    // One revision for the whole change: the accepted answer doesn't commit a second time.
    EXPECT_EQ(revisions.size(), 1);
    EXPECT_EQ(bodyOf(server.requestsTo("PUT", q("/api/scenes/:id")).front()),
              json::parse(R"({"name":"Plans","description":"What we plan"})"));
    // The end of the task doesn't say that the cache was written, so the test waits for this line
    // before it reads the disk.
    EXPECT_TRUE(waitUntil([&] { return logged(*log, q("commitUpdate(updateScene(s1))")); }));
    const auto disk = diskCache().loadOrganizationFull(q("w1"));
    ASSERT_TRUE(disk);
    ASSERT_EQ(disk->scenes.size(), 1u);
    EXPECT_EQ(disk->scenes.front().name, q("Plans"));
}

TEST_F(WorldEditsTest, RefusedSceneChangeRollsBackOnlyWhatStillShowsIt) {
    // Holds the server's answer back, so the test can act between the change that shows at once
    // and its refusal.
    auto gate = server.gate();
    server.route("PUT", q("/api/scenes/:id"), [gate](const Request&) {
        gate->wait();
        return Response::error(403, q("no"));
    });
    DataStore& s = startWithWorld();
    const model::TKScene record = *s.scene(q("s1"));
    const QString oldDescription = record.description;

    auto change = s.updateScene(record, q("Plans"), q("What we plan"), q("star"), std::nullopt);
    // Returns once the request stands in the handler: the change is then visible and certain to be
    // unanswered.
    ASSERT_TRUE(gate->waitForWaiters(1));
    // A load merges a newer description while the request runs.
    SceneState merged = *s.state(q("s1"));
    // A third text, neither the old description nor the requested one, so the check at the end can
    // tell all three apart.
    merged.scene.description = q("Written elsewhere");
    s.applySceneState(q("s1"), merged, q("scene.description"));
    // Created after the change and the merge have made their own commits, so the one revision
    // counted is the rollback.
    QSignalSpy revisions(&s, &DataStore::revisionChanged);
    gate->open();
    EXPECT_TRUE(failureOf(std::move(change)));
    EXPECT_EQ(revisions.size(), 1);
    const auto held = *s.scene(q("s1"));
    // Name and icon still show what was asked for and go back to the old values. The description
    // no longer shows the requested text, so the rollback leaves the newer one in place. Restoring
    // the whole old record would lose it.
    EXPECT_EQ(held.name, record.name);
    EXPECT_EQ(held.iconName, record.iconName);
    EXPECT_EQ(held.description, q("Written elsewhere"));
    EXPECT_NE(held.description, oldDescription);
    EXPECT_TRUE(waitUntil([&] { return logged(*log, q("commitUpdate(updateScene(rollback s1))")); }));
}

TEST_F(WorldEditsTest, SceneChangeOfASceneNotHeldStillAsksAndRestoresNothing) {
    server.route("PUT", q("/api/scenes/:id"), [](const Request&) { return Response::error(500, q("down")); });
    DataStore& s = startWithWorld();
    QSignalSpy revisions(&s, &DataStore::revisionChanged);
    // The record is built here and never put into the store, so there is no earlier value to go
    // back to when the server refuses.
    EXPECT_TRUE(
        failureOf(s.updateScene(sceneIn("gone", "w1"), q("N"), std::nullopt, std::nullopt, std::nullopt)));
    EXPECT_EQ(server.requestsTo("PUT", q("/api/scenes/:id")).size(), 1);
    EXPECT_EQ(revisions.size(), 1); // the change's own commit, no rollback
}

TEST_F(WorldEditsTest, CreatedSceneJoinsItsWorldWithTheParentsAccount) {
    server.route("POST", q("/api/scenes"),
                 [](const Request&) { return Response::json(201, sceneJSON("s5", "Fresh", "w1")); });
    DataStore& s = startWithWorld();
    const model::TKScene created =
        runLoop(s.createScene(q("Fresh"), q(""), q("leaf"), std::nullopt, q("w1")));
    EXPECT_EQ(created.id, q("s5"));
    EXPECT_EQ(created.accountId, accountOf("u1"));
    // An empty description is sent, while the tint that isn't given is left out. isVisibleToOrg
    // goes out as true although the caller never names it.
    EXPECT_EQ(
        bodyOf(server.requestsTo("POST", q("/api/scenes")).front()),
        json::parse(
            R"({"parentId":"w1","name":"Fresh","description":"","iconName":"leaf","isVisibleToOrg":true})"));
    std::vector<QString> listed;
    for (const auto& scene : s.listedScenes(q("w1")))
        listed.push_back(scene.id);
    // Only membership matters here, so the order in which the new scene was listed is sorted away.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<QString>{q("s1"), q("s5")}));
}

TEST_F(WorldEditsTest, CopiedSceneComesFromTheTargetWorldsLoad) {
    // The copy request and the world's load give s7 different names, so the name in the result
    // tells which answer it was taken from.
    server.route("POST", q("/api/scenes/:id/copy"),
                 [](const Request&) { return Response::json(sceneJSON("s7", "Server copy", "w1")); });
    server.route("GET", q("/api/orgs/:id/full"), [](const Request&) {
        auto w = worldJSON("w1", "World");
        w["scenes"] = json::array{sceneJSON("s1", "s1", "w1"), sceneJSON("s7", "Held copy", "w1")};
        w["members"] = json::array{};
        return Response::json(w);
    });
    DataStore& s = startWithWorld();
    const model::TKScene copy = runLoop(s.copyScene(*s.scene(q("s1")), q("w1")));
    EXPECT_EQ(copy.name, q("Held copy"));
}

TEST_F(WorldEditsTest, EffectiveRoleAndInheritedMembers) {
    DataStore& s = startWithWorld();
    // Starts from the fixture's member, which belongs to s1 and is an admin, so scene, user and
    // role are all set anew.
    auto personIn = [](const char* id, const char* sceneId, const char* user, model::MemberRole role) {
        model::SceneMember m = member(id);
        m.sceneId = q(sceneId);
        m.userId = q(user);
        m.role = role;
        return m;
    };
    // Writes the members, visibility and stored role of a scene in one step. The scene must be
    // held already, since its state is read through the pointer unchecked. Leaving out the role
    // clears a stored one, so that the role has to be worked out from the members.
    auto put = [&](const char* sceneId, std::vector<model::SceneMember> people, bool visible,
                   std::optional<model::MemberRole> stored = std::nullopt) {
        SceneState state = *s.state(q(sceneId));
        state.members.clear();
        for (auto& m : people)
            state.members.insert(m.id, m);
        state.scene.isVisibleToOrg = visible;
        state.myRole = stored;
        s.applySceneState(q(sceneId), state, std::nullopt);
    };
    using R = model::MemberRole;
    // u1 is the signed-in user and owns the world; u2 is in the world only.
    put("w1", {personIn("wm", "w1", "u1", R::owner), personIn("wo", "w1", "u2", R::member)}, true);

    // The scene is visible to the world, so u1's owner role there counts over the admin role in
    // the scene itself.
    put("s1", {personIn("sm", "s1", "u1", R::admin)}, true);
    EXPECT_EQ(s.myRole(q("s1")), R::owner);
    // The same member in a scene hidden from the world: the world's role no longer reaches it and
    // the scene's own admin role is left.
    put("s1", {personIn("sm", "s1", "u1", R::admin)}, false);
    EXPECT_EQ(s.myRole(q("s1")), R::admin);
    put("s1", {personIn("sm", "s1", "u1", R::admin)}, true, R::viewer);
    EXPECT_EQ(s.myRole(q("s1")), R::viewer); // what the server said wins
    put("w1", {personIn("wm", "w1", "u1", R::viewer), personIn("wo", "w1", "u2", R::member)}, true);
    // No member entry, and the stored role is cleared by put(), so what remains is the viewer role
    // that u1 now has in w1.
    put("s1", {}, true);
    EXPECT_EQ(s.myRole(q("s1")), R::viewer);
    EXPECT_EQ(s.myRole(q("w1")), R::viewer);
    EXPECT_FALSE(s.myRole(q("nope")));

    put("s1", {personIn("sm", "s1", "u1", R::admin)}, true);
    // The world has u1 and u2. u1 is in the scene already, so u2 alone is left to inherit.
    const auto inherited = s.inheritedMembers(q("s1"));
    ASSERT_EQ(inherited.size(), 1u);
    EXPECT_EQ(inherited.front().userId, q("u2"));
    // A world has no parent to inherit from, and an unknown id gives an empty list as well, not a
    // failure.
    EXPECT_TRUE(s.inheritedMembers(q("w1")).empty());
    EXPECT_TRUE(s.inheritedMembers(q("nope")).empty());

    // A pending invitation of the world names no user: it is nobody to add to a scene, even where
    // the scene holds someone without an id of their own yet.
    auto pending = personIn("wp", "w1", "", R::member);
    // member() fills in a join time, so it has to be cleared for the invitation to count as
    // pending.
    pending.joinedAt.reset();
    put("w1", {personIn("wm", "w1", "u1", R::viewer), personIn("wo", "w1", "u2", R::member), pending}, true);
    put("s1", {personIn("sm", "s1", "u1", R::admin), personIn("sg", "s1", "", R::member)}, true);
    const auto offered = s.inheritedMembers(q("s1"));
    // Three people in the world, one offered: u1 is in the scene and the invitation names nobody.
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered.front().userId, q("u2"));
}

} // namespace
} // namespace tarvik::store::testing
