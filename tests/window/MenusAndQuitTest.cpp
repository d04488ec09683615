// The window's menus and Quit, driven in the program's real window.

#include "AppWindowDriver.h"

#include "model/core/Settings.h"
#include "program/AppProgram.h"
#include "services/AppServices.h"
#include "shell/entry/ShellServices.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// The colour an item draws its text in, and what lies behind it: the nearest ancestor with a
// visible background colour.
QColor backgroundBehind(QQuickItem* item) {
    // The walk starts at the item itself. An item with no "background" property gives an invalid
    // variant, which casts to null and is passed over like a hidden background.
    for (QQuickItem* p = item; p; p = p->parentItem()) {
        const QVariant background = p->property("background");
        if (auto* bg = qvariant_cast<QQuickItem*>(background); bg && bg->isVisible()) {
            const QColor c = bg->property("color").value<QColor>();
            // Alpha runs from 0 to 255. A background at 200 or below lets what lies behind it show
            // through, so the walk goes on to the next ancestor.
            if (c.isValid() && c.alpha() > 200)
                return c;
        }
    }
    // An invalid colour means no ancestor qualified; callers must check isValid() before using it.
    return {};
}

// Weights the stored channel values directly, without undoing gamma: 0 is black and 1 is white. A
// grey of #333333 gives 0.2, so white text on it differs by 0.8.
double luminance(const QColor& c) {
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

} // namespace

TEST(AppWindowMenus, InTheDarkAppearanceMenuTextStandsOutFromTheMenu) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    // Written after start(), so the running window has to take up the change; settling comes
    // before the menu opens.
    app.services().appServices().sharedSettings().setText(tarvik::shell::ShellServices::appearanceKey,
                                                          u"dark"_s);
    app.settle();
    ASSERT_TRUE(app.clickText(u"File"_s));
    for (const QString& title : {u"New Job"_s, u"Quit"_s}) {
        // The class check narrows the match to the text element itself, whose own "color" is read
        // as the ink below.
        QQuickItem* text = app.waitForItem(
            [&](QQuickItem* i) { return AppWindowDriver::hasText(i, title) && i->inherits("QQuickText"); });
        ASSERT_TRUE(text) << title.toStdString();
        const QColor ink = text->property("color").value<QColor>();
        const QColor paper = backgroundBehind(text);
        // An invalid colour has zero channels and would count as black, letting light text pass
        // against a background that was never found.
        ASSERT_TRUE(paper.isValid()) << title.toStdString();
        EXPECT_GT(std::abs(luminance(ink) - luminance(paper)), 0.4)
            << title.toStdString() << ": " << ink.name().toStdString() << " on "
            << paper.name().toStdString();
    }
}

// The Help menu's own entries come after its shortcut row, in their order, and its Update Channel
// submenu opens with both channels.
TEST(AppWindowMenus, TheHelpMenuHasItsEntriesInOrderAndItsChannelSubmenuOpens) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.clickText(u"Help"_s));
    std::vector<QQuickItem*> entries;
    for (const QString& title :
         {u"Update Channel"_s, u"Tarvik Documentation"_s, u"Keyboard Shortcuts Reference"_s}) {
        QQuickItem* entry = app.waitForMenuEntry(title);
        ASSERT_TRUE(entry) << title.toStdString();
        entries.push_back(entry);
    }
    ASSERT_TRUE(app.waitUntil([&] { return AppWindowDriver::menuIsOpen(entries.front()); }));
    app.settle(std::chrono::milliseconds(150)); // the menu's entrance
    // Scene coordinates make entries with different parents comparable. Each must lie strictly
    // below the one before, so two at the same height fail.
    for (std::size_t i = 1; i < entries.size(); ++i)
        EXPECT_LT(entries[i - 1]->mapToScene(QPointF(0, 0)).y(), entries[i]->mapToScene(QPointF(0, 0)).y())
            << i;
    app.click(entries[0]);
    EXPECT_TRUE(app.waitForMenuEntry(u"Stable"_s)) << "the channel submenu did not open";
    EXPECT_TRUE(app.waitForMenuEntry(u"Edge"_s));
}

TEST(AppWindowQuit, CtrlQQuitsWithASheetOpen) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* settings =
        app.waitForItem([](QQuickItem* i) { return i->property("symbol").toString() == u"gearshape"_s; });
    ASSERT_TRUE(settings);
    app.click(settings);
    // A modal sheet over the page.
    ASSERT_TRUE(
        app.waitForItem([](QQuickItem* i) { return i->inherits("QQuickPopupItem") && i->height() > 200; }));
    // The spy must exist before the key press, or the signal goes unrecorded. The count is read
    // without waiting, and exactly 1 also rules out a shortcut that fires twice.
    QSignalSpy quit(&app.program().shell().engine(), &QQmlEngine::quit);
    app.key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quit.count(), 1);
}
