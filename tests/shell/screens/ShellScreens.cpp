#include "support/screens/ScreenRegistry.h"

#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "shell/entry/ShellContext.h"
#include "shell/navigation/NavigationCoordinator.h"

#include <QTemporaryDir>
#include <QUrl>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;

namespace {

// What the shell's QML reads, over settings of its own and a manual clock.
struct ShellStage {
    ShellStage()
        : appDefaults(dir.path(), model::Settings::Kind::app)
        , navigation(appDefaults, clock)
        , context(navigation, clock, nullptr) {
        context.setServerURL(u"https://app.tarvik.example"_s);
        context.install();
    }
    QTemporaryDir dir;
    model::ManualClock clock;
    model::Settings appDefaults;
    shell::NavigationCoordinator navigation;
    shell::ShellContext context;
};

const QUrl windowScreen(u"qrc:/qt/qml/Tarvik/ShellScreens/WindowScreen.qml"_s);

// A signed-in window with a world of three scenes, the first selected.
ShellStage& signedIn(ScreenStage& stage) {
    auto& shell = *stage.keep(std::make_unique<ShellStage>());
    shell.context.setSignedIn(true);
    shell.context.main()->setWorld(u"w-studio"_s, {u"s-launch"_s, u"s-site"_s, u"s-notes"_s});
    shell.context.main()->selectScene(u"s-launch"_s);
    return shell;
}

} // namespace

void addShellScreens(ScreenRegistry& registry) {
    for (bool dark : {false, true}) {
        const QString look = dark ? u"-dark"_s : u""_s;
        registry.add({u"shell-signin"_s + look, u"The window before sign-in (placeholder sign-in screen)"_s,
                      QSize(1200, 800), [dark](ScreenStage& stage) {
                          stage.setDark(dark);
                          stage.keep(std::make_unique<ShellStage>());
                          stage.load(windowScreen);
                      }});
        registry.add({u"shell-main"_s + look, u"The signed-in main view (placeholder sidebar and scene)"_s,
                      QSize(1200, 800), [dark](ScreenStage& stage) {
                          stage.setDark(dark);
                          signedIn(stage);
                          stage.load(windowScreen);
                      }});
        registry.add({u"shell-overlay"_s + look, u"The keyboard shortcuts overlay with a tried row lit"_s,
                      QSize(1200, 800), [dark](ScreenStage& stage) {
                          stage.setDark(dark);
                          auto& shell = signedIn(stage);
                          stage.load(windowScreen);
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
                      stage.load(QUrl(u"qrc:/qt/qml/Tarvik/ShellScreens/UpdatePillScreen.qml"_s),
                                 {{u"version"_s, u"2026.12.19-edge+build.48213"_s}});
                  }});
    registry.add({u"shell-dock-rail"_s, u"A docked job as the rail of a wide window"_s, QSize(1400, 800),
                  [](ScreenStage& stage) {
                      auto& shell = signedIn(stage);
                      stage.load(windowScreen);
                      shell.navigation.setDockedJobId(u"j-release-notes"_s);
                      shell.navigation.raiseDockGeneration();
                  }});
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
                      shell.navigation.setJobDockExpandedByUser(true);
                  }});
}

} // namespace tarvik::testing
