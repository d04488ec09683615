#include "kit/KitServices.h"
#include "kit/theme/Theme.h"
#include "support/qml/QmlHarness.h"
#include "widgets/fixtures/WidgetFixtures.h"

#include "../../kit/KitFixture.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// Every structured view loads each fixture at every widget size, light and dark, draws a frame and
// says nothing (no QML warning, no binding loop).
const char* viewFor(const char* kind) {
    const std::pair<const char*, const char*> views[] = {
        {"chart", "ChartWidgetView { payload: p; size: s }"},
        {"metric", "MetricWidgetView { payload: p; size: s }"},
        {"plan", "PlanWidgetView { payload: p; size: s; maxVisibleSteps: 3 }"},
        {"key_value", "KeyValueWidgetView { payload: p; size: s; maxVisibleListItems: 2 }"},
        {"status", "StatusWidgetView { payload: p; size: s; reconnect: function() {} }"},
        {"kanban", "KanbanWidgetView { payload: p; size: s; fullContent: s === WidgetSize.Xlarge }"},
        {"list", "ListWidgetView { payload: p; size: s; assetId: 'a'; maxVisibleItems: 3; "
                 "annotatedItemLabels: ({ t1: 'A' }); selectCallback: function(i) {}; "
                 "actionCallback: function(i, a) {}; annotateCallback: s === WidgetSize.Small ? function(i) "
                 "{} : null; "
                 "quickAddCallback: function(t, st) { st.succeed() } }"},
        {"record", "RecordWidgetView { payload: p; size: s; maxVisibleItems: 4; fullContent: s === "
                   "WidgetSize.Xlarge }"},
        {"table", "TableWidgetView { payload: p; size: s; assetId: 'a'; maxVisibleRows: 3; "
                  "annotatedItemLabels: ({ r1: 'A' }); annotateCallback: function(i) {}; selectCallback: "
                  "function(i) {} }"},
        {"jobs", "JobsWidgetRenderer { payload: p; isLoading: s === WidgetSize.Small; viewAllCallback: "
                 "function() {} }"},
    };
    for (const auto& [k, v] : views)
        if (QLatin1String(k) == QLatin1String(kind))
            return v;
    return nullptr;
}

class WidgetViewsSmoke : public ::testing::TestWithParam<fixtures::PayloadFixture> {};

TEST_P(WidgetViewsSmoke, LoadsAtEverySizeWithoutWarnings) {
    const auto& f = GetParam();
    const char* view = viewFor(f.kind);
    ASSERT_TRUE(view) << f.kind;
    kit::testing::KitFixture kit;
    for (bool dark : {false, true}) {
        kit.services.theme().setAppearance(dark ? kit::Theme::Appearance::Dark
                                                : kit::Theme::Appearance::Light);
        tarvik::testing::QmlHarness qml(QSize(1100, 1600));
        const QString source =
            u"import QtQuick\nimport Tarvik.Widgets\n"
            u"Column {\n property string json\n readonly property var p: WidgetPayloads.fromJson(json)\n"
            u" spacing: 8\n Repeater {\n  model: 6\n  Item {\n   required property int index\n"
            u"   readonly property int s: index\n   width: 540\n   height: 220\n   clip: true\n"_s +
            QString::fromUtf8(view).replace(u"{ payload"_s, u"{ anchors.fill: parent; payload"_s) +
            u"\n  }\n }\n}\n"_s;
        QQuickItem* item = qml.create(source, {{u"json"_s, QString::fromUtf8(f.json)}});
        ASSERT_TRUE(item) << qml.errors().toStdString();
        qml.settle();
        EXPECT_FALSE(qml.render().isNull());
        EXPECT_TRUE(qml.warnings().isEmpty()) << f.kind << "/" << f.state << (dark ? " dark: " : " light: ")
                                              << qml.warnings().join(u'\n').toStdString();
    }
}

std::string caseName(const ::testing::TestParamInfo<fixtures::PayloadFixture>& info) {
    std::string name = std::string(info.param.kind) + "_" + info.param.state;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, WidgetViewsSmoke, ::testing::ValuesIn(fixtures::payloads()), caseName);

} // namespace
} // namespace tarvik::widgets
