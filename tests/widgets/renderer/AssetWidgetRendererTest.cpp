/*
 * Drives the QML AssetWidgetRenderer through a QmlHarness and checks which view it loads and what
 * that view is given. A cell is built as JSON, set as the renderer's asset property, and the
 * harness is settled before the view is looked up by objectName, by type or through its
 * properties. One parameterised suite takes the payload kinds through two hosts; the remaining
 * tests cover reuse of views between cells, limits, selection, quick-add and reconnect. The tests
 * also require that QML logged no warnings, so a broken binding fails them even when the right
 * view appears.
 */
#include "kit/KitFixture.h"
#include "support/qml/DrawnTexts.h"
#include "support/qml/QmlHarness.h"
#include "widgets/common/WidgetViewModel.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QJSValue>
#include <QQuickItem>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// The members are JSON text placed after the fixed ones, without a comma at either end. The id is
// a1 for every cell, and the quick-add and reconnect tests read it back from the host. Text that
// does not parse comes back as an asset that is not valid, so that is left to the caller to check.
WidgetAsset cellWith(const QString& members) {
    const QString json = uR"({"id": "a1", "name": "Cell", "createdAt": "2026-01-01T00:00:00.000Z")"_s +
                         (members.isEmpty() ? QString() : u", "_s + members) + u"}"_s;
    return WidgetAsset::fromJson(json.toUtf8());
}

// Every payload kind reaches a route; kinds whose views are not in this build draw the simplified
// view (the update banner and the description), jobs and unknown payloads draw nothing. Each case is
// drawn twice: in a tile, whose height the host sets, and in the detail sheet's full content, where
// the renderer takes the height of what it draws.
struct RouteCase {
    // Also used as the suffix of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    const char* members; // of the cell object
    const char* route;   // objectName of the view the renderer loads
    const char* inner;   // objectName of the view a fallback draws under its banner, or nullptr
};

// Without this, GoogleTest would print the bytes of the struct, pointers included, in its
// messages. It is found by argument-dependent lookup, so it must stay in the namespace of
// RouteCase.
void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class RendererRoutes : public ::testing::TestWithParam<RouteCase> {};

// The hosts are UTF-16 literals, which is why they go through QString::fromUtf16 before use.
constexpr auto kTileHost = u"import QtQuick\nimport Tarvik.Widgets\nAssetWidgetRenderer { }";
// The Flickable has an asset property of its own and passes it on, so both hosts can be created
// with the same initial property. Only the renderer's width is bound; the content height follows
// the height it takes by itself, so a view without a usable height shows up here and not in the
// tile.
constexpr auto kSheetHost = u"import QtQuick\nimport Tarvik.Widgets\n"
                            u"Flickable { id: f; property widgetAsset asset; contentHeight: r.height\n"
                            u"  AssetWidgetRenderer { id: r; width: f.width; asset: f.asset;"
                            u" size: WidgetSize.Xlarge; fullContent: true } }";

// The same cell is loaded in the two hosts one after the other, each in a harness of its own, so
// that warnings and views of the first cannot count for the second.
TEST_P(RendererRoutes, LoadsTheKindsViewWithoutWarnings) {
    kit::testing::KitFixture kit;
    const WidgetAsset asset = cellWith(QString::fromUtf8(GetParam().members));
    ASSERT_TRUE(asset.valid()) << GetParam().members;
    // A fixture payload that does not read would quietly test the placeholder instead.
    if (QByteArrayView(GetParam().members).contains("widgetData")) {
        ASSERT_TRUE(asset.payload().valid()) << GetParam().members;
    }

    for (const auto* host : {kTileHost, kSheetHost}) {
        // The comparison is between pointers, which is enough because the loop's list holds copies
        // of these same two constants.
        SCOPED_TRACE(host == kTileHost ? "tile" : "sheet");
        tarvik::testing::QmlHarness qml(QSize(360, 400));
        QQuickItem* item = qml.create(QString::fromUtf16(host), {{u"asset"_s, QVariant::fromValue(asset)}});
        ASSERT_TRUE(item) << qml.errors().toStdString();
        // Views, bindings and layout have to come to rest before anything is looked up or drawn.
        qml.settle();
        EXPECT_FALSE(qml.render().isNull());

        const auto* view = item->findChild<QQuickItem*>(QString::fromUtf8(GetParam().route));
        ASSERT_TRUE(view) << "expected " << GetParam().route;
        // The search starts at the banner's view and not at the root, so the inner view must
        // really lie beneath it.
        if (GetParam().inner) {
            EXPECT_TRUE(view->findChild<QQuickItem*>(QString::fromUtf8(GetParam().inner)))
                << "expected " << GetParam().inner << " under the banner";
        }
        // Read last, so that it covers warnings from loading as well as from rendering.
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

// Besides one case for a kind, the list holds the edges: a cell with both payload and preview, a
// chart without series that still gets its chart view, and empty lists of events, pins and images
// that keep their own views. The unread type "gauge" comes three times, with items, with pairs and
// with neither, and only the first two have an inner view. The lambda at the end makes the test
// names readable, such as FallbackList in place of an index.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RendererRoutes,
    ::testing::Values(
        RouteCase{"NoPayload", R"("description": "")", "rendererPlaceholder", nullptr},
        RouteCase{"Preview", R"("previewData": {"head": "fix", "base": "main", "additions": 3, "deletions": 1,
                                "labels": ["bug", "ui"], "bodyPreview": "Fixes the grid"})",
                  "rendererPreview", nullptr},
        RouteCase{"PayloadWinsOverPreview",
                  R"("previewData": {"head": "a", "base": "b"},
                     "widgetData": {"type": "status", "state": "live", "message": "Up"})",
                  "rendererStatus", nullptr},
        RouteCase{"Status",
                  R"("widgetData": {"type": "status", "state": "expired", "message": "Token expired",
                               "details": [{"key": "Account", "value": "ops"}]})",
                  "rendererStatus", nullptr},
        RouteCase{"Table", R"("widgetData": {"type": "table", "headers": ["A", "B", "C"],
                                             "rows": [["1", "2", "3"], ["4", "5", "6"]]})",
                  "rendererTable", nullptr},
        RouteCase{"List", R"("widgetData": {"type": "list", "items": [{"id": "t1", "title": "A"}]})",
                  "rendererList", nullptr},
        RouteCase{"TodoList", R"("type": "tarvik/todolist",
                                 "widgetData": {"type": "list", "items": [{"title": "A", "externalId": "t1"}]})",
                  "rendererList", nullptr},
        RouteCase{"KeyValue", R"("widgetData": {"type": "key_value", "pairs": [{"key": "k", "value": "v"}]})",
                  "rendererKeyValue", nullptr},
        RouteCase{"Document", R"("widgetData": {"type": "document", "title": "T", "content": "x"})",
                  "rendererDocument", nullptr},
        RouteCase{"Web", R"("widgetData": {"type": "web", "url": "https://example.org"})", "rendererWeb",
                  nullptr},
        RouteCase{"Console", R"("widgetData": {"type": "console", "lines": []})", "rendererConsole", nullptr},
        RouteCase{"Chart", R"("widgetData": {"type": "chart", "chartType": "bar", "title": "T", "series": [
                                {"label": "s", "dataPoints": [{"x": 1, "y": 2}, {"x": 2, "y": 5}]}]})",
                  "rendererChart", nullptr},
        RouteCase{"ChartWithoutData", R"("widgetData": {"type": "chart", "chartType": "bar", "series": []})",
                  "rendererChart", nullptr},
        RouteCase{"Metric", R"("widgetData": {"type": "metric", "value": "1", "label": "L", "trend": "up",
                                              "sparkline": [1, 3, 2]})",
                  "rendererMetric", nullptr},
        RouteCase{"Calendar", R"("widgetData": {"type": "calendar", "events": []})", "rendererCalendar",
                  nullptr},
        RouteCase{"Map", R"("widgetData": {"type": "map", "pins": []})", "rendererMap", nullptr},
        RouteCase{"Image", R"("widgetData": {"type": "image", "url": "https://example.org/a.png"})",
                  "rendererImage", nullptr},
        RouteCase{"Video", R"("widgetData": {"type": "video", "url": "https://example.org/a.mp4"})",
                  "rendererVideo", nullptr},
        RouteCase{"Plan", R"("widgetData": {"type": "plan", "title": "P", "steps": [
                               {"id": "1", "label": "Draft", "status": "completed"}]})",
                  "rendererPlan", nullptr},
        RouteCase{"Gallery", R"("widgetData": {"type": "gallery", "images": []})", "rendererGallery",
                  nullptr},
        RouteCase{"Jobs", R"("widgetData": {"type": "jobs", "items": []})", "rendererEmpty", nullptr},
        RouteCase{"Scene3D", R"("widgetData": {"type": "scene_3d", "url": "https://example.org/a.glb"})",
                  "rendererScene3D", nullptr},
        RouteCase{"Record", R"("widgetData": {"type": "record", "title": "R",
                                              "pairs": [{"key": "Owner", "value": "Maya"}]})",
                  "rendererRecord", nullptr},
        RouteCase{"Kanban", R"("widgetData": {"type": "kanban", "columns": [
                                 {"key": "todo", "label": "To do", "items": [{"title": "Card"}]}]})",
                  "rendererKanban", nullptr},
        RouteCase{"FallbackList", R"("widgetData": {"type": "gauge", "items": [{"title": "A"}]})",
                  "rendererFallback", "rendererList"},
        RouteCase{"FallbackPairs",
                  R"("widgetData": {"type": "gauge", "pairs": [{"key": "k", "value": "v"}]})",
                  "rendererFallback", "rendererKeyValue"},
        RouteCase{"Unknown", R"("widgetData": {"type": "gauge"})", "rendererEmpty", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The first child item whose QML type is `type` (views without an objectName of their own).
QObject* childOfType(QObject* root, QLatin1StringView type) {
    for (QObject* child : root->findChildren<QObject*>())
        if (QLatin1StringView(child->metaObject()->className()).startsWith(type))
            return child;
    return nullptr;
}

// A property that is missing, or that holds something other than a function, reads as false.
bool callable(const QObject* view, const char* property) {
    return view->property(property).value<QJSValue>().isCallable();
}

// A renderer handed cell after cell, as a tile of a scrolled grid is: a cell of the kind it draws
// keeps its view, which shows the new cell; a cell of another kind, or with no payload, gets its own.
TEST(AssetWidgetRenderer, HandedAnotherCellKeepsItsViewForTheSameKind) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(360, 300));
    // Created without a cell, so that each step, the first included, arrives as a change to a
    // living renderer.
    QQuickItem* renderer = qml.create(QString::fromUtf16(kTileHost), {});
    ASSERT_TRUE(renderer) << qml.errors().toStdString();
    // The steps build on each other and their order matters: sameView compares with the step just
    // before. The status card returns after a placeholder, and it is then a new view because the
    // first one was not kept.
    const struct {
        const char* members;
        const char* route;
        const char* text; // drawn by the view
        bool sameView;    // as the step before
    } steps[] = {
        {R"("widgetData": {"type": "status", "state": "live", "message": "All systems up"})",
         "rendererStatus", "All systems up", false},
        {R"("widgetData": {"type": "status", "state": "live", "message": "Deploy running"})",
         "rendererStatus", "Deploy running", true},
        {R"("widgetData": {"type": "table", "headers": ["Name"], "rows": [["Ada"]]})", "rendererTable", "Ada",
         false},
        {R"("widgetData": {"type": "table", "headers": ["Name"], "rows": [["Ben"]]})", "rendererTable", "Ben",
         true},
        {R"("description": "Only words here")", "rendererPlaceholder", "Only words here", false},
        {R"("description": "Other words")", "rendererPlaceholder", "Other words", true},
        {R"("widgetData": {"type": "status", "state": "live", "message": "Back up"})", "rendererStatus",
         "Back up", false},
        {R"("previewData": {"head": "fix", "base": "main", "additions": 3, "deletions": 1, "labels": ["bug"]})",
         "rendererPreview", "fix -> main", false},
        {R"("previewData": {"head": "grid", "base": "next", "additions": 12, "deletions": 4,
            "labels": ["needs review"]})",
         "rendererPreview", "needs review", true},
    };
    // Null at the start, so the first step can only count as a new view.
    QObject* before = nullptr;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        renderer->setProperty("asset", QVariant::fromValue(cellWith(QString::fromUtf8(step.members))));
        qml.settle();
        auto* view = renderer->findChild<QQuickItem*>(QString::fromUtf8(step.route));
        ASSERT_TRUE(view);
        // Reuse is judged by object identity, since a rebuilt view would have the same objectName
        // and show the same text.
        EXPECT_EQ(view == before, step.sameView);
        // A kept view has to show the new cell as well; identity alone would also hold for a view
        // that never updated.
        EXPECT_TRUE(tarvik::testing::drawnTexts(view).contains(QString::fromUtf8(step.text)))
            << tarvik::testing::drawnTexts(view).join(u" | "_s).toStdString();
        before = view;
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// A renderer handed a cell of another kind drops its view before it tells the new cell: the view
// it drops never takes in a payload or a cell it cannot draw (a list view would empty its rows, a
// status card would read a table as a state, each only to be thrown away).
TEST(AssetWidgetRenderer, AViewDroppedForAnotherKindIsNotHandedTheNewCell) {
    kit::testing::KitFixture kit;
    // The pairs cross between payload kinds, and between payload and preview in both directions,
    // because the two are separate sources of a view.
    const struct {
        const char* from;
        const char* fromRoute;
        const char* to;
        const char* toRoute;
    } cases[] = {
        {R"("widgetData": {"type": "status", "state": "live", "message": "Up"})", "rendererStatus",
         R"("widgetData": {"type": "table", "headers": ["Name"], "rows": [["Ada"]]})", "rendererTable"},
        {R"("widgetData": {"type": "list", "items": [{"id": "t1", "title": "A"}, {"id": "t2", "title": "B"}]})",
         "rendererList", R"("widgetData": {"type": "metric", "value": "7", "label": "Open"})",
         "rendererMetric"},
        {R"("widgetData": {"type": "key_value", "pairs": [{"key": "k", "value": "v"}]})", "rendererKeyValue",
         R"("previewData": {"head": "fix", "base": "main", "additions": 3, "deletions": 1})",
         "rendererPreview"},
        {R"("previewData": {"head": "fix", "base": "main", "additions": 3, "deletions": 1})",
         "rendererPreview", R"("widgetData": {"type": "status", "state": "live", "message": "Up"})",
         "rendererStatus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fromRoute) + " -> " + c.toRoute);
        tarvik::testing::QmlHarness qml(QSize(360, 300));
        QQuickItem* renderer = qml.create(QString::fromUtf16(kTileHost), {});
        ASSERT_TRUE(renderer) << qml.errors().toStdString();
        // The first cell is set and settled before any spy exists, so the signals of the normal
        // load are not counted.
        renderer->setProperty("asset", QVariant::fromValue(cellWith(QString::fromUtf8(c.from))));
        qml.settle();
        auto* dropped = renderer->findChild<QQuickItem*>(QString::fromUtf8(c.fromRoute));
        ASSERT_TRUE(dropped);
        // Every input of the view that follows the cell, and its model, which follows the payload in
        // C++.
        std::vector<std::unique_ptr<QSignalSpy>> told;
        // The views do not all have the same inputs, so each name is looked up and skipped when
        // the view lacks it. The spy is attached to the property's notify signal, which fires when
        // the binding hands over a new value.
        for (const char* input : {"payload", "asset"}) {
            const int at = dropped->metaObject()->indexOfProperty(input);
            if (at >= 0)
                told.push_back(std::make_unique<QSignalSpy>(
                    dropped, dropped->metaObject()->property(at).notifySignal()));
        }
        // Only direct children are taken, which leaves out the models of views nested further
        // down. The spies are held by pointer because a QSignalSpy cannot be copied or moved into
        // the vector.
        for (auto* model : dropped->findChildren<WidgetViewModel*>(Qt::FindDirectChildrenOnly))
            told.push_back(std::make_unique<QSignalSpy>(model, &WidgetViewModel::changed));
        // With no spies the loop at the end would pass without checking anything.
        ASSERT_FALSE(told.empty());
        renderer->setProperty("asset", QVariant::fromValue(cellWith(QString::fromUtf8(c.to))));
        qml.settle();
        // The new view must be there, otherwise silence from the old one could just mean that the
        // change never took place.
        EXPECT_TRUE(renderer->findChild<QQuickItem*>(QString::fromUtf8(c.toRoute)));
        // Each spy keeps its own record, so the counts can be read even when the view it watched
        // is gone. The dropped pointer itself is not used after the change.
        for (const auto& spy : told)
            EXPECT_EQ(spy->count(), 0) << spy->signal().toStdString();
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

// Lists and tables offer no item selection in the one-line row size, even with a host that selects.
TEST(AssetWidgetRenderer, ItemSelectionExceptInTheRowSize) {
    kit::testing::KitFixture kit;
    struct Case {
        const char* members;
        const char* route;
        const char* size;
        bool selects;
    };
    constexpr auto list = R"("widgetData": {"type": "list", "items": [{"title": "A", "externalId": "t1"}]})";
    constexpr auto table = R"("widgetData": {"type": "table", "headers": ["A"], "rows": [["1"]]})";
    // The row size is tried for both kinds and must withhold the callback, while the larger sizes
    // must pass it on; the host's function is the same throughout, so the size alone makes the
    // difference.
    for (const Case& c :
         {Case{list, "rendererList", "Row", false}, Case{list, "rendererList", "Small", true},
          Case{list, "rendererList", "Medium", true}, Case{table, "rendererTable", "Row", false},
          Case{table, "rendererTable", "Large", true}}) {
        SCOPED_TRACE(std::string(c.route) + " at " + c.size);
        tarvik::testing::QmlHarness qml(QSize(360, 300));
        // The size is written into the source as an enum name. The function given to selectItem
        // does nothing, because only its presence matters here.
        QQuickItem* item =
            qml.create(u"import QtQuick\nimport Tarvik.Widgets\nAssetWidgetRenderer { size: WidgetSize."_s +
                           QString::fromUtf8(c.size) + u"; selectItem: function (i) { } }"_s,
                       {{u"asset"_s, QVariant::fromValue(cellWith(QString::fromUtf8(c.members)))}});
        ASSERT_TRUE(item) << qml.errors().toStdString();
        qml.settle();
        const auto* view = item->findChild<QQuickItem*>(QString::fromUtf8(c.route));
        ASSERT_TRUE(view);
        // The view is told through its callback: a function when it may offer selection, anything
        // else when it may not.
        EXPECT_EQ(callable(view, "selectCallback"), c.selects);
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

// The tile's limits reach the views: key-value pairs are twice the list limit (at least one), plan
// steps follow the host's limit; full content lifts both.
TEST(AssetWidgetRenderer, LimitsAndFullContent) {
    kit::testing::KitFixture kit;
    // Eight pairs, so that a limit of 3 (6 pairs) cuts the list and a limit of 10 (20 pairs) goes
    // past its end.
    const WidgetAsset pairs = cellWith(
        uR"("widgetData": {"type": "key_value", "pairs": [{"key": "1", "value": "a"}, {"key": "2", "value": "b"},
            {"key": "3", "value": "c"}, {"key": "4", "value": "d"}, {"key": "5", "value": "e"},
            {"key": "6", "value": "f"}, {"key": "7", "value": "g"}, {"key": "8", "value": "h"}]})"_s);
    const WidgetAsset plan = cellWith(
        uR"("widgetData": {"type": "plan", "title": "P", "steps": [{"id": "1", "label": "A", "status": "completed"},
            {"id": "2", "label": "B", "status": "pending"}, {"id": "3", "label": "C", "status": "pending"},
            {"id": "4", "label": "D", "status": "pending"}]})"_s);

    struct PairCase {
        int listItems;
        bool full;
        int shown;
        int hidden;
    };
    // Shown is twice the limit, at least 1 and at most 8: 3 gives 6 with 2 hidden, 0 and -2 both
    // give 1 with 7 hidden, and 10 gives all 8. The last case has the limit 0 again, but full
    // content shows everything.
    for (const PairCase& c : {PairCase{0, false, 1, 7}, PairCase{3, false, 6, 2}, PairCase{-2, false, 1, 7},
                              PairCase{10, false, 8, 0}, PairCase{0, true, 8, 0}}) {
        SCOPED_TRACE(::testing::Message() << "list items " << c.listItems << (c.full ? " full" : ""));
        tarvik::testing::QmlHarness qml(QSize(360, 400));
        QQuickItem* item = qml.create(u"import QtQuick\nimport Tarvik.Widgets\nAssetWidgetRenderer { }"_s,
                                      {{u"asset"_s, QVariant::fromValue(pairs)},
                                       {u"maxVisibleListItems"_s, c.listItems},
                                       {u"fullContent"_s, c.full}});
        ASSERT_TRUE(item) << qml.errors().toStdString();
        qml.settle();
        // The grid has no objectName to search for, so it is found by its type.
        QObject* grid = childOfType(item, "KeyValueGrid"_L1);
        ASSERT_TRUE(grid);
        // The grid reads its pairs from the view model's list property it is given.
        const QObject* pairsOf = grid->property("pairsOf").value<QObject*>();
        ASSERT_TRUE(pairsOf);
        // The name of the list is itself a property of the grid, so the pairs are read in two
        // steps: first the name, then that property on the model. This counts the pairs the grid
        // really gets and not only the number it reports as hidden.
        EXPECT_EQ(
            pairsOf->property(grid->property("pairsProperty").toByteArray().constData()).toList().size(),
            c.shown);
        EXPECT_EQ(grid->property("hidden").toInt(), c.hidden);
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }

    struct PlanCase {
        // An invalid QVariant stands for a host that sets no limit.
        QVariant hostLimit;
        bool full;
        int viewLimit; // -1: every step
    };
    // The view gets 2 when the host says 2, and -1 both when the host says nothing and when full
    // content lifts the 2.
    for (const PlanCase& c :
         {PlanCase{2, false, 2}, PlanCase{QVariant(), false, -1}, PlanCase{2, true, -1}}) {
        SCOPED_TRACE(::testing::Message()
                     << "plan limit " << c.hostLimit.toString().toStdString() << (c.full ? " full" : ""));
        tarvik::testing::QmlHarness qml(QSize(360, 400));
        QVariantMap properties{{u"asset"_s, QVariant::fromValue(plan)}, {u"fullContent"_s, c.full}};
        // The property is left out and not set to an invalid value, so the renderer keeps its own
        // default.
        if (c.hostLimit.isValid())
            properties.insert(u"maxVisiblePlanSteps"_s, c.hostLimit);
        QQuickItem* item =
            qml.create(u"import QtQuick\nimport Tarvik.Widgets\nAssetWidgetRenderer { }"_s, properties);
        ASSERT_TRUE(item) << qml.errors().toStdString();
        qml.settle();
        const auto* view = item->findChild<QQuickItem*>(u"rendererPlan"_s);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->property("maxVisibleSteps").toInt(), c.viewLimit);
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

// A to-do list's quick-add row is there whether or not the host saves; the host gets the cell and
// the text. A host that reports the outcome keeps the text until it does; for any other the row
// empties once the text is handed over (or dropped).
TEST(AssetWidgetRenderer, QuickAddOfAToDoList) {
    kit::testing::KitFixture kit;
    const QString items =
        uR"("widgetData": {"type": "list", "items": [{"title": "Milk", "externalId": "t1"}]})"_s;
    // The two cells have the same items and differ only in type, so the type alone decides whether
    // the row appears.
    const WidgetAsset todo = cellWith(uR"("type": "tarvik/todolist", )"_s + items);
    const WidgetAsset plain = cellWith(uR"("type": "tarvik/list", )"_s + items);

    struct Case {
        const char* name;
        WidgetAsset asset;
        const char* host; // the renderer's quickAddTodo, or nullptr for none
        bool row;
        QString added;     // what the host was given, "<asset id>/<text>"
        QString textAfter; // the field after the submit
        bool pendingAfter;
    };
    // Without a host the text is dropped and the field emptied. A host that returns nothing gets
    // "a1/Eggs" and the field empties at once. The reporting host returns true and keeps the state
    // object it was passed, so the text stays and the row is pending. The plain list has a host
    // too, but no row to call it from.
    const Case cases[] = {
        {"NoHost", todo, nullptr, true, u""_s, u""_s, false},
        {"Host", todo, "function (a, text) { added = a.id + '/' + text }", true, u"a1/Eggs"_s, u""_s, false},
        {"ReportingHost", todo,
         "function (a, text, st) { added = a.id + '/' + text; pendingState = st; return true }", true,
         u"a1/Eggs"_s, u"Eggs"_s, true},
        {"NotAToDoList", plain, "function (a, text) { added = text }", false, u""_s, u""_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tarvik::testing::QmlHarness qml(QSize(360, 400));
        // The function is written into the renderer's source, where it can assign to added and
        // pendingState because both are declared on the same root object.
        const QString host = c.host ? u"quickAddTodo: "_s + QString::fromUtf8(c.host) : QString();
        QQuickItem* item = qml.create(u"import QtQuick\nimport Tarvik.Widgets\nAssetWidgetRenderer { "
                                      u"property string added: ''; property var pendingState: null; "_s +
                                          host + u" }"_s,
                                      {{u"asset"_s, QVariant::fromValue(c.asset)}});
        ASSERT_TRUE(item) << qml.errors().toStdString();
        qml.settle();
        QObject* row = childOfType(item, "ListQuickAddRow"_L1);
        EXPECT_EQ(row != nullptr, c.row);
        // A list without the row has nothing to submit, so the case ends here.
        if (!row)
            continue;
        auto* state = row->property("quickAdd").value<QObject*>();
        ASSERT_TRUE(state);
        // The spaces around the word show that the host is given trimmed text: it receives
        // "a1/Eggs".
        state->setProperty("text", u"  Eggs "_s);
        // Submit is called by name on the state object behind the row, so no key press or focus is
        // needed.
        QMetaObject::invokeMethod(state, "submit");
        EXPECT_EQ(item->property("added").toString(), c.added);
        // Trimmed before comparing, which leaves open whether a kept text still has its spaces.
        EXPECT_EQ(state->property("text").toString().trimmed(), c.textAfter);
        EXPECT_EQ(state->property("pending").toBool(), c.pendingAfter);
        if (c.pendingAfter) {
            // The host's save failed: the text stays and says why.
            QMetaObject::invokeMethod(item->property("pendingState").value<QObject*>(), "fail",
                                      Q_ARG(QString, u"Offline"_s));
            EXPECT_EQ(state->property("text").toString().trimmed(), u"Eggs"_s);
            EXPECT_EQ(state->property("error").toString(), u"Offline"_s);
            EXPECT_FALSE(state->property("pending").toBool());
        }
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

TEST(AssetWidgetRenderer, ReconnectOnlyForAnExpiredStateWithAHandler) {
    kit::testing::KitFixture kit;
    // The state is spelled with a capital, so the match has to ignore case for the button to
    // appear.
    const WidgetAsset expired =
        cellWith(uR"("widgetData": {"type": "status", "state": "Expired", "message": "Sign in again"})"_s);
    const WidgetAsset failed =
        cellWith(uR"("widgetData": {"type": "status", "state": "failed", "message": "Down"})"_s);

    struct Case {
        WidgetAsset asset;
        bool handler;
        bool shown;
    };
    // The two conditions are varied one at a time: an expired state without a handler and a
    // handler on a failed state both leave the button hidden.
    for (const Case& c :
         {Case{expired, true, true}, Case{expired, false, false}, Case{failed, true, false}}) {
        tarvik::testing::QmlHarness qml(QSize(360, 300));
        // Both sources declare reconnected, so the only difference between them is whether
        // reconnect is set.
        const QString source = c.handler ? u"import QtQuick\nimport Tarvik.Widgets\nAssetWidgetRenderer { "
                                           u"property string reconnected: ''; "
                                           u"reconnect: function (a) { reconnected = a.id } }"_s
                                         : u"import QtQuick\nimport Tarvik.Widgets\nAssetWidgetRenderer { "
                                           u"property string reconnected: '' }"_s;
        QQuickItem* item = qml.create(source, {{u"asset"_s, QVariant::fromValue(c.asset)}});
        ASSERT_TRUE(item) << qml.errors().toStdString();
        qml.settle();
        auto* button = item->findChild<QQuickItem*>(u"reconnectButton"_s);
        // The button must exist in all three cases, since a status card contains it and only its
        // visibility changes.
        ASSERT_TRUE(button);
        EXPECT_EQ(button->isVisible(), c.shown);
        if (c.shown) {
            // Raises the button's clicked signal directly, without a mouse event, and the handler
            // then has to receive the cell, whose id is a1.
            QMetaObject::invokeMethod(button, "clicked");
            EXPECT_EQ(item->property("reconnected").toString(), u"a1"_s);
        }
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

} // namespace
} // namespace tarvik::widgets
