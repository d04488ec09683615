/*
 * Checks three small view models, for key-value pairs, connection status and kanban columns, by
 * parsing literal JSON into a payload and reading back the rows, texts and colours they derive.
 * The cases centre on limits, on fallbacks for fields the JSON leaves out, and on colours that are
 * absent or unreadable. Rows and columns come back as variant maps, so they are read by key name.
 */
#include "widgets/kanban/KanbanViewModel.h"
#include "widgets/keyvalue/KeyValueViewModel.h"
#include "widgets/status/StatusViewModel.h"

#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// Gives the keys k0 to k9. One side of the first plus has to be a QByteArray, because two C string
// pointers cannot be added.
WidgetPayload tenPairs() {
    QByteArray json = R"({"type":"key_value","pairs":[)";
    for (int i = 0; i < 10; ++i)
        json += (i ? "," : "") + QByteArray(R"({"key":"k)") + QByteArray::number(i) + R"(","value":"v"})";
    return WidgetPayload::fromJson(QByteArray(json + "]}"));
}

TEST(KeyValueViewModel, ShowsTwiceTheListLimitAtLeastOneOrAllInFullContent) {
    struct Case {
        int limit;
        bool full;
        int shown;
        int hidden;
    };
    // The number shown is twice the limit, raised to at least 1 and capped at the ten pairs: 3
    // gives 6 with 4 hidden, 0 and -2 both give 1 with 9 hidden, and 8 gives 16, capped to 10.
    // Full content ignores the limit.
    const Case cases[] = {
        {3, false, 6, 4}, {0, false, 1, 9}, {-2, false, 1, 9}, {3, true, 10, 0}, {8, false, 10, 0},
    };
    for (const auto& c : cases) {
        KeyValueViewModel vm;
        vm.setPayload(tenPairs());
        vm.setMaxVisibleListItems(c.limit);
        vm.setFullContent(c.full);
        EXPECT_EQ(vm.pairs().size(), c.shown) << c.limit << c.full;
        EXPECT_EQ(vm.hidden(), c.hidden) << c.limit << c.full;
    }
    // The minimum of one row must not invent a row, or a negative hidden count, when there are no
    // pairs.
    KeyValueViewModel empty;
    empty.setPayload(WidgetPayload::fromJson(R"({"type":"key_value","pairs":[]})"));
    EXPECT_EQ(empty.pairs().size(), 0);
    EXPECT_EQ(empty.hidden(), 0);
}

TEST(KeyValueViewModel, PairRowsKeepTheRawValueBesideTheDisplayedOne) {
    KeyValueViewModel vm;
    vm.setPayload(WidgetPayload::fromJson(R"({"type":"key_value","pairs":[
        {"key":"When","value":"2001-01-01T00:00:00Z"},{"key":"Kind","value":"2001-01-01T00:00:00Z","type":"date"},
        {"key":"State","value":"ok","color":"3FB950"}]})"));
    const QVariantList rows = vm.pairs();
    ASSERT_EQ(rows.size(), 3);
    const auto when = rows[0].toMap();
    EXPECT_EQ(when[u"value"_s].toString(), u"2001-01-01T00:00:00Z"_s);
    // An untyped value that reads as a timestamp is reformatted for display. The check asks only
    // that the text differ, so it ties the test to no particular format. The second pair has the
    // same value but carries a type, and is displayed as it came.
    EXPECT_NE(when[u"display"_s].toString(), when[u"value"_s].toString());
    EXPECT_EQ(rows[1].toMap()[u"display"_s].toString(), u"2001-01-01T00:00:00Z"_s);
    EXPECT_TRUE(rows[2].toMap()[u"colored"_s].toBool());
    EXPECT_FALSE(when[u"colored"_s].toBool());
}

TEST(StatusViewModel, ReconnectOnlyForAnExpiredStateWhenTheOwnerCan) {
    struct Case {
        const char* state;
        bool canReconnect;
        bool shown;
    };
    // The state is matched without regard to case, and both the expired state and the permission
    // are needed.
    const Case cases[] = {
        {"expired", true, true},
        {"EXPIRED", true, true},
        {"expired", false, false},
        {"healthy", true, false},
    };
    for (const auto& c : cases) {
        StatusViewModel vm;
        vm.setPayload(WidgetPayload::fromJson(
            QByteArray(QByteArray(R"({"type":"status","state":")") + c.state + "\"}")));
        vm.setCanReconnect(c.canReconnect);
        EXPECT_EQ(vm.showsReconnect(), c.shown) << c.state << c.canReconnect;
    }
    // A payload without a state still has to give a usable text, message and grey dot.
    StatusViewModel vm;
    vm.setPayload(WidgetPayload::fromJson(R"({"type":"status"})"));
    EXPECT_EQ(vm.stateText(), u"unknown"_s);
    EXPECT_EQ(vm.message(), u"No status"_s);
    EXPECT_EQ(vm.dotColor().name(), u"#8b949e"_s);
    EXPECT_TRUE(vm.details().isEmpty());
    // The same view model takes a second payload, so the colour and details must be worked out
    // again and not kept from the first.
    vm.setPayload(WidgetPayload::fromJson(
        R"({"type":"status","state":"down","details":[{"key":"A","value":"1"},{"key":"B","value":"2"}]})"));
    EXPECT_EQ(vm.dotColor().name(), u"#f85149"_s);
    EXPECT_EQ(vm.details().size(), 2);
}

TEST(KanbanViewModel, ColumnsTakeTheirWidthColourAndTheServersCount) {
    KanbanViewModel vm;
    vm.setPayload(WidgetPayload::fromJson(R"({"type":"kanban","columns":[
        {"key":"a","count":12,"items":[{"title":"x"},{"title":"y"},{"title":"z"}]},
        {"key":"b","color":"zz","items":[]}]})"));
    // No size has been set yet, so this is the default width.
    EXPECT_EQ(vm.columnWidth(), 260);
    vm.setSize(int(model::WidgetSize::small));
    EXPECT_EQ(vm.columnWidth(), 220);
    const QVariantList cols = vm.columns();
    ASSERT_EQ(cols.size(), 2);
    // Column a has no label and no colour, so it falls back to its key and to grey. Its count of
    // 12 comes from the payload although only three items were sent.
    const auto a = cols[0].toMap();
    EXPECT_EQ(a[u"label"_s].toString(), u"a"_s);
    EXPECT_EQ(a[u"countText"_s].toString(), u"12"_s);
    EXPECT_EQ(a[u"items"_s].toList().size(), 3);
    EXPECT_EQ(a[u"color"_s].value<QColor>().name(), u"#8b949e"_s);
    // Hex that does not read gives the near-transparent fallback, so the tint all but vanishes.
    EXPECT_LT(cols[1].toMap()[u"color"_s].value<QColor>().alphaF(), 0.01);
    // Column b sends no count, so the number of its items is shown.
    EXPECT_EQ(cols[1].toMap()[u"countText"_s].toString(), u"0"_s);
}

} // namespace
} // namespace tarvik::widgets
