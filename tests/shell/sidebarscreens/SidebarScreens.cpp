/*
 * Registers the screens that show the sidebar and the tray panel over a seeded store, each in a
 * light and a dark look. A registry entry holds a callback that builds a fresh stage, so no state
 * passes from one screen to the next. The callback hands the stage to the `ScreenStage` to keep,
 * puts it in the wanted state and loads a QML page with the model as a property. The stage also
 * acts as the sidebar's host: choices made in the model come back to it, and it passes the new
 * selection on to the model. Time comes from a manual clock, so a screen that needs time to pass
 * has to move it on itself.
 */
#include "support/screens/ScreenRegistry.h"

#include "api/APIService.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "navigation/NavigationCoordinator.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "services/secrets/MemorySecretStore.h"
#include "shell/sidebar/SidebarModel.h"
#include "shell/tray/MenuBarPanelState.h"
#include "shell/tray/MenuBarViewModel.h"
#include "store/DataStore.h"
#include "store/cache/CacheService.h"
#include "store/hooks/StoreReader.h"

#include <QTemporaryDir>
#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

namespace {

// Without `parent` and `world` the record is a world of its own. A scene names both: its direct
// parent, and the world at the root of its tree, however deep it lies.
model::TKScene record(const QString& id, const QString& name, const QString& icon,
                      std::optional<QString> tint, std::optional<QString> parent = std::nullopt,
                      std::optional<QString> world = std::nullopt, qint64 sortOrder = 0) {
    model::TKScene s;
    s.id = id;
    s.name = name;
    s.iconName = icon;
    s.tint = std::move(tint);
    s.parentId = std::move(parent);
    s.rootSceneId = std::move(world);
    s.sortOrder = sortOrder;
    // A fixed instant for both dates, so the records are the same on each run.
    s.createdAt = model::TKDate::fromReference(800000000);
    s.updatedAt = s.createdAt;
    return s;
}

// A store over in-memory services holding the development server's seed (two worlds, nested
// scenes, an archived one, an arrival), with the shared things every sidebar is built on. The
// worlds count as loaded just now, so nothing goes to the network.
struct SidebarStage final : shell::SidebarHost {
    // Members are built from top to bottom and destroyed in reverse, and the order matters: the
    // settings and the cache take their paths from `home`, and later members refer to earlier
    // ones. Keep new members below whatever they use.
    QTemporaryDir home;
    model::Settings shared{home.path(), model::Settings::Kind::shared};
    model::Settings app{home.path(), model::Settings::Kind::app};
    services::MemorySecretStore secrets;
    services::TokenStore tokens{secrets, shared, app};
    model::ManualClock clock;
    services::ServerConfig config{shared};
    api::EnvironmentRelay relay;
    api::APIService api{relay, clock};
    services::AuthService auth{config, tokens, api, {}, clock};
    store::CacheService cache{std::make_shared<const store::CacheFolder>(home.path() + u"/cache"_s, clock)};
    store::DataStore store{
        store::DataStoreServices{api, cache, config, auth, tokens, clock, app, {}, {}, nullptr}};
    store::StoreReader reader{store};
    navigation::NavigationCoordinator navigation{app, clock};
    shell::SidebarNotices notices;
    // The search callback below reads this and `serverDown` when it runs, so a screen can set them
    // after the stage is built.
    std::vector<model::WorkspaceSearchResult> serverHits;
    bool serverDown = false;
    shell::SidebarServices services{
        store,
        reader,
        navigation,
        clock,
        [this](QString) -> QCoro::Task<std::vector<model::WorkspaceSearchResult>> {
            // The throw happens inside a coroutine, so it reaches whoever awaits the search, not
            // whoever starts it.
            if (serverDown) {
                throw std::runtime_error("offline");
            }
            co_return serverHits;
        },
        {},
        notices,
        nullptr};
    // A pointer, because the model is made at the end of the constructor, once the store is
    // seeded, and has to be destroyed before the other members.
    std::unique_ptr<shell::SidebarModel> sidebar;
    // The host's own record of what is selected. The model hears of a change through
    // `setSelection`, which is given both values each time.
    std::optional<QString> worldId;
    std::optional<QString> sceneId;

    SidebarStage() {
        // `auth` needs `api` and `api` needs an environment, so `api` is built over the relay and
        // the relay is pointed at `auth` once both exist.
        relay.setTarget(&auth);
        auto studio = record(u"w-studio"_s, u"Studio"_s, u"paintpalette"_s, u"#5B5BD6"_s);
        // From here on `home` is this scene and hides the member of the same name, the temporary
        // directory.
        auto home = record(u"w-home"_s, u"Home"_s, u"house"_s, u"#F76B15"_s, std::nullopt, std::nullopt, 1);
        auto garden =
            record(u"w-garden"_s, u"Garden club"_s, u"leaf"_s, std::nullopt, std::nullopt, std::nullopt, 2);
        garden.viewerIsGuest = true;
        auto attic = record(u"w-attic"_s, u"Old attic"_s, u"archivebox"_s, std::nullopt, std::nullopt,
                            std::nullopt, 3);
        attic.isArchived = true;
        // The worlds go in before their scenes and under no world id. The merges below name the
        // world they belong to.
        store.mergeScenes({studio, home, garden, attic}, {}, std::nullopt, false);

        auto launch =
            record(u"s-launch"_s, u"Launch plan"_s, u"flag"_s, u"#E5484D"_s, u"w-studio"_s, u"w-studio"_s);
        launch.description = u"Everything for the winter release"_s;
        launch.guestCount = 2;
        // Research, Papers and Field notes form a chain three deep: each has the one before it as
        // its parent, while all keep `w-studio` as their root.
        auto research = record(u"s-research"_s, u"Research"_s, u"magnifyingglass"_s, std::nullopt,
                               u"w-studio"_s, u"w-studio"_s, 1);
        auto papers = record(u"s-research-papers"_s, u"Papers"_s, u"books.vertical"_s, std::nullopt,
                             u"s-research"_s, u"w-studio"_s);
        papers.description = u"Reading list"_s;
        auto notes = record(u"s-research-notes"_s, u"Field notes"_s, u"note.text"_s, std::nullopt,
                            u"s-research-papers"_s, u"w-studio"_s);
        auto site =
            record(u"s-site"_s, u"Website"_s, u"globe"_s, u"#30A46C"_s, u"w-studio"_s, u"w-studio"_s, 2);
        site.description = u"Pages, copy and the launch checklist for the new site"_s;
        auto old = record(u"s-old-brand"_s, u"Old brand"_s, u"paintbrush"_s, std::nullopt, u"w-studio"_s,
                          u"w-studio"_s, 3);
        old.isArchived = true;
        store.mergeScenes({launch, research, papers, notes, site, old}, {}, u"w-studio"_s, true);
        auto groceries =
            record(u"s-groceries"_s, u"Groceries"_s, u"cart"_s, std::nullopt, u"w-home"_s, u"w-home"_s);
        groceries.description = u"Weekly shop"_s;
        auto moving = record(u"s-home-old"_s, u"Moving house"_s, u"shippingbox"_s, std::nullopt, u"w-home"_s,
                             u"w-home"_s, 1);
        moving.isArchived = true;
        moving.description = u"Done last year"_s;
        store.mergeScenes({groceries, moving}, {}, u"w-home"_s, true);
        // An empty list is merged as well, so this world is known to have no scenes. The guest
        // screen shows it.
        store.mergeScenes({}, {}, u"w-garden"_s, true);
        // The times come from the manual clock, so they age only by what a screen advances it. The
        // archived world gets neither a scene list nor a time.
        for (const QString& id : {u"w-studio"_s, u"w-home"_s, u"w-garden"_s}) {
            store.setLastOrganizationRefresh(id, clock.now());
        }
        store.bumpRevision(u"seed"_s);
        api::Arrival arrival;
        // The arrival is in Home while the switcher screens show Studio, so the mark belongs to a
        // world other than the selected one.
        arrival.worldId = u"w-home"_s;
        arrival.sceneId = u"s-groceries"_s;
        store.setArrivals({arrival});
        // Last, because the model is handed this stage as its host and should find the seed
        // complete.
        sidebar = std::make_unique<shell::SidebarModel>(services, *this);
    }
    ~SidebarStage() override {
        // The model goes before the clock moves, so the advance happens with the sidebar gone but
        // the store and the services still alive.
        sidebar.reset();
        clock.advance(std::chrono::seconds(5)); // nothing stays paused
    }

    // Replaces the world and leaves the scene as it was. Use `show` to change both at once.
    void selectWorld(const QString& world) override {
        worldId = world;
        sidebar->setSelection(worldId, sceneId);
    }
    // An empty optional clears the scene and keeps the world.
    void selectScene(const std::optional<QString>& scene) override {
        sceneId = scene;
        sidebar->setSelection(worldId, sceneId);
    }
    // Sets the pair in one step, so the model doesn't see the new world with the old scene.
    // Leaving out `scene` clears it.
    void show(const QString& world, std::optional<QString> scene = std::nullopt) {
        worldId = world;
        sceneId = std::move(scene);
        sidebar->setSelection(worldId, sceneId);
    }
};

// The tray panel's view over a sidebar stage, signed in or not.
struct TrayStage {
    // `view` takes references into `s` and `panel`, which are ready by then because they are
    // declared before it. The flag is captured by value, as the callback outlives the
    // constructor's parameter.
    explicit TrayStage(bool signedIn)
        : view(s.services, s.app, panel,
               shell::MenuBarViewModel::Outside{[signedIn] { return signedIn; }, {}, {}, {}, {}}) {}
    SidebarStage s;
    shell::MenuBarPanelState panel{s.app};
    shell::MenuBarViewModel view;
};

// One search result as the server would send it. `world` and `scene` say where a click leads,
// while `worldName` is the text to show.
model::WorkspaceSearchResult hit(const QString& id, model::WorkspaceSearchResult::Kind kind,
                                 const QString& title, std::optional<QString> subtitle, const QString& world,
                                 const QString& worldName, std::optional<QString> scene) {
    model::WorkspaceSearchResult r;
    r.id = id;
    r.kind = kind;
    r.title = title;
    r.subtitle = std::move(subtitle);
    r.worldName = worldName;
    r.createdAt = u"2026-12-10T09:00:00Z"_s;
    r.navigate = model::WorkspaceSearchResult::Navigate{world, std::move(scene), std::nullopt};
    return r;
}

const QUrl sidebarScreen(u"qrc:/qt/qml/Tarvik/SidebarScreens/SidebarScreen.qml"_s);
const QUrl trayScreen(u"qrc:/qt/qml/Tarvik/SidebarScreens/TrayScreen.qml"_s);

// Builds a sidebar stage, lets `act` set its state once the screen is loaded, and settles.
void addSidebar(ScreenRegistry& registry, const QString& name, const QString& summary, QSize size,
                std::function<void(SidebarStage&)> before, std::function<void(SidebarStage&)> after = {}) {
    for (bool dark : {false, true}) {
        // The light look keeps the bare name and the dark one gets the suffix. All is captured by
        // copy, so the entry doesn't depend on this call's parameters.
        registry.add({name + (dark ? u"-dark"_s : u""_s), summary, size, [=](ScreenStage& stage) {
                          stage.setDark(dark);
                          auto& s = *stage.keep(std::make_unique<SidebarStage>());
                          // Runs before the page is loaded, so the page starts out with this
                          // state. `after` is for what should change on a page that is already
                          // there.
                          before(s);
                          // The page gets a bare pointer to the model, which stays valid because
                          // the stage was handed over with `keep` first. The width is capped at
                          // 300: a 720 window gives 300, the narrow 230 one gives 230.
                          stage.load(sidebarScreen, {{u"sidebar"_s, QVariant::fromValue(s.sidebar.get())},
                                                     {u"sidebarWidth"_s, std::min(300, size.width())}});
                          if (after) {
                              after(s);
                          }
                      }});
    }
}

} // namespace

void addSidebarScreens(ScreenRegistry& registry) {
    using Kind = model::WorkspaceSearchResult::Kind;
    const QSize window(720, 640);
    addSidebar(registry, u"shell-sidebar"_s,
               u"The sidebar of the seeded Studio world, a nested scene selected"_s, window,
               [](SidebarStage& s) { s.show(u"w-studio"_s, u"s-research-papers"_s); });
    addSidebar(registry, u"shell-sidebar-archived"_s, u"The sidebar with its archived section expanded"_s,
               window, [](SidebarStage& s) {
                   s.show(u"w-studio"_s, u"s-site"_s);
                   s.sidebar->setShowingArchived(true);
               });
    addSidebar(registry, u"shell-sidebar-narrow"_s, u"The sidebar in a narrow window"_s, QSize(230, 560),
               [](SidebarStage& s) { s.show(u"w-studio"_s, u"s-launch"_s); });
    addSidebar(registry, u"shell-sidebar-empty-guest"_s, u"A world without scenes, seen by a guest"_s, window,
               [](SidebarStage& s) { s.show(u"w-garden"_s); });
    addSidebar(
        registry, u"shell-sidebar-switcher"_s, u"The world switcher open, an arrival marked"_s,
        QSize(720, 700), [](SidebarStage& s) { s.show(u"w-studio"_s); },
        [](SidebarStage& s) { s.sidebar->setShowingOrgSwitcher(true); });
    addSidebar(
        registry, u"shell-sidebar-switcher-archived"_s, u"The world switcher with archived worlds shown"_s,
        QSize(720, 700),
        [](SidebarStage& s) {
            s.show(u"w-studio"_s);
            // Set ahead of loading, so that opening the switcher is the one change made on the
            // loaded page.
            s.sidebar->setShowingArchivedOrgs(true);
        },
        [](SidebarStage& s) { s.sidebar->setShowingOrgSwitcher(true); });
    addSidebar(registry, u"shell-search-results"_s, u"Search results in every group"_s, window,
               [](SidebarStage& s) {
                   s.show(u"w-studio"_s);
                   // The search callback ignores the query and returns this list as it is, so the
                   // titles are chosen to contain the "la" typed below.
                   s.serverHits = {
                       hit(u"j-1"_s, Kind::job, u"Research the launch venues"_s, u"done"_s, u"w-studio"_s,
                           u"Studio"_s, u"s-launch"_s),
                       hit(u"m-1"_s, Kind::message, u"Re: launch party list"_s, std::nullopt, u"w-home"_s,
                           u"Home"_s, u"s-groceries"_s),
                       hit(u"c-1"_s, Kind::asset, u"Launch checklist"_s, u"Note"_s, u"w-home"_s, u"Home"_s,
                           u"s-groceries"_s),
                   };
                   s.sidebar->setSearchQuery(u"la"_s);
                   // The clock stands still by itself, so time is moved on after the query is set.
                   // In the other order no time would have passed since the query.
                   s.clock.advance(std::chrono::milliseconds(200));
               });
    addSidebar(registry, u"shell-search-none"_s, u"A search with no hits"_s, window, [](SidebarStage& s) {
        s.show(u"w-studio"_s);
        // No seeded name or description contains this word, and `serverHits` is left empty.
        s.sidebar->setSearchQuery(u"zebra"_s);
        s.clock.advance(std::chrono::milliseconds(200));
    });
    addSidebar(registry, u"shell-search-offline"_s,
               u"A search with no hits while the server is unreachable"_s, window, [](SidebarStage& s) {
                   s.show(u"w-studio"_s);
                   // Set before the query, because the flag is read at the moment the search runs.
                   s.serverDown = true;
                   s.sidebar->setSearchQuery(u"zebra"_s);
                   s.clock.advance(std::chrono::milliseconds(200));
               });

    for (bool dark : {false, true}) {
        const QString look = dark ? u"-dark"_s : u""_s;
        struct Tray {
            QString name;
            QString summary;
            // Does two jobs: it sets the panel's state, and being empty marks the signed-out
            // screen.
            std::function<void(shell::MenuBarViewModel&, shell::MenuBarPanelState&)> act;
        };
        // The first entry has a function that does nothing rather than `{}`, since an empty one
        // would show the panel signed out.
        const std::vector<Tray> states = {
            {u"shell-tray"_s, u"The tray panel with the Studio world"_s, [](auto&, auto&) {}},
            {u"shell-tray-pinned-scene"_s, u"The tray panel pinned, a scene opened"_s,
             [](shell::MenuBarViewModel& v, shell::MenuBarPanelState& p) {
                 p.setPinned(true);
                 v.sidebar()->selectScene(u"s-launch"_s);
             }},
            {u"shell-tray-job"_s, u"The tray panel with a job card over a scene"_s,
             [](shell::MenuBarViewModel& v, shell::MenuBarPanelState&) {
                 // The scene is selected before the route is pushed, so the job card lies over it.
                 v.sidebar()->selectScene(u"s-launch"_s);
                 v.pushRoute(model::AppRoute::jobDetail(u"s-launch"_s, u"j-1"_s));
             }},
            {u"shell-tray-signed-out"_s, u"The tray panel signed out"_s, {}},
        };
        for (const Tray& tray : states) {
            // `tray` is copied because it refers into `states`, which is gone at the end of each
            // pass of the outer loop.
            registry.add({tray.name + look, tray.summary, QSize(460, 760), [dark, tray](ScreenStage& stage) {
                              stage.setDark(dark);
                              auto& t = *stage.keep(std::make_unique<TrayStage>(static_cast<bool>(tray.act)));
                              // Calling an empty `std::function` throws, so the signed-out screen
                              // has to skip this.
                              if (tray.act) {
                                  tray.act(t.view, t.panel);
                              }
                              stage.load(trayScreen, {{u"view"_s, QVariant::fromValue(&t.view)}});
                          }});
        }
    }
}

} // namespace tarvik::testing
