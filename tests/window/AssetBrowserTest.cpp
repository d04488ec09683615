// The add-to-scene sheet in the real window: the scene's plus opens the catalogue, a quick-add tile
// makes a note, a provider tile opens its page, a tap on a row adds the item as a cell and a second
// tap takes it out, a delete asks first, and a provider sign-in that comes back reloads the list.
// The File tile's picker uploads the chosen file as a file cell. The job page shows the sheet an add
// link asks for while the job is open, and the model subscriptions open it on the chosen provider's
// page.

#include "AppWindowDriver.h"

#include "navigation/NavigationCoordinator.h"
#include "program/AppProgram.h"
#include "shell/entry/LinkHandler.h"
#include "shell/entry/ShellApplication.h"
#include "shell/entry/ShellServices.h"
#include "store/DataStore.h"

#include <QFile>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

boost::json::object bodyOf(const tarvik::testing::Request& request) {
    return boost::json::parse(std::string_view(request.body.constData(), std::size_t(request.body.size())))
        .as_object();
}

// Opens the scene and its sheet, and waits for the catalogue's tiles.
bool openCatalogue(AppWindowDriver& app) {
    if (!app.openScene(u"Launch plan"_s)) {
        ADD_FAILURE() << "the scene did not open";
        return false;
    }
    QQuickItem* plus = app.waitForItem(u"addToSceneButton"_s);
    if (!plus) {
        ADD_FAILURE() << "no add button";
        return false;
    }
    app.click(plus);
    return app.waitForItem(u"tile_markets"_s) != nullptr;
}

// Opens the provider's page from its tile and waits until it has slid in and lists `row`.
QQuickItem* openProvider(AppWindowDriver& app, const QString& tile, const QString& row) {
    app.click(app.waitForItem(tile));
    QQuickItem* found = app.waitForItem(row);
    QQuickItem* stack = app.waitForItem(u"browserStack"_s);
    if (!found || !stack || !app.waitUntil([stack] { return !stack->property("busy").toBool(); }))
        return nullptr;
    return found;
}

// Whether the item is drawn by the picker (the file dialog's own popup).
bool inFileDialog(QQuickItem* item) {
    for (QQuickItem* i = item; i; i = i->parentItem()) {
        for (QObject* o : {static_cast<QObject*>(i), i->parent()})
            if (o && QByteArray(o->metaObject()->className()).contains("FileDialog"))
                return true;
    }
    return false;
}

} // namespace

TEST(AppWindowAssetBrowser, AQuickAddTileMakesANoteAndTheSheetCloses) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openCatalogue(app)) << "the catalogue did not show";
    auto& server = app.server().server();
    EXPECT_FALSE(server.requestsTo("GET", u"/api/scenes/:id/assets"_s).isEmpty());
    EXPECT_EQ(server.requestsTo("GET", u"/api/providers"_s).last().queryValue(u"orgId"_s), u"w-studio"_s);
    // A provider that still needs an account is drawn with its badge.
    QQuickItem* calendar = app.waitForItem(u"tile_google-calendar"_s);
    ASSERT_TRUE(calendar);
    EXPECT_DOUBLE_EQ(calendar->opacity(), 0.75);
    EXPECT_DOUBLE_EQ(app.waitForItem(u"tile_github"_s)->opacity(), 1.0);

    app.click(app.waitForItem(u"tile_tarvik"_s));
    ASSERT_TRUE(
        app.waitUntil([&] { return !server.requestsTo("POST", u"/api/scenes/:id/assets"_s).isEmpty(); }));
    const auto body = bodyOf(server.requestsTo("POST", u"/api/scenes/:id/assets"_s).last());
    EXPECT_EQ(body.at("type"), "tarvik/note");
    EXPECT_EQ(body.at("name"), "New note");
    EXPECT_EQ(body.at("view_config").at("widget_rows"), 1);
    EXPECT_TRUE(app.waitUntil([&] { return app.findItem(u"tile_markets"_s) == nullptr; }))
        << "the sheet stayed open";
}

TEST(AppWindowAssetBrowser, ARowTapAddsTheItemAndASecondTapTakesItOut) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openCatalogue(app));
    QQuickItem* row = openProvider(app, u"tile_markets"_s, u"itemRow_mkt-beta"_s);
    ASSERT_TRUE(row) << "the provider page did not list its items";
    auto& server = app.server().server();
    EXPECT_EQ(server.requestsTo("GET", u"/api/providers/:id/browse"_s).last().queryValue(u"type"_s),
              u"market"_s);

    app.click(row);
    ASSERT_TRUE(app.waitUntil([&] { return row->property("added").toBool(); }))
        << "the row did not become added";
    const auto posts = server.requestsTo("POST", u"/api/scenes/:id/assets"_s);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(bodyOf(posts[0]).at("type"), "markets/market");
    EXPECT_EQ(bodyOf(posts[0]).at("externalId"), "mkt-beta");

    // The busy mark of the first tap must be gone before the row takes the next one.
    ASSERT_TRUE(app.waitUntil([&] { return !row->property("busy").toBool(); }));
    app.click(row);
    ASSERT_TRUE(app.waitUntil([&] { return !row->property("added").toBool(); })) << "the row stayed added";
    EXPECT_EQ(server.requestsTo("DELETE", u"/api/scenes/:id/assets/:asset"_s).size(), 1);

    // Back to the catalogue.
    ASSERT_TRUE(app.clickText(u"Back"_s));
    EXPECT_TRUE(app.waitForItem(u"tile_markets"_s));
}

TEST(AppWindowAssetBrowser, ADeleteAsksFirstAndThenGoesToTheProvider) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openCatalogue(app));
    QQuickItem* row = openProvider(app, u"tile_markets"_s, u"itemRow_mkt-beta"_s);
    ASSERT_TRUE(row);
    QQuickItem* remove = app.waitForItem([row](QQuickItem* i) {
        return i->objectName() == u"rowDelete"_s && i->isVisible() && row->isAncestorOf(i);
    });
    ASSERT_TRUE(remove);
    app.click(remove);
    ASSERT_TRUE(app.waitForItem(
        [](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Delete this market for everyone?"_s); }));
    auto& server = app.server().server();
    EXPECT_TRUE(server.requestsTo("POST", u"/api/providers/:id/crud"_s).isEmpty());
    app.click(app.waitForItem(u"alertConfirm"_s));
    ASSERT_TRUE(
        app.waitUntil([&] { return !server.requestsTo("POST", u"/api/providers/:id/crud"_s).isEmpty(); }));
    const auto body = bodyOf(server.requestsTo("POST", u"/api/providers/:id/crud"_s).last());
    EXPECT_EQ(body.at("operation"), "delete");
    EXPECT_EQ(body.at("itemId"), "mkt-beta");
    EXPECT_TRUE(app.waitUntil([&] { return app.findItem(u"itemRow_mkt-beta"_s) == nullptr; }));
}

TEST(AppWindowAssetBrowser, AProviderSignInThatComesBackReloadsTheProviders) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openCatalogue(app));
    auto& server = app.server().server();
    const int loads = server.requestsTo("GET", u"/api/providers"_s).size();
    tarvik::shell::LinkHandler* links = app.program().shell().links();
    ASSERT_TRUE(links);
    links->handleIncomingURL(u"tarvik://auth/github-linked"_s);
    EXPECT_TRUE(app.waitUntil([&] { return server.requestsTo("GET", u"/api/providers"_s).size() > loads; }));
}

TEST(AppWindowAssetBrowser, TheAccountEntryOpensTheProvidersSignInSheet) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openCatalogue(app));
    app.click(app.waitForItem(u"tile_google-calendar"_s));
    QQuickItem* stack = app.waitForItem(u"browserStack"_s);
    ASSERT_TRUE(stack);
    ASSERT_TRUE(app.waitUntil([stack] { return !stack->property("busy").toBool(); }));
    QQuickItem* create = app.waitForItem(u"createEntry"_s);
    ASSERT_TRUE(create) << "the account list has no create entry";
    EXPECT_TRUE(
        app.waitForItem([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Connect account"_s); }));
    app.click(create);
    EXPECT_TRUE(app.waitForItem(u"oauthConnectButton"_s)) << "the sign-in sheet did not open";
}

// The File tile opens the picker; the chosen file is uploaded to storage and becomes a file cell of
// the scene, and the sheet closes.
TEST(AppWindowAssetBrowser, TheFileTileUploadsTheChosenFileAsACell) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(openCatalogue(app));
    // The picker lists a folder of one file (a small folder: its listing ends well before the test).
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(u"brief.txt"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("hello");
    }
    // The picker goes with the sheet, which closes as soon as the cell is added: that can happen
    // before the wait below sees the picker hidden.
    QPointer<QObject> picker = app.window()->findChild<QObject*>(u"browserFilePicker"_s);
    ASSERT_TRUE(picker);
    picker->setProperty("currentFolder", QUrl::fromLocalFile(folder.path()));

    app.click(app.waitForItem(u"tile_files"_s));
    ASSERT_TRUE(app.waitUntil([picker] { return picker->property("visible").toBool(); }))
        << "the picker did not open";
    // The file in the picker's list, then its Open button.
    ASSERT_TRUE(app.clickText(u"brief.txt"_s)) << "the picker does not list the folder's file";
    ASSERT_TRUE(
        app.waitUntil([&] { return picker->property("selectedFile").toUrl() == QUrl::fromLocalFile(path); }));
    QQuickItem* open = app.waitForItem([&app](QQuickItem* i) {
        return i->inherits("QQuickAbstractButton") && i->property("text").toString() == u"Open"_s &&
               i->isVisible() && i->isEnabled() && app.isOnScreen(i) && inFileDialog(i);
    });
    ASSERT_TRUE(open) << "the picker has no Open button";
    app.click(open);
    ASSERT_TRUE(app.waitUntil([&picker] { return !picker || !picker->property("visible").toBool(); }))
        << "the picker stayed open";

    auto& dev = app.server();
    auto& server = dev.server();
    ASSERT_TRUE(dev.bucket().waitForUploads(1)) << "nothing was uploaded";
    EXPECT_EQ(dev.bucket().uploads().first().body, QByteArray("hello"));
    EXPECT_EQ(dev.bucket().uploads().first().contentType, QByteArray("text/plain"));
    ASSERT_TRUE(app.waitUntil([&] {
        const auto posts = server.requestsTo("POST", u"/api/scenes/:id/assets"_s);
        return !posts.isEmpty() && bodyOf(posts.last()).at("type") == "tarvik/file";
    })) << "no file cell was made";
    const auto body = bodyOf(server.requestsTo("POST", u"/api/scenes/:id/assets"_s).last());
    EXPECT_EQ(body.at("name"), "brief.txt");
    EXPECT_EQ(body.at("metadata").at("filename"), "brief.txt");
    EXPECT_EQ(body.at("metadata").at("size_bytes"), 5);
    EXPECT_TRUE(app.waitUntil([&] { return app.findItem(u"tile_markets"_s) == nullptr; }))
        << "the sheet stayed open";
}

// While a job's page is open, an add link for its scene opens the sheet over the job page (not the
// scene page's) on the provider it names; a cell added there goes into the scene, and Done closes it.
TEST(AppWindowAssetBrowser, TheJobPageShowsTheSheetAnAddLinkAsksFor) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    tarvik::shell::LinkHandler* links = app.program().shell().links();
    ASSERT_TRUE(links);
    auto& navigation = app.services().navigation();
    links->handleIncomingURL(u"tarvik://job/j-launch-notes?scene_id=s-launch&org_id=w-studio"_s);
    ASSERT_TRUE(app.waitUntil([&] { return navigation.persistedJobMatches(u"j-launch-notes"_s); }))
        << "the job did not open";
    app.settle(std::chrono::milliseconds(300));

    links->handleIncomingURL(u"tarvik://add/s-launch?org_id=w-studio&provider=markets"_s);
    QQuickItem* row = app.waitForItem(u"itemRow_mkt-beta"_s);
    ASSERT_TRUE(row) << "the sheet did not open on the provider's page";
    EXPECT_FALSE(navigation.pendingAssetBrowser().has_value());
    EXPECT_EQ(app.findItem(u"tile_markets"_s), nullptr) << "the catalogue opened instead";
    QQuickItem* stack = app.waitForItem(u"browserStack"_s);
    ASSERT_TRUE(stack && app.waitUntil([stack] { return !stack->property("busy").toBool(); }));

    auto& store = app.services().store();
    const auto holdsBeta = [&] {
        const auto cells = store.assets(u"s-launch"_s);
        return std::any_of(cells.begin(), cells.end(),
                           [](const auto& cell) { return cell.externalId == u"mkt-beta"_s; });
    };
    EXPECT_FALSE(holdsBeta());
    app.click(row);
    ASSERT_TRUE(app.waitUntil(holdsBeta)) << "the added cell is not in the scene";

    app.click(app.waitForItem(u"browserDone"_s));
    EXPECT_TRUE(app.waitUntil([&] { return app.findItem(u"itemRow_mkt-beta"_s) == nullptr; }))
        << "the sheet stayed open";
    // The job's page is still there: a second link opens the sheet again.
    links->handleIncomingURL(u"tarvik://add/s-launch?org_id=w-studio&provider=markets"_s);
    EXPECT_TRUE(app.waitForItem(u"itemRow_mkt-beta"_s));
}

// The agent picker's Model Subscriptions lead to a provider's page in the world's asset browser;
// closing it comes back to the lists.
TEST(AppWindowAssetBrowser, AModelSubscriptionOpensItsProvidersPage) {
    AppWindowDriver app;
    ASSERT_TRUE(app.start()) << app.failure().toStdString();
    ASSERT_TRUE(app.openScene(u"Launch plan"_s));
    QQuickItem* agent = app.waitForItem(u"composer.agent"_s);
    ASSERT_TRUE(agent) << "no agent button";
    app.click(agent);
    // The row's name shows whole in the popover.
    QQuickItem* title = app.waitForItem(u"subscriptionsRowTitle"_s);
    ASSERT_TRUE(title) << "no subscriptions row";
    ASSERT_TRUE(app.waitUntil([&] { return title->isVisible() && title->width() > 0; }));
    EXPECT_FALSE(title->property("truncated").toBool());
    EXPECT_GE(title->width(), title->implicitWidth());
    QQuickItem* row = app.findItem(u"subscriptionsRow"_s);
    ASSERT_TRUE(row);
    const auto inScene = [](QQuickItem* i) {
        return i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
    };
    EXPECT_TRUE(inScene(row).contains(inScene(title)));
    ASSERT_TRUE(app.clickText(u"Model Subscriptions"_s)) << "no subscriptions row";
    QQuickItem* option = app.waitForItem(u"subscription_anthropic"_s);
    ASSERT_TRUE(option) << "the subscriptions sheet did not open";
    app.settle(std::chrono::milliseconds(200));
    app.click(option);

    // No key yet: the account list offers the connection under its empty list.
    QQuickItem* connect = app.waitForItem(u"connectEntryBottom"_s);
    ASSERT_TRUE(connect) << "the provider's page did not show its connection entry";
    auto& server = app.server().server();
    EXPECT_EQ(server.requestsTo("GET", u"/api/providers"_s).last().queryValue(u"orgId"_s), u"w-studio"_s);

    app.click(app.waitForItem(u"browserDone"_s));
    EXPECT_TRUE(app.waitUntil([&] { return app.findItem(u"connectEntry"_s) == nullptr; }))
        << "the browser stayed open";
    QQuickItem* again = app.waitForItem(u"subscription_anthropic"_s);
    ASSERT_TRUE(again) << "the lists did not come back";

    // Chosen again, the entry opens the provider's key sheet.
    app.click(again);
    connect = app.waitForItem(u"connectEntryBottom"_s);
    ASSERT_TRUE(connect);
    app.click(connect);
    EXPECT_TRUE(app.waitForItem(u"apiKeyField"_s)) << "the connection sheet did not open";
}
