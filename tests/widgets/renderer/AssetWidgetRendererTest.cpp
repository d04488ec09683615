#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"
#include "widgets/renderer/WidgetAsset.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

WidgetAsset cellWith(const QString& members) {
    const QString json = uR"({"id": "a1", "name": "Cell", "createdAt": "2026-01-01T00:00:00.000Z")"_s +
                         (members.isEmpty() ? QString() : u", "_s + members) + u"}"_s;
    return WidgetAsset::fromJson(json.toUtf8());
}

// Every payload kind reaches a route; kinds whose views are not in this build draw the simplified
// view (the update banner and the description), jobs and unknown payloads draw nothing.
struct RouteCase {
    const char* name;
    const char* members; // of the cell object
    const char* route;   // objectName of the view the renderer loads
};

void PrintTo(const RouteCase& c, std::ostream* os) {
    *os << c.name;
}

class RendererRoutes : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RendererRoutes, LoadsTheKindsViewWithoutWarnings) {
    kit::testing::KitFixture kit;
    const WidgetAsset asset = cellWith(QString::fromUtf8(GetParam().members));
    ASSERT_TRUE(asset.valid()) << GetParam().members;
    // A fixture payload that does not read would quietly test the placeholder instead.
    if (QByteArrayView(GetParam().members).contains("widgetData")) {
        ASSERT_TRUE(asset.payload().valid()) << GetParam().members;
    }

    tarvik::testing::QmlHarness qml(QSize(360, 400));
    QQuickItem* item = qml.create(u"import QtQuick\nimport Tarvik.Widgets\nAssetWidgetRenderer { }"_s,
                                  {{u"asset"_s, QVariant::fromValue(asset)}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    EXPECT_FALSE(qml.render().isNull());

    const auto* view = item->findChild<QQuickItem*>(QString::fromUtf8(GetParam().route));
    EXPECT_TRUE(view) << "expected " << GetParam().route;
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RendererRoutes,
    ::testing::Values(
        RouteCase{"NoPayload", R"("description": "")", "rendererPlaceholder"},
        RouteCase{"Preview", R"("previewData": {"head": "fix", "base": "main", "additions": 3, "deletions": 1,
                                "labels": ["bug", "ui"], "bodyPreview": "Fixes the grid"})",
                  "rendererPreview"},
        RouteCase{"PayloadWinsOverPreview",
                  R"("previewData": {"head": "a", "base": "b"},
                     "widgetData": {"type": "status", "state": "live", "message": "Up"})",
                  "rendererStatus"},
        RouteCase{"Status",
                  R"("widgetData": {"type": "status", "state": "expired", "message": "Token expired",
                               "details": [{"key": "Account", "value": "ops"}]})",
                  "rendererStatus"},
        RouteCase{"Table", R"("widgetData": {"type": "table", "headers": ["A"], "rows": [["1"]]})",
                  "rendererSimplified"},
        RouteCase{"List", R"("widgetData": {"type": "list", "items": [{"title": "A"}]})",
                  "rendererSimplified"},
        RouteCase{"KeyValue", R"("widgetData": {"type": "key_value", "pairs": [{"key": "k", "value": "v"}]})",
                  "rendererSimplified"},
        RouteCase{"Document", R"("widgetData": {"type": "document", "title": "T", "content": "x"})",
                  "rendererDocument"},
        RouteCase{"Web", R"("widgetData": {"type": "web", "url": "https://example.org"})",
                  "rendererSimplified"},
        RouteCase{"Console", R"("widgetData": {"type": "console", "lines": []})", "rendererConsole"},
        RouteCase{"Chart", R"("widgetData": {"type": "chart", "chartType": "bar", "series": []})",
                  "rendererSimplified"},
        RouteCase{"Metric", R"("widgetData": {"type": "metric", "value": "1", "label": "L"})",
                  "rendererSimplified"},
        RouteCase{"Calendar", R"("widgetData": {"type": "calendar", "events": []})", "rendererCalendar"},
        RouteCase{"Map", R"("widgetData": {"type": "map", "pins": []})", "rendererMap"},
        RouteCase{"Image", R"("widgetData": {"type": "image", "url": "https://example.org/a.png"})",
                  "rendererImage"},
        RouteCase{"Video", R"("widgetData": {"type": "video", "url": "https://example.org/a.mp4"})",
                  "rendererVideo"},
        RouteCase{"Plan", R"("widgetData": {"type": "plan", "title": "P", "steps": []})",
                  "rendererSimplified"},
        RouteCase{"Gallery", R"("widgetData": {"type": "gallery", "images": []})", "rendererGallery"},
        RouteCase{"Jobs", R"("widgetData": {"type": "jobs", "items": []})", "rendererEmpty"},
        RouteCase{"Scene3D", R"("widgetData": {"type": "scene_3d", "url": "https://example.org/a.glb"})",
                  "rendererScene3D"},
        RouteCase{"Record", R"("widgetData": {"type": "record", "title": "R"})", "rendererSimplified"},
        RouteCase{"Kanban", R"("widgetData": {"type": "kanban", "columns": []})", "rendererSimplified"},
        RouteCase{"FallbackList", R"("widgetData": {"type": "gauge", "items": [{"title": "A"}]})",
                  "rendererFallback"},
        RouteCase{"FallbackPairs",
                  R"("widgetData": {"type": "gauge", "pairs": [{"key": "k", "value": "v"}]})",
                  "rendererFallback"},
        RouteCase{"Unknown", R"("widgetData": {"type": "gauge"})", "rendererEmpty"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AssetWidgetRenderer, ReconnectOnlyForAnExpiredStateWithAHandler) {
    kit::testing::KitFixture kit;
    const WidgetAsset expired =
        cellWith(uR"("widgetData": {"type": "status", "state": "Expired", "message": "Sign in again"})"_s);
    const WidgetAsset failed =
        cellWith(uR"("widgetData": {"type": "status", "state": "failed", "message": "Down"})"_s);

    struct Case {
        WidgetAsset asset;
        bool handler;
        bool shown;
    };
    for (const Case& c :
         {Case{expired, true, true}, Case{expired, false, false}, Case{failed, true, false}}) {
        tarvik::testing::QmlHarness qml(QSize(360, 300));
        const QString source = c.handler ? u"import QtQuick\nimport Tarvik.Widgets\nAssetWidgetRenderer { "
                                           u"property string reconnected: ''; "
                                           u"reconnect: function (a) { reconnected = a.id } }"_s
                                         : u"import QtQuick\nimport Tarvik.Widgets\nAssetWidgetRenderer { "
                                           u"property string reconnected: '' }"_s;
        QQuickItem* item = qml.create(source, {{u"asset"_s, QVariant::fromValue(c.asset)}});
        ASSERT_TRUE(item) << qml.errors().toStdString();
        qml.settle();
        auto* button = item->findChild<QQuickItem*>(u"reconnectButton"_s);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->isVisible(), c.shown);
        if (c.shown) {
            QMetaObject::invokeMethod(button, "clicked");
            EXPECT_EQ(item->property("reconnected").toString(), u"a1"_s);
        }
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

} // namespace
} // namespace tarvik::widgets
