// The tray panel's scene page opens its jobs in the panel: a job's card on the scene's jobs strip
// opens the job's page as the panel's card, and nothing of the main window.

#include "AppWindowDriver.h"
#include "WebWindow.h"
#include "navigation/NavigationCoordinator.h"
#include "program/AppProgram.h"
#include "shell/entry/ShellServices.h"
#include "shell/tray/MenuBarViewModel.h"
#include "shell/tray/TrayPanel.h"
#include "support/SanitizerBuild.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::engineReady;

namespace {

// Searches only the given window's item tree, so a text that the main window also shows can't be
// taken for the panel's. A match counts when it has a width and neither it nor any ancestor is
// hidden; otherwise the search goes on, and gives null when nothing fits.
QQuickItem* shownIn(QQuickWindow* window, const AppWindowDriver::Match& match) {
    return AppWindowDriver::findUnder(window->contentItem(), [&](QQuickItem* i) {
        if (!match(i) || i->width() <= 0)
            return false;
        for (QQuickItem* p = i; p; p = p->parentItem())
            if (!p->isVisible())
                return false;
        return true;
    });
}

// Clicks the item's centre in scene coordinates: an unscaled 200 by 40 item at (10, 100) is
// clicked at (110, 120). The item must not be null.
void clickIn(QQuickWindow* window, QQuickItem* item) {
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

// The text is captured by value because the matcher is returned and may be called after the
// argument is gone.
AppWindowDriver::Match text(const QString& t) {
    return [t](QQuickItem* i) { return AppWindowDriver::hasText(i, t) && AppWindowDriver::isTextItem(i); };
}

} // namespace

TEST(AppWindowTrayPanel, AJobOfThePanelsSceneOpensAsThePanelsCard) {
    TARVIK_SKIP_IN_SANITIZER_BUILD_WITHOUT_ENGINE_VIEWS();
    (void)engineReady;
    AppWindowDriver::Options options;
    options.assumeTray = true;
    options.jobsStrips = true;
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    tarvik::shell::TrayPanel* tray = app.program().shell().tray();
    ASSERT_TRUE(app.waitUntil([&] { return tray->isInstalled(); }));
    tray->show();
    // The window can be null at first, and it takes clicks only once exposed, so the pointer is
    // taken after this wait.
    ASSERT_TRUE(app.waitUntil([&] { return tray->window() && tray->window()->isExposed(); }));
    QQuickWindow* panel = tray->window();

    QQuickItem* row = nullptr;
    // The predicate stores the item it found, so the row clicked below is the one from the last,
    // successful poll.
    ASSERT_TRUE(app.waitUntil([&] { return (row = shownIn(panel, text(u"Launch plan"_s))) != nullptr; }));
    app.settle(std::chrono::milliseconds(300));
    clickIn(panel, row);
    QQuickItem* card = nullptr;
    ASSERT_TRUE(
        app.waitUntil([&] { return (card = shownIn(panel, text(u"Draft the release notes"_s))) != nullptr; },
                      std::chrono::seconds(20)))
        << "the panel's scene page shows no jobs strip";
    app.settle(std::chrono::milliseconds(300));
    clickIn(panel, card);

    tarvik::shell::MenuBarViewModel* view = tray->view();
    ASSERT_TRUE(app.waitUntil([&] { return view->openJobId() == u"j-launch-notes"_s; }))
        << "the job did not open in the panel";
    EXPECT_EQ(view->openJobSceneId(), u"s-launch"_s);
    // Checked after the panel reports the job open, when the click has taken effect; checked
    // earlier, an empty docked id would prove nothing.
    EXPECT_FALSE(app.services().navigation().dockedJobId()) << "the job docked in the main window";
    // The panel is hidden and given time to close while the program is still running, before the
    // driver is destroyed at the end of the test.
    tray->hide();
    app.settle(std::chrono::milliseconds(600));
}
