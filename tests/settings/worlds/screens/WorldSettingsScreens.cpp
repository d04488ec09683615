/*
 * Registers the screens of the world settings pages and of the sheets for moving, copying, editing
 * and creating. Registration stores a lambda; when a screen is staged, the lambda builds a new
 * WorldFixture, lets an optional prepare step change replies or store records, and then creates
 * the QML. Pages are handed a settings model made in C++, while sheets are written as QML and rely
 * on the services the fixture installed. Screens of a passing state, such as loading, hold the
 * server's reply behind a gate for longer than the settle time.
 */
#include "support/SettingsStage.h"

#include "settings/frame/SettingsShellModel.h"
#include "settings/scenes/SceneSheets.h"
#include "settings/worlds/OrganizationSettingsModel.h"
#include "settings/worlds/WorldSheets.h"

#include "support/screens/ScreenRegistry.h"

#include <QTimer>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using settings::testing::memberJSON;
using settings::testing::q;
using settings::testing::SettingsStage;
using settings::worlds::OrganizationSettingsModel;
namespace json = boost::json;

namespace {

const QSize wide(980, 720);

// A stage holding three worlds (Studio with its scene, Garden club, an archived Attic), the user
// owning Studio, and the world sheets' services on it.
struct WorldFixture {
    // Declared before the sheet so that it is destroyed after it: the sheet's services hold
    // pointers into this stage.
    SettingsStage stage;
    // Stays null until makeSheet() runs. addPage() tests it to see whether a prepare step has
    // already made the model.
    std::unique_ptr<OrganizationSettingsModel> sheet;

    // Sets the default replies and records. A prepare step runs after this constructor, so it can
    // replace a reply or a record for its own screen.
    WorldFixture() {
        auto& server = stage.server;
        server.respond(
            "GET", q("/api/scenes/:id/members"),
            Response::json(json::array{
                memberJSON("wm1", "w1", "u1", "owner", "Ada Lovelace", true, "ada@tarvik.test"),
                memberJSON("wm2", "w1", "u2", "admin", "Grace Hopper", true, "grace@tarvik.test")}));
        server.respond(
            "GET", q("/api/feature-flags"),
            Response::json(json::parse(R"({"definitions":[{"key":"mapTiles","name":"Map tiles",)"
                                       R"("description":"Draws maps with the new tile server."}]})")));
        server.respond("GET", q("/api/billing"),
                       Response::json(json::parse(R"({"plan":"Team","account":{"id":"a","name":"Studio Ltd",)"
                                                  R"("is_admin":true}})")));
        stage.world.description = q("A design studio. Trust our own docs first; write plainly.");
        stage.world.iconName = q("building.2");
        // Two differently filled rules for the approvals page: the shell rule carries the text
        // "git status", while the web_fetch rule leaves its optional fields empty.
        stage.world.approvalRules = {
            model::ApprovalRule{q("shell"), std::nullopt, q("git status"), std::nullopt, std::nullopt},
            model::ApprovalRule{q("web_fetch"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
        stage.hold();
        // Adds the two worlds besides Studio. With w3 archived, w2 is the one other active world,
        // which the single-world screen relies on when it archives w2.
        for (const auto& [id, name, icon, archived] : {std::tuple{"w2", "Garden club", "leaf.fill", false},
                                                       std::tuple{"w3", "Attic", "archivebox", true}}) {
            model::TKScene w;
            w.id = q(id);
            w.name = q(name);
            w.slug = q(id);
            w.iconName = q(icon);
            w.isArchived = archived;
            stage.store.applySceneState(w.id, store::SceneState::listed(w), q("stage"));
        }
        // Comes before any QML is created, because the sheets made by addSheet() are given no
        // services of their own.
        install();
    }
    // Builds a new value on each call, with pointers into this fixture's stage. Whoever receives
    // it must not outlive the fixture.
    settings::worlds::WorldSheetServices services() {
        settings::worlds::WorldSheetServices s;
        s.settings = stage.services();
        s.publicWorldBase = q("https://tarvik.example/");
        s.appSettings = &stage.app;
        return s;
    }
    // Both instances are shared beyond this fixture, so staging another screen points them at that
    // screen's stage. A sheet therefore has to be shown with the fixture that was installed last.
    void install() {
        settings::worlds::WorldSheets::instance().install(services());
        settings::scenes::SceneSheets::instance().install(
            settings::scenes::SceneSheetServices{&stage.store, &stage.api, &stage.clock});
    }
    // Calling this again destroys the earlier model with whatever state it had reached, so a
    // prepare step should call it once, before acting on the model.
    void makeSheet() { sheet = std::make_unique<OrganizationSettingsModel>(services(), stage.world); }
};

// Registers a settings page opened at the given section. `prepare` runs before the QML exists, and
// `extra` sets further properties on the sheet, such as showingAdvanced.
void addPage(ScreenRegistry& registry, const QString& name, const QString& summary, QSize size, bool dark,
             const QString& section, std::function<void(WorldFixture&)> prepare = {},
             QVariantMap extra = {}) {
    // Captures by value because the lambda runs after this function has returned, when the
    // caller's temporary strings are gone.
    registry.add({name, summary, size, [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      // The stage takes ownership, so the fixture, its server and its model live
                      // on after this lambda returns, while the QML still uses them.
                      auto* f = stage.keep(std::make_unique<WorldFixture>());
                      // The coach mark was seen already, unless a screen shows it.
                      f->stage.app.setFlag(q("hasSeenOrgSettingsHint"), true);
                      // An empty std::function throws when called, and many screens pass none.
                      // This runs after the flag is set, so that the coach mark's screen can
                      // remove it again.
                      if (prepare)
                          prepare(*f);
                      // Keeps a model that prepare made. A second one would lose the state that
                      // screen is meant to show, such as a failed save or a running unpublish.
                      if (!f->sheet)
                          f->makeSheet();
                      f->sheet->frame()->setSection(section);
                      // The captured `extra` is const inside this lambda, so the sheet's pointer
                      // goes into a copy.
                      QVariantMap properties = extra;
                      properties.insert(u"sheet"_s, QVariant::fromValue(f->sheet.get()));
                      stage.create(u"import QtQuick\nimport Tarvik.Settings\n"
                                   "OrganizationSettingsSheet { anchors.fill: parent }"_s,
                                   properties);
                      // Leaves time for the 50 ms timer of the coach mark screen, yet stays well
                      // below the five seconds a gated reply is held.
                      stage.setSettle(std::chrono::milliseconds(900));
                  }});
}

// A sheet over a plain window, given its QML and what to do once it shows.
void addSheet(ScreenRegistry& registry, const QString& name, const QString& summary, QSize size, bool dark,
              const QString& sheet, std::function<void(WorldFixture&)> prepare = {}) {
    // `sheet` is pasted inside the Rectangle, so it may hold several sibling objects: a sheet with
    // an id and a Timer that calls its model through that id. The closing brace is added here, so
    // the text must balance its own braces.
    registry.add({name, summary, size, [=](ScreenStage& stage) {
                      stage.setDark(dark);
                      auto* f = stage.keep(std::make_unique<WorldFixture>());
                      // Replies are replaced before the QML is created, so even a request sent as
                      // the sheet opens meets the new reply.
                      if (prepare)
                          prepare(*f);
                      stage.create(u"import QtQuick\nimport Tarvik.Kit\nimport Tarvik.Settings\n"
                                   "Rectangle { color: TKPalette.secondaryBackground\n"_s +
                                   sheet + u" }"_s);
                      stage.setSettle(std::chrono::milliseconds(700));
                  }});
}

} // namespace

void addWorldSettingsScreens(ScreenRegistry& registry) {
    // Registers six screens in two shades, twelve in all. The light one keeps the plain name and
    // the dark one adds a suffix, as in settings-world-design and settings-world-design-dark. The
    // screens after this loop are light only.
    for (const bool dark : {false, true}) {
        const QString tail = dark ? u"-dark"_s : QString();
        const QString shade = dark ? u", dark"_s : QString();
        addPage(registry, u"settings-world-general"_s + tail,
                u"A world's general page for its owner"_s + shade, QSize(980, 1000), dark, u"general"_s);
        addPage(registry, u"settings-world-design"_s + tail, u"The app colour swatches"_s + shade, wide, dark,
                u"design"_s);
        addPage(registry, u"settings-world-approvals"_s + tail,
                u"A world's approvals with two rules"_s + shade, wide, dark, u"approvals"_s);
        addSheet(registry, u"settings-move-scene"_s + tail, u"Move a scene: choosing a world"_s + shade,
                 QSize(700, 680), dark, u"MoveSceneSheet { sceneId: \"s1\"; shown: true }"_s);
        addSheet(registry, u"settings-world-picker"_s + tail, u"Copy to another world"_s + shade,
                 QSize(700, 680), dark,
                 u"OtherWorldPickerSheet { title: \"Copy Launch plan to\"; excludingWorldId: \"w1\"; "
                 "shown: true }"_s);
        addSheet(registry, u"settings-edit-scene"_s + tail, u"Edit Scene"_s + shade, QSize(700, 700), dark,
                 u"EditSceneSheet { sceneId: \"s1\"; shown: true }"_s);
    }
    addPage(registry, u"settings-world-general-only"_s, u"The owner of a single world: delete disabled"_s,
            QSize(980, 1000), false, u"general"_s, [](WorldFixture& f) {
                for (const char* id : {"w2"}) {
                    // Works on a copy of the stored record and applies it again with the archived
                    // mark. The record must exist, and the fixture's constructor has added w2. As
                    // w3 is archived already, Studio is left as the single active world.
                    auto w = *f.stage.store.scene(q(id));
                    w.isArchived = true;
                    f.stage.store.applySceneState(w.id, store::SceneState::listed(w), q("stage"));
                }
            });
    addPage(registry, u"settings-world-general-advanced"_s, u"Advanced open with the flags"_s,
            QSize(980, 1300), false, u"general"_s,
            [](WorldFixture& f) {
                // The model is made here because the load has to be called on it. The reply is the
                // fixture's, with its one mapTiles definition.
                f.makeSheet();
                f.sheet->loadFlagDefinitions();
            },
            {{u"showingAdvanced"_s, true}});
    addPage(registry, u"settings-world-general-advanced-loading"_s, u"Advanced open while the flags load"_s,
            QSize(980, 1300), false, u"general"_s,
            [](WorldFixture& f) {
                // Nothing opens this gate, so the request stays pending while the screen settles.
                // The five-second limit lets the handler return in the end instead of blocking the
                // server for good. No model is made here, so the route is in place before one
                // exists.
                auto gate = f.stage.server.gate();
                f.stage.server.route("GET", q("/api/feature-flags"), [gate](const Request&) {
                    gate->wait(std::chrono::seconds(5));
                    return Response::json(json::object{{"definitions", json::array{}}});
                });
            },
            {{u"showingAdvanced"_s, true}});
    addPage(registry, u"settings-world-coach"_s, u"The first visit's coach mark"_s, wide, false, u"general"_s,
            [](WorldFixture& f) {
                // Undoes the flag addPage() has just set, before the model is made.
                f.stage.app.remove(q("hasSeenOrgSettingsHint"));
                f.makeSheet();
                // Moves the stage's clock on by 600 ms after 50 ms of real time, so a wait on that
                // clock comes due within the settle time. With the model as the timer's context,
                // the call is dropped if the model is destroyed first.
                QTimer::singleShot(50, f.sheet.get(),
                                   [&f] { f.stage.clock.advance(std::chrono::milliseconds(600)); });
            });
    addPage(registry, u"settings-world-toast"_s, u"A failed save's toast"_s, wide, false, u"general"_s,
            [](WorldFixture& f) {
                // The failing reply must be set before chooseIcon(), which starts the save.
                // addPage() then keeps this model, and the toast with it.
                f.stage.server.respond("PUT", q("/api/orgs/:id"), Response::error(500, q("down")));
                f.makeSheet();
                f.sheet->chooseIcon(q("star.fill"));
            });
    addPage(registry, u"settings-world-sharing"_s, u"Turn off every link, ready"_s, wide, false,
            u"sharing"_s);
    addPage(registry, u"settings-world-sharing-running"_s, u"Turn off every link, running"_s, wide, false,
            u"sharing"_s, [](WorldFixture& f) {
                // Holds the unpublish reply, so the run started below is still going when the
                // screen has settled. The body with "moved" at 1 is sent only once the wait has
                // ended.
                auto gate = f.stage.server.gate();
                f.stage.server.route("POST", q("/api/scenes/:id/share/unpublish"), [gate](const Request&) {
                    gate->wait(std::chrono::seconds(5));
                    return Response::json(json::object{{"moved", 1}});
                });
                f.makeSheet();
                f.sheet->disableAllLinks();
            });
    addPage(registry, u"settings-world-sharing-done"_s, u"Turn off every link, done"_s, wide, false,
            u"sharing"_s, [](WorldFixture& f) {
                // Answers at once, unlike the running screen above, so the same call gets to its
                // end within the settle time.
                f.stage.server.respond("POST", q("/api/scenes/:id/share/unpublish"),
                                       Response::json(json::object{{"moved", 3}}));
                f.makeSheet();
                f.sheet->disableAllLinks();
            });
    addPage(registry, u"settings-world-members"_s, u"A world's members and invite link"_s, QSize(980, 1000),
            false, u"members"_s);
    addPage(registry, u"settings-world-usage"_s, u"A world's usage with the billing row"_s, QSize(980, 1200),
            false, u"usage"_s);
    // The Timer tries the move 50 ms after the sheet is created, reaching its model through the id
    // `s`. The 409 reply names two people, one with an email and one without, so the screen shows
    // both forms.
    addSheet(
        registry, u"settings-move-scene-stranded"_s, u"Move refused: people would lose access"_s,
        QSize(700, 720), false,
        u"MoveSceneSheet { id: s; sceneId: \"s1\"; shown: true }\n"
        "Timer { interval: 50; running: true; onTriggered: s.model.move(false) }"_s,
        [](WorldFixture& f) {
            f.stage.server.respond(
                "POST", q("/api/scenes/:id/move"),
                Response::json(
                    409, json::parse(R"({"would_lose_access":[{"id":"u7","name":"Grace Hopper",)"
                                     R"("email":"grace@tarvik.test"},{"id":"u8","name":"Alan Turing"}]})")));
        });
    // Makes the same move as the stranded screen. Just the reply differs: a plain 500 instead of a
    // 409 that lists people.
    addSheet(registry, u"settings-move-scene-error"_s, u"Move failed"_s, QSize(700, 680), false,
             u"MoveSceneSheet { id: s; sceneId: \"s1\"; shown: true }\n"
             "Timer { interval: 50; running: true; onTriggered: s.model.move(false) }"_s,
             [](WorldFixture& f) {
                 f.stage.server.respond("POST", q("/api/scenes/:id/move"), Response::error(500, q("down")));
             });
    // Opens w1, whose scene the stage already holds, so no reply has to be prepared. w2 is the
    // excluded world here, since excluding w1 would leave out the world being opened.
    addSheet(registry, u"settings-world-picker-scenes"_s, u"Picking a scene: a world's scenes"_s,
             QSize(700, 680), false,
             u"OtherWorldPickerSheet { id: p; title: \"Move Notes to\"; pick: \"scene\"; excludingWorldId: "
             u"\"w2\"; "
             "shown: true }\nTimer { interval: 50; running: true; onTriggered: p.openWorld(\"w1\", "
             "\"Studio\") }"_s);
    addSheet(registry, u"settings-world-picker-empty"_s, u"Picking a scene: a world without scenes"_s,
             QSize(700, 680), false,
             u"OtherWorldPickerSheet { id: p; title: \"Move Notes to\"; pick: \"scene\"; excludingWorldId: "
             u"\"w1\"; "
             "shown: true }\nTimer { interval: 50; running: true; onTriggered: p.openWorld(\"w2\", "
             "\"Garden club\") }"_s,
             [](WorldFixture& f) {
                 // w2 has no scenes in the store, so opening it asks the server. The 404 ends that
                 // load with nothing to list, which gives the empty state.
                 f.stage.server.respond("GET", q("/api/orgs/:id/full"), Response::error(404, q("gone")));
             });
    addSheet(registry, u"settings-world-picker-loading"_s, u"Picking a scene: loading a world"_s,
             QSize(700, 680), false,
             u"OtherWorldPickerSheet { id: p; title: \"Move Notes to\"; pick: \"scene\"; excludingWorldId: "
             u"\"w1\"; "
             "shown: true }\nTimer { interval: 50; running: true; onTriggered: p.openWorld(\"w2\", "
             "\"Garden club\") }"_s,
             [](WorldFixture& f) {
                 // The same steps as the empty screen, but the 404 is held back for up to five
                 // seconds, so the sheet is still loading when it has settled.
                 auto gate = f.stage.server.gate();
                 f.stage.server.route("GET", q("/api/orgs/:id/full"), [gate](const Request&) {
                     gate->wait(std::chrono::seconds(5));
                     return Response::error(404, q("gone"));
                 });
             });
    // Shared by the next two screens, which differ in the server's reply. The name is set before
    // create() is called, so the form is not sent empty.
    const QString creating =
        u"CreateOrganizationSheet { id: c; shown: true }\n"
        "Timer { interval: 50; running: true; onTriggered: { c.model.name = \"Garden club\"; "
        "c.model.create(); } }"_s;
    addSheet(registry, u"settings-create-world-creating"_s, u"New World while it is made"_s, QSize(700, 520),
             false, creating, [](WorldFixture& f) {
                 // Holds the reply to keep the sheet in its creating state. The error behind it
                 // comes after five seconds, far beyond the 700 ms settle time.
                 auto gate = f.stage.server.gate();
                 f.stage.server.route("POST", q("/api/orgs"), [gate](const Request&) {
                     gate->wait(std::chrono::seconds(5));
                     return Response::error(500, q("down"));
                 });
             });
    addSheet(registry, u"settings-create-world-failed"_s, u"New World refused by the server"_s,
             QSize(700, 520), false, creating, [](WorldFixture& f) {
                 // Refuses with a message of its own, so the screen shows how the sheet reports a
                 // refusal from the server.
                 f.stage.server.respond("POST", q("/api/orgs"),
                                        Response::error(403, q("Plan limit reached")));
             });
    addSheet(registry, u"settings-edit-scene-toast"_s, u"Edit Scene after a failed save"_s, QSize(700, 700),
             false,
             u"EditSceneSheet { id: e; sceneId: \"s1\"; shown: true }\n"
             "Timer { interval: 50; running: true; onTriggered: e.model.save() }"_s,
             [](WorldFixture& f) {
                 // Set before the sheet exists, so the save that the Timer starts 50 ms later
                 // meets the 500.
                 f.stage.server.respond("PUT", q("/api/scenes/:id"), Response::error(500, q("down")));
             });
}

} // namespace tarvik::testing
