// What the program's menus offer, in the real window: each entry's symbol, the destructive ones in
// the error tone, the current choice's check as a symbol, no entry for what cannot be done, and the
// kit's menu surface in the dark appearance.

#include "AppWindowDriver.h"
#include "WindowSteps.h"

#include "model/core/Settings.h"
#include "services/AppServices.h"
#include "shell/entry/ShellServices.h"

#include <boost/json.hpp>

#include <QColor>
#include <QCursor>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;
using tarvik::testing::openWorldSettings;

namespace {

struct Expected {
    QString text;
    QString symbol;
    bool destructive = false;
};

// The open menu's entry showing `text` (visible, laid out), or null.
QQuickItem* shownEntry(AppWindowDriver& app, const QString& text) {
    return app.waitForItem(
        [&](QQuickItem* i) {
            return i->inherits("QQuickMenuItem") && i->property("text").toString() == text &&
                   i->isVisible() && i->height() > 0 && AppWindowDriver::menuIsOpen(i);
        },
        std::chrono::seconds(4));
}

// Each expected entry is in the open menu with its symbol and tone, and its text carries no mark
// of its own; that menu is the only one open.
void expectEntries(AppWindowDriver& app, const std::vector<Expected>& expected) {
    for (const auto& e : expected) {
        QQuickItem* entry = shownEntry(app, e.text);
        ASSERT_TRUE(entry) << "no entry " << e.text.toStdString();
        EXPECT_EQ(entry->property("symbol").toString(), e.symbol) << e.text.toStdString();
        EXPECT_EQ(entry->property("destructive").toBool(), e.destructive) << e.text.toStdString();
    }
    EXPECT_EQ(app.shownMenus().size(), 1) << "more than the one menu is open";
}

// The menu's panel colour behind an open entry.
QColor panelColour(QQuickItem* entry) {
    QObject* menu = entry ? entry->property("menu").value<QObject*>() : nullptr;
    auto* background = menu ? menu->property("background").value<QQuickItem*>() : nullptr;
    return background ? background->property("color").value<QColor>() : QColor();
}

double luminance(const QColor& c) {
    return 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
}

void darkAppearance(AppWindowDriver& app) {
    app.services().appServices().sharedSettings().setText(tarvik::shell::ShellServices::appearanceKey,
                                                          u"dark"_s);
    app.settle();
}

} // namespace

// A member's role menu: the "Role" heading, the roles with the current one checked by its symbol
// (no mark in its text), and Remove and Block with their symbols in the error tone.
TEST(AppWindowMenuEntries, AMembersRoleMenuChecksTheRoleAndTintsRemoveAndBlock) {
    AppWindowDriver::Options options;
    options.size = QSize(1200, 1000);
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* gear =
        app.waitForItem([](QQuickItem* i) { return i->property("symbol").toString() == u"gearshape"_s; });
    ASSERT_TRUE(gear && app.waitUntilStill(gear));
    app.click(gear);
    QQuickItem* section = app.waitForItem(u"settingsSection-members"_s);
    ASSERT_TRUE(section && app.waitUntilStill(section));
    app.click(section);
    QQuickItem* name = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Grace Hopper"_s) && AppWindowDriver::isTextItem(i);
    });
    QQuickItem* pill = nullptr;
    for (QQuickItem* p = name; p && !pill; p = p->parentItem())
        pill = AppWindowDriver::findUnder(p, [](QQuickItem* i) { return i->objectName() == u"rolePill"_s; });
    ASSERT_TRUE(pill && app.waitUntilStill(pill)) << "no role pill";
    app.click(pill);

    QQuickItem* heading = shownEntry(app, u"Role"_s);
    ASSERT_TRUE(heading) << "the role menu did not open";
    EXPECT_TRUE(heading->property("heading").toBool());
    EXPECT_FALSE(heading->isEnabled());
    QStringList roles;
    QString checked;
    QObject* menu = heading->property("menu").value<QObject*>();
    ASSERT_TRUE(menu);
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem* entry = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
        if (!entry || !entry->objectName().startsWith(u"roleMenu:"_s))
            continue;
        const QString text = entry->property("text").toString();
        EXPECT_FALSE(text.contains(u'✓')) << text.toStdString();
        roles << text;
        if (entry->property("symbol").toString() == u"checkmark"_s)
            checked += text;
    }
    EXPECT_FALSE(roles.isEmpty());
    EXPECT_EQ(checked, u"Member"_s) << "checked: " << checked.toStdString();
    expectEntries(app, {{u"Remove from Scene"_s, u"person.badge.minus"_s, true}});
    if (QQuickItem* block = shownEntry(app, u"Block"_s)) {
        EXPECT_EQ(block->property("symbol").toString(), u"hand.raised"_s);
        EXPECT_TRUE(block->property("destructive").toBool());
    }
    // Remove only asks first.
    QQuickItem* remove = shownEntry(app, u"Remove from Scene"_s);
    ASSERT_TRUE(remove && app.waitUntilAtRest(remove));
    app.click(remove);
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Remove Grace Hopper?"_s) && i->isVisible();
    })) << "Remove did not ask first";
}

// A world's pending invitation, as its owner sees it: the role menu checks the invited role and
// offers Resend Invite with its symbol and Withdraw Invite in the error tone, no Block; Withdraw
// asks first.
TEST(AppWindowMenuEntries, AnInvitationsRoleMenuOffersResendAndATintedWithdraw) {
    AppWindowDriver::Options options;
    options.size = QSize(1200, 1000);
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openWorldSettings(app)) << "the world settings did not open";
    QQuickItem* section = app.waitForItem(u"settingsSection-members"_s);
    ASSERT_TRUE(section && app.waitUntilStill(section));
    app.click(section);
    QQuickItem* address = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"charles@tarvik.test"_s) && AppWindowDriver::isTextItem(i);
    });
    QQuickItem* pill = nullptr;
    for (QQuickItem* p = address; p && !pill; p = p->parentItem())
        pill = AppWindowDriver::findUnder(p, [](QQuickItem* i) { return i->objectName() == u"rolePill"_s; });
    ASSERT_TRUE(pill && app.waitUntilStill(pill)) << "no role pill on the invitation";
    app.click(pill);

    QQuickItem* viewer = shownEntry(app, u"Viewer"_s);
    ASSERT_TRUE(viewer) << "the role menu did not open";
    EXPECT_EQ(viewer->property("symbol").toString(), u"checkmark"_s) << "the invited role is not checked";
    expectEntries(app, {{u"Resend Invite"_s, u"envelope.arrow.triangle.branch"_s},
                        {u"Withdraw Invite"_s, u"person.badge.minus"_s, true}});
    EXPECT_FALSE(app.findItem([](QQuickItem* i) {
        return i->inherits("QQuickMenuItem") && i->property("text").toString() == u"Block"_s &&
               i->isVisible() && i->height() > 0 && AppWindowDriver::menuIsOpen(i);
    })) << "an invitation offers Block";

    QQuickItem* withdraw = shownEntry(app, u"Withdraw Invite"_s);
    ASSERT_TRUE(withdraw && app.waitUntilAtRest(withdraw));
    auto& server = app.server().server();
    const auto before = server.requests().size();
    app.click(withdraw);
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Withdraw the invite to charles@tarvik.test?"_s) &&
               i->isVisible();
    })) << "Withdraw did not ask first";
    for (const auto& r : server.requests().mid(before))
        EXPECT_NE(r.method, "DELETE") << "withdrawn before the answer: " << r.path.toStdString();
}

// A schedule tile's "…" menu is the kit's menu, dark in the dark appearance, with View Runs, Resume
// for a paused schedule and Delete in the error tone, each with its symbol; Resume reaches the server.
TEST(AppWindowMenuEntries, AScheduleTilesMenuHasItsSymbolsInTheKitsMenu) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    darkAppearance(app);
    ASSERT_TRUE(app.openScene(u"Research"_s));
    QQuickItem* button = app.waitForItem(u"scheduleMenuButton"_s);
    ASSERT_TRUE(button) << "no schedule tile menu button";
    app.scrollIntoView(button);
    ASSERT_TRUE(app.waitUntilStill(button));
    // The menu opens at the pointer, where a window system would have it.
    QCursor::setPos(app.window()->mapToGlobal(app.centerOf(button).toPoint()));
    app.click(button);
    expectEntries(app, {{u"View Runs"_s, u"clock.arrow.circlepath"_s},
                        {u"Resume"_s, u"play"_s},
                        {u"Delete"_s, u"trash"_s, true}});
    QQuickItem* resume = shownEntry(app, u"Resume"_s);
    ASSERT_TRUE(resume);
    EXPECT_LT(luminance(panelColour(resume)), 0.3) << panelColour(resume).name().toStdString();
    auto& server = app.server().server();
    const auto before = server.requests().size();
    ASSERT_TRUE(app.waitUntilAtRest(resume));
    app.click(resume);
    EXPECT_TRUE(app.waitUntil([&] {
        for (const auto& r : server.requests().mid(before))
            if (r.path.contains(u"sub_research_digest"_s))
                return true;
        return false;
    })) << "Resume sent nothing";
}

// A provider item whose type can be deleted but not edited: its context menu has Delete and no Edit.
TEST(AppWindowMenuEntries, AnItemRowsMenuHasNoEditForATypeWithoutEdit) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* plus = app.waitForItem(u"addToSceneButton"_s);
    ASSERT_TRUE(plus);
    app.click(plus);
    QQuickItem* tile = app.waitForItem(u"tile_markets"_s);
    ASSERT_TRUE(tile && app.waitUntilStill(tile));
    app.click(tile);
    QQuickItem* row = app.waitForItem(u"itemRow_mkt-beta"_s);
    QQuickItem* stack = app.waitForItem(u"browserStack"_s);
    ASSERT_TRUE(row && stack && app.waitUntil([stack] { return !stack->property("busy").toBool(); }));
    ASSERT_TRUE(app.waitUntilStill(row));
    // The menu opens at the pointer, where a window system would have it.
    app.pointAt(app.centerOf(row));
    app.click(row, Qt::RightButton);
    expectEntries(app, {{u"Delete"_s, u"trash"_s, true}});
    EXPECT_FALSE(app.findItem([](QQuickItem* i) {
        return i->inherits("QQuickMenuItem") && i->property("text").toString() == u"Edit"_s &&
               i->isVisible() && i->height() > 0;
    })) << "an Edit entry for a type without edit";
}

// The note editor's "…" menu lists the size presets without a heading of their own; Extra Large
// only in a wide window.
TEST(AppWindowMenuEntries, TheNoteEditorsSizesHaveNoHeadingAndExtraLargeOnlyWhenWide) {
    for (const int width : {1200, 620}) {
        SCOPED_TRACE(width);
        AppWindowDriver::Options options;
        options.size = QSize(width, 800);
        AppWindowDriver app(options);
        ASSERT_TRUE(app.start()) << app.failure().toStdString();
        ASSERT_TRUE(app.openScene(u"Launch plan"_s));
        ASSERT_TRUE(app.pickFromTileMenu(u"a-launch-notes"_s, u"Edit Widget"_s));
        QQuickItem* button = app.waitForItem(u"editableAssetMenuButton"_s);
        ASSERT_TRUE(button) << "no menu button";
        QQuickItem* large = nullptr;
        for (int attempt = 0; attempt < 3 && !large; ++attempt) {
            app.settle(std::chrono::milliseconds(150));
            app.click(button);
            large = shownEntry(app, u"Large"_s);
        }
        ASSERT_TRUE(large) << "no size presets";
        // The menu's rows are all made when it opens.
        const auto shows = [&](const QString& text) {
            return app.findItem([&](QQuickItem* i) {
                return i->inherits("QQuickMenuItem") && i->property("text").toString() == text &&
                       i->isVisible();
            }) != nullptr;
        };
        EXPECT_FALSE(shows(u"Size"_s)) << "a Size heading";
        EXPECT_EQ(shows(u"Extra Large"_s), width >= 640);
    }
}

namespace {

// Launch plan's layers offer "mine", so its new jobs may run privately.
AppWindowDriver::Options withPrivateRuns() {
    AppWindowDriver::Options options;
    options.jobsStrips = true;
    options.size = QSize(1200, 900);
    options.editSeed = [](boost::json::object& seed) {
        for (auto& world : seed["worlds"].as_array())
            for (auto& scene : world.as_object()["scenes"].as_array()) {
                auto& record = scene.as_object();
                if (record["record"].as_object()["id"] == "s-launch")
                    record["layerDestinations"].as_array().push_back(
                        boost::json::object{{"value", "mine"},
                                            {"label", "Only me"},
                                            {"detail", "Private"},
                                            {"kind", "personal"}});
            }
    };
    return options;
}

// The composer's plus button inside `bar`'s composer, or the first visible one.
QQuickItem* plusOf(AppWindowDriver& app, QQuickItem* bar) {
    return app.waitForItem([bar](QQuickItem* i) {
        return i->objectName() == u"composer.plus"_s && i->isVisible() && (!bar || bar->isAncestorOf(i));
    });
}

} // namespace

// The plus menu of a new job: each entry's symbol and key, the private run a toggle with its lock,
// and the button's tooltip. A job's follow-up composer lists no private run.
TEST(AppWindowMenuEntries, ThePlusMenuShowsItsSymbolsAndKeysAndAFollowUpHasNoPrivateRun) {
    AppWindowDriver app(withPrivateRuns());
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* plus = plusOf(app, nullptr);
    ASSERT_TRUE(plus && app.waitUntilStill(plus));

    // Resting the pointer on the button tells what it does.
    QTest::mouseMove(app.window(), app.centerOf(plus).toPoint());
    EXPECT_TRUE(app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Attach or capture"_s) && i->isVisible();
    })) << "no tooltip";

    app.click(plus);
    expectEntries(app, {{u"Attach Files…"_s, u"paperclip"_s},
                        {u"Screenshot"_s, u"rectangle.dashed.and.paperclip"_s},
                        {u"Private run"_s, u"lock"_s}});
    for (const QString& text : {u"Attach Files…"_s, u"Screenshot"_s, u"Private run"_s}) {
        QQuickItem* entry = shownEntry(app, text);
        ASSERT_TRUE(entry);
        EXPECT_FALSE(entry->property("keys").toString().isEmpty()) << text.toStdString() << " shows no key";
    }
    QQuickItem* toggle = shownEntry(app, u"Private run"_s);
    ASSERT_TRUE(toggle && app.waitUntilAtRest(toggle));
    EXPECT_TRUE(toggle->property("checkable").toBool());
    app.click(toggle);
    QObject* composer = nullptr;
    for (QQuickItem* p = plus; p && !composer; p = p->parentItem())
        composer = p->property("composer").value<QObject*>();
    ASSERT_TRUE(composer);
    EXPECT_TRUE(app.waitUntil([&] { return composer->property("isPrivateRun").toBool(); }))
        << "the toggle did not make the run private";

    // A job's page: its follow-up composer offers no private run.
    QQuickItem* title = app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Draft the release notes"_s) && i->inherits("QQuickText") &&
               i->isVisible();
    });
    ASSERT_TRUE(title && app.waitUntilStill(title));
    app.click(title);
    QQuickItem* bar = app.waitForItem([](QQuickItem* i) {
        auto* c = i->property("composer").value<QObject*>();
        return c && c->property("isFollowUp").toBool() && i->isVisible();
    });
    ASSERT_TRUE(bar) << "the job did not open";
    app.settle(std::chrono::milliseconds(800)); // the dock's entrance
    QQuickItem* followUpPlus = plusOf(app, bar);
    ASSERT_TRUE(followUpPlus && app.waitUntilStill(followUpPlus));
    app.click(followUpPlus);
    QQuickItem* attach = app.waitForItem([&](QQuickItem* i) {
        return i->objectName() == u"composer.attachFiles"_s && bar->isAncestorOf(i) == false &&
               AppWindowDriver::menuIsOpen(i);
    });
    ASSERT_TRUE(attach) << "the follow-up's plus menu did not open";
    EXPECT_FALSE(app.findItem([](QQuickItem* i) {
        return i->objectName() == u"composer.privateToggle"_s && AppWindowDriver::menuIsOpen(i) &&
               i->isVisible();
    })) << "a private run in a follow-up";
}

// A cell menu's layer row with a second line ("Everyone" over "All members") is tall enough for
// both lines, and the row is picked where a person sees it.
TEST(AppWindowMenuEntries, ACellMenusLayerRowHoldsBothItsLines) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* tile = app.waitForTile(u"a-launch-notes"_s);
    ASSERT_TRUE(tile);
    app.scrollIntoView(tile);
    ASSERT_TRUE(app.waitUntilStill(tile));
    QCursor::setPos(app.window()->mapToGlobal(app.centerOf(tile).toPoint()));
    app.click(tile, Qt::RightButton);
    QQuickItem* row = app.waitForItem([](QQuickItem* i) {
        return i->inherits("QQuickMenuItem") && AppWindowDriver::menuIsOpen(i) &&
               i->property("entry").toMap().value(u"detail"_s).toString() == u"All members"_s;
    });
    ASSERT_TRUE(row) << "no layer row with a detail";
    ASSERT_TRUE(app.waitUntilAtRest(row));
    auto* content = row->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(content);
    const double needed = content->implicitHeight() + row->property("topPadding").toDouble() +
                          row->property("bottomPadding").toDouble();
    EXPECT_GE(row->height(), needed) << "the second line is cut";
    EXPECT_GE(content->height(), content->implicitHeight());
}

namespace {

// The rows the open menu around `entry` shows, top to bottom: an entry's text, "|" for a
// separator, "" for a row that shows nothing.
QStringList shownRows(QQuickItem* entry) {
    QObject* menu = entry ? entry->property("menu").value<QObject*>() : nullptr;
    auto* panel = menu ? menu->property("contentItem").value<QQuickItem*>() : nullptr;
    auto* list = panel ? panel->property("contentItem").value<QQuickItem*>() : nullptr;
    QList<QQuickItem*> rows;
    for (QQuickItem* child : list ? list->childItems() : QList<QQuickItem*>())
        if (child->isVisible() && child->height() > 0.5)
            rows << child;
    std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    QStringList out;
    for (QQuickItem* row : rows)
        out << (row->inherits("QQuickMenuSeparator") ? u"|"_s : row->property("text").toString());
    return out;
}

} // namespace

// The menu bar's File and Help menus show no empty row: File's rows, a separator and Quit; Help's
// rows, its entries and separators where they part groups, none doubled.
TEST(AppWindowMenuEntries, TheFileAndHelpMenusShowNoEmptyRow) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.clickText(u"File"_s));
    QQuickItem* quit = app.waitForMenuEntry(u"Quit"_s);
    ASSERT_TRUE(quit && app.waitUntilAtRest(quit));
    const QStringList file = shownRows(quit);
    EXPECT_EQ(file, (QStringList{u"New Job"_s, u"New Scene"_s, u"Close Job"_s, u"|"_s, u"Quit"_s}))
        << file.join(u", "_s).toStdString();
    app.key(Qt::Key_Escape);

    ASSERT_TRUE(app.clickText(u"Help"_s));
    QQuickItem* docs = app.waitForMenuEntry(u"Tarvik Documentation"_s);
    ASSERT_TRUE(docs && app.waitUntilAtRest(docs));
    const QStringList help = shownRows(docs);
    EXPECT_FALSE(help.contains(QString())) << help.join(u", "_s).toStdString();
    EXPECT_NE(help.first(), u"|"_s);
    EXPECT_NE(help.last(), u"|"_s);
    for (qsizetype i = 1; i < help.size(); ++i)
        EXPECT_FALSE(help[i] == u"|"_s && help[i - 1] == u"|"_s) << help.join(u", "_s).toStdString();
}
