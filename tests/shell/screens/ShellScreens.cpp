/*
 * Fills a ScreenRegistry with the shell's screens: sign-in, main window, compact stack, update
 * pill, row menus and docked job. An entry is a name, a summary, a window size and a builder, and
 * the builder does its work on the ScreenStage it is given. Every builder hands a ShellStage, or
 * the StoreStage that extends it with a store, to the stage to keep, and then loads a QML screen
 * that reads those objects. State the screen should start with is set before the load; the compact
 * path, the shortcuts overlay and the docked job come after it, on a window that already exists.
 * Each screen gets fresh objects and a temporary directory of its own, so none sees another's
 * state.
 */
#include "support/screens/ScreenRegistry.h"

#include "model/assets/AppRoute.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "navigation/NavigationCoordinator.h"
#include "services/auth/LoginViewModel.h"
#include "shell/entry/ShellContext.h"
#include "shell/main/MainViewModel.h"
#include "shell/sidebar/SceneRowMenuItems.h"
#include "store/DataStore.h"
#include "store/StoreServices.h"
#include "support/OfflineServices.h"

#include <QTemporaryDir>
#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

namespace {

// What the shell's QML reads, over settings of its own, an in-memory keychain and a manual clock;
// the sign-in screen's view model opens no browser.
struct ShellStage {
    // The settings and the services share one temporary directory, and the services, the login,
    // the navigation and the context share one clock. The login's URL opener only reports success,
    // so a web sign-in goes on as if a page had been opened.
    ShellStage()
        : appDefaults(dir.path(), model::Settings::Kind::app)
        , services(offlineServiceParts(dir.path(), &clock))
        , login(services.auth(), services.serverConfig(),
                services::LoginEnvironment{[](const QUrl&) { return true; }, {}, {}, false}, std::nullopt, {},
                clock)
        , navigation(appDefaults, clock)
        , context(navigation, clock, nullptr) {
        // The server address and the login are in place before install(), so whatever reads the
        // installed context finds both.
        context.setServerURL(u"https://app.tarvik.example"_s);
        context.setLogin(&login);
        context.install();
    }
    // The context holds a plain pointer to the login member. It is cleared here, in the
    // destructor's body, while every member is still alive.
    ~ShellStage() { context.setLogin(nullptr); }
    // Member order matters: members are built from the top down and destroyed from the bottom up.
    // The directory and the clock come first because the settings, the services and the view
    // models are built on them, and so they also go last.
    QTemporaryDir dir;
    model::ManualClock clock;
    model::Settings appDefaults;
    services::AppServices services;
    services::LoginViewModel login;
    navigation::NavigationCoordinator navigation;
    shell::ShellContext context;
};

// At namespace scope, so the builders can use it without capturing it.
const QUrl loginScreen(u"qrc:/qt/qml/Tarvik/ShellScreens/LoginScreen.qml"_s);

// Each row of the table becomes a light screen, and a dark one too if alsoDark is set. "options"
// gives shell-login-options and shell-login-options-dark, while "providers" gives
// shell-login-providers alone.
void addLoginScreens(ScreenRegistry& registry) {
    struct State {
        const char* name;
        const char* summary;
        bool alsoDark;
        // Handed to the QML screen by name at load. A row lists only what differs from the
        // screen's own defaults, so an empty map shows it as it stands.
        QVariantMap properties;
    };
    const QVariantList all{u"apple"_s, u"tarvik"_s, u"google"_s, u"microsoft"_s, u"github"_s, u"line"_s};
    const State states[] = {
        {"options", "The sign-in options of the default server", true, {}},
        {"providers", "Every provider the server switches on, LINE last", false, {{u"providers"_s, all}}},
        {"password",
         "A custom server that offers only the e-mail form, filled in",
         true,
         {{u"page"_s, u"formOnly"_s},
          {u"isCustomServer"_s, true},
          {u"serverURL"_s, u"https://tarvik.internal.example"_s},
          {u"email"_s, u"ada@mail.example"_s},
          {u"password"_s, u"correct horse"_s}}},
        {"create-account",
         "The e-mail form in its create-account mode, empty",
         false,
         {{u"page"_s, u"emailForm"_s}, {u"isRegisterMode"_s, true}}},
        {"inline-form",
         "Providers, the divider and the inline password form",
         false,
         {{u"providers"_s, QVariantList{u"google"_s}},
          {u"showEmailButton"_s, false},
          {u"showInlineForm"_s, true},
          {u"isCustomServer"_s, true},
          {u"serverURL"_s, u"https://tarvik.internal.example"_s}}},
        {"verification",
         "Check your email, while the address is checked",
         true,
         {{u"page"_s, u"verificationSent"_s}, {u"email"_s, u"ada@mail.example"_s}}},
        {"error",
         "A failed sign-in above the e-mail form",
         true,
         {{u"page"_s, u"formOnly"_s},
          {u"error"_s, u"Invalid email or password"_s},
          {u"isCustomServer"_s, true},
          {u"serverURL"_s, u"https://tarvik.internal.example"_s},
          {u"email"_s, u"ada@mail.example"_s},
          {u"password"_s, u"wrong"_s}}},
        {"server-open",
         "The server field open on a typed address",
         false,
         {{u"showServerField"_s, true},
          {u"isCustomServer"_s, true},
          {u"serverURL"_s, u"https://tarvik.internal.example/"_s}}},
        {"busy", "A web sign-in being opened: options dimmed, with spinners", true, {{u"busy"_s, true}}},
        {"signing-in",
         "The e-mail sign-in request running",
         false,
         {{u"page"_s, u"formOnly"_s},
          {u"loading"_s, true},
          {u"busy"_s, true},
          {u"email"_s, u"ada@mail.example"_s},
          {u"password"_s, u"correct horse"_s}}},
        {"unencrypted",
         "A plain-http self-hosted server: the server row says the connection is not encrypted",
         true,
         {{u"isCustomServer"_s, true},
          {u"isUnencryptedServer"_s, true},
          {u"serverURL"_s, u"http://192.168.1.20:8080"_s}}},
        {"target-server",
         "Adding an account on a given server",
         false,
         {{u"targetServerURL"_s, u"https://other.tarvik.example"_s}}},
    };
    for (const State& state : states) {
        for (bool dark : {false, true}) {
            // The light pass is never skipped, so every row yields at least one screen.
            if (dark && !state.alsoDark) {
                continue;
            }
            // The builder keeps its own copy, since `states` is local and gone once this function
            // returns.
            const QVariantMap properties = state.properties;
            registry.add({u"shell-login-"_s + QString::fromUtf8(state.name) + (dark ? u"-dark"_s : u""_s),
                          QString::fromUtf8(state.summary), QSize(900, 900),
                          [dark, properties](ScreenStage& stage) {
                              stage.setDark(dark);
                              // The stage takes ownership, so the objects outlive this builder.
                              // They must exist before the load, because the constructor installs
                              // the context the QML reads.
                              stage.keep(std::make_unique<ShellStage>());
                              stage.load(loginScreen, properties);
                          }});
        }
    }
    // The same page as "options" with no properties, but 520 high instead of 900, so that the
    // content does not fit.
    registry.add({u"shell-login-short"_s, u"The sign-in options in a short window (scrolls)"_s,
                  QSize(700, 520), [](ScreenStage& stage) {
                      stage.keep(std::make_unique<ShellStage>());
                      stage.load(loginScreen);
                  }});
}

const QUrl windowScreen(u"qrc:/qt/qml/Tarvik/ShellScreens/WindowScreen.qml"_s);

// A signed-in window with a world of three scenes, the first selected.
ShellStage& signedIn(ScreenStage& stage) {
    // The reference handed back points into an object the stage owns: use it while the stage keeps
    // it, and never delete it.
    auto& shell = *stage.keep(std::make_unique<ShellStage>());
    shell.context.setSignedIn(true);
    // Only ids are given and no store is attached. The world comes first, so that the scene
    // selected next is one of its listed three.
    shell.context.main()->setWorld(u"w-studio"_s, {u"s-launch"_s, u"s-site"_s, u"s-notes"_s});
    shell.context.main()->selectScene(u"s-launch"_s);
    return shell;
}

// A signed-in window whose main view follows a store of its own, filled by `fill`.
struct StoreStage : ShellStage {
    // The base is complete before `store` is built, so the services and the directory it needs are
    // ready. The cache goes under the same temporary directory and is removed with it.
    StoreStage()
        : store(services, dir.filePath(u"cache"_s)) {
        context.main()->attachStore(store.store());
    }
    // As a member of the derived type it is destroyed before the base's services and directory,
    // which it was built on.
    store::StoreServices store;
};

// Three states, each light and dark. "no-world" and "loading-worlds" hold the same empty store and
// differ only in the loading flag.
void addMainStoreScreens(ScreenRegistry& registry) {
    struct State {
        const char* name;
        const char* summary;
        // Only compared with zero: a positive number, whatever its size, puts the single world
        // "Studio" in the store.
        int worlds; // 0: none
        bool scenes;
        bool loading;
    };
    const State states[] = {
        {"no-world", "No world at all: the create-world prompt in both columns", 0, false, false},
        {"loading-worlds", "The first world-list load still running: pick a world", 0, false, true},
        {"no-scenes", "A world without scenes", 1, false, false},
    };
    for (const State& state : states) {
        for (bool dark : {false, true}) {
            registry.add({u"shell-main-"_s + QString::fromUtf8(state.name) + (dark ? u"-dark"_s : u""_s),
                          QString::fromUtf8(state.summary), QSize(1200, 800),
                          [dark, state](ScreenStage& stage) {
                              // `state` is captured by value, which copies the whole row although
                              // the loop variable is a reference. Its name and summary pointers
                              // stay good because they point to string literals.
                              stage.setDark(dark);
                              auto& shell = *stage.keep(std::make_unique<StoreStage>());
                              store::DataStore& data = shell.store.store();
                              if (state.worlds > 0) {
                                  model::TKScene world;
                                  world.id = u"w-studio"_s;
                                  world.name = u"Studio"_s;
                                  // A world has no parent, hence nullopt where the compact screens
                                  // pass the world's id for its scenes.
                                  data.mergeScenes({world}, {}, std::nullopt, false);
                                  data.bumpRevision();
                              }
                              shell.context.setSignedIn(true);
                              stage.load(windowScreen);
                              // The launch load of an empty store cannot reach a server here.
                              data.setIsLoading(state.loading);
                          }});
        }
    }
}

// A narrow window: the compact stack over a store holding the world "Studio" and two scenes, with
// `path` pushed.
void addCompactScreens(ScreenRegistry& registry) {
    struct State {
        const char* name;
        const char* summary;
        // Ordered from the bottom of the stack to the top: the "job" row pushes the scene page and
        // then the job page over it. An empty path leaves the root list showing.
        std::vector<model::AppRoute> path;
    };
    const State states[] = {
        {"list", "A narrow window: the stack's root, the world's scene list", {}},
        {"scene",
         "A narrow window: a scene page pushed, the back row names the world",
         {model::AppRoute::sceneDetail(u"s-launch"_s)}},
        {"job",
         "A narrow window: a job page above its scene page",
         {model::AppRoute::sceneDetail(u"s-launch"_s),
          model::AppRoute::jobDetail(u"s-launch"_s, u"j-notes"_s)}},
    };
    for (const State& state : states) {
        for (bool dark : {false, true}) {
            registry.add({u"shell-compact-"_s + QString::fromUtf8(state.name) + (dark ? u"-dark"_s : u""_s),
                          QString::fromUtf8(state.summary), QSize(420, 760),
                          [dark, state](ScreenStage& stage) {
                              stage.setDark(dark);
                              // All rows get this wait, including "list", which pushes nothing.
                              stage.setSettle(std::chrono::milliseconds(1200)); // the push's slide
                              auto& shell = *stage.keep(std::make_unique<StoreStage>());
                              store::DataStore& data = shell.store.store();
                              model::TKScene world;
                              world.id = u"w-studio"_s;
                              world.name = u"Studio"_s;
                              std::vector<model::TKScene> scenes;
                              // Both pairs need the same type, QString with QString, for the
                              // braced list to be deduced.
                              for (const auto& [id, name] : {std::pair{u"s-launch"_s, u"Launch plan"_s},
                                                             std::pair{u"s-site"_s, u"Web site"_s}}) {
                                  model::TKScene scene;
                                  scene.id = id;
                                  scene.name = name;
                                  // These scenes sit directly under the world, so their parent and
                                  // their root are the same id.
                                  scene.parentId = world.id;
                                  scene.rootSceneId = world.id;
                                  scenes.push_back(scene);
                              }
                              // The world goes in before the scenes that name it as parent, and a
                              // single revision bump follows both merges.
                              data.mergeScenes({world}, {}, std::nullopt, false);
                              data.mergeScenes(scenes, {}, world.id, true);
                              data.bumpRevision();
                              shell.context.setSignedIn(true);
                              stage.load(windowScreen);
                              // The path is set once the window is loaded, so the pages are pushed
                              // onto a living stack; the settle time above covers that slide.
                              shell.context.main()->setCompactPath(state.path);
                          }});
        }
    }
}

} // namespace

// The one function here visible to other sources. It only registers: the stages are built when a
// builder runs, not now.
void addShellScreens(ScreenRegistry& registry) {
    addMainStoreScreens(registry);
    addCompactScreens(registry);
    addLoginScreens(registry);
    for (bool dark : {false, true}) {
        const QString look = dark ? u"-dark"_s : u""_s;
        // Loads the same window as the signed-in screens. Leaving out setSignedIn(true) is what
        // makes it show the state before sign-in.
        registry.add({u"shell-signin"_s + look, u"The window before sign-in"_s, QSize(1200, 800),
                      [dark](ScreenStage& stage) {
                          stage.setDark(dark);
                          stage.keep(std::make_unique<ShellStage>());
                          stage.load(windowScreen);
                      }});
        registry.add({u"shell-main"_s + look, u"The signed-in main view (placeholder sidebar and scene)"_s,
                      QSize(1200, 800), [dark](ScreenStage& stage) {
                          stage.setDark(dark);
                          // Signed in before the load, so the window comes up in its main view
                          // rather than switching to it.
                          signedIn(stage);
                          stage.load(windowScreen);
                      }});
        registry.add({u"shell-overlay"_s + look, u"The keyboard shortcuts overlay with a tried row lit"_s,
                      QSize(1200, 800), [dark](ScreenStage& stage) {
                          stage.setDark(dark);
                          auto& shell = signedIn(stage);
                          stage.load(windowScreen);
                          // Both calls follow the load, so the window is there to open the overlay
                          // and to take the published shortcut, whose row is then lit.
                          shell.navigation.setShowingShortcutsOverlay(true);
                          shell.navigation.publishShortcut(u"app.refresh"_s);
                      }});
    }
    for (bool dark : {false, true}) {
        registry.add({u"shell-update-pill-ready"_s + (dark ? u"-dark"_s : u""_s),
                      u"The update pill while a new build is staged"_s, QSize(720, 320),
                      [dark](ScreenStage& stage) {
                          stage.setDark(dark);
                          stage.keep(std::make_unique<ShellStage>());
                          stage.load(QUrl(u"qrc:/qt/qml/Tarvik/ShellScreens/UpdatePillScreen.qml"_s));
                      }});
    }
    registry.add({u"shell-update-pill-long-version"_s, u"The update pill with a long version text"_s,
                  QSize(720, 320), [](ScreenStage& stage) {
                      stage.keep(std::make_unique<ShellStage>());
                      // Only the version text is replaced; the rest of the screen is as in the
                      // entries above.
                      stage.load(QUrl(u"qrc:/qt/qml/Tarvik/ShellScreens/UpdatePillScreen.qml"_s),
                                 {{u"version"_s, u"2026.12.19-edge+build.48213"_s}});
                  }});
    // A row's context menu as the sidebar fills it: a scene row's and a world row's.
    const auto rowMenu = [](bool world) {
        // Does nothing when called. It stands in for a real action so that the callback counts as
        // set when the menu is put together.
        const auto none = [] {};
        shell::RowMenuActions actions;
        actions.primary = none;
        actions.primaryTitle = world ? u"World Settings"_s : u"Settings"_s;
        actions.primaryIcon = u"gearshape"_s;
        // A scene row offers four more actions. For a world row they stay unset, which, with the
        // primary title, is all that tells the two menus apart.
        if (!world)
            actions.share = actions.move = actions.copy = actions.archive = none;
        QVariantList entries;
        // The QML gets plain maps without the callbacks. The title doubles as the id, so titles
        // within one menu have to differ.
        for (const shell::RowMenuItem& item : shell::sceneRowMenuItems(actions))
            entries.append(QVariantMap{{u"id"_s, item.title},
                                       {u"title"_s, item.title},
                                       {u"symbol"_s, item.symbol},
                                       {u"destructive"_s, item.destructive}});
        return entries;
    };
    for (bool world : {false, true}) {
        for (bool dark : {false, true}) {
            // The two loops give four screens; a scene row in the dark look is named
            // shell-row-menu-scene-dark. The entries are worked out once at registration and
            // captured, so the builder does not need rowMenu, which is local to this function.
            registry.add(
                {(world ? u"shell-row-menu-world"_s : u"shell-row-menu-scene"_s) +
                     (dark ? u"-dark"_s : u""_s),
                 world ? u"A world row's menu in the switcher"_s : u"A scene row's menu in the sidebar"_s,
                 QSize(420, 320), [dark, entries = rowMenu(world)](ScreenStage& stage) {
                     stage.setDark(dark);
                     stage.keep(std::make_unique<ShellStage>());
                     stage.load(QUrl(u"qrc:/qt/qml/Tarvik/ShellScreens/RowMenuScreen.qml"_s),
                                {{u"entries"_s, entries}});
                 }});
        }
    }
    registry.add({u"shell-dock-rail"_s, u"A docked job as the rail of a wide window"_s, QSize(1400, 800),
                  [](ScreenStage& stage) {
                      auto& shell = signedIn(stage);
                      stage.load(windowScreen);
                      // The docked job is named first and the generation raised after it, so a
                      // reader that reacts to the new generation finds the id already set.
                      shell.navigation.setDockedJobId(u"j-release-notes"_s);
                      shell.navigation.raiseDockGeneration();
                  }});
    // Makes the same calls as the rail screen. Only the window differs, 1100 wide instead of 1400,
    // and that turns the rail into a card.
    registry.add({u"shell-dock-card"_s, u"A docked job as the card of a narrow window"_s, QSize(1100, 760),
                  [](ScreenStage& stage) {
                      auto& shell = signedIn(stage);
                      stage.load(windowScreen);
                      shell.navigation.setDockedJobId(u"j-release-notes"_s);
                      shell.navigation.raiseDockGeneration();
                  }});
    registry.add({u"shell-dock-card-dark"_s, u"A docked job expanded by the user to the card, dark"_s,
                  QSize(1400, 800), [](ScreenStage& stage) {
                      stage.setDark(true);
                      auto& shell = signedIn(stage);
                      stage.load(windowScreen);
                      shell.navigation.setDockedJobId(u"new"_s);
                      shell.navigation.raiseDockGeneration();
                      // At 1400 wide the dock would be a rail, as in shell-dock-rail; this flag is
                      // what asks for the card in spite of the width.
                      shell.navigation.setJobDockExpandedByUser(true);
                  }});
}

} // namespace tarvik::testing
