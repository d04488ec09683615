// The tray panel in the real program: a scene opened in it shows the scene's page in the panel,
// and its "…" menu draws in the app's appearance with its symbols.

#include "AppWindowDriver.h"

#include "kit/KitServices.h"
#include "kit/theme/Theme.h"
#include "program/AppProgram.h"
#include "shell/tray/MenuBarViewModel.h"
#include "shell/tray/TrayPanel.h"

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// The first shown item of the panel's window that matches, popups included.
QQuickItem* inPanel(QQuickWindow* panel, const AppWindowDriver::Match& match) {
    return AppWindowDriver::findUnder(panel->contentItem(), [&](QQuickItem* i) {
        if (!match(i) || i->width() <= 0)
            return false;
        for (QQuickItem* p = i; p; p = p->parentItem())
            if (!p->isVisible())
                return false;
        return true;
    });
}

void clickIn(QQuickWindow* panel, QQuickItem* item, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(panel, button, Qt::NoModifier, centre.toPoint());
}

QString classOf(const QQuickItem* item) {
    return QString::fromUtf8(item->metaObject()->className());
}

} // namespace

TEST(AppWindowTrayPanel, ASceneOpensAsItsPageInThePanelAndTheMenuFollowsTheAppearance) {
    AppWindowDriver::Options withTray;
    withTray.assumeTray = true;
    AppWindowDriver app(withTray);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    tarvik::shell::TrayPanel* tray = app.program().shell().tray();
    ASSERT_TRUE(app.waitUntil([&] { return tray->isInstalled(); }));
    tarvik::kit::KitServices::installed().theme().setAppearance(tarvik::kit::Theme::Appearance::Dark);
    tray->show();
    ASSERT_TRUE(app.waitUntil([&] { return tray->window() && tray->window()->isExposed(); }));
    QQuickWindow* panel = tray->window();

    const auto text = [](const QString& t) {
        return
            [t](QQuickItem* i) { return AppWindowDriver::hasText(i, t) && AppWindowDriver::isTextItem(i); };
    };
    QQuickItem* row = nullptr;
    ASSERT_TRUE(app.waitUntil([&] { return (row = inPanel(panel, text(u"Launch plan"_s))) != nullptr; }))
        << "the panel lists no scene";
    app.settle(std::chrono::milliseconds(300));
    clickIn(panel, row);

    // The scene's own page, with its cells, in the panel.
    QQuickItem* page = nullptr;
    QQuickItem* tile = nullptr;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            page = inPanel(panel, [](QQuickItem* i) { return classOf(i).startsWith(u"ScenePage_"_s); });
            tile = page ? AppWindowDriver::findUnder(
                              page,
                              [](QQuickItem* i) { return AppWindowDriver::isTileOf(i, u"a-launch-tasks"_s); })
                        : nullptr;
            return tile && tile->isVisible() && tile->width() > 0;
        },
        std::chrono::seconds(20)))
        << "the panel shows no page of the scene";
    EXPECT_FALSE(inPanel(panel, text(u"The scene opens here."_s)));
    EXPECT_EQ(page->property("host").toString(), u"panel"_s);
    EXPECT_EQ(page->property("sceneId").toString(), u"s-launch"_s);
    const QRectF shown = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
    EXPECT_TRUE(QRectF(0, 0, panel->width(), panel->height()).intersects(shown))
        << "the tile lies outside the panel";

    // Back to the list, whose header holds the "…" menu (the scene's page lies over it and keeps
    // its taps).
    QQuickItem* back =
        inPanel(panel, [](QQuickItem* i) { return i->property("help").toString() == u"Back"_s; });
    ASSERT_TRUE(back);
    clickIn(panel, back);
    // The page over the list fades out, and takes the taps on it until it has: its back button
    // goes with it.
    ASSERT_TRUE(app.waitUntil([&] {
        return !inPanel(panel, [](QQuickItem* i) { return classOf(i).startsWith(u"ScenePage_"_s); }) &&
               !inPanel(panel, [](QQuickItem* i) { return i->property("help").toString() == u"Back"_s; });
    })) << "Back left the scene's page";

    // The "…" menu: dark like the app, its entries with their symbols.
    QQuickItem* more = inPanel(panel, [](QQuickItem* i) {
        return classOf(i).startsWith(u"PanelButton_"_s) && i->property("symbol").toString() == u"ellipsis"_s;
    });
    ASSERT_TRUE(more);
    clickIn(panel, more);
    QQuickItem* quit = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        quit = inPanel(panel, [](QQuickItem* i) {
            return AppWindowDriver::hasText(i, u"Quit Tarvik"_s) && i->inherits("QQuickAbstractButton");
        });
        return quit != nullptr;
    })) << "the menu did not open";
    QQuickItem* symbol = AppWindowDriver::findUnder(
        quit, [](QQuickItem* i) { return classOf(i).startsWith(u"SymbolIcon_"_s); });
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->property("name").toString(), u"power"_s);
    QQuickItem* menu = quit;
    while (menu && !classOf(menu).startsWith(u"QQuickPopupItem"_s))
        menu = menu->parentItem();
    ASSERT_TRUE(menu) << "the entry is in no popup";
    QQuickItem* background = menu->property("background").value<QQuickItem*>();
    ASSERT_TRUE(background);
    EXPECT_LT(background->property("color").value<QColor>().lightnessF(), 0.5) << "the menu draws light";
    // The menu and the panel close, and their fades end, before the program does.
    const QPointer<QQuickItem> entry(quit);
    QTest::keyClick(panel, Qt::Key_Escape);
    EXPECT_TRUE(app.waitUntil([&] { return !entry || !entry->isVisible(); })) << "the menu stays";
    tray->hide();
    app.settle(std::chrono::milliseconds(600));
}

// A job opened as a card in the panel, over the scene's page: one click on the dimmed backdrop
// beside the card closes it, and the page beneath takes nothing of that click.
TEST(AppWindowTrayPanel, AClickOnTheBackdropBesideAJobsCardClosesIt) {
    AppWindowDriver::Options withTray;
    withTray.assumeTray = true;
    AppWindowDriver app(withTray);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    tarvik::shell::TrayPanel* tray = app.program().shell().tray();
    ASSERT_TRUE(app.waitUntil([&] { return tray->isInstalled(); }));
    tray->show();
    ASSERT_TRUE(app.waitUntil([&] { return tray->window() && tray->window()->isExposed(); }));
    QQuickWindow* panel = tray->window();
    QQuickItem* row = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        return (row = inPanel(panel, [](QQuickItem* i) {
                    return AppWindowDriver::hasText(i, u"Launch plan"_s) && AppWindowDriver::isTextItem(i);
                })) != nullptr;
    }));
    app.settle(std::chrono::milliseconds(300));
    clickIn(panel, row);
    ASSERT_TRUE(app.waitUntil(
        [&] { return inPanel(panel, [](QQuickItem* i) { return classOf(i).startsWith(u"ScenePage_"_s); }); },
        std::chrono::seconds(20)));

    QQuickItem* view = inPanel(panel, [](QQuickItem* i) { return classOf(i).startsWith(u"MenuBarView_"_s); });
    ASSERT_TRUE(view);
    auto* model = qobject_cast<tarvik::shell::MenuBarViewModel*>(view->property("view").value<QObject*>());
    ASSERT_TRUE(model);
    model->openJobCard(u"s-launch"_s, u"j-launch-notes"_s);
    QQuickItem* card = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        QQuickItem* loader = inPanel(panel, [](QQuickItem* i) {
            return i->inherits("QQuickLoader") &&
                   i->property("identity").toString() == u"s-launch/j-launch-notes"_s;
        });
        card = loader ? loader->parentItem() : nullptr;
        return card != nullptr;
    })) << "no job card";
    app.settle(std::chrono::milliseconds(300));
    const QRectF onCard = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    const QPointF beside = onCard.top() > 8 ? QPointF(onCard.center().x(), onCard.top() / 2)
                                            : QPointF(onCard.left() / 2, onCard.center().y());
    ASSERT_FALSE(onCard.contains(beside));
    ASSERT_GT(beside.x() + beside.y(), 1) << "no backdrop beside the card";
    QTest::mouseClick(panel, Qt::LeftButton, Qt::NoModifier, beside.toPoint());
    EXPECT_TRUE(app.waitUntil([&] { return model->openJobId().isEmpty(); })) << "the card stayed";
    EXPECT_TRUE(inPanel(panel, [](QQuickItem* i) { return classOf(i).startsWith(u"ScenePage_"_s); }))
        << "the click went on to the page";
    tray->hide();
    app.settle(std::chrono::milliseconds(600));
}
