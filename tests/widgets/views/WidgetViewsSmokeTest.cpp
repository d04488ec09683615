/*
 * Loads widget views as QML and checks what they draw and report. The parameterized test looks up
 * a view's QML by the fixture's kind, repeats it at six sizes inside a wrapper, and expects a
 * frame and no warnings in each appearance. The kanban test keeps a single view alive and swaps
 * its `json` property, so the items present after one board can be compared with those after the
 * next. Both tests let the harness settle after handing over a payload and before reading the
 * result.
 */
#include "kit/KitServices.h"
#include "kit/theme/Theme.h"
#include "support/qml/QmlHarness.h"
#include "widgets/fixtures/WidgetFixtures.h"

#include "../../kit/KitFixture.h"

#include <QQuickItem>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// Every structured view loads each fixture at every widget size, light and dark, draws a frame and
// says nothing (no QML warning, no binding loop).
const char* viewFor(const char* kind) {
    // These snippets lean on the wrapper the test builds: `p` and `s` are properties declared
    // there. Each snippet has to open with `{ payload`, because that text is where the test
    // inserts `anchors.fill: parent`; a snippet that opened otherwise would load without being
    // sized to its cell.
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
    // Compared as QLatin1String because `==` on two `const char*` would compare addresses.
    for (const auto& [k, v] : views)
        if (QLatin1String(k) == QLatin1String(kind))
            return v;
    return nullptr;
}

class WidgetViewsSmoke : public ::testing::TestWithParam<fixtures::PayloadFixture> {};

TEST_P(WidgetViewsSmoke, LoadsAtEverySizeWithoutWarnings) {
    const auto& f = GetParam();
    const char* view = viewFor(f.kind);
    // A null view would become an empty string below, and the bare wrapper could then load without
    // a warning and pass. Stopping here makes a fixture kind that has no entry in the table fail.
    ASSERT_TRUE(view) << f.kind;
    kit::testing::KitFixture kit;
    for (bool dark : {false, true}) {
        kit.services.theme().setAppearance(dark ? kit::Theme::Appearance::Dark
                                                : kit::Theme::Appearance::Light);
        // Made inside the loop, after the appearance is set, so the views are built anew under
        // that theme and not switched to it while alive.
        tarvik::testing::QmlHarness qml(QSize(1100, 1600));
        // The repeater's index, 0 to 5, serves as the widget size. Six cells of 220 with five gaps
        // of 8 take 1360 in height, so they all lie within the 1600 of the harness.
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
        // Read last, so that warnings raised while settling or rendering count as well as those
        // from loading.
        EXPECT_TRUE(qml.warnings().isEmpty()) << f.kind << "/" << f.state << (dark ? " dark: " : " light: ")
                                              << qml.warnings().join(u'\n').toStdString();
    }
}

std::string caseName(const ::testing::TestParamInfo<fixtures::PayloadFixture>& info) {
    return fixtures::caseName(info.param);
}

// The fixtures go in unfiltered, so a new payload kind needs an entry in `viewFor`.
INSTANTIATE_TEST_SUITE_P(Fixtures, WidgetViewsSmoke, ::testing::ValuesIn(fixtures::payloads()), caseName);

// A board handed the boards of other cells, as a grid tile is, draws exactly the columns and cards
// of the board it shows, and keeps the column and card items it made: a smaller board hides the
// rest, which take no room on the board, and a larger one shows them again before it makes any.
TEST(KanbanViewSmoke, ColumnsAndCardsFollowEachBoardHandedToTheView) {
    kit::testing::KitFixture kit;
    // Two of the counts differ from the number of items given (3 against 2, 12 against 1), so the
    // expected cards follow `items` and not `count`.
    const char* three = R"({"type": "kanban", "columns": [
        {"key": "todo", "label": "To do", "count": 3, "items": [{"title": "Dark mode", "subtitle": "Design"}, {"title": "CSV export"}]},
        {"key": "doing", "label": "Doing", "count": 1, "items": [{"title": "Onboarding"}]},
        {"key": "done", "label": "Done", "count": 12, "items": [{"title": "Billing"}]}]})";
    const char* one =
        R"({"type": "kanban", "columns": [{"key": "only", "label": "Only", "count": 1, "items": [{"title": "Alone"}]}]})";
    const char* none = R"({"type": "kanban", "columns": []})";
    // Against the three-column board, the first column needs one card more, the second needs none
    // where it had one, and the fourth column is new. One change thus covers growing and hiding.
    const char* four = R"({"type": "kanban", "columns": [
        {"key": "a", "label": "A", "count": 3, "items": [{"title": "A1"}, {"title": "A2"}, {"title": "A3"}]},
        {"key": "b", "label": "B", "count": 0, "items": []},
        {"key": "c", "label": "C", "count": 1, "items": [{"title": "C1"}]},
        {"key": "d", "label": "D", "count": 1, "items": [{"title": "D1", "detail": "Friday"}]}]})";

    tarvik::testing::QmlHarness qml(QSize(1200, 320));
    QQuickItem* item =
        qml.create(u"import QtQuick\nimport Tarvik.Widgets\nKanbanWidgetView {\n property string json\n"
                   u" width: 1200\n height: 320\n payload: WidgetPayloads.fromJson(json)\n}\n"_s,
                   {{u"json"_s, QString::fromUtf8(three)}});
    ASSERT_TRUE(item) << qml.errors().toStdString();
    qml.settle();
    // `value(0)` gives null for a view with no children, and the `contentWidth` check confirms
    // that this child is the scrolling board measured below.
    QQuickItem* board = item->childItems().value(0);
    ASSERT_TRUE(board && board->property("contentWidth").isValid());

    struct Drawn {
        QSet<QQuickItem*> all; // column and card items, drawn or not
        QStringList columns;   // "label: card, card" of each drawn column, left to right
    };
    // Walks the whole item tree and recognises items by their properties: `rowShown` marks a
    // column or a card, and `countText` in addition marks a column. Children are queued before
    // that check, so the walk also passes through unmarked items.
    const auto drawn = [item] {
        Drawn d;
        QList<std::pair<double, QQuickItem*>> columns;
        QList<QQuickItem*> todo{item};
        while (!todo.isEmpty()) {
            QQuickItem* i = todo.takeLast();
            todo.append(i->childItems());
            if (!i->property("rowShown").isValid())
                continue;
            // Hidden items go in too, which lets a later comparison tell an item that was hidden
            // from one that was dropped.
            d.all.insert(i);
            if (i->isVisible() && i->property("countText").isValid())
                columns.append({i->x(), i});
        }
        // The walk takes items from the end of its list, so its order says nothing about the
        // layout; sorting by `x` restores left to right.
        std::sort(columns.begin(), columns.end());
        for (const auto& [x, column] : columns) {
            QList<std::pair<double, QString>> cards;
            QList<QQuickItem*> inside{column};
            while (!inside.isEmpty()) {
                QQuickItem* i = inside.takeLast();
                inside.append(i->childItems());
                // The column carries `rowShown` itself and would otherwise be listed among its own
                // cards.
                if (i != column && i->property("rowShown").isValid() && i->isVisible())
                    cards.append({i->y(), i->property("title").toString()});
            }
            std::sort(cards.begin(), cards.end());
            QStringList titles;
            for (const auto& [y, title] : cards)
                titles.append(title);
            d.columns.append(column->property("label").toString() + u": "_s + titles.join(u", "_s));
        }
        return d;
    };
    // Medium columns are 260 wide, 12 apart, in a row with a margin of 16 on both sides (scrolled to
    // its end, the last column keeps its margin).
    const auto boardWidth = [](int columns) {
        // Three columns give 32 + 780 + 24 = 836. An empty board is only its margins, 32; without
        // the separate case the gap term would take 12 off.
        return 32.0 + (columns == 0 ? 0.0 : columns * 260.0 + (columns - 1) * 12.0);
    };

    const Drawn first = drawn();
    EXPECT_EQ(first.columns,
              (QStringList{u"To do: Dark mode, CSV export"_s, u"Doing: Onboarding"_s, u"Done: Billing"_s}));
    EXPECT_EQ(board->property("contentWidth").toDouble(), boardWidth(3));

    struct Step {
        const char* what;
        const char* json;
        QStringList columns;
    };
    // Each step starts from the state the previous one left. Passing through the empty board shows
    // that items outlast a moment when none is drawn, before three columns ask for them again.
    const Step steps[] = {
        {"one column", one, {u"Only: Alone"_s}},
        {"no column", none, {}},
        {"three columns again", three, first.columns},
    };
    for (const Step& step : steps) {
        item->setProperty("json", QString::fromUtf8(step.json));
        qml.settle();
        const Drawn now = drawn();
        EXPECT_EQ(now.columns, step.columns) << step.what;
        // Equality catches both directions: an item made adds a pointer to the set, and one
        // dropped removes it.
        EXPECT_EQ(now.all, first.all) << step.what << ": column or card items were made or dropped";
        EXPECT_EQ(board->property("contentWidth").toDouble(), boardWidth(int(step.columns.size())))
            << step.what;
    }

    // The larger board makes only the columns and cards past the ones kept.
    item->setProperty("json", QString::fromUtf8(four));
    qml.settle();
    const Drawn larger = drawn();
    EXPECT_EQ(larger.columns, (QStringList{u"A: A1, A2, A3"_s, u"B: "_s, u"C: C1"_s, u"D: D1"_s}));
    // A subset test this time, since new items are expected here, but those of the first board
    // must still be among them.
    EXPECT_TRUE(larger.all.contains(first.all));
    EXPECT_EQ(board->property("contentWidth").toDouble(), boardWidth(4));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::widgets
