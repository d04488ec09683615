#include "kit/KitServices.h"
#include "kit/theme/Theme.h"
#include "support/qml/QmlHarness.h"
#include "widgets/fixtures/WidgetFixtures.h"

#include "../../kit/KitFixture.h"

#include <QQuickItem>
#include <gtest/gtest.h>

#include <cmath>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// Every structured view, in a tile of the grid's size at each widget size and with the row
// capacities the grid hands it, draws each text whole or not at all: a text that a tile's edge or a
// section's clip cuts through shows as a sliver of its top.
const char* viewFor(const char* kind) {
    const std::pair<const char*, const char*> views[] = {
        {"chart", "ChartWidgetView { payload: p; size: s }"},
        {"metric", "MetricWidgetView { payload: p; size: s }"},
        {"plan", "PlanWidgetView { payload: p; size: s; maxVisibleSteps: planSteps }"},
        {"key_value", "KeyValueWidgetView { payload: p; maxVisibleListItems: listItems }"},
        {"status", "StatusWidgetView { payload: p; reconnect: function() {} }"},
        {"kanban", "KanbanWidgetView { payload: p; size: s }"},
        {"list", "ListWidgetView { payload: p; size: s; assetId: 'a'; maxVisibleItems: listItems; "
                 "selectCallback: function(i) {}; actionCallback: function(i, a) {} }"},
        {"record", "RecordWidgetView { payload: p; size: s; maxVisibleItems: listItems }"},
    };
    for (const auto& [k, v] : views)
        if (QLatin1String(k) == QLatin1String(kind))
            return v;
    return nullptr;
}

// The grid's tiles: 130-point columns, 96-point rows, 8-point gaps.
struct TileShape {
    const char* name;
    int cols;
    int rows;
};
constexpr TileShape kTiles[] = {{"icon", 1, 1},   {"row", 4, 1},   {"small", 2, 2},
                                {"medium", 4, 2}, {"large", 4, 4}, {"xlarge", 8, 4}};

// The glyphs' band of a text item: its content height placed by its vertical alignment.
QRectF drawnBand(const QQuickItem* text) {
    const qreal h = text->height();
    const qreal content = std::min(h, text->property("contentHeight").toReal());
    const int align = text->property("verticalAlignment").toInt();
    qreal top = 0;
    if (align == Qt::AlignVCenter)
        top = (h - content) / 2;
    else if (align == Qt::AlignBottom)
        top = h - content;
    return text->mapRectToScene(QRectF(0, top, text->width(), content));
}

// Texts cut through by a clipping ancestor, as "text (n of m points shown)".
void collectCut(const QQuickItem* item, QStringList& out) {
    if (!item->isVisible() || item->opacity() <= 0)
        return;
    if (item->inherits("QQuickText") && !item->property("text").toString().isEmpty()) {
        const QRectF band = drawnBand(item);
        QRectF shown = band;
        for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem())
            if (up->clip())
                shown &= up->mapRectToScene(up->clipRect());
        // A point of slack for the line's leading.
        const qreal hidden = band.height() - std::max<qreal>(0, shown.height());
        if (shown.height() > 0 && hidden > 1.5)
            out << u"\"%1\" (%2 of %3 points shown)"_s.arg(item->property("text").toString())
                       .arg(std::round(shown.height()))
                       .arg(std::round(band.height()));
    }
    for (const QQuickItem* child : item->childItems())
        collectCut(child, out);
}

class WidgetViewsFit : public ::testing::TestWithParam<fixtures::PayloadFixture> {};

TEST_P(WidgetViewsFit, DrawsNoTextCutByTheTile) {
    const auto& f = GetParam();
    const char* view = viewFor(f.kind);
    if (!view)
        GTEST_SKIP() << f.kind << " is not fitted to its tile";
    kit::testing::KitFixture kit;
    for (const TileShape& tile : kTiles) {
        tarvik::testing::QmlHarness qml(QSize(1200, 500));
        const int width = tile.cols * 130 + (tile.cols - 1) * 8;
        const int height = tile.rows * 96 + (tile.rows - 1) * 8;
        const int size = int(&tile - kTiles);
        const QString source =
            u"import QtQuick\nimport Tarvik.Kit\nimport Tarvik.Widgets\n"
            u"Item {\n property string json\n readonly property var p: WidgetPayloads.fromJson(json)\n"
            u" property int s\n width: %1\n height: %2\n clip: true\n"
            u" readonly property int listItems: KitRules.tileRowCapacity(s !== WidgetSize.Small, height)\n"
            u" readonly property int planSteps: KitRules.tileRowCapacity(false, height - 8)\n"_s.arg(width)
                .arg(height) +
            QString::fromUtf8(view).replace(u"{ payload"_s, u"{ anchors.fill: parent; payload"_s) +
            u"\n}\n"_s;
        QQuickItem* root = qml.create(source, {{u"json"_s, QString::fromUtf8(f.json)}, {u"s"_s, size}});
        ASSERT_TRUE(root) << qml.errors().toStdString();
        root->setSize(QSizeF(width, height));
        qml.settle();
        qml.render();
        QStringList cut;
        collectCut(root, cut);
        EXPECT_TRUE(cut.isEmpty()) << f.kind << "/" << f.state << " at " << tile.name << ": "
                                   << cut.join(u", "_s).toStdString();
    }
}

std::string caseName(const ::testing::TestParamInfo<fixtures::PayloadFixture>& info) {
    std::string name = std::string(info.param.kind) + "_" + info.param.state;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WidgetViewsFit, ::testing::ValuesIn(fixtures::payloads()), caseName);

} // namespace
} // namespace tarvik::widgets
