/*
 * Loads the shell's QML offscreen through a QmlHarness, with a ShellFixture supplying the context
 * it reads, and checks that it draws and warns of nothing. The first test wraps the types found in
 * the resources in a small source text and loads each in four states. The later tests drive the
 * view model, the navigation coordinator or QML properties, let the engine settle and then look at
 * the resulting objects. The fixture is declared before the harness each time, so the harness is
 * destroyed first and the context outlives the items bound to it.
 */
#include "ShellFixture.h"

#include "kit/theme/Theme.h"
#include "shell/main/MainViewModel.h"
#include "support/qml/QmlHarness.h"

#include <QDirIterator>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <gtest/gtest.h>

namespace tarvik::shell {
namespace {

using namespace Qt::Literals::StringLiterals;

// The sidebar's and the tray panel's screens, and the popups they open: they read a store and
// are loaded with one (SidebarQmlTest).
bool needsStore(const QString& type) {
    // Names are matched whole against the file's base name, and a match takes the type out of the
    // smoke test. A new screen that reads a store has to be added here, or it is loaded without
    // one.
    static const QStringList types{u"Sidebar"_s,
                                   u"SceneListView"_s,
                                   u"WorldSwitcher"_s,
                                   u"WorldSwitcherButton"_s,
                                   u"SearchResultsView"_s,
                                   u"MenuBarView"_s,
                                   u"MenuBarPanel"_s,
                                   u"SceneRowMenu"_s,
                                   u"SidebarSheetPlaceholder"_s};
    return types.contains(type);
}

// Every QML file of the shell loads offscreen, signed out and signed in, light and dark, draws a
// frame and says nothing. Files are found in the module's resources, so a new one is covered
// without being listed here.
QStringList shellTypes() {
    QStringList out;
    // No Subdirectories flag is given, so only files directly in this folder are found.
    QDirIterator it(u":/qt/qml/Tarvik/Shell"_s, {u"*.qml"_s}, QDir::Files);
    while (it.hasNext()) {
        const QString name = QFileInfo(it.next()).completeBaseName();
        // The window itself is loaded by the test below.
        if (name != u"Main"_s && !needsStore(name)) {
            out << name;
        }
    }
    // QDirIterator promises no order; sorting makes the runs and their traces comparable.
    out.sort();
    return out;
}

// Types that need properties set by their parent.
QString bodyFor(const QString& type) {
    if (type == u"ShellMenuBar"_s) {
        return u"ShellMenuBar { window: null }"_s;
    }
    if (type == u"JobDock"_s) {
        return u"JobDock { anchors.fill: parent; model: Shell.main.dock }"_s;
    }
    // This has to come before the "Login" prefix rule, which would match the name too and give it
    // a `login` but no provider.
    if (type == u"LoginProviderButton"_s) {
        return u"LoginProviderButton { provider: 'line' }"_s;
    }
    // LoginLinkButton is kept out of the prefix rule and falls through to the plain form at the
    // end, which sets anchors and no `login`.
    if (type.startsWith(u"Login"_s) && type != u"LoginLinkButton"_s) {
        return type + u" { anchors.fill: parent; login: Shell.login }"_s;
    }
    if (type == u"PullRefresh"_s) {
        // A body may hold several objects, since the caller puts the text inside an Item. The two
        // are siblings here, and the id lets PullRefresh name its Flickable.
        return u"Flickable { id: list; anchors.fill: parent }\nPullRefresh { flickable: list }"_s;
    }
    if (type == u"LateMenuEntry"_s) {
        return u"ShortcutMenu { id: m; menuName: 'help'\n"
               u"LateMenuEntry { menu: m; position: 0; MenuItem { text: 'Later' } } }"_s;
    }
    if (type == u"ShortcutMenu"_s) {
        return u"ShortcutMenu { menuName: 'go' }"_s;
    }
    return type + u" { anchors.fill: parent }"_s;
}

TEST(ShellQmlSmokeTest, EveryFileLoadsWithoutWarnings) {
    const QStringList types = shellTypes();
    // With an empty list the loops below would pass without loading anything.
    ASSERT_GE(types.size(), 5) << "the shell's QML files were not found in the resources";
    testing::ShellFixture shell;
    for (const QString& type : types) {
        for (bool signedIn : {false, true}) {
            for (bool dark : {false, true}) {
                SCOPED_TRACE(type.toStdString() + (signedIn ? " signed in" : " signed out") +
                             (dark ? " dark" : ""));
                // One fixture serves all the loads, so both switches are set anew each time, and
                // before the item is made: it is created in that state, not switched into it. The
                // harness is new for each load, so a warning belongs to one type in one state.
                shell.context.setSignedIn(signedIn);
                shell.kit.services.theme().setAppearance(dark ? kit::Theme::Appearance::Dark
                                                              : kit::Theme::Appearance::Light);
                tarvik::testing::QmlHarness qml(QSize(1000, 700));
                const QString source =
                    u"import QtQuick\nimport QtQuick.Controls\nimport Tarvik.Shell\nItem {\n"_s +
                    bodyFor(type) + u"\n}"_s;
                QQuickItem* item = qml.create(source);
                // ASSERT returns from the whole test, so the types sorted after one that fails to
                // load are not tried in that run.
                ASSERT_TRUE(item) << qml.errors().toStdString();
                qml.settle();
                EXPECT_FALSE(qml.render().isNull());
                EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
            }
        }
    }
}

// A menu's late entries are made with its rows and follow them in the order of their positions,
// whatever order they are declared and made in; a submenu comes in as its item.
TEST(ShellQmlSmokeTest, LateMenuEntriesFollowTheRowsInTheOrderOfTheirPositions) {
    testing::ShellFixture shell;
    tarvik::testing::QmlHarness qml(QSize(400, 300));
    // Positions are declared as 2, 0, 1, so neither the order of declaration nor its reverse gives
    // First, Second, Third. `rowsMade` starts false through its binding to `made`, which lets the
    // test look at the menu before its rows exist.
    QQuickItem* root = qml.create(uR"(import QtQuick
import QtQuick.Controls
import Tarvik.Shell
Item {
    id: root
    property bool made: false
    property alias menu: m
    ShortcutMenu {
        id: m
        menuName: "help"
        rowsMade: root.made
        LateMenuEntry { menu: m; position: 2; MenuItem { text: "Third" } }
        LateMenuEntry { menu: m; position: 0; MenuItem { text: "First" } }
        LateMenuEntry { menu: m; position: 1; submenu: true; Menu { title: "Second" } }
    }
})"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    QObject* menu = root->property("menu").value<QObject*>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->property("count").toInt(), 0) << "entries made before the rows";
    // The binding passes this on to `rowsMade`; settling lets the rows and entries come in before
    // they are counted.
    root->setProperty("made", true);
    qml.settle();
    const int count = menu->property("count").toInt();
    ASSERT_GE(count, 4) << "the rows and the three entries";
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
        // A missing item adds an empty text instead of being skipped, so the list keeps the menu's
        // indexes and its length stays `count`.
        texts << (item ? item->property("text").toString() : QString());
    }
    // With a count of 7, mid(4) gives the last three texts, and mid(0, 4) below gives the rows
    // ahead of them, where no late entry may appear. The submenu's item shows the submenu's title
    // as its text.
    EXPECT_EQ(texts.mid(count - 3), (QStringList{u"First"_s, u"Second"_s, u"Third"_s}))
        << texts.join(u", "_s).toStdString();
    EXPECT_FALSE(texts.mid(0, count - 3).contains(u"First"_s));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// The dock in both forms, the overlay with a lit row, the dock closing: drawn without a warning.
TEST(ShellQmlSmokeTest, DockAndOverlayStatesDrawWithoutWarnings) {
    testing::ShellFixture shell;
    shell.context.setSignedIn(true);
    shell.context.main()->setWorld(u"w1"_s, {u"s1"_s, u"s2"_s});
    shell.context.main()->selectScene(u"s1"_s);
    // The widths lie on either side of 1240: at 1400 the dock is expected not to be expanded, at
    // 1000 it is. The fixture is shared by both passes, so each has to end with the overlay hidden
    // and no job docked.
    for (int width : {1400, 1000}) {
        SCOPED_TRACE(width);
        tarvik::testing::QmlHarness qml(QSize(width, 760));
        QQuickItem* item = qml.create(u"import QtQuick\nimport Tarvik.Shell\nContentView { }"_s);
        ASSERT_TRUE(item) << qml.errors().toStdString();
        shell.navigation.setDockedJobId(u"j1"_s);
        shell.navigation.raiseDockGeneration();
        qml.settle();
        // Nothing in this test sets the coordinator's width; it has to arrive from the loaded
        // view.
        EXPECT_EQ(shell.navigation.windowWidth(), width);
        EXPECT_EQ(shell.context.main()->dock()->expanded(), width < 1240);
        shell.navigation.setShowingShortcutsOverlay(true);
        qml.settle();
        // Published while the overlay is up, and drawn at once, so that the frame shows the
        // overlay in its state right after a shortcut.
        shell.navigation.publishShortcut(u"app.refresh"_s);
        qml.render();
        shell.navigation.setShowingShortcutsOverlay(false);
        shell.context.main()->dock()->closeDockedJob();
        // The clock is manual, so for anything in the closing that waits on it, time passes only
        // through this call.
        shell.clock.advance(std::chrono::milliseconds(200));
        qml.settle();
        EXPECT_FALSE(shell.navigation.dockedJobId());
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

// A narrow window shows the compact stack: its pages follow the compact path (pushed, popped,
// replaced), the back row pops one page, and widening the window brings the split layout back.
TEST(ShellQmlSmokeTest, CompactStackFollowsItsPathAndGoesBack) {
    using Route = model::AppRoute;
    testing::ShellFixture shell;
    shell.context.setSignedIn(true);
    MainViewModel& main = *shell.context.main();
    main.setWorld(u"w1"_s, {u"s1"_s, u"s2"_s});
    auto qml = std::make_unique<tarvik::testing::QmlHarness>(QSize(500, 760));
    QQuickItem* item = qml->create(u"import QtQuick\nimport Tarvik.Shell\nContentView { }"_s);
    ASSERT_TRUE(item) << qml->errors().toStdString();
    qml->settle();
    ASSERT_TRUE(main.compact());
    // The stack is found by class name, because QQuickStackView is a private class of Qt Quick
    // Controls. The search is repeated on each call and no pointer is kept, since a change of
    // layout can remove the stack; null means that there is none.
    auto stack = [item]() -> QQuickItem* {
        for (QQuickItem* child : item->findChildren<QQuickItem*>()) {
            if (child->inherits("QQuickStackView")) {
                return child;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(stack());
    auto depth = [&] { return stack()->property("depth").toInt(); };
    // The stack holds the root page besides the pages of the path, so its depth is the path's
    // length plus one: 1 for the empty path here, 5 for the four routes below.
    EXPECT_EQ(depth(), 1);

    main.selectScene(u"s1"_s);
    qml->settle();
    EXPECT_EQ(depth(), 2);
    main.setCompactPath({Route::sceneDetail(u"s1"_s), Route::jobDetail(u"s1"_s, u"new"_s),
                         Route::scheduledJobDetail(u"s1"_s, u"S"_s), Route::sceneList(u"w1"_s)});
    qml->settle();
    EXPECT_EQ(depth(), 5);
    qml->render();
    // Another scene in place of the first: the pages above the root are all replaced.
    main.setCompactPath({Route::sceneDetail(u"s2"_s)});
    qml->settle();
    EXPECT_EQ(depth(), 2);

    // The back row's button pops the scene page.
    QQuickItem* back = nullptr;
    for (QQuickItem* child : item->findChildren<QQuickItem*>()) {
        // The back row is recognised by having both a `below` property and a clicked() signal;
        // indexOfSignal gives -1 where the signal is absent. If several items match, the last is
        // used.
        if (child->property("below").isValid() && child->metaObject()->indexOfSignal("clicked()") >= 0) {
            back = child;
        }
    }
    ASSERT_TRUE(back);
    EXPECT_EQ(back->property("text").toString(), u"Back"_s); // no world name without a store
    // Invoking a signal by name emits it, so the button's handler runs without a mouse event or a
    // hit test.
    QMetaObject::invokeMethod(back, "clicked");
    qml->settle();
    // The pop must reach the view model's path and not only the stack, or the two would disagree
    // at the next change. compactDepth leaves out the root page, so 0 here goes with a stack depth
    // of 1.
    EXPECT_EQ(main.compactDepth(), 0);
    EXPECT_EQ(depth(), 1);

    // Only the coordinator's width changes, while the harness keeps its 500 pixels: the layout
    // follows the coordinator's value.
    shell.navigation.setWindowWidth(1000);
    qml->settle();
    EXPECT_FALSE(stack());
    EXPECT_TRUE(qml->warnings().isEmpty()) << qml->warnings().join(u'\n').toStdString();
}

// A change of layout moves the pages rather than making them again: the sidebar and the selected
// scene's page of the columns are the ones the stack of pages shows, and the ones the columns show
// again. The columns' page follows the selection, and goes when no scene is selected.
TEST(ShellQmlSmokeTest, AChangeOfLayoutMovesTheSamePages) {
    testing::ShellFixture shell;
    shell.context.setSignedIn(true);
    MainViewModel& main = *shell.context.main();
    main.setWorld(u"w1"_s, {u"s1"_s, u"s2"_s});
    main.selectScene(u"s1"_s);
    tarvik::testing::QmlHarness qml(QSize(1400, 760));
    QQuickItem* item = qml.create(u"import QtQuick\nimport Tarvik.Shell\nContentView { }"_s);
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    // The engine adds a suffix to the class names of QML types, as in
    // DetailPlaceholder_QMLTYPE_12, so the match is by prefix. Another type whose name starts the
    // same way would be counted too.
    auto made = [item](const char* type) {
        QList<QQuickItem*> found;
        for (QQuickItem* child : item->findChildren<QQuickItem*>())
            if (QString::fromUtf8(child->metaObject()->className()).startsWith(QLatin1String(type)))
                found.append(child);
        return found;
    };
    // This walks the visual parents, because moving a page changes its parentItem while its
    // QObject parent may stay as it was.
    auto inStack = [](QQuickItem* page) {
        for (QQuickItem* p = page; p; p = p->parentItem())
            if (p->inherits("QQuickStackView"))
                return true;
        return false;
    };
    ASSERT_EQ(made("DetailPlaceholder").size(), 1);
    ASSERT_EQ(made("SidebarPlaceholder").size(), 1);
    // A QPointer turns null when its object is destroyed. That tells a moved page from one made
    // again, which the search by class name would find just the same.
    const QPointer<QQuickItem> page = made("DetailPlaceholder").front();
    const QPointer<QQuickItem> sidebar = made("SidebarPlaceholder").front();
    EXPECT_TRUE(page->isVisible());

    shell.navigation.setWindowWidth(500);
    qml.settle();
    ASSERT_TRUE(main.compact());
    ASSERT_EQ(main.compactDepth(), 1);
    ASSERT_TRUE(page && sidebar) << "a page was made again";
    // The pointers show that the old pages live on; the counts show that no second copy was made
    // beside them.
    EXPECT_EQ(made("DetailPlaceholder").size(), 1);
    EXPECT_EQ(made("SidebarPlaceholder").size(), 1);
    EXPECT_TRUE(inStack(page) && inStack(sidebar));
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->property("sceneId").toString(), u"s1"_s);
    // The width the page had as a column must not stick: in the stack it fills the view.
    EXPECT_EQ(page->width(), item->width());

    shell.navigation.setWindowWidth(1400);
    qml.settle();
    ASSERT_FALSE(main.compact());
    ASSERT_TRUE(page && sidebar) << "a page was made again";
    EXPECT_EQ(made("DetailPlaceholder").size(), 1);
    EXPECT_FALSE(inStack(page) || inStack(sidebar));
    EXPECT_TRUE(page->isVisible() && sidebar->isVisible());

    main.selectScene(u"s2"_s);
    qml.settle();
    // Going from one scene to another keeps the page object and only changes its `sceneId`. An
    // empty id, set next, means no selection, and that is what destroys the page.
    ASSERT_TRUE(page);
    EXPECT_EQ(page->property("sceneId").toString(), u"s2"_s);
    main.selectScene(QString());
    qml.settle();
    EXPECT_FALSE(page) << "the page of no scene stayed";
    EXPECT_TRUE(made("DetailPlaceholder").isEmpty());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST(ShellQmlSmokeTest, RootViewFollowsTheSignedInState) {
    testing::ShellFixture shell;
    tarvik::testing::QmlHarness qml(QSize(1000, 700));
    QQuickItem* root = qml.create(u"import QtQuick\nimport Tarvik.Shell\nRootView { }"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.settle();
    // A loader is recognised by its `sourceComponent` property, and the first one holding an item
    // gives the class name. That name carries the engine's suffix, hence the startsWith checks; an
    // empty string means that no loader has an item.
    auto shown = [root] {
        const auto loaders = root->findChildren<QQuickItem*>();
        for (QQuickItem* child : loaders) {
            if (child->property("sourceComponent").isValid()) {
                if (auto* item = qvariant_cast<QQuickItem*>(child->property("item"))) {
                    return QString::fromUtf8(item->metaObject()->className());
                }
            }
        }
        return QString();
    };
    EXPECT_TRUE(shown().startsWith(u"LoginView"_s)) << shown().toStdString();
    shell.context.setSignedIn(true);
    qml.settle();
    EXPECT_TRUE(shown().startsWith(u"ContentView"_s)) << shown().toStdString();
    // Signing out again shows that the view is switched both ways, not only on the first sign-in.
    shell.context.setSignedIn(false);
    qml.settle();
    EXPECT_TRUE(shown().startsWith(u"LoginView"_s)) << shown().toStdString();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST(ShellQmlSmokeTest, TheWindowLoadsWithItsMenusAndShortcutBindings) {
    testing::ShellFixture shell;
    tarvik::testing::QmlHarness qml(QSize(1200, 800));
    // The window is not an item to be wrapped in a source text, so it is made from its own file on
    // the harness's engine.
    QQmlComponent component(&qml.engine(), QUrl(u"qrc:/qt/qml/Tarvik/Shell/Main.qml"_s));
    // create() leaves ownership with the caller. The pointer is declared after the harness and the
    // component, so the window is destroyed before the engine it runs on.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    QObject* window = object.get();
    EXPECT_EQ(window->property("width").toInt(), 1200);
    EXPECT_EQ(window->property("height").toInt(), 800);
    qml.settle();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::shell
