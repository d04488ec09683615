// The add-to-scene sheet in the real window: the scene's plus opens the catalogue, a quick-add tile
// makes a note, a provider tile opens its page, a tap on a row adds the item as a cell and a second
// tap takes it out, a delete asks first, and a provider sign-in that comes back reloads the list.

#include "AppWindowDriver.h"

#include "shell/entry/LinkHandler.h"
#include "shell/entry/ShellApplication.h"
#include "shell/program/AppProgram.h"

#include <QQuickItem>
#include <QUrl>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::AppWindowDriver;

namespace {

QQuickItem* named(AppWindowDriver& app, const QString& name) {
    return app.waitForItem([name](QQuickItem* i) { return i->objectName() == name && i->isVisible(); });
}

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
    QQuickItem* plus = named(app, u"addToSceneButton"_s);
    if (!plus) {
        ADD_FAILURE() << "no add button";
        return false;
    }
    app.click(plus);
    return named(app, u"tile_markets"_s) != nullptr;
}

// Opens the provider's page from its tile and waits until it has slid in and lists `row`.
QQuickItem* openProvider(AppWindowDriver& app, const QString& tile, const QString& row) {
    app.click(named(app, tile));
    QQuickItem* found = named(app, row);
    QQuickItem* stack = named(app, u"browserStack"_s);
    if (!found || !stack || !app.waitUntil([stack] { return !stack->property("busy").toBool(); }))
        return nullptr;
    return found;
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
    QQuickItem* calendar = named(app, u"tile_google-calendar"_s);
    ASSERT_TRUE(calendar);
    EXPECT_DOUBLE_EQ(calendar->opacity(), 0.75);
    EXPECT_DOUBLE_EQ(named(app, u"tile_github"_s)->opacity(), 1.0);

    app.click(named(app, u"tile_tarvik"_s));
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
    EXPECT_TRUE(named(app, u"tile_markets"_s));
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
    app.click(named(app, u"alertConfirm"_s));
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
    app.click(named(app, u"tile_google-calendar"_s));
    QQuickItem* stack = named(app, u"browserStack"_s);
    ASSERT_TRUE(stack);
    ASSERT_TRUE(app.waitUntil([stack] { return !stack->property("busy").toBool(); }));
    QQuickItem* create = named(app, u"createEntry"_s);
    ASSERT_TRUE(create) << "the account list has no create entry";
    EXPECT_TRUE(
        app.waitForItem([](QQuickItem* i) { return AppWindowDriver::hasText(i, u"Connect account"_s); }));
    app.click(create);
    EXPECT_TRUE(named(app, u"oauthConnectButton"_s)) << "the sign-in sheet did not open";
}
