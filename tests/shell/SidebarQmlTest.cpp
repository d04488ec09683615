// The sidebar's and the tray panel's QML over a fixture store: each state loads, draws and says
// nothing, light and dark, wide and narrow.

#include "SidebarFixture.h"

#include "kit/KitFixture.h"
#include "kit/theme/Theme.h"
#include "shell/tray/MenuBarPanelState.h"
#include "shell/tray/MenuBarViewModel.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <functional>

namespace tarvik::shell::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// Whether an item that `match` picks shows in the harness's window (it and all above it visible).
bool showsIn(tarvik::testing::QmlHarness& qml, const std::function<bool(QQuickItem*)>& match) {
    // Held in a `std::function` and captured by reference so that it can call itself for the
    // children. A hidden or fully transparent item ends the search of its whole branch, and the
    // first match ends the search altogether. Position is not looked at, so an item scrolled out
    // of view still counts as shown.
    const std::function<bool(QQuickItem*)> shows = [&](QQuickItem* at) {
        if (!at->isVisible() || at->opacity() <= 0)
            return false;
        if (match(at))
            return true;
        const auto children = at->childItems();
        return std::any_of(children.begin(), children.end(), shows);
    };
    return shows(qml.window().contentItem());
}

bool hasText(QQuickItem* item, const QString& text) {
    // An item without a `text` property yields an invalid variant, which reads as an empty string.
    // It therefore never matches a text that is not empty.
    return item->property("text").toString() == text;
}

// One store serves all the tests here: a normal world, one visited as a guest and an archived one.
// The sidebar model lives in the fixture and outlasts each QML window, so state set through one
// window is still there for the next.
class SidebarQmlTest : public SidebarTest {
  protected:
    void SetUp() override {
        SidebarTest::SetUp();
        start();
        auto guestWorld = worldNamed("w2", "Shared with me", 1);
        guestWorld.viewerIsGuest = true;
        auto archivedWorld = worldNamed("w3", "Last year", 2);
        archivedWorld.isArchived = true;
        // The long name forces the row to shorten its text, above all at the narrow width. The
        // tint and the two guests bring out the row's coloured and shared looks.
        auto tinted = sceneUnder("a", "Launch plan with a name long enough to be cut", "w1", "w1", 0);
        tinted.tint = u"e11d48"_s;
        tinted.guestCount = 2;
        auto old = sceneUnder("old", "Old notes", "w1", "w1", 5);
        old.isArchived = true;
        hold({worldNamed("w1", "Studio", 0), guestWorld, archivedWorld},
             {tinted, sceneUnder("a1", "Copy", "a", "w1"), sceneUnder("b", "Site", "w1", "w1", 1), old});
        server.route("GET", q("/api/search"),
                     [](const Request&) { return Response::json(boost::json::array{}); });
        server.route("GET", q("/api/orgs"), [](const Request&) { return Response::error(500, q("down")); });
        build();
    }
    // A search may still be waiting out its typing pause. Moving the clock on by a second releases
    // it, and the wait then lasts until every search request has been answered. The base class is
    // torn down last, once nothing is under way.
    void TearDown() override {
        clock.advance(std::chrono::seconds(1)); // nothing stays paused
        EXPECT_TRUE(waitUntil(
            [&] { return static_cast<int>(server.requestsTo("GET", q("/api/search")).size()) == answered; }));
        settleWorldList();
        SidebarTest::TearDown();
    }

    // Loads the sidebar, lets `act` change its state, draws, and expects silence.
    void drawSidebar(const std::function<void()>& act) {
        for (bool dark : {false, true}) {
            for (int width : {300, 220}) {
                SCOPED_TRACE(std::string(dark ? "dark " : "light ") + std::to_string(width));
                kit.services.theme().setAppearance(dark ? kit::Theme::Appearance::Dark
                                                        : kit::Theme::Appearance::Light);
                tarvik::testing::QmlHarness qml(QSize(width, 700));
                QQuickItem* item =
                    qml.create(u"import QtQuick\nimport Tarvik.Shell\nSidebar { anchors.fill: parent }"_s,
                               {{u"sidebar"_s, QVariant::fromValue(sidebar.get())}});
                ASSERT_TRUE(item) << qml.errors().toStdString();
                act();
                qml.settle();
                EXPECT_FALSE(qml.render().isNull());
                EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
                // The model is reused by the next pass, so these three states are put back while
                // the window still exists. Any other state that `act` sets carries over, so each
                // callback should set everything it depends on.
                sidebar->setShowingOrgSwitcher(false);
                sidebar->clearSearch();
                sidebar->setShowingArchived(false);
                qml.settle();
            }
        }
    }
};

TEST_F(SidebarQmlTest, TheScenesDrawCollapsedAndExpanded) {
    // The selection is a child of the first row, so that row draws as the holder of the selection
    // and not as the selected scene.
    show("w1", u"a1"_s);
    drawSidebar([] {});
    drawSidebar([this] { sidebar->setShowingArchived(true); });
}

TEST_F(SidebarQmlTest, PlaceholdersTheEmptyStateAndAGuestWorldDraw) {
    // The gate keeps the world loading through all four drawings and the checks on placeholders.
    // The answer is a failure on purpose: a failed load must also end the placeholders and leave
    // the empty state.
    auto gate = server.gate();
    server.route("GET", q("/api/orgs/:id/full"), [gate](const Request&) {
        gate->wait();
        return Response::error(500, q("down"));
    });
    hold({worldNamed("w4", "Empty", 3)}, {}, false);
    show("w4"); // loading, nothing held: placeholders
    drawSidebar([] {});
    // `drawSidebar` makes its own windows, so this one is kept open across the end of the load to
    // see the placeholders give way to the empty state.
    tarvik::testing::QmlHarness qml(QSize(300, 700));
    ASSERT_TRUE(qml.create(u"import QtQuick\nimport Tarvik.Shell\nSidebar { anchors.fill: parent }"_s,
                           {{u"sidebar"_s, QVariant::fromValue(sidebar.get())}}))
        << qml.errors().toStdString();
    qml.settle();
    const auto placeholderRows = [](QQuickItem* i) {
        // The engine adds a suffix to the class name of a type written in QML, so only the start
        // of the name can be compared.
        return QString::fromUtf8(i->metaObject()->className()).startsWith(u"SidebarSkeletonRow"_s);
    };
    const auto noScenes = [](QQuickItem* i) { return hasText(i, u"No Scenes"_s); };
    EXPECT_TRUE(showsIn(qml, placeholderRows)) << "no placeholder rows while the world loads";
    EXPECT_FALSE(showsIn(qml, noScenes));
    gate->open();
    EXPECT_TRUE(waitUntil([&] { return !sidebar->isLoading(); }));
    qml.settle();
    EXPECT_FALSE(showsIn(qml, placeholderRows)) << "the placeholder rows stayed";
    EXPECT_TRUE(showsIn(qml, noScenes)) << "no empty state once the world has no scenes";
    qml.destroyRoot();
    drawSidebar([] {}); // the empty state
    show("w2");
    drawSidebar([] {});
}

TEST_F(SidebarQmlTest, TheSwitcherAndTheSearchDraw) {
    show("w1");
    api::Arrival arrival;
    arrival.worldId = u"w2"_s;
    store->setArrivals({arrival});
    drawSidebar([this] { sidebar->setShowingOrgSwitcher(true); });
    drawSidebar([this] {
        // The archived section is unfolded before the switcher opens, so the popup draws with it
        // from the start.
        sidebar->setShowingArchivedOrgs(true);
        sidebar->setShowingOrgSwitcher(true);
    });
    drawSidebar([this] { sidebar->setSearchQuery(u"s"_s); });
    // The server answers every search with an empty list, so any hits come from scenes already
    // held. This query matches none of them and draws the view for no results.
    drawSidebar([this] { sidebar->setSearchQuery(u"nothing like it"_s); });
    drawSidebar([this] { sidebar->setShowingCreateSheet(true); });
    drawSidebar([this] { sidebar->runMenuAction(u"copy"_s, u"b"_s); });
}

// Where the program has no sheet of its own for New Scene, a stand-in says so: it opens when asked
// for, and closes again.
TEST_F(SidebarQmlTest, AStandInSheetOpensWhenAskedForAndCloses) {
    show("w1");
    tarvik::testing::QmlHarness qml(QSize(300, 700));
    QQuickItem* item = qml.create(u"import QtQuick\nimport Tarvik.Shell\nSidebar { anchors.fill: parent }"_s,
                                  {{u"sidebar"_s, QVariant::fromValue(sidebar.get())}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    const auto standInShown = [&qml] {
        return showsIn(qml, [](QQuickItem* i) {
            return hasText(i, u"This part of Tarvik is not available in this version yet."_s);
        });
    };
    qml.settle();
    EXPECT_FALSE(standInShown());
    sidebar->setShowingCreateSheet(true);
    // Each try lets the window settle first, since the sheet opens through the event loop and not
    // inside the setter.
    EXPECT_TRUE(waitUntil([&] {
        qml.settle();
        return standInShown();
    })) << "the stand-in did not open";
    sidebar->setShowingCreateSheet(false);
    EXPECT_TRUE(waitUntil([&] {
        qml.settle();
        return !standInShown();
    })) << "the stand-in stayed";
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// A scene shared outside its world carries a mark whose help shows while the pointer rests on it,
// and goes once the pointer leaves; rows without guests draw no mark.
TEST_F(SidebarQmlTest, ASharedScenesMarkShowsItsHelpWhileThePointerRestsOnIt) {
    show("w1");
    tarvik::testing::QmlHarness qml(QSize(300, 700));
    QQuickItem* item = qml.create(u"import QtQuick\nimport Tarvik.Shell\nSidebar { anchors.fill: parent }"_s,
                                  {{u"sidebar"_s, QVariant::fromValue(sidebar.get())}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    const QString help = u"Shared outside the world: 2 guests are in it"_s;
    QQuickItem* mark = nullptr;
    int marks = 0;
    // Used here as a walk over all visible items: the callback always returns false, so the search
    // never stops early and its result is ignored. Every guest mark is counted, but only the one
    // with the expected help text is kept.
    showsIn(qml, [&](QQuickItem* i) {
        if (i->property("help").isValid() && i->property("name").toString() == u"person.2.fill"_s) {
            ++marks;
            mark = i->property("help").toString() == help ? i : mark;
        }
        return false;
    });
    ASSERT_TRUE(mark) << "no mark on the shared scene";
    // Only the first scene has guests, so a second mark would belong to a row that should have
    // none.
    EXPECT_EQ(marks, 1) << "a mark on a scene without guests";
    const auto helpShown = [&] {
        // The check asks for a real text item because the mark itself carries the same words in
        // its `help` property, whether or not they are on screen.
        return showsIn(qml, [&](QQuickItem* i) { return i->inherits("QQuickText") && hasText(i, help); });
    };
    EXPECT_FALSE(helpShown()) << "help shown before the pointer came";
    // The centre of the mark is mapped to scene coordinates, which are the window's own, as the
    // simulated pointer expects.
    QTest::mouseMove(&qml.window(),
                     mark->mapToScene(QPointF(mark->width() / 2, mark->height() / 2)).toPoint());
    EXPECT_TRUE(waitUntil([&] {
        qml.settle();
        return helpShown();
    })) << "no help on the mark";
    // A point near the bottom of the 300 by 700 window, well away from the mark.
    QTest::mouseMove(&qml.window(), QPoint(150, 650));
    EXPECT_TRUE(waitUntil([&] {
        qml.settle();
        return !helpShown();
    })) << "the help stayed";
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST_F(SidebarQmlTest, TheTrayPanelsPagesDraw) {
    MenuBarPanelState panel(app);
    bool signedIn = false;
    // The first callback tells the view whether somebody is signed in. It reads the local flag by
    // reference, so the second step can sign in without building a new view; the other callbacks
    // stay empty.
    MenuBarViewModel view(*services, app, panel,
                          MenuBarViewModel::Outside{[&signedIn] { return signedIn; }, {}, {}, {}, {}});
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    // The steps share one view and build on each other, so their order matters: sign in first,
    // then choose scene b, then push the two pages that belong to b.
    const Step steps[] = {
        {"signed out", [] {}},
        {"world",
         [&] {
             signedIn = true;
             // Changing the flag alone tells nobody; this call makes the view ask the callback
             // again.
             view.updateSignedIn();
         }},
        {"pinned", [&] { panel.setPinned(true); }},
        {"scene", [&] { view.sidebar()->selectScene(u"b"_s); }},
        {"schedule", [&] { view.pushRoute(model::AppRoute::scheduledJobDetail(u"b"_s, u"j1"_s)); }},
        {"job", [&] { view.pushRoute(model::AppRoute::jobDetail(u"b"_s, u"j2"_s)); }},
    };
    tarvik::testing::QmlHarness qml(QSize(380, 680));
    QQuickItem* item =
        qml.create(u"import QtQuick\nimport Tarvik.Shell\nMenuBarView { anchors.fill: parent }"_s,
                   {{u"view"_s, QVariant::fromValue(&view)}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        qml.settle();
        EXPECT_FALSE(qml.render().isNull());
    }
    // Checked once after the last step, so it covers the warnings of every page and of the changes
    // between them.
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::shell::testing
