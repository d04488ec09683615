/*
 * Registers the pictures of the provider sheet: the catalogue, its loading and failure states, and
 * the provider pages with their rows, prompts and alerts. Each screen is kept as a function that,
 * when run, builds a fake server with shared sample data, makes the browser model over it and
 * opens the sheet in a small piece of QML. A screen's Setup changes the server before the model
 * exists, then acts on the shown sheet by script and on the model by callback. Those steps run on
 * fixed delays, and the settle time has to outlast them. The sample providers, cells and items
 * refer to each other by id, so they must be changed together.
 */
#include "support/ProviderStage.h"
#include "support/screens/ScreenRegistry.h"

#include "providers/ProviderPages.h"
#include "providers/browser/AssetBrowserModel.h"
#include "providers/items/ProviderBrowseModel.h"

#include <QQuickItem>
#include <QTimer>

namespace tarvik::testing {

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using providers::testing::ProviderStage;
namespace json = boost::json;

namespace {

// The widths lie on either side of 600, the limit below which add() makes the sheet compact.
const QSize regular(820, 680);
const QSize compact(420, 680);

// The sample providers cover the kinds of tile: three with an "addAction" that act at once, others
// with types to browse, one not connected and one with a very long name. Type ids and the metadata
// keys under "cellDisplay" must match those in seedItems().
json::array providerList() {
    return json::parse(R"([
      {"id": "notes", "name": "Note", "icon": "doc.text", "color": "#7C5CFF", "requiresConnection": false,
       "connected": true, "assetTypes": [], "addAction": {"kind": "create", "assetType": "tarvik/note"}},
      {"id": "files", "name": "File", "icon": "doc.badge.plus", "color": "#2D9CDB", "requiresConnection": false,
       "connected": true, "assetTypes": [], "addAction": {"kind": "pick-file"}},
      {"id": "views", "name": "Build a View", "icon": "wand.and.stars", "color": "#F2994A",
       "requiresConnection": false, "connected": true, "assetTypes": [], "addAction": {"kind": "build"}},
      {"id": "markets", "name": "Markets", "icon": "chart.line.uptrend.xyaxis", "color": "#27AE60",
       "requiresConnection": false, "connected": true, "assetTypes": [
         {"id": "market", "name": "Market", "icon": "chart.bar",
          "cellDisplay": {"subtitle": "status", "accessory": {"key": "prices", "type": "odds"}},
          "crud": {"create": {"method": "form", "instant": true}, "edit": {}, "delete": {"confirm": "Delete this market for everyone?"}}},
         {"id": "stat", "name": "Stat", "icon": "number",
          "cellDisplay": {"accessory": {"key": "share", "type": "percent"}}},
         {"id": "tag", "name": "Tag", "icon": "tag", "cellDisplay": {"accessory": {"key": "count", "type": "badge"}}}]},
      {"id": "wiki", "name": "Wiki", "icon": "book.closed", "color": "#9B51E0", "requiresConnection": false,
       "connected": true, "assetTypes": [{"id": "database", "name": "Database", "icon": "tablecells"},
         {"id": "page", "name": "Page", "icon": "doc.text", "parentType": "wiki.database", "groupByParent": true}]},
      {"id": "gh", "name": "GitHub", "icon": "chevron.left.forwardslash.chevron.right", "color": "#24292F",
       "requiresConnection": true, "connected": false, "authType": "oauth", "assetTypes": [
         {"id": "repository", "name": "Repository", "icon": "folder", "hasSearch": true,
          "crud": {"create": {"method": "form"}}},
         {"id": "issue", "name": "Issue", "icon": "exclamationmark.circle", "parentType": "repository"},
         {"id": "account", "name": "Account", "icon": "person.crop.circle",
          "crud": {"create": {"method": "oauth"}, "edit": {}, "delete": {}}}]},
      {"id": "calendar", "name": "Calendar", "icon": "calendar", "color": "#4285F4", "requiresConnection": true,
       "connected": true, "logoUrl": "https://logos.example/calendar.png", "assetTypes": []},
      {"id": "weather", "name": "Weather Stations of the Northern Coast", "icon": "cloud.sun", "color": "#56CCF2",
       "requiresConnection": false, "connected": true, "assetTypes": []}
    ])")
        .as_array();
}

// A cell without `external` gets no "externalId" key at all, so it stands for no provider item.
json::object cell(const char* id, const char* name, const char* type, const char* external = nullptr) {
    json::object c{{"id", id},
                   {"name", name},
                   {"description", ""},
                   {"type", type},
                   {"created_at", "2026-12-01T09:00:00.000Z"}};
    if (external)
        c["externalId"] = external;
    return c;
}

// The scene's cells, some of them items of the providers above.
json::array sceneCells() {
    // The external ids tie these cells to the sample items. "mkt-launch" makes that market's row
    // show as added, and the two databases are the parents offered for the wiki's pages.
    return json::array{cell("c1", "Launch notes", "tarvik/note"),
                       cell("c2", "Launch ships before March", "markets/market", "mkt-launch"),
                       cell("c3", "Handbook", "wiki/database", "db-handbook"),
                       cell("c4", "Roadmap", "wiki/database", "db-roadmap")};
}

// Fills the routes that the screens share. add() calls it before the screen's own server function,
// so a screen can replace any of these answers.
void seedItems(tarvik::testing::ProviderRoutes& routes) {
    // Each market shows another row: prices with two entries give a bar, the single "Yes: 80%"
    // gives text. The second item has no "status", so its description becomes the subtitle. The
    // third is protected and cannot be deleted.
    routes.setItems(u"markets"_s, u"market"_s,
                    json::parse(R"([
      {"id": "mkt-launch", "name": "Launch ships before March", "metadata": {"prices": "Yes: 62%, No: 38%", "status": "Open until 1 March"}},
      {"id": "mkt-beta", "name": "Beta reaches a thousand people", "description": "Counted on the first of the month", "metadata": {"prices": "Yes: 35%, No: 65%"}},
      {"id": "mkt-price", "name": "Price stays the same", "thumbnailUrl": "file:///etc/passwd", "metadata": {"prices": "Yes: 80%", "status": "Closed", "protected": "true"}}
    ])")
                        .as_array());
    // Percent accessories drop the fraction and add a missing sign: "41.8%" shows as 41% and "12"
    // as 12%.
    routes.setItems(u"markets"_s, u"stat"_s,
                    json::parse(R"([
      {"id": "s1", "name": "Returning visitors", "metadata": {"share": "41.8%"}},
      {"id": "s2", "name": "Sign-ups from the newsletter", "metadata": {"share": "12"}}])")
                        .as_array());
    routes.setItems(u"markets"_s, u"tag"_s,
                    json::parse(R"([
      {"id": "t1", "name": "urgent", "metadata": {"count": "12"}, "parentName": "Inbox"}])")
                        .as_array());
    // Two pages belong to one account and one to another, which gives two sections. The parent ids
    // are the external ids of the database cells in sceneCells().
    routes.setItems(u"wiki"_s, u"page"_s,
                    json::parse(R"([
      {"id": "pg-onboarding", "name": "Onboarding", "accountId": "ws-team", "accountName": "Team space", "parentId": "db-handbook", "parentName": "Handbook"},
      {"id": "pg-holidays", "name": "Holidays", "accountId": "ws-team", "accountName": "Team space", "parentId": "db-handbook", "parentName": "Handbook"},
      {"id": "pg-q1", "name": "Q1 goals", "accountId": "ws-product", "accountName": "Product space", "parentId": "db-roadmap", "parentName": "Roadmap"}
    ])")
                        .as_array());
    // No items, no account list, and the mark that a connection is needed: the page shows its
    // connect prompt.
    routes.setItems(u"gh"_s, u"repository"_s, json::array(), std::nullopt, true);
    routes.setItems(u"gh"_s, u"account"_s,
                    json::parse(R"([
      {"id": "gh:acc-ada", "name": "ada-lovelace"}, {"id": "gh:acc-team", "name": "tarvik-team"}])")
                        .as_array());
}

// One screen: a stage whose server answers for the sheet, the sheet over a plain window, and what
// `after` does to its model once it shows.
struct Setup {
    // Unset, the sheet opens on the catalogue; with an id it opens on that provider's page.
    std::optional<QString> initial;
    // Runs after the shared data is in place and before the model is made, so its routes already
    // hold for the first request.
    std::function<void(ProviderStage&)> server;
    std::function<void(providers::AssetBrowserModel&)> after;
    // Pasted into a QML signal handler, where `sheet` is known. It must be complete JavaScript
    // statements with balanced braces, or the whole component fails to load.
    QString script; // run on the sheet once it shows
};

void add(ScreenRegistry& registry, const QString& name, const QString& summary, QSize size, bool dark,
         Setup setup) {
    // Captures by value, since the function runs after add() has returned and its parameters are
    // gone.
    registry.add(
        {name, summary, size, [=](ScreenStage& stage) {
             stage.setDark(dark);
             // Kept by the stage, because the model made below works through this server's
             // services for as long as the screen is up.
             auto* server = stage.keep(std::make_unique<ProviderStage>());
             server->routes.setProviders(providerList());
             server->routes.setSceneCells(u"s1"_s, sceneCells());
             seedItems(server->routes);
             if (setup.server)
                 setup.server(*server);
             providers::AssetBrowserHost host;
             host.scene = ProviderStage::scene();
             host.initialProviderId = setup.initial;
             // The sheet's follow-ups lead out of it, and here there is nothing around it to take
             // them, so they are ignored.
             host.onFollowUp = [](providers::AssetBrowserFollowUp, const std::optional<model::Asset>&) {};
             auto* browser = stage.keep(
                 std::make_unique<providers::AssetBrowserModel>(server->services(), std::move(host)));
             // The component is put together as text: the model comes in as a required property,
             // so it has to be in the map given at creation, and compact is written in as a
             // literal, "true" for 420 and "false" for 820. The timer runs the script once, 250 ms
             // after it starts.
             stage.create(u"import QtQuick\nimport Tarvik.Kit\nimport Tarvik.Providers\n"
                          "Rectangle { id: host; color: TKPalette.secondaryBackground\n"
                          "  required property AssetBrowserModel browser\n"
                          "  AssetBrowserSheet { id: sheet; browser: host.browser; compact: "_s +
                              (size.width() < 600 ? u"true"_s : u"false"_s) +
                              u" }\n"
                              "  Timer { interval: 250; running: true; onTriggered: { "_s +
                              setup.script + u" } } }"_s,
                          {{u"browser"_s, QVariant::fromValue(browser)}});
             // Passing `browser` as context drops the call if the model is destroyed within the
             // half second. The function is copied into the lambda because it is used after this
             // one has ended.
             if (setup.after)
                 QTimer::singleShot(500, browser, [browser, after = setup.after] { after(*browser); });
             // Longer than both delays: the script runs at about 250 ms and the callback at about
             // 500 ms, which leaves some 400 ms for their results to show. A later step would need
             // a longer settle time.
             stage.setSettle(900ms);
         }});
}

// Registers a light and a dark screen from one Setup. Each gets its own copy, and the dark one has
// "-dark" added to its name.
void addBoth(ScreenRegistry& registry, const QString& name, const QString& summary, QSize size, Setup setup) {
    add(registry, name, summary, size, false, setup);
    add(registry, name + u"-dark"_s, summary + u", dark"_s, size, true, setup);
}

// The page shown at the root of the sheet, and a script that works on it.
QString onPage(const QString& body) {
    // Finds the page by its place in the sheet's item tree, so a change to the sheet's layout can
    // break each script built here. It works only where a provider page is at the root, so these
    // screens also name an initial provider.
    return u"const page = sheet.contentItem.children[1].currentItem.item.page; "_s + body;
}

} // namespace

// The braces fill Setup by position: initial provider, server, callback, script. An empty pair
// keeps the default for that place.
void addProviderScreens(ScreenRegistry& registry) {
    addBoth(registry, u"providers-catalogue"_s,
            u"The catalogue: quick-add and provider tiles, a faded tile with its badge"_s, regular, {});
    add(registry, u"providers-catalogue-compact"_s, u"The catalogue in a narrow window"_s, compact, false,
        {});
    addBoth(registry, u"providers-catalogue-busy"_s, u"A quick-add tile whose note is being made"_s, regular,
            {std::nullopt,
             [](ProviderStage& s) {
                 // Nothing in this function opens the gate, so the request stays unanswered and
                 // the tile stays busy while the picture is taken. The handler holds its own copy
                 // of the gate, which therefore lives as long as the route.
                 auto gate = s.server.gate();
                 s.server.route("POST", u"/api/scenes/:id/assets"_s, [gate](const Request&) {
                     gate->wait();
                     return Response::empty(500);
                 });
             },
             [](providers::AssetBrowserModel& b) { b.tapTile(u"notes"_s); },
             {}});
    addBoth(
        registry, u"providers-catalogue-search"_s, u"A search with Your Cells and Providers"_s, regular,
        {std::nullopt, {}, [](providers::AssetBrowserModel& b) { b.setProviderSearchText(u"mar"_s); }, {}});
    // Replaces the list that add() has just set. The sheet stays in its loading state because the
    // handler waits at the gate before it can answer.
    addBoth(registry, u"providers-loading"_s, u"The sheet while the providers load"_s, regular,
            {std::nullopt,
             [](ProviderStage& s) {
                 auto gate = s.server.gate();
                 s.server.route("GET", u"/api/providers"_s, [gate](const Request&) {
                     gate->wait();
                     return Response::json(json::array());
                 });
             },
             {},
             {}});
    // The failure is in the provider list itself, so there is no catalogue to fall back on.
    addBoth(registry, u"providers-error"_s, u"The providers could not be loaded"_s, regular,
            {std::nullopt,
             [](ProviderStage& s) {
                 s.server.respond("GET", u"/api/providers"_s, Response::error(500, u"down"_s));
             },
             {},
             {}});
    // Reports the failed import to the model directly; no file is chosen and nothing is uploaded.
    addBoth(registry, u"providers-upload-failed"_s, u"The Upload failed alert"_s, regular,
            {std::nullopt,
             {},
             [](providers::AssetBrowserModel& b) { b.fileImportFailed(u"The file is no longer there."_s); },
             {}});

    // Provider pages.
    addBoth(
        registry, u"providers-page-markets"_s,
        u"Type chips, rows added and not, subtitle, odds bar and text, a protected row, the create entry"_s,
        regular, {u"markets"_s, {}, {}, {}});
    add(registry, u"providers-page-markets-compact"_s, u"A provider page in a narrow window"_s, compact,
        false, {u"markets"_s, {}, {}, {}});
    // The page opens on its first type, "market", and the script then moves it to "stat".
    addBoth(registry, u"providers-page-percent"_s, u"Rows with percent accessories"_s, regular,
            {u"markets"_s, {}, {}, onPage(u"page.selectedAssetTypeId = 'stat';"_s)});
    add(registry, u"providers-page-badge"_s, u"A row with a badge and a parent line"_s, regular, false,
        {u"markets"_s, {}, {}, onPage(u"page.selectedAssetTypeId = 'tag';"_s)});
    // The crud route is held, so the create stays pending. The market type is marked "instant", so
    // startCreate() sends its request at once and opens no form that would cover the list.
    add(registry, u"providers-page-busy"_s, u"A row's busy mark and the create entry's spinner"_s, regular,
        false,
        {u"markets"_s,
         [](ProviderStage& s) {
             auto gate = s.server.gate();
             s.server.route("POST", u"/api/providers/:id/crud"_s, [gate](const Request&) {
                 gate->wait();
                 return Response::empty(500);
             });
         },
         {},
         onPage(u"page.tapItem('mkt-beta'); page.startCreate();"_s)});
    addBoth(registry, u"providers-page-grouped"_s, u"Items in sections by account, with the parent chips"_s,
            regular, {u"wiki"_s, {}, {}, onPage(u"page.selectedAssetTypeId = 'page';"_s)});
    // Needs no script: the provider is marked as not connected, and the shared answer for its
    // first type asks for a connection.
    addBoth(registry, u"providers-page-connect"_s, u"A provider that needs an account: the connect entry"_s,
            regular, {u"gh"_s, {}, {}, {}});
    // Sets the repository answer again without the connection mark; otherwise the prompt would
    // take the place of the empty text. The script sets only the search text and submits nothing.
    add(registry, u"providers-page-search"_s, u"A search placeholder and a search with no result"_s, regular,
        false,
        {u"gh"_s,
         [](ProviderStage& s) { s.routes.setItems(u"gh"_s, u"repository"_s, json::array()); },
         {},
         onPage(u"page.searchText = 'zebra';"_s)});
    // The wiki's first type, "database", has no "hasSearch", so the field is worded as a filter.
    add(registry, u"providers-page-filter"_s, u"The filter placeholder of a type without server search"_s,
        regular, false, {u"wiki"_s, {}, {}, {}});
    // The sample scene has no cell of the repository type, so an issue has no parent to choose.
    addBoth(registry, u"providers-page-prompt-add"_s, u"The prompt to add the parent type first"_s, regular,
            {u"gh"_s, {}, {}, onPage(u"page.selectedAssetTypeId = 'issue';"_s)});
    // The shared scene holds two databases that would be offered as parents. Emptying it leaves
    // the page type without one.
    add(registry, u"providers-page-prompt-select"_s, u"The prompt to select a database first"_s, regular,
        false,
        {u"wiki"_s,
         [](ProviderStage& s) { s.routes.setSceneCells(u"s1"_s, json::array()); },
         {},
         onPage(u"page.selectedAssetTypeId = 'page';"_s)});
    addBoth(registry, u"providers-page-accounts"_s,
            u"The account list with Edit and Delete and the create entry"_s, regular,
            {u"gh"_s,
             [](ProviderStage& s) {
                 s.routes.setItems(u"gh"_s, u"account"_s,
                                   json::parse(R"([
                {"id": "gh:acc-ada", "name": "ada-lovelace"}, {"id": "gh:acc-team", "name": "tarvik-team"}])")
                                       .as_array());
             },
             {},
             onPage(u"page.selectedAssetTypeId = 'account';"_s)});
    // The body has "items" beside its error, so it can be read as an answer and the server's own
    // text is shown. Without that key the general message would appear.
    add(registry, u"providers-page-error"_s, u"The error line over the last items"_s, regular, false,
        {u"wiki"_s,
         [](ProviderStage& s) {
             s.routes.setBrowseAnswer(u"wiki"_s, u"database"_s, 500,
                                      json::object{{"items", json::array()}, {"error", "Token revoked"}});
         },
         {},
         {}});
    add(registry, u"providers-page-empty"_s, u"An empty list"_s, regular, false, {u"wiki"_s, {}, {}, {}});
    // The market type has a confirmation text, so deleteRow() opens the question here and sends
    // nothing until it is answered.
    addBoth(registry, u"providers-confirm-delete"_s, u"The Confirm Delete alert"_s, regular,
            {u"markets"_s, {}, {}, onPage(u"page.deleteRow('mkt-beta');"_s)});
}

} // namespace tarvik::testing
