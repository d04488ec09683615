#include "kit/KitServices.h"
#include "support/qml/QmlHarness.h"
#include "widgets/common/WidgetLines.h"
#include "widgets/common/WidgetPayload.h"
#include "widgets/fixtures/WidgetFixtures.h"
#include "widgets/text/LaidLine.h"
#include "widgets/text/LaidText.h"

#include "../../kit/KitFixture.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// The texts read from a payload ahead of its view are ones its view draws, in the fonts it draws
// them in: drawn at every size with empty caches, the view leaves each of those read for its sizes
// in them as a text that fits (the one it takes at any width it fits in: one line for those wrapped).
TEST(WidgetViewLines, AreLinesTheViewDrawsAtOneOfItsSizes) {
    struct ViewCase {
        const char* kind;
        const char* view;
        const char* json = nullptr; // none: the kind's typical fixture
        // The most table rows and plan steps the view is given (as in `view`).
        int tableRows = -1;
        int planSteps = -1;
    };
    const ViewCase cases[] = {
        {"record", "RecordWidgetView { payload: p; size: s; maxVisibleItems: 4; fullContent: true }"},
        {"kanban", "KanbanWidgetView { payload: p; size: s; fullContent: true }"},
        // Rows with a subtitle show it on a line of its own.
        {"list", "ListWidgetView { payload: p; size: s; assetId: 'a'; maxVisibleItems: 5 }",
         R"({"type":"list","title":"Team","items":[{"title":"Maya Lin","externalId":"m1","subtitle":"Design"},
            {"title":"Sam Ortiz","externalId":"m2","subtitle":"Billing"},{"title":"Ada","externalId":"m3"}]})"},
        {"chart", "ChartWidgetView { payload: p; size: s }"},
        {"metric", "MetricWidgetView { payload: p; size: s }"},
        // The fifth step's detail is past the limit.
        {"plan", "PlanWidgetView { payload: p; size: s; maxVisibleSteps: 4 }", nullptr, -1, 4},
        {"key_value", "KeyValueWidgetView { payload: p; size: s; fullContent: true }"},
        // The renderer's card of a status; a state not healthy shows in a badge.
        {"status", "StatusCard { payload: p }",
         R"({"type":"status","state":"degraded","message":"Some checks fail","details":[
            {"key":"API","value":"ok"},{"key":"Search","value":"slow"}]})"},
        {"table", "TableWidgetView { payload: p; size: s; maxVisibleRows: 3 }", nullptr, 3},
    };
    kit::testing::KitFixture kit;
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const char* json = c.json;
        if (!json)
            for (const fixtures::PayloadFixture& f : fixtures::payloads())
                if (QLatin1String(f.kind) == QLatin1String(c.kind) && QLatin1String(f.state) == "typical"_L1)
                    json = f.json;
        ASSERT_TRUE(json);
        clearLaidLineCache();
        clearLaidTextCache();
        tarvik::testing::QmlHarness qml(QSize(1100, 1600));
        const QString source =
            u"import QtQuick\nimport Tarvik.Widgets\n"
            u"Column {\n property string json\n readonly property var p: WidgetPayloads.fromJson(json)\n"
            u" readonly property string family: WidgetStyle.family\n"
            u" Repeater {\n  model: 6\n  Item {\n   required property int index\n"
            u"   readonly property int s: index\n   width: 540\n   height: 260\n   clip: true\n"_s +
            QString::fromUtf8(c.view).replace(u"{ payload"_s, u"{ anchors.fill: parent; payload"_s) +
            u"\n  }\n }\n}\n"_s;
        QQuickItem* root = qml.create(source, {{u"json"_s, QString::fromUtf8(json)}});
        ASSERT_TRUE(root) << qml.errors().toStdString();
        qml.settle();
        qml.render();

        const WidgetPayload payload = WidgetPayload::fromJson(QByteArrayView(json));
        ASSERT_TRUE(payload.data());
        QList<LinesAhead::Line> lines;
        for (int size = 0; size < 6; ++size)
            lines += widgetViewLines(*payload.data(), root->property("family").toString(),
                                     {model::WidgetSize(size), c.tableRows, c.planSteps});
        EXPECT_FALSE(lines.isEmpty());
        for (const LinesAhead::Line& line : lines) {
            const QString font = line.font.font().key();
            EXPECT_TRUE(line.wrap ? holdsWrappedText(line.text, font, *line.wrap)
                                  : holdsLaidLine(line.text, font, line.elide))
                << line.text.toStdString() << " in " << line.font.pixelSize << "/" << line.font.weight
                << (line.wrap ? " wrapped" : "");
        }
    }
    clearLaidLineCache();
}

} // namespace
} // namespace tarvik::widgets
