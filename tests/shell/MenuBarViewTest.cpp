// The tray panel: its view's selection kept across launches, its pages, the pin button, the
// settings request; where the panel goes; the panel window hiding and tearing off.

#include "SidebarFixture.h"

#include "shell/tray/MenuBarPanelState.h"
#include "shell/tray/MenuBarViewModel.h"
#include "shell/tray/PanelPlacement.h"
#include "shell/tray/TrayPanel.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>

namespace tarvik::shell::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// Runs the panel's view model over the app store and services of the sidebar fixture. Whatever
// should survive a restart has to pass through that store, since launch() throws the old view away
// and builds a new one from what was saved.
class MenuBarTest : public SidebarTest {
  protected:
    // The view works on this panel state directly, so the panel must outlive it. TearDown
    // therefore drops the view first, then the panel, and only then lets the base fixture take
    // down the services and store that both were built from.
    std::unique_ptr<MenuBarPanelState> panel;
    std::unique_ptr<MenuBarViewModel> view;
    // These counters are raised by the callbacks given to the view, so a test can tell that the
    // view asked for something without a real window or account behind it.
    int hidden = 0;
    int raised = 0;
    int signedOut = 0;
    // Read through a callback at the time of asking, so changing it mid-test is seen by a view
    // that already exists.
    bool signedIn = true;

    void SetUp() override {
        SidebarTest::SetUp();
        start();
        // Two worlds are needed to test switching: w1 holds s1 and s2, while w2 holds only g1.
        hold({worldNamed("w1", "Studio", 0), worldNamed("w2", "Garage", 1)},
             {sceneUnder("s1", "Roadmap", "w1", "w1"), sceneUnder("s2", "Site", "w1", "w1"),
              sceneUnder("g1", "Tools", "w2", "w2")});
        build(); // the shared services; the panel's view has its own sidebar
        panel = std::make_unique<MenuBarPanelState>(app);
    }
    void TearDown() override {
        view.reset();
        panel.reset();
        SidebarTest::TearDown();
    }
    // A new launch: the view is made as the panel first shows.
    MenuBarViewModel& launch() {
        // The old view is destroyed before its successor is built, so two never answer the same
        // notices. A reference returned by an earlier launch() dangles after this, so use only the
        // newest one.
        view.reset();
        view = std::make_unique<MenuBarViewModel>(
            *services, app, *panel,
            MenuBarViewModel::Outside{[this] { return signedIn; }, [this] { ++signedOut; },
                                      [this] { ++raised; }, [this] { ++hidden; }, [] {}});
        return *view;
    }
};

TEST_F(MenuBarTest, FirstLaunchSelectsTheFirstActiveWorldAndOpensNoScene) {
    MenuBarViewModel& v = launch();
    ASSERT_TRUE(v.selectedOrg());
    EXPECT_EQ(v.selectedOrg()->id, u"w1"_s);
    // The default choice is written to the store as well, not just shown.
    EXPECT_EQ(app.text(MenuBarViewModel::selectedWorldKey), u"w1"_s);
    EXPECT_FALSE(v.selectedScene());
    EXPECT_EQ(v.sidebar()->organizationId(), u"w1"_s);
}

TEST_F(MenuBarTest, TheLastSceneReopensOnceAndBackForgetsIt) {
    MenuBarViewModel& v = launch();
    v.sidebar()->selectScene(u"s2"_s);
    EXPECT_EQ(app.text(MenuBarViewModel::sceneKey), u"s2"_s);
    EXPECT_EQ(v.sceneTitle(), u"Site"_s);

    MenuBarViewModel& again = launch();
    ASSERT_TRUE(again.selectedScene());
    EXPECT_EQ(again.selectedScene()->id, u"s2"_s);
    // Going back removes the stored scene, which is why the third launch opens none although the
    // second one restored s2.
    again.back();
    EXPECT_FALSE(app.text(MenuBarViewModel::sceneKey));
    EXPECT_FALSE(launch().selectedScene());
}

TEST_F(MenuBarTest, StoredIdsThatMatchNothingAreIgnored) {
    app.setText(MenuBarViewModel::selectedWorldKey, u"gone"_s);
    app.setText(MenuBarViewModel::sceneKey, u"also-gone"_s);
    MenuBarViewModel& v = launch();
    // An unknown world falls back to w1, and the stored key is overwritten with it, so the stale
    // id does not come back at the next launch.
    EXPECT_EQ(v.selectedOrg()->id, u"w1"_s);
    EXPECT_EQ(app.text(MenuBarViewModel::selectedWorldKey), u"w1"_s);
    EXPECT_FALSE(v.selectedScene());

    // The stored world is restored; its scene only once the world's scenes are known.
    app.setText(MenuBarViewModel::selectedWorldKey, u"w2"_s);
    app.setText(MenuBarViewModel::sceneKey, u"g1"_s);
    MenuBarViewModel& second = launch();
    EXPECT_EQ(second.selectedOrg()->id, u"w2"_s);
    EXPECT_EQ(second.selectedScene()->id, u"g1"_s);
}

TEST_F(MenuBarTest, ChoosingAnotherWorldClosesTheSceneAndForgetsIt) {
    MenuBarViewModel& v = launch();
    v.sidebar()->selectScene(u"s1"_s);
    // The sidebar makes the choice and the view follows: s1 belongs to w1, so it is closed and its
    // key removed, while the stored world moves to w2.
    v.sidebar()->chooseWorld(u"w2"_s);
    EXPECT_EQ(v.selectedOrg()->id, u"w2"_s);
    EXPECT_FALSE(v.selectedScene());
    EXPECT_FALSE(app.text(MenuBarViewModel::sceneKey));
    EXPECT_EQ(app.text(MenuBarViewModel::selectedWorldKey), u"w2"_s);
    EXPECT_EQ(v.sidebar()->organizationId(), u"w2"_s);
}

TEST_F(MenuBarTest, RoutesOpenAScheduleOrAJobCardThatASceneChangeCloses) {
    MenuBarViewModel& v = launch();
    v.sidebar()->selectScene(u"s1"_s);
    v.pushRoute(model::AppRoute::scheduledJobDetail(u"s1"_s, u"j1"_s));
    EXPECT_TRUE(v.showsSchedule());
    v.pushRoute(model::AppRoute::jobDetail(u"s1"_s, u"j2"_s));
    EXPECT_EQ(v.openJob()->identity(), u"s1/j2"_s);
    EXPECT_TRUE(v.showsSchedule()); // the card lies over the schedule
    // The two layers close separately: removing the card uncovers the schedule, which stays open
    // until it is closed itself.
    v.closeJob();
    EXPECT_FALSE(v.openJob());
    v.closeSchedule();
    EXPECT_FALSE(v.showsSchedule());

    // A route to a scene is kept but shows nothing.
    v.pushRoute(model::AppRoute::sceneDetail(u"s2"_s));
    EXPECT_TRUE(v.openRoute());
    EXPECT_FALSE(v.showsSchedule());
    v.pushRoute(model::AppRoute::jobDetail(u"s1"_s, u"j3"_s));
    // Changing scene drops the open route and the card together, so nothing belonging to s1 stays
    // over s2.
    v.sidebar()->selectScene(u"s2"_s);
    EXPECT_FALSE(v.openRoute());
    EXPECT_FALSE(v.openJob());
}

TEST_F(MenuBarTest, ThePinButtonFollowsThePanelState) {
    MenuBarViewModel& v = launch();
    struct Case {
        bool pinned, tornOff;
        QString symbol, help;
        bool accented;
    };
    // Torn off wins over pinned: the last two rows show the same close button whatever the pin
    // says. The accent is on when either flag is set. The order matters, because the last row
    // leaves the panel unpinned and torn off for the presses below.
    for (const Case& c :
         {Case{false, false, u"pin"_s, u"Pin — stay open"_s, false},
          Case{true, false, u"pin.fill"_s, u"Unpin — close on a click outside"_s, true},
          Case{true, true, u"xmark"_s, u"Close"_s, true}, Case{false, true, u"xmark"_s, u"Close"_s, true}}) {
        panel->setPinned(c.pinned);
        panel->setTornOff(c.tornOff);
        EXPECT_EQ(v.pinSymbol(), c.symbol);
        EXPECT_EQ(v.pinHelp(), c.help);
        EXPECT_EQ(v.pinAccented(), c.accented);
    }
    // Torn off, the button hides the panel; else it flips the pin, which is kept at once.
    v.pressPin();
    EXPECT_EQ(hidden, 1);
    panel->setTornOff(false);
    v.pressPin();
    EXPECT_TRUE(panel->isPinned());
    EXPECT_EQ(app.flag(MenuBarPanelState::pinnedKey), true);
    // A second state object built on the same store stands for the restart, so this proves the pin
    // was saved and not merely held in memory.
    EXPECT_TRUE(MenuBarPanelState(app).isPinned()); // the next launch
    v.pressPin();
    EXPECT_EQ(app.flag(MenuBarPanelState::pinnedKey), false);
}

TEST_F(MenuBarTest, SettingsBringTheWindowForwardThenAskEverySidebarLater) {
    MenuBarViewModel& v = launch();
    QSignalSpy asked(&notices, &SidebarNotices::openSettings);
    v.openSettings();
    EXPECT_EQ(raised, 1);
    // The window is raised at once, but the notice waits 300 ms: nothing at 299, one signal a
    // millisecond later.
    clock.advance(std::chrono::milliseconds(299));
    EXPECT_EQ(asked.size(), 0);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(asked.size(), 1);
    // Every live sidebar answers: the main window's and the panel's own.
    EXPECT_TRUE(sidebar->showingOrgSettings());
    EXPECT_TRUE(v.sidebar()->showingOrgSettings());

    v.signOut();
    EXPECT_EQ(signedOut, 1);
    signedIn = false;
    EXPECT_FALSE(v.signedIn());
}

TEST(PanelPlacement, ThePanelHangsBesideTheIconInsideTheScreen) {
    const QRect screen(0, 28, 1920, 1052); // under a 28-point top bar
    struct Case {
        const char* name;
        std::optional<QRect> icon;
        QPoint origin;
    };
    // The panel is 380 by 680 and keeps 8 from the side edges and 6 from the icon. An icon at x
    // 1000 has its centre at 1010, so the panel starts at 820, and below the icon's bottom edge at
    // 24 it starts at 30. At x 1890 centring would give 1710 and overrun the screen, so it is held
    // at 1532; at x 10 it would give -170, so it is held at 8. Without a usable icon it takes the
    // top right corner, at 28 + 6.
    const Case cases[] = {
        {"centred under the icon", QRect(1000, 4, 20, 20), QPoint(1010 - 190, 30)},
        {"near the right edge", QRect(1890, 4, 20, 20), QPoint(1920 - 380 - 8, 30)},
        {"near the left edge", QRect(10, 4, 20, 20), QPoint(8, 30)},
        {"a bottom tray", QRect(1000, 1056, 20, 20), QPoint(820, 1056 - 6 - 680)},
        {"no icon position", std::nullopt, QPoint(1920 - 380 - 8, 34)},
        {"an empty icon rectangle", QRect(), QPoint(1920 - 380 - 8, 34)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelPlacement::origin(c.icon, screen), c.origin) << c.name;
    }
}

TEST_F(MenuBarTest, ThePanelHidesOnFocusLossUnlessPinnedAndTearsOffWhenMoved) {
    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    // The factory receives the panel that owns the view, because tray itself is still being
    // constructed when this lambda is written. The hide callback goes through that owner. The
    // engine is declared earlier so that it outlives the panel's window.
    TrayPanel tray(engine, *panel, [this](TrayPanel& owner) {
        return std::make_unique<MenuBarViewModel>(
            *services, app, *panel,
            MenuBarViewModel::Outside{[] { return true; }, [] {}, [] {}, [&owner] { owner.hide(); }, [] {}});
    });
    // Installing twice must leave one log line, so a repeated call does not repeat the attempt.
    tray.install(); // no tray offscreen: one log line, no icon
    tray.install();
    EXPECT_EQ(log->matching(q("[Tray]")).size(), 1u);

    tray.toggle();
    ASSERT_TRUE(tray.window()) << "the panel's QML did not load: "
                               << (log->matching(q("[Tray]")).empty()
                                       ? std::string()
                                       : log->matching(q("[Tray]")).back().message.toStdString());
    EXPECT_TRUE(tray.isShown());
    EXPECT_EQ(tray.window()->size(), PanelPlacement::panelSize);
    QQuickWindow* window = tray.window();

    // Focus loss is sent by hand, so the test does not depend on a window system moving focus.
    // sendEvent delivers at once and does not take ownership, so one event on the stack serves all
    // three sends.
    QFocusEvent out(QEvent::FocusOut);
    panel->setPinned(true);
    QCoreApplication::sendEvent(window, &out);
    EXPECT_TRUE(tray.isShown()); // pinned: stays
    panel->setPinned(false);
    QCoreApplication::sendEvent(window, &out);
    EXPECT_FALSE(tray.isShown());

    tray.show();
    // Moving the window away from where it was placed is what tears it off. The change may arrive
    // later through the event loop, so it is waited for and not checked at once.
    window->setPosition(window->position() + QPoint(40, 40));
    EXPECT_TRUE(waitUntil([&] { return panel->isTornOff(); }));
    QCoreApplication::sendEvent(window, &out);
    EXPECT_TRUE(tray.isShown()); // torn off: stays
    // Closing also clears the torn-off state, so the next showing starts attached again. The
    // window is only hidden, which keeps the pointer taken earlier valid for the last comparison.
    tray.view()->closePanel();   // Esc
    EXPECT_FALSE(tray.isShown());
    EXPECT_FALSE(panel->isTornOff());
    tray.toggle();
    EXPECT_EQ(tray.window(), window); // made once, kept
}

} // namespace
} // namespace tarvik::shell::testing
