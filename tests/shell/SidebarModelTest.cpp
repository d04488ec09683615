// The sidebar's view model over a store of real services against the fake server: the listed
// rows and their marks, loading states, the per-world refresh guard, guests, the menus and their
// server actions, the switcher and the sheet completions.

#include "SidebarFixture.h"

#include "kit/keys/ShortcutRow.h"

#include <QSignalSpy>

namespace tarvik::shell::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// A world with A (two children, one grandchild) and B, and an archived scene.
struct Studio {
    // A scene directly under the world names the world's id as its parent, while a deeper one
    // names another scene. Following those ids gives w1 > a > a1 > a11, the chain that the
    // counting and selection tests rely on.
    model::TKScene world = worldNamed("w1", "Studio");
    model::TKScene a = sceneUnder("a", "Alpha", "w1", "w1", 0);
    model::TKScene a1 = sceneUnder("a1", "Alpha one", "a", "w1", 0);
    model::TKScene a2 = sceneUnder("a2", "Alpha two", "a", "w1", 1);
    model::TKScene a11 = sceneUnder("a11", "Deep", "a1", "w1", 0);
    model::TKScene b = sceneUnder("b", "Beta", "w1", "w1", 1);
    // Built in a lambda because the archived flag has to be set on the record after `sceneUnder`
    // has made it.
    model::TKScene old = [] {
        auto s = sceneUnder("old", "Old", "w1", "w1", 2);
        s.isArchived = true;
        return s;
    }();
    // Returns copies, so a test can append scenes of its own without touching the named members.
    // The world is not part of the list and is handed to `hold` separately.
    std::vector<model::TKScene> scenes() const { return {a, a1, a2, a11, b, old}; }
};

// `hold` without its third argument leaves the world counted as freshly loaded, so `show` starts
// no request. The tests that need a load pass false there instead.
TEST_F(SidebarTest, ListsTopLevelScenesWithTheirCountsAndTheArchivedOnesFlat) {
    start();
    Studio studio;
    hold({studio.world}, studio.scenes());
    SidebarModel& s = build();
    // In Fatal mode the tester aborts the run on the first inconsistent signal or index. It is
    // attached before `show`, so filling the list is checked too.
    QAbstractItemModelTester tester(s.scenes(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    show("w1");

    EXPECT_EQ(ids(*s.scenes()), (QStringList{u"a"_s, u"b"_s}));
    const auto& rows = s.scenes()->rows();
    // The count covers every level below the row, not only direct children: a1, a2 and a11 make 3.
    EXPECT_EQ(rows[0].inside, 3);
    EXPECT_EQ(rows[1].inside, 0);
    const QModelIndex first = s.scenes()->index(0);
    EXPECT_EQ(first.data(SidebarSceneModel::InsideLabelRole).toString(), u"3 scenes inside"_s);
    EXPECT_TRUE(s.scenes()->index(1).data(SidebarSceneModel::InsideLabelRole).toString().isEmpty());
    EXPECT_EQ(ids(*s.archivedScenes()), (QStringList{u"old"_s}));
    EXPECT_EQ(s.archivedScenes()->rows()[0].inside, 0);
    EXPECT_EQ(s.worldName(), u"Studio"_s);
    EXPECT_FALSE(s.isLoading()); // loaded moments ago: no load, no placeholders
    EXPECT_TRUE(server.requestsTo("GET", q("/api/orgs/:id/full")).isEmpty());
}

// These helpers are static and work on plain values, so the test needs neither `start` nor a built
// model. Zero and negative counts both give an empty label, and 1 takes the singular form.
TEST_F(SidebarTest, CountLabelsAndFallbackTexts) {
    EXPECT_EQ(SidebarTexts::insideLabel(0), QString());
    EXPECT_EQ(SidebarTexts::insideLabel(-2), QString());
    EXPECT_EQ(SidebarTexts::insideLabel(1), u"1 scene inside"_s);
    EXPECT_EQ(SidebarTexts::insideLabel(12), u"12 scenes inside"_s);

    // A cached record that lacks the texts a row shows still draws a full row.
    model::TKScene bare;
    // With no parent set, the record is treated as a world, which decides the fallback name and
    // symbol. Giving it a parent further down turns the same record into a scene with the scene
    // fallbacks.
    bare.id = u"w9"_s;
    bare.iconName.clear();
    EXPECT_EQ(SidebarTexts::sceneName(bare), u"World"_s);
    EXPECT_EQ(SidebarTexts::sceneSymbol(bare), u"building.2"_s);
    bare.parentId = u"w1"_s;
    // A name made only of spaces counts as missing, so the row shows the fallback rather than a
    // blank.
    bare.name = u"  "_s;
    EXPECT_EQ(SidebarTexts::sceneName(bare), u"Scene"_s);
    EXPECT_EQ(SidebarTexts::sceneSymbol(bare), u"cube"_s);
}

// Two marks are told apart here. `isSelected` is set on the top-level row that holds the selection
// at any depth, while `showsSelection` is set only when that row is itself the selected scene.
TEST_F(SidebarTest, TheRowHoldingTheSelectedSceneIsMarkedAndOnlyChangedRowsAreTold) {
    start();
    Studio studio;
    hold({studio.world}, studio.scenes());
    SidebarModel& s = build();
    QAbstractItemModelTester tester(s.scenes(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    show("w1", u"a11"_s); // a grandchild of A
    ASSERT_EQ(s.scenes()->count(), 2);
    EXPECT_TRUE(s.scenes()->rows()[0].isSelected);
    EXPECT_FALSE(s.scenes()->rows()[0].showsSelection);
    EXPECT_FALSE(s.scenes()->rows()[1].isSelected);

    // The spies are created after the first `show`, so they count only what later changes cause
    // and not the initial fill.
    QSignalSpy changed(s.scenes(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(s.scenes(), &QAbstractItemModel::modelReset);
    show("w1", u"a"_s);
    EXPECT_TRUE(s.scenes()->rows()[0].isSelected);
    EXPECT_TRUE(s.scenes()->rows()[0].showsSelection);
    // Going from a11 to a leaves row 0 selected and flips only its `showsSelection`. Row 1 keeps
    // all its values, so a single `dataChanged` for row 0 is expected.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);

    // A change of one scene in the store (a pulse, a rename) tells that row only.
    changed.clear();
    auto renamed = studio.b;
    renamed.name = u"Beta 2"_s;
    // The merge and the revision bump together must lead to exactly one notification. A second
    // one, or one for row 0, would mean that unchanged rows are redrawn on each store change.
    store->mergeScenes({renamed}, accountOf("u1"), std::nullopt, false);
    store->bumpRevision();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(s.scenes()->index(1).data(SidebarSceneModel::NameRole).toString(), u"Beta 2"_s);
    // A reset would make an attached view throw away its delegates and its current state, so both
    // the selection move and the rename must arrive as row changes.
    EXPECT_EQ(reset.size(), 0);

    // Selecting a row writes the host's scene.
    s.selectScene(u"b"_s);
    // The selection belongs to the host: the model writes it there, and the row mark checked next
    // reflects the value that the host now holds.
    EXPECT_EQ(host.sceneId, u"b"_s);
    EXPECT_TRUE(s.scenes()->rows()[1].showsSelection);
}

// The function takes a flat list and follows parent ids. For a11 it goes to a1, then to a, whose
// parent w1 is no scene in the list, so the result is a. No selection stays no selection, and an
// unknown id comes back unchanged.
TEST_F(SidebarTest, SelectedRowIdWalksUpToTheTopLevelScene) {
    Studio studio;
    const std::vector<model::TKScene> listed{studio.a, studio.a1, studio.a2, studio.a11, studio.b};
    EXPECT_EQ(selectedRowId(listed, std::nullopt), std::nullopt);
    EXPECT_EQ(selectedRowId(listed, u"a11"_s), u"a"_s);
    EXPECT_EQ(selectedRowId(listed, u"a2"_s), u"a"_s);
    EXPECT_EQ(selectedRowId(listed, u"b"_s), u"b"_s);
    EXPECT_EQ(selectedRowId(listed, u"elsewhere"_s), u"elsewhere"_s); // marks no row
}

TEST_F(SidebarTest, AWorldWithoutHeldScenesShowsPlaceholdersUntilItsLoadEnds) {
    start();
    model::TKScene world = worldNamed("w1", "Studio");
    // The false marks the world as not loaded yet, so showing it has to fetch it. An empty scene
    // list alone would not do that.
    hold({world}, {}, false);
    // The gate holds the server's answer back, which keeps the model in its loading state for as
    // long as the checks need. It must be opened again before the load can end.
    auto gate = server.gate();
    server.route("GET", q("/api/orgs/:id/full"), [gate](const Request&) {
        gate->wait();
        auto w = store::testing::worldJSON("w1", "Studio");
        w["scenes"] = boost::json::array{};
        w["members"] = boost::json::array{};
        return Response::json(w);
    });
    SidebarModel& s = build();
    EXPECT_TRUE(s.isLoading()); // starts true
    show("w1");
    // Waiting until the handler stands at the gate proves that the request has reached the server,
    // so the checks below really run in the middle of a load.
    ASSERT_TRUE(gate->waitForWaiters(1));
    EXPECT_TRUE(s.isLoading());
    EXPECT_EQ(s.scenes()->count(), 0);
    EXPECT_TRUE(s.isRefreshing(u"w1"_s));

    // A refresh while the load runs does nothing more.
    s.refresh();
    gate->open();
    EXPECT_TRUE(waitUntil([&] { return !s.isLoading(); }));
    EXPECT_FALSE(s.isRefreshing(u"w1"_s));
    EXPECT_EQ(server.requestsTo("GET", q("/api/orgs/:id/full")).size(), 1);
    EXPECT_EQ(s.scenes()->count(), 0); // the empty state now

    // A refresh loads again whatever the age, without placeholder rows.
    QSignalSpy loading(&s, &SidebarModel::isLoadingChanged);
    s.refresh();
    // First wait for the second request to arrive, then for the refresh to end. The gate is
    // already open, so this answer is not held back.
    EXPECT_TRUE(waitUntil([&] { return server.requestsTo("GET", q("/api/orgs/:id/full")).size() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return !s.isRefreshing(u"w1"_s); }));
    EXPECT_EQ(loading.size(), 0);
}

// The guard against double loads is kept per world. A single shared flag would let w1's hanging
// load swallow the one that w2 needs.
TEST_F(SidebarTest, SwitchingWorldsWhileOneLoadsStillLoadsTheOther) {
    start();
    hold({worldNamed("w1", "One"), worldNamed("w2", "Two")}, {}, false);
    auto gate = server.gate();
    server.route("GET", q("/api/orgs/:id/full"), [gate](const Request& r) {
        const std::string id = r.param(q("id")).toStdString();
        // Only w1 is held at the gate; the request for w2 passes straight through and can finish
        // first.
        if (id == "w1") {
            gate->wait();
        }
        auto w = store::testing::worldJSON(id.c_str(), "World");
        w["scenes"] = boost::json::array{};
        w["members"] = boost::json::array{};
        return Response::json(w);
    });
    SidebarModel& s = build();
    show("w1");
    ASSERT_TRUE(gate->waitForWaiters(1));
    show("w2");
    EXPECT_TRUE(waitUntil([&] { return server.requestsTo("GET", q("/api/orgs/:id/full")).size() == 2; }));
    // `isLoading` speaks for the shown world only, so it turns false with w2's answer although w1
    // is still being fetched. `isRefreshing` takes the world's id and still reports w1.
    EXPECT_TRUE(waitUntil([&] { return !s.isLoading(); })); // w2's load ended
    EXPECT_TRUE(s.isRefreshing(u"w1"_s));
    gate->open();
    EXPECT_TRUE(waitUntil([&] { return !s.isRefreshing(u"w1"_s); }));
    // The late answer for w1 must not disturb the loading state of w2, which is the world on show.
    EXPECT_FALSE(s.isLoading());

    // Back to w1 within 300 seconds: no second load.
    show("w1");
    EXPECT_FALSE(s.isLoading());
    EXPECT_EQ(server.requestsTo("GET", q("/api/orgs/:id/full")).size(), 2);
}

// A hit opened in another world takes the sidebar there: the search still showing is grouped again
// by nearness to the new world ("In Other", not the old world's name).
TEST_F(SidebarTest, ASearchStillShowingFollowsTheSidebarIntoAnotherWorld) {
    start();
    Studio studio;
    auto scenes = studio.scenes();
    // This scene lies in w2 and matches the query as well, so the search has a hit outside the
    // world it starts in.
    scenes.push_back(sceneUnder("f", "Alpha far", "w2", "w2", 0));
    hold({studio.world, worldNamed("w2", "Other")}, scenes);
    SidebarModel& s = build();
    show("w1");
    s.setSearchQuery(u"Alpha"_s);
    EXPECT_EQ(s.search()->rankingWorldId(), u"w1"_s);
    show("w2", u"f"_s);
    // Only the world used for ranking moves along; the typed query must survive the switch.
    EXPECT_EQ(s.search()->rankingWorldId(), u"w2"_s);
    EXPECT_EQ(s.searchQuery(), u"Alpha"_s);
}

// Each way in is tried for a guest and for a member: the direct call, the shortcut and the notice.
// All of them must obey the same rule, since a refusal in only one place would leave the others
// open to guests.
TEST_F(SidebarTest, GuestsCannotCreateScenesOrOpenTheWorldsSettings) {
    start();
    auto guestWorld = worldNamed("w1", "Shared");
    guestWorld.viewerIsGuest = true;
    hold({guestWorld, worldNamed("w2", "Mine")}, {});
    SidebarModel& s = build();
    QSignalSpy focus(&s, &SidebarModel::focusSearchRequested);

    struct Case {
        const char* world;
        bool guest;
    };
    for (const Case& c : {Case{"w1", true}, Case{"w2", false}}) {
        SCOPED_TRACE(c.world);
        show(c.world);
        // The flags outlive a switch of worlds, so each round clears them. Otherwise a sheet
        // opened in one round would be counted in the next.
        s.setShowingCreateSheet(false);
        s.setShowingOrgSettings(false);
        EXPECT_EQ(s.isGuest(), c.guest);
        s.createScene();
        EXPECT_EQ(s.showingCreateSheet(), !c.guest);
        // Closed again so that only the shortcut published next can set the flag; without this the
        // member's case would pass on the result of `createScene`.
        s.setShowingCreateSheet(false);
        nav.navigation.publishShortcut(u"scene.new"_s);
        EXPECT_EQ(s.showingCreateSheet(), !c.guest);
        Q_EMIT notices.openSettings();
        EXPECT_EQ(s.showingOrgSettings(), !c.guest);
        s.setShowingOrgSettings(false);
        s.openWorldSettings();
        EXPECT_EQ(s.showingOrgSettings(), !c.guest);
    }
    // The palette shortcut focuses the search field in every case.
    nav.navigation.publishShortcut(u"palette"_s);
    // The spy has been listening since before the loop, so a count of 1 also shows that neither
    // `scene.new` shortcut asked for the search field.
    EXPECT_EQ(focus.size(), 1);

    // No current world counts as no guest.
    show("w-missing");
    EXPECT_FALSE(s.isGuest());
    EXPECT_FALSE(s.hasWorld());
    EXPECT_EQ(s.worldName(), u"World"_s);
    EXPECT_EQ(s.worldSymbol(), u"building.2"_s);
}

TEST_F(SidebarTest, SceneMenusHaveTheirEntriesInOrder) {
    start();
    SidebarModel& s = build();
    QStringList active;
    bool lastDestructive = false;
    // Each entry is a map with a title, an id and a destructive flag. The flag is overwritten on
    // every pass, so after the loop it holds the value of the last entry, Archive.
    for (const QVariant& entry : s.sceneMenu(false)) {
        active.append(entry.toMap().value(u"title"_s).toString());
        lastDestructive = entry.toMap().value(u"destructive"_s).toBool();
    }
    EXPECT_EQ(active,
              (QStringList{u"Settings"_s, u"Share"_s, u"Move to World"_s, u"Copy to World"_s, u"Archive"_s}));
    EXPECT_TRUE(lastDestructive);
    const QVariantList archived = s.sceneMenu(true);
    ASSERT_EQ(archived.size(), 1);
    EXPECT_EQ(archived[0].toMap().value(u"title"_s).toString(), u"Unarchive"_s);

    // World rows: the world's settings for a member, nothing for a guest, Unarchive when archived.
    const QVariantList world = s.worldMenu(false, false);
    ASSERT_EQ(world.size(), 1);
    EXPECT_EQ(world[0].toMap().value(u"title"_s).toString(), u"World Settings"_s);
    EXPECT_EQ(world[0].toMap().value(u"id"_s).toString(), u"worldSettings"_s);
    EXPECT_TRUE(s.worldMenu(false, true).isEmpty());
    const QVariantList archivedWorld = s.worldMenu(true);
    ASSERT_EQ(archivedWorld.size(), 1);
    EXPECT_EQ(archivedWorld[0].toMap().value(u"id"_s).toString(), u"unarchiveWorld"_s);
}

// A listed scene is edited; an archived one and a guest's are not; closing clears it.
TEST_F(SidebarTest, EditingAScene) {
    start();
    Studio studio;
    auto visited = worldNamed("w3", "Visited", 2);
    visited.viewerIsGuest = true;
    auto theirs = sceneUnder("t", "Theirs", "w3", "w3");
    auto scenes = studio.scenes();
    scenes.push_back(theirs);
    hold({studio.world, visited}, scenes);
    SidebarModel& s = build();
    show("w1");
    // The scene belongs to the shown world, so it is the archived state alone that refuses the
    // edit.
    s.editScene(u"old"_s);
    EXPECT_TRUE(s.editingSceneId().isEmpty());
    s.editScene(u"b"_s);
    EXPECT_EQ(s.editingSceneId(), u"b"_s);
    s.closeSceneSheets();
    EXPECT_TRUE(s.editingSceneId().isEmpty());

    // The scene in w3 is active and listed; here it is the viewer's guest standing in that world
    // that refuses the edit.
    show("w3");
    s.editScene(u"t"_s);
    EXPECT_TRUE(s.editingSceneId().isEmpty());
}

// A world row's "World Settings" opens the settings of that world, not of the world shown; once
// closed, the settings are the shown world's again. A guest's world row opens nothing.
TEST_F(SidebarTest, AWorldRowsSettingsShowThatWorld) {
    start();
    Studio studio;
    auto other = worldNamed("w2", "Other", 1);
    auto visited = worldNamed("w3", "Visited", 2);
    visited.viewerIsGuest = true;
    hold({studio.world, other, visited}, studio.scenes());
    SidebarModel& s = build();
    show("w1");
    s.setShowingOrgSwitcher(true);
    // Without a world picked from a row, the settings are those of the shown world.
    EXPECT_EQ(s.settingsWorldId(), u"w1"_s);

    // The second argument of `runMenuAction` is the id of the row acted on. For this action that
    // is a world's id, whereas for `share` or `archive` it is a scene's.
    s.runMenuAction(u"worldSettings"_s, u"w2"_s);
    EXPECT_TRUE(s.showingOrgSettings());
    EXPECT_FALSE(s.showingOrgSwitcher());
    EXPECT_EQ(s.settingsWorldId(), u"w2"_s);
    EXPECT_EQ(host.worldId, u"w1"_s); // the world shown stays

    // Closing also drops the picked world. If w2 were kept, the next plain `openWorldSettings`
    // would show the wrong world's settings.
    s.setShowingOrgSettings(false);
    EXPECT_EQ(s.settingsWorldId(), u"w1"_s);
    s.openWorldSettings();
    EXPECT_EQ(s.settingsWorldId(), u"w1"_s);
    s.setShowingOrgSettings(false);

    s.runMenuAction(u"worldSettings"_s, u"w3"_s);
    EXPECT_FALSE(s.showingOrgSettings());
}

TEST_F(SidebarTest, ShareLinkCopiesTheLinkOrSaysItCouldNot) {
    start();
    Studio studio;
    hold({studio.world}, studio.scenes());
    SidebarModel& s = build();
    show("w1");
    // One route serves both outcomes, chosen by the scene's id: b fails with a 500 and every other
    // scene gets a full answer.
    server.route("GET", q("/api/scenes/:id/share"), [](const Request& r) {
        if (r.param(q("id")) == q("b")) {
            return Response::error(500, q("down"));
        }
        return Response::json({{"token", "secret-token"},
                               {"nonce", 7},
                               {"url", "https://share.example/s/abc"},
                               {"render_url", "https://share.example/r/abc"}});
    });
    QSignalSpy toasts(&s, &SidebarModel::toastChanged);

    s.runMenuAction(u"share"_s, u"a"_s);
    ASSERT_TRUE(waitUntil([&] { return toasts.size() == 1; }));
    // Of the fields in the answer only `url` goes to the clipboard, not the token and not
    // `render_url`.
    EXPECT_EQ(copied, (std::vector<QString>{u"https://share.example/s/abc"_s}));
    EXPECT_EQ(s.toastMessage(), u"Share link copied"_s);
    EXPECT_FALSE(s.toastIsError());

    s.runMenuAction(u"share"_s, u"b"_s);
    ASSERT_TRUE(waitUntil([&] { return toasts.size() == 2; }));
    // The failure is announced with an error toast, and nothing more is copied: the list still
    // holds the one link from scene a.
    EXPECT_EQ(copied.size(), 1u); // the clipboard keeps its old content
    EXPECT_EQ(s.toastMessage(), u"Couldn't create share link"_s);
    EXPECT_TRUE(s.toastIsError());
}

TEST_F(SidebarTest, ArchiveMovesTheSceneOnlyOnceTheServerAgreed) {
    start();
    Studio studio;
    hold({studio.world}, studio.scenes());
    SidebarModel& s = build();
    show("w1");
    bool agree = false;
    // The handler reads `agree` by reference, so flipping it changes the answer without a new
    // route. It is flipped only after the first request has settled, so no request sees the change
    // halfway.
    server.route("DELETE", q("/api/scenes/:id"), [&agree](const Request&) {
        return agree ? Response::json({{"ok", true}}) : Response::error(500, q("no"));
    });
    QSignalSpy toasts(&s, &SidebarModel::toastChanged);

    s.runMenuAction(u"archive"_s, u"b"_s);
    // `settled` goes up for a refused action as well as for an accepted one. That gives the test
    // something to wait for when, as here, no row changes and no toast appears.
    ASSERT_TRUE(waitUntil([&] { return settled == 1; }));
    EXPECT_EQ(ids(*s.scenes()), (QStringList{u"a"_s, u"b"_s})); // refused: nothing changes
    EXPECT_EQ(toasts.size(), 0);

    agree = true;
    s.runMenuAction(u"archive"_s, u"b"_s);
    ASSERT_TRUE(waitUntil([&] { return settled == 2; }));
    // The two archived scenes are `old`, which was there from the start, and b. The move shows up
    // in both lists without a reload of the world.
    EXPECT_EQ(s.archivedScenes()->count(), 2);
    EXPECT_EQ(ids(*s.scenes()), (QStringList{u"a"_s}));
    EXPECT_EQ(server.requestsTo("DELETE", q("/api/scenes/:id")).back().param(q("id")), q("b"));
    EXPECT_EQ(toasts.size(), 0);
    EXPECT_TRUE(server.requestsTo("GET", q("/api/orgs/:id/full")).empty()); // the store's own change
}

TEST_F(SidebarTest, UnarchivingMovesTheSceneOrWorldBackOnlyOnceTheServerAgreed) {
    start();
    Studio studio;
    auto gone = worldNamed("w2", "Gone", 1);
    gone.isArchived = true;
    hold({studio.world, gone}, studio.scenes());
    SidebarModel& s = build();
    show("w1");
    bool agree = false;
    auto back = studio.old;
    back.isArchived = false;
    // The accepted answer carries the scene with its archived flag cleared. `back` is captured by
    // value, so the handler owns its copy.
    server.route("PUT", q("/api/scenes/:id"), [&agree, back](const Request&) {
        return agree ? Response::json(sceneBody(back)) : Response::error(500, q("no"));
    });
    server.route("PUT", q("/api/orgs/:id"), [&agree](const Request&) {
        return agree ? Response::json(store::testing::worldJSON("w2", "Gone"))
                     : Response::error(500, q("no"));
    });
    // Both helpers read the models anew on each call and join scene ids with world ids, scenes
    // first. One comparison therefore covers both kinds and their order.
    const auto active = [&] { return ids(*s.scenes()) + ids(*s.worlds()); };
    const auto archived = [&] { return ids(*s.archivedScenes()) + ids(*s.archivedWorlds()); };

    s.runMenuAction(u"unarchive"_s, u"old"_s);
    s.runMenuAction(u"unarchiveWorld"_s, u"w2"_s);
    // The two actions run side by side and may end in either order, so the test waits for the
    // total of 2 and not for one of them.
    ASSERT_TRUE(waitUntil([&] { return settled == 2; }));
    EXPECT_EQ(active(), (QStringList{u"a"_s, u"b"_s, u"w1"_s})); // refused: nothing changes
    EXPECT_EQ(archived(), (QStringList{u"old"_s, u"w2"_s}));

    agree = true;
    s.runMenuAction(u"unarchive"_s, u"old"_s);
    s.runMenuAction(u"unarchiveWorld"_s, u"w2"_s);
    ASSERT_TRUE(waitUntil([&] { return settled == 4; }));
    // `old` returns to its place behind a and b, in line with its position 2, and w2 follows w1
    // with position 1.
    EXPECT_EQ(active(), (QStringList{u"a"_s, u"b"_s, u"old"_s, u"w1"_s, u"w2"_s}));
    EXPECT_TRUE(archived().isEmpty());
    const auto sent = server.requestsTo("PUT", q("/api/orgs/:id"));
    ASSERT_FALSE(sent.empty());
    // The request sends only the field that changes, so nothing else about the world can be
    // overwritten by it.
    EXPECT_EQ(store::testing::bodyOf(sent.back()), boost::json::parse(R"({"isArchived":false})"));
}

TEST_F(SidebarTest, TheSwitcherChoosesWorldsAndOpensTheSheetsClosingItself) {
    start();
    hold({worldNamed("w1", "One", 0), worldNamed("w2", "Two", 1)}, {});
    // The world list answers with a failure, so the rows checked below are the two worlds given to
    // `hold`.
    server.route("GET", q("/api/orgs"), [](const Request&) { return Response::error(500, q("down")); });
    SidebarModel& s = build();
    QAbstractItemModelTester tester(s.worlds(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    show("w1");
    EXPECT_TRUE(s.worlds()->rows()[0].isSelected);

    s.toggleOrgSwitcher();
    EXPECT_TRUE(s.showingOrgSwitcher());
    s.chooseWorld(u"w2"_s);
    EXPECT_EQ(host.worldId, u"w2"_s);
    EXPECT_FALSE(s.showingOrgSwitcher());
    EXPECT_TRUE(s.worlds()->rows()[1].isSelected);
    EXPECT_FALSE(s.worlds()->rows()[0].isSelected);

    // Opened again before each action, because every one of them closes the switcher and the check
    // needs it to be open first.
    s.setShowingOrgSwitcher(true);
    s.newWorld();
    EXPECT_TRUE(s.showingCreateOrgSheet());
    EXPECT_FALSE(s.showingOrgSwitcher());

    s.setShowingOrgSwitcher(true);
    s.openWorldSettings();
    EXPECT_TRUE(s.showingOrgSettings());
    EXPECT_FALSE(s.showingOrgSwitcher());
    settleWorldList();
}

// The three bands are added and kept between 240 and 760: 40 + 60 + 50 = 150 is raised to 240, 60
// + 300 + 50 = 410 stays, and 2110 is cut to 760. The last case meets the upper limit exactly.
// With nothing measured yet the height is 420.
TEST_F(SidebarTest, SwitcherHeightFollowsItsMeasuredBands) {
    struct Case {
        qreal header, scroll, footer, height;
    };
    for (const Case& c : {Case{0, 0, 0, 420}, Case{40, 60, 50, 240}, Case{60, 300, 50, 410},
                          Case{60, 2000, 50, 760}, Case{60, 650, 50, 760}}) {
        EXPECT_EQ(SidebarModel::switcherHeightFor(c.header, c.scroll, c.footer), c.height)
            << c.header << " + " << c.scroll << " + " << c.footer;
    }
}

TEST_F(SidebarTest, WorldsWithAnArrivalAreMarkedInTheActiveListOnly) {
    start();
    auto archivedWorld = worldNamed("w3", "Gone");
    archivedWorld.isArchived = true;
    hold({worldNamed("w1", "One"), worldNamed("w2", "Two"), archivedWorld}, {});
    SidebarModel& s = build();
    QAbstractItemModelTester tester(s.worlds(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    api::Arrival arrival;
    arrival.worldId = u"w2"_s;
    arrival.sceneId = u"x"_s;
    api::Arrival archivedArrival = arrival;
    archivedArrival.worldId = u"w3"_s;
    // Set after the model is built, so the mark has to reach rows that already exist. The arrival
    // for archived w3 must leave its row unmarked.
    store->setArrivals({arrival, archivedArrival});
    ASSERT_EQ(s.worlds()->count(), 2);
    EXPECT_FALSE(s.worlds()->rows()[0].hasArrival);
    EXPECT_TRUE(s.worlds()->rows()[1].hasArrival);
    ASSERT_EQ(s.archivedWorlds()->count(), 1);
    EXPECT_FALSE(s.archivedWorlds()->rows()[0].hasArrival);
}

TEST_F(SidebarTest, SheetCompletionsWriteTheHostsSelection) {
    start();
    Studio studio;
    auto other = worldNamed("w2", "Other");
    hold({studio.world, other}, studio.scenes());
    serveWorld(studio.world, studio.scenes());
    SidebarModel& s = build();
    show("w1", u"b"_s);

    // A created scene is selected; with navigation links it is the one route on the path.
    host.links = true;
    auto fresh = sceneUnder("new", "New", "w1", "w1");
    s.sceneCreated(fresh);
    EXPECT_EQ(host.sceneId, u"new"_s);
    EXPECT_EQ(host.detailPaths, (std::vector<QString>{u"new"_s}));

    // A created world is selected at once.
    s.worldCreated(other);
    EXPECT_EQ(host.worldId, u"w2"_s);

    // Moving the selected scene out of the shown world follows it there; a reload follows.
    show("w1", u"b"_s);
    s.runMenuAction(u"move"_s, u"b"_s);
    EXPECT_EQ(s.movingSceneId(), u"b"_s);
    // The record as it stands after the move, with w2 as both parent and world. `sceneMoved` reads
    // the destination from it, and the store's older copy still says w1.
    auto moved = sceneUnder("b", "Beta", "w2", "w2");
    s.sceneMoved(moved);
    EXPECT_EQ(host.sceneId, u"b"_s);
    EXPECT_EQ(host.worldId, u"w2"_s);
    EXPECT_TRUE(waitUntil([&] { return server.requestsTo("GET", q("/api/orgs/:id/full")).size() == 1; }));
    // Wait for this reload to end before going on, so that the next part starts with no load
    // running. The request counts add up over the whole test, hence 1 here and 2 below.
    EXPECT_TRUE(waitUntil([&] { return !s.isRefreshing(u"w2"_s); }));

    // Moving a scene that is not selected leaves the selection alone.
    show("w1", u"a"_s);
    s.runMenuAction(u"move"_s, u"b"_s);
    s.sceneMoved(moved);
    EXPECT_EQ(host.sceneId, u"a"_s);
    // The selection stayed in w1, so this time it is w1 that is reloaded, while the previous move
    // reloaded w2.
    EXPECT_TRUE(waitUntil([&] { return server.requestsTo("GET", q("/api/orgs/:id/full")).size() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return !s.isRefreshing(u"w1"_s); }));

    // The copy sheet's title names the scene.
    s.runMenuAction(u"copy"_s, u"a"_s);
    EXPECT_EQ(s.copyTitle(), u"Copy Alpha to"_s);
    s.closeSceneSheets();
    EXPECT_TRUE(s.copyingSceneId().isEmpty());
}

// The accounts sheet that signed the only account out is closed by it, so the next sign-in does not
// open it again by itself.
TEST_F(SidebarTest, SigningOutClosesTheAccountsSheet) {
    Studio studio;
    auto& s = build();
    hold({studio.world}, studio.scenes());
    s.setShowingProfile(true);
    ASSERT_FALSE(auth->isAuthenticated()); // the fixture's account has no user to show
    // The signed-in state changed and nobody is signed in.
    Q_EMIT auth->isAuthenticatedChanged();
    EXPECT_FALSE(s.showingProfile());
}

} // namespace
} // namespace tarvik::shell::testing
