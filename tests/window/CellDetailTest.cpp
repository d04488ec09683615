// A cell's detail sheet in the real window: opening a tile, its toolbar actions with their
// confirmation and failure, list items opened inside it and its menu.

#include "AppWindowDriver.h"

#include "support/FakeServer.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

// Looks once and does not wait: it returns the title of the header on screen, or an empty string
// while none is visible. A check that follows a click therefore wraps it in waitUntil, and a bare
// comparison belongs only where the header has already settled.
QString headerTitle(AppWindowDriver& app) {
    QQuickItem* title = app.findItem(
        [](QQuickItem* i) { return i->objectName() == u"detailHeaderTitle"_s && i->isVisible(); });
    return title ? title->property("text").toString() : QString();
}

} // namespace

// Two kinds of POST are told apart here: the notice sent when the cell opens, and the action sent
// by the toolbar button. The notices are counted only at the end, so one sent again because the
// action ran would be counted too.
TEST(AppWindowCellDetail, AToolbarActionRunsOnTheServerAndTheOpenNoticeGoesOnce) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(u"a-launch-status"_s));
    EXPECT_EQ(headerTitle(app), u"Staging"_s);
    auto& server = app.server().server();
    // Waiting here puts the open notice before the click on the action, so the later count of one
    // refers to this request.
    ASSERT_TRUE(server.waitForRequest("POST", u"/api/scenes/s-launch/cells/a-launch-status/open"_s));

    QQuickItem* restart = app.waitForShown(u"toolbar:cell:restart"_s);
    ASSERT_TRUE(restart);
    app.click(restart);
    const auto run = server.waitForRequest("POST", u"/api/assets/a-launch-status/actions/restart"_s);
    ASSERT_TRUE(run);
    // Both sides are parsed JSON, so spacing does not matter, but an extra or missing member fails
    // the comparison.
    EXPECT_EQ(run->json(), boost::json::parse(R"({"scene_id": "s-launch"})"));
    // The two checks below expect something not to happen. Without this pause they could pass
    // before a failure message or a second notice had time to arrive.
    app.settle(std::chrono::milliseconds(200));
    EXPECT_FALSE(app.findItem(
        [](QQuickItem* i) { return i->objectName() == u"detailFailureMessage"_s && i->isVisible(); }));
    // The pattern leaves scene and cell open, so a notice sent for another cell would also raise
    // the count above one.
    EXPECT_EQ(server.requestsTo("POST", u"/api/scenes/:s/cells/:c/open"_s).size(), 1);
}

// Follows one action through question, confirmation, request and refusal. Each stage is waited for
// before the next click, so a failing run stops at the stage that went missing.
TEST(AppWindowCellDetail, ADestructiveActionAsksFirstAndAFailureIsShownUntilOK) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(u"a-launch-status"_s));
    auto& server = app.server().server();

    app.click(app.waitForShown(u"toolbar:cell:fail"_s));
    // The question has to be on screen before the requests are read. An empty request list any
    // earlier would only show that the click had not been handled yet.
    ASSERT_TRUE(app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(i, u"Roll back to the last release?"_s) && i->isVisible();
    })) << "no confirmation";
    EXPECT_TRUE(server.requestsTo("POST", u"/api/assets/:a/actions/:b"_s).isEmpty()); // nothing runs yet

    QQuickItem* confirm = app.waitForShown(u"detailConfirmButton"_s);
    ASSERT_TRUE(confirm);
    app.click(confirm);
    // Waiting for the request first separates two causes: a confirmation that sends nothing stops
    // here, and a refusal that is not displayed stops at the next wait.
    ASSERT_TRUE(server.waitForRequest("POST", u"/api/assets/a-launch-status/actions/fail"_s));
    ASSERT_TRUE(app.waitForItem([](QQuickItem* i) {
        return AppWindowDriver::hasText(
                   i, u"Roll back: Server error: This action is not available right now"_s) &&
               i->isVisible();
    })) << "no failure shown";
    EXPECT_TRUE(app.findItem([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Action failed"_s); }));
    app.click(app.waitForShown(u"detailFailureOK"_s));
    // The search accepts only a visible button, so one that was destroyed and one that was merely
    // hidden both count as dismissed.
    EXPECT_TRUE(app.waitUntil([&] {
        return !app.findItem(
            [](QQuickItem* i) { return i->objectName() == u"detailFailureOK"_s && i->isVisible(); });
    }));
}

// Goes from the list to an item's page and back, using the header title as the sign of which of
// the two is showing. The seed is changed first so that the second item has a body, a badge and a
// detail to check.
TEST(AppWindowCellDetail, AListItemOpensInsideTheSheetAndBackReturns) {
    AppWindowDriver::Options options;
    options.editSeed = [](boost::json::object& seed) {
        // An item with more to show than its row, which the list then opens.
        auto* tasks = AppWindowDriver::sceneAsset(seed, u"a-launch-tasks"_s);
        // The reference matters: a plain auto would copy the array, and the edits below would not
        // reach the seed.
        auto& items = (*tasks)["widgetData"].as_object()["items"].as_array();
        // Index 1 has to be the item titled "Write release notes", because that row is clicked
        // later. The bold marks are there to be missed: the page must show Tuesday without the
        // asterisks.
        items[1].as_object()["content"] = "Draft them on **Tuesday**.";
        // The long and short texts differ so that the check on the page can tell which one is
        // drawn: "Reviewing" passes, "R" does not.
        items[1].as_object()["badge"] = {{"text", "Reviewing"}, {"textSmall", "R"}, {"color", "34C759"}};
        // The outermost braces make a list holding one object with the members key and value. With
        // one pair fewer this would be a single object instead of a list.
        items[1].as_object()["details"] = {{{"key", "Owner"}, {"value", "Ada"}}};
    };
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(u"a-launch-tasks"_s));
    EXPECT_EQ(headerTitle(app), u"Release checklist"_s);
    QQuickItem* sheet = app.waitForShown(u"widgetDetailSheet"_s);
    // Only rows inside the sheet count, since a tile in the scene beneath could carry the same
    // text and take the click.
    QQuickItem* row = app.waitForItem([sheet](QQuickItem* i) {
        return sheet->isAncestorOf(i) && AppWindowDriver::hasText(i, u"Write release notes"_s) &&
               i->isVisible();
    });
    ASSERT_TRUE(row);
    app.click(row);
    ASSERT_TRUE(app.waitUntil([&] { return headerTitle(app) == u"Write release notes"_s; }));
    QQuickItem* back = app.waitForShown(u"detailBackButton"_s);
    ASSERT_TRUE(back);
    EXPECT_TRUE(app.waitForShown(u"listItemDetailPage"_s));
    // The body is markdown drawn as text, the badge the tiles' pill with its full text.
    QQuickItem* body = app.waitForShown(u"listItemBody"_s);
    ASSERT_TRUE(body);
    // Returns the first visible match below root, or null. An item is not its own ancestor, so
    // text held by root itself is not found. It looks once, so root has to be waited for
    // beforehand.
    const auto textUnder = [&](QQuickItem* root, const std::function<bool(const QString&)>& match) {
        return app.findItem([root, match](QQuickItem* i) {
            return root->isAncestorOf(i) && i->isVisible() && match(i->property("text").toString());
        });
    };
    EXPECT_TRUE(textUnder(body, [](const QString& t) { return t.contains(u"Tuesday"_s); }));
    // This relies on the check before it: an empty body would also have no asterisks, and only
    // finding Tuesday shows that the text was there.
    EXPECT_FALSE(textUnder(body, [](const QString& t) { return t.contains(u"**"_s); }))
        << "the body shows its markdown marks";
    QQuickItem* badge = app.waitForShown(u"listItemBadge"_s);
    ASSERT_TRUE(badge);
    EXPECT_TRUE(textUnder(badge, [](const QString& t) { return t == u"Reviewing"_s; }));
    // A detail's key and value sit on one line.
    QQuickItem* value = app.waitForShown(u"listItemDetailValue"_s);
    ASSERT_TRUE(value);
    // Takes the first child of the value's parent as the key, so placing another item ahead of the
    // key in that row would break the check.
    QQuickItem* key = value->parentItem()->childItems().front();
    EXPECT_EQ(key->property("text").toString(), u"Owner"_s);
    // Centres up to 2 apart pass as one line, which leaves room for rounding and small differences
    // in text height.
    EXPECT_NEAR(app.centerOf(key).y(), app.centerOf(value).y(), 2.0);
    app.click(back);
    EXPECT_TRUE(app.waitUntil([&] { return headerTitle(app) == u"Release checklist"_s; }));
    // The cell's content comes back from the leading edge and comes to rest in its place.
    QQuickItem* content = app.waitForShown(u"detailCellContent"_s);
    ASSERT_TRUE(content);
    // The negative value has to be caught while the content is still moving. Waiting for 0 alone
    // would also succeed if the content had not slid at all.
    EXPECT_TRUE(app.waitUntil([&] { return content->property("slide").toDouble() < 0; }))
        << "the content did not slide in from the leading edge";
    EXPECT_TRUE(app.waitUntil([&] { return content->property("slide").toDouble() == 0; }));
    EXPECT_FALSE(app.findItem(
        [](QQuickItem* i) { return i->objectName() == u"detailBackButton"_s && i->isVisible(); }));
}

// Uses the cell's menu twice: first for a sheet that opens over the detail and closes again, then
// for a removal that takes the detail sheet and the tile away.
TEST(AppWindowCellDetail, TheMenuOpensTheCellsSheetsAndRemoveClosesTheSheetFirst) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(u"a-launch-status"_s));
    app.click(app.waitForShown(u"detailCellMenuButton"_s));
    ASSERT_TRUE(app.clickText(u"About this cell"_s));
    ASSERT_TRUE(app.waitForShown(u"cellSheet-facts"_s));
    app.key(Qt::Key_Escape);
    // The facts sheet must be gone before the menu is opened again, or it could still cover the
    // button. Escape is expected to close that sheet alone, as the next step needs the detail's
    // menu.
    ASSERT_TRUE(app.waitUntil([&] {
        return !app.findItem(
            [](QQuickItem* i) { return i->objectName() == u"cellSheet-facts"_s && i->isVisible(); });
    }));

    app.click(app.waitForShown(u"detailCellMenuButton"_s));
    ASSERT_TRUE(app.clickText(u"Remove"_s));
    EXPECT_TRUE(app.waitUntilGone(u"widgetDetailSheet"_s)) << "the sheet stayed open";
    // The page's own removal follows (it asks nothing for a cell that is only removed).
    EXPECT_TRUE(app.waitUntil([&] {
        return !app.findItem(
            [](QQuickItem* i) { return AppWindowDriver::isTileOf(i, u"a-launch-status"_s); });
    })) << "the cell was not removed";
}

// Items without an external id are opened by the id derived from their title and address: each
// click opens that item's own page, which stays as the window narrows past the split layout's least
// width; a right click beside the sheet opens nothing under it, and nothing writes the cell.
TEST(AppWindowCellDetail, ListItemsWithoutExternalIdsEachOpenTheirOwnPage) {
    AppWindowDriver::Options options;
    options.editSeed = [](boost::json::object& seed) {
        auto* tasks = AppWindowDriver::sceneAsset(seed, u"a-launch-tasks"_s);
        auto& items = (*tasks)["widgetData"].as_object()["items"].as_array();
        const char* bodies[] = {"No new features after **Monday**.", "Draft them on Tuesday.",
                                "Ship on **Friday** morning."};
        // The bound of 3 matches the three bodies, and the size check keeps a shorter list from
        // being indexed past its end.
        for (std::size_t i = 0; i < items.size() && i < 3; ++i) {
            // Bodies are given out by position: the first item gets Monday, the second Tuesday,
            // the third Friday morning. The checks below expect "Freeze features" first and "Ship"
            // third, so reordering the seed's items would break them.
            items[i].as_object().erase("externalId");
            items[i].as_object()["content"] = bodies[i];
        }
    };
    AppWindowDriver app(options);
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    ASSERT_TRUE(app.openCell(u"a-launch-tasks"_s));
    QQuickItem* sheet = app.waitForShown(u"widgetDetailSheet"_s);
    ASSERT_TRUE(sheet);
    // Finds the body anew on each call, because opening another item can replace the page and
    // leave an older pointer behind. It also returns false when no body is shown, so a check that
    // words are absent belongs after one that found the right words.
    const auto bodyHas = [&](const QString& words) {
        QQuickItem* body = app.waitForShown(u"listItemBody"_s);
        return body && app.findItem([body, words](QQuickItem* i) {
            return body->isAncestorOf(i) && i->isVisible() && i->property("text").toString().contains(words);
        });
    };
    // Reports false if the row does not appear or the header does not take the item's title. The
    // list has to be showing when it is called.
    const auto open = [&](const QString& title) {
        QQuickItem* row = app.waitForItem([&](QQuickItem* i) {
            return sheet->isAncestorOf(i) && AppWindowDriver::hasText(i, title) && i->isVisible();
        });
        if (!row)
            return false;
        app.click(row);
        return app.waitUntil([&] { return headerTitle(app) == title; });
    };

    ASSERT_TRUE(open(u"Ship"_s));
    EXPECT_TRUE(app.waitUntil([&] { return bodyHas(u"morning"_s); })) << "Ship's page shows another body";
    EXPECT_FALSE(bodyHas(u"Monday"_s));

    QQuickWindow* window = app.window();
    window->resize(600, 800);
    // Gives the narrower layout time to take effect. The title is expected to stay the same, so
    // reading it too early would prove nothing.
    app.settle();
    EXPECT_EQ(headerTitle(app), u"Ship"_s) << "narrowed, the sheet left the item's page";
    EXPECT_TRUE(app.waitUntil([&] { return bodyHas(u"morning"_s); }));
    QQuickItem* page = app.waitForShown(u"listItemDetailPage"_s);
    ASSERT_TRUE(page);
    // The page may still be sliding in from the trailing edge: it comes to rest inside the window.
    const auto pageRight = [&] { return page->mapRectToScene(page->boundingRect()).right(); };
    EXPECT_TRUE(app.waitUntil([&] { return pageRight() <= window->width(); }))
        << "the item's page runs past the narrowed window: " << pageRight();
    // Aims 4 in from the left and 4 up from the bottom, which is (4, 796) in a window of 600 by
    // 800, a corner outside the sheet.
    app.click(QPointF(4, window->height() - 4), Qt::RightButton);
    app.settle(std::chrono::milliseconds(200));
    EXPECT_TRUE(app.shownMenus().isEmpty()) << "a right click beside the sheet opened a menu";
    EXPECT_EQ(headerTitle(app), u"Ship"_s);

    QQuickItem* back = app.waitForShown(u"detailBackButton"_s);
    ASSERT_TRUE(back);
    app.click(back);
    // The list has to be back before another row is looked up, since open searches for rows within
    // the sheet.
    ASSERT_TRUE(app.waitUntil([&] { return headerTitle(app) == u"Release checklist"_s; }));
    ASSERT_TRUE(open(u"Freeze features"_s));
    EXPECT_TRUE(app.waitUntil([&] { return bodyHas(u"Monday"_s); }))
        << "Freeze features' page shows another body";
    // "morning" belongs to Ship's body, so finding it here would mean that the earlier item's text
    // had stayed on the page.
    EXPECT_FALSE(bodyHas(u"morning"_s));

    // Runs last so that it covers the whole test, including the resize and both pages. Only PUT
    // and PATCH count as writing the cell; a POST that names it, such as the notice sent on
    // opening, is allowed.
    for (const auto& r : app.server().server().requests())
        EXPECT_FALSE((r.method == "PUT" || r.method == "PATCH") && r.path.contains(u"a-launch-tasks"_s))
            << r.method.toStdString() << " " << r.path.toStdString();
}
