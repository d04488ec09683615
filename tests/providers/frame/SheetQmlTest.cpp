// The add-to-scene sheet drawn offscreen over the fake server: a provider tile opens its page, a row
// click makes a cell, the Back button returns to the catalogue, and nothing warns on the way.
#include "support/ProviderStage.h"

#include "kit/KitFixture.h"
#include "providers/browser/AssetBrowserModel.h"
#include "support/qml/QmlClicks.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers::testing {
namespace {

using tarvik::testing::click;
using tarvik::testing::findNamed;

// Walks one user's path through the real sheet and its model, with providers and items served by
// the fake routes. Clicks go to items found by object name, and their effects are read from three
// sides: the QML items, the browser's navigation path and the host's callback. Pages slide and
// data arrives later, so a wait stands between a click and whatever depends on its outcome. The
// steps build on each other: the page opened first is the one whose rows are added, refused
// deletion and finally left.
TEST(AssetBrowserSheetQmlTest, ATileOpensItsPageWhoseRowsAddCells) {
    kit::testing::KitFixture kit;
    ProviderStage stage;
    stage.routes.setProviders(json::parse(R"([
      {"id": "notes", "name": "Note", "icon": "doc.text", "color": "#7C5CFF", "requiresConnection": false,
       "connected": true, "assetTypes": [], "addAction": {"kind": "create", "assetType": "tarvik/note"}},
      {"id": "markets", "name": "Markets", "icon": "chart.bar", "color": "#27AE60", "requiresConnection": false,
       "connected": true, "assetTypes": [{"id": "market", "name": "Market", "icon": "chart.bar",
         "cellDisplay": {"accessory": {"key": "prices", "type": "odds"}}, "crud": {"delete": {"confirm": "Sure?"}}},
         {"id": "stat", "name": "Stat", "icon": "number"}]}])")
                                  .as_array());
    stage.routes.setItems(u"markets"_s, u"market"_s,
                          json::parse(R"([
      {"id": "m1", "name": "Launch ships", "metadata": {"prices": "Yes: 62%, No: 38%"}},
      {"id": "m2", "name": "Beta grows"}])")
                              .as_array());
    std::vector<QString> added;
    AssetBrowserHost host;
    host.scene = ProviderStage::scene();
    host.onAssetAdded = [&](const model::Asset& c) { added.push_back(c.id); };
    // Declared before the QML harness, so it is destroyed after it and the sheet never outlives
    // the model it is bound to.
    AssetBrowserModel browser(stage.services(), std::move(host));

    tarvik::testing::QmlHarness qml;
    // The browser is a required property, so it has to be handed over at creation; without it the
    // host item could not be created.
    QQuickItem* root = qml.create(u"import QtQuick\nimport Tarvik.Providers\n"
                                  "Item { id: host; width: 820; height: 680\n"
                                  "  required property AssetBrowserModel browser\n"
                                  "  AssetBrowserSheet { browser: host.browser } }"_s,
                                  {{u"browser"_s, QVariant::fromValue(&browser)}});
    ASSERT_TRUE(root) << qml.errors().toStdString();
    QQuickItem* top = qml.window().contentItem();
    ASSERT_TRUE(waitUntil([&] { return findNamed(top, u"tile_markets"_s) != nullptr; }));
    click(qml, findNamed(top, u"tile_markets"_s));
    ASSERT_TRUE(waitUntil([&] { return findNamed(top, u"itemRow_m1"_s) != nullptr; }));
    // The page has slid in (the stack takes no clicks while it moves).
    QQuickItem* stack = findNamed(top, u"browserStack"_s);
    ASSERT_TRUE(waitUntil([&] { return !stack->property("busy").toBool(); }));
    QQuickItem* row = findNamed(top, u"itemRow_m1"_s);
    // The market type shows its prices metadata as an odds accessory, and m1 carries that key, so
    // its row must have the bar.
    EXPECT_TRUE(findNamed(row, u"oddsBar"_s));
    click(qml, row);
    ASSERT_TRUE(waitUntil([&] { return added.size() == 1; }));
    // The host hears of the new cell first; the row's own mark is waited for separately, as it may
    // follow later.
    ASSERT_TRUE(waitUntil([&] { return row->property("added").toBool(); }));

    // Delete asks first.
    click(qml, findNamed(findNamed(top, u"itemRow_m2"_s), u"rowDelete"_s));
    ASSERT_TRUE(waitUntil([&] { return findNamed(top, u"alertConfirm"_s) != nullptr; }));
    click(qml, findNamed(top, u"alertCancel"_s));
    ASSERT_TRUE(waitUntil([&] { return findNamed(top, u"alertConfirm"_s) == nullptr; }));
    // Cancelling must leave the server untouched, so no crud request may have been posted.
    EXPECT_TRUE(stage.server.requestsTo("POST", u"/api/providers/:id/crud"_s).isEmpty());

    // The second type's chip, then back to the catalogue.
    click(qml, findNamed(top, u"typeChip_stat"_s));
    // Changing the type stays on the same page: the path still holds the provider alone, and one
    // Back is enough to empty it.
    EXPECT_EQ(browser.navigationPath(), QStringList{u"markets"_s});
    click(qml, tarvik::testing::findText(top, u"Back"_s));
    ASSERT_TRUE(waitUntil([&] { return !stack->property("busy").toBool(); }));
    ASSERT_TRUE(waitUntil([&] { return findNamed(top, u"itemRow_m1"_s) == nullptr; }));
    EXPECT_TRUE(browser.navigationPath().isEmpty());
    qml.render();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::providers::testing
