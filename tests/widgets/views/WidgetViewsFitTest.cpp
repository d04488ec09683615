#include "kit/KitServices.h"
#include "kit/theme/Theme.h"
#include "support/qml/CutTexts.h"
#include "support/qml/QmlHarness.h"
#include "widgets/fixtures/WidgetFixtures.h"

#include "../../kit/KitFixture.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// Every structured view, in a tile of the grid's size at each widget size and with the row
// capacities the grid hands it, draws each text whole or not at all: a text that a tile's edge or a
// section's clip cuts through shows as a sliver of its top. A status draws as a card in the grid,
// which never shows a cell's content at the icon size.
constexpr const char* kStatusCard = "StatusCard { payload: p; reconnect: function(a) {} }";

std::vector<const char*> viewsFor(const char* kind) {
    const std::pair<const char*, const char*> views[] = {
        {"chart", "ChartWidgetView { payload: p; size: s }"},
        {"metric", "MetricWidgetView { payload: p; size: s }"},
        {"plan", "PlanWidgetView { payload: p; size: s; maxVisibleSteps: planSteps }"},
        {"key_value", "KeyValueWidgetView { payload: p; maxVisibleListItems: listItems }"},
        {"status", "StatusWidgetView { payload: p; reconnect: function() {} }"},
        {"status", kStatusCard},
        {"kanban", "KanbanWidgetView { payload: p; size: s }"},
        {"list", "ListWidgetView { payload: p; size: s; assetId: 'a'; maxVisibleItems: listItems; "
                 "selectCallback: function(i) {}; actionCallback: function(i, a) {} }"},
        {"record", "RecordWidgetView { payload: p; size: s; maxVisibleItems: listItems }"},
    };
    std::vector<const char*> out;
    for (const auto& [k, v] : views)
        if (QLatin1String(k) == QLatin1String(kind))
            out.push_back(v);
    return out;
}

// The grid's tiles: 130-point columns, 96-point rows, 8-point gaps.
struct TileShape {
    const char* name;
    int cols;
    int rows;
};
constexpr TileShape kTiles[] = {{"icon", 1, 1},   {"row", 4, 1},   {"small", 2, 2},
                                {"medium", 4, 2}, {"large", 4, 4}, {"xlarge", 8, 4}};

class WidgetViewsFit : public ::testing::TestWithParam<fixtures::PayloadFixture> {};

TEST_P(WidgetViewsFit, DrawsNoTextCutByTheTile) {
    const auto& f = GetParam();
    kit::testing::KitFixture kit;
    for (const char* view : viewsFor(f.kind))
        for (const TileShape& tile : kTiles) {
            tarvik::testing::QmlHarness qml(QSize(1200, 500));
            const int width = tile.cols * 130 + (tile.cols - 1) * 8;
            const int height = tile.rows * 96 + (tile.rows - 1) * 8;
            const int size = int(&tile - kTiles);
            if (view == kStatusCard && size == 0)
                continue;
            const QString source =
                u"import QtQuick\nimport Tarvik.Kit\nimport Tarvik.Widgets\n"
                u"Item {\n property string json\n readonly property var p: WidgetPayloads.fromJson(json)\n"
                u" property int s\n width: %1\n height: %2\n clip: true\n"
                u" readonly property int listItems: KitRules.tileRowCapacity(s !== WidgetSize.Small, "
                u"height)\n"
                u" readonly property int planSteps: KitRules.tileRowCapacity(false, height - 8)\n"_s
                    .arg(width)
                    .arg(height) +
                QString::fromUtf8(view).replace(u"{ payload"_s, u"{ anchors.fill: parent; payload"_s) +
                u"\n}\n"_s;
            QQuickItem* root = qml.create(source, {{u"json"_s, QString::fromUtf8(f.json)}, {u"s"_s, size}});
            ASSERT_TRUE(root) << qml.errors().toStdString();
            root->setSize(QSizeF(width, height));
            qml.settle();
            qml.render();
            const QStringList cut = tarvik::testing::cutTexts(root);
            EXPECT_TRUE(cut.isEmpty())
                << view << " " << f.state << " at " << tile.name << ": " << cut.join(u", "_s).toStdString();
        }
}

std::string caseName(const ::testing::TestParamInfo<fixtures::PayloadFixture>& info) {
    return fixtures::caseName(info.param);
}

// The fixtures of the kinds above (the jobs view lays out cards of its own).
std::vector<fixtures::PayloadFixture> fittedFixtures() {
    std::vector<fixtures::PayloadFixture> out;
    for (const auto& f : fixtures::payloads())
        if (!viewsFor(f.kind).empty())
            out.push_back(f);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WidgetViewsFit, ::testing::ValuesIn(fittedFixtures()), caseName);

} // namespace
} // namespace tarvik::widgets
