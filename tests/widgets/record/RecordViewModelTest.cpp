/*
 * Exercises RecordViewModel with record payloads assembled from JSON fragments. The helpers each
 * return a member that starts with a comma, so they can be joined in any order and closed by
 * record. The first two tests cover how a row budget is shared between the parts of a record and
 * how the cuts are reported; the others cover the hero picture and the values a view reads for
 * highlights and items.
 */
#include "widgets/record/RecordViewModel.h"

#include <QColor>
#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// The fields text must end with an open key, because the loop supplies that key's value: items(2)
// yields ,"items":[{"title":"n0"},{"title":"n1"}]. With n at 0 the member is still there, as an
// empty array.
QByteArray entries(const char* key, int n, const char* fields) {
    QByteArray json = QByteArray(",\"") + key + "\":[";
    for (int i = 0; i < n; ++i)
        json += QByteArray(i ? "," : "") + "{" + fields + "\"n" + QByteArray::number(i) + "\"}";
    return json + "]";
}

// The body follows the type member directly, so it has to be empty or begin with a comma.
WidgetPayload record(const QByteArray& body) {
    return WidgetPayload::fromJson(QByteArray(QByteArray(R"({"type":"record")") + body + "}"));
}

QByteArray items(int n) {
    return entries("items", n, R"("title":)");
}
QByteArray pairs(int n) {
    return entries("pairs", n, R"("value":"v","key":)");
}
QByteArray footer(int n) {
    return entries("footer", n, R"("value":"v","label":)");
}
const QByteArray kBadge = R"(,"badge":{"text":"New"})";
const QByteArray kHighlights = R"(,"highlights":[{"label":"A","value":"1"},{"label":"B","value":"2"}])";

TEST(RecordViewModel, RowBudgetGoesToItemsFirstAndPairsAfter) {
    struct Case {
        const char* name;
        QByteArray body;
        int budget;
        model::WidgetSize size;
        int reserved;
        int items;
        int pairs;
    };
    // Reserved rows come off the budget before items get theirs: a footer of 5 reserves 2, so a
    // budget of 6 leaves 4 items. When nothing is left, items and pairs that exist still show one
    // each, as with budgets 0 and -3. After 3 items of a budget of 8, 5 rows remain; the small
    // size shows 5 pairs there and the medium size 8, so pairs are not simply one to a row at
    // every size.
    const Case cases[] = {
        {"only items", items(20), 8, model::WidgetSize::medium, 0, 8, 0},
        {"everything", kBadge + kHighlights + footer(3) + pairs(4) + items(10), 5, model::WidgetSize::medium,
         5, 1, 1},
        {"pairs get what is left, medium", items(3) + pairs(10), 8, model::WidgetSize::medium, 0, 3, 8},
        {"pairs get what is left, small", items(3) + pairs(10), 8, model::WidgetSize::small, 0, 3, 5},
        {"no budget", items(3) + pairs(3), 0, model::WidgetSize::medium, 0, 1, 1},
        {"negative budget", items(3) + pairs(3), -3, model::WidgetSize::small, 0, 1, 1},
        {"empty pairs reserve nothing", items(10) + ",\"pairs\":[]", 4, model::WidgetSize::medium, 0, 4, 0},
        {"footer reserves two at most", footer(5) + items(10), 6, model::WidgetSize::medium, 2, 4, 0},
    };
    for (const auto& c : cases) {
        RecordViewModel vm;
        vm.setPayload(record(c.body));
        vm.setMaxVisibleItems(c.budget);
        vm.setSize(int(c.size));
        EXPECT_EQ(vm.reservedRows(), c.reserved) << c.name;
        EXPECT_EQ(vm.visibleItemCount(), c.items) << c.name;
        EXPECT_EQ(vm.visiblePairCount(), c.pairs) << c.name;
        // The counts can be asked for without building the lists, so both ways of reading have to
        // agree.
        EXPECT_EQ(vm.items().size(), c.items) << c.name;
        EXPECT_EQ(vm.pairs().size(), c.pairs) << c.name;
    }
}

TEST(RecordViewModel, CutsAreToldAndFullContentDrawsEverything) {
    RecordViewModel vm;
    vm.setPayload(record(items(20)));
    vm.setMaxVisibleItems(8);
    EXPECT_EQ(vm.showingText(), u"showing 8 of 20"_s);
    EXPECT_EQ(vm.itemsTitle(), QString());
    // The same view model takes a second payload, so nothing of the first may linger: the total
    // goes from 20 to 10 and the title from empty to upper case. The parts around the items use up
    // the budget of 5, which leaves 1 of 10 items and 1 of 4 pairs, hence 3 pairs hidden.
    vm.setPayload(
        record(kBadge + kHighlights + footer(3) + pairs(4) + items(10) + R"(,"items_title":"Open deals")"));
    vm.setMaxVisibleItems(5);
    EXPECT_EQ(vm.itemsTitle(), u"OPEN DEALS"_s);
    EXPECT_EQ(vm.showingText(), u"showing 1 of 10"_s);
    EXPECT_EQ(vm.pairsHidden(), 3);
    EXPECT_EQ(vm.footer().size(), 3); // footers are never cut
    EXPECT_EQ(vm.highlights().size(), 2);
    // The counts a view asks before it reads the parts.
    EXPECT_EQ(vm.footerCount(), 3);
    EXPECT_EQ(vm.highlightCount(), 2);
    EXPECT_TRUE(vm.hasBadge());
    // Full content overrides the budget of 5 that is still set, so the cut texts and counts go
    // back to empty and 0.
    vm.setFullContent(true);
    EXPECT_EQ(vm.items().size(), 10);
    EXPECT_EQ(vm.pairs().size(), 4);
    EXPECT_EQ(vm.showingText(), QString());
    EXPECT_EQ(vm.pairsHidden(), 0);
}

TEST(RecordViewModel, HeroPictureOnlyInFullContentForAWebAddress) {
    struct Case {
        const char* url;
        bool full;
        bool shown;
    };
    // The same https address is shown or withheld by the full flag alone. In full content, text
    // that is no web address and a file: address both leave the hero URL empty.
    const Case cases[] = {
        {"https://example.com/a.png", true, true},
        {"https://example.com/a.png", false, false},
        {"not a url", true, false},
        {"file:///etc/passwd", true, false},
    };
    for (const auto& c : cases) {
        RecordViewModel vm;
        vm.setPayload(record(QByteArray(R"(,"avatar_url":")") + c.url + "\""));
        vm.setFullContent(c.full);
        EXPECT_EQ(!vm.heroUrl().isEmpty(), c.shown) << c.url << c.full;
    }
}

TEST(RecordViewModel, HighlightsAndItemsLooks) {
    RecordViewModel vm;
    vm.setPayload(record(
        R"(,"highlights":[{"label":"A","value":"1","trend":"UP","trend_value":"+1"},)"
        R"({"label":"B","value":"2","trend":"down"},{"label":"C","value":"3","color":"4285F4","trend":"up","trend_value":"x"}],)"
        R"("items":[{"title":"T","badge":{"text":"b"},"detail":"d","avatar_url":"nope","icon":"star"}])"));
    // The trend word is matched exactly while its text is shown regardless: "UP" gets no arrow and
    // the neutral grey, yet showsTrend holds because trend_value is there. The second highlight
    // has a known trend but no trend_value, so it shows none. The third gives its colour without a
    // leading #, and QColor::name() returns it in lower case with one.
    const QVariantList h = vm.highlights();
    const auto a = h[0].toMap();
    EXPECT_EQ(a[u"trendIcon"_s].toString(), QString());
    EXPECT_EQ(a[u"trendColor"_s].value<QColor>().name(), u"#8b949e"_s);
    EXPECT_TRUE(a[u"showsTrend"_s].toBool());
    EXPECT_FALSE(a[u"hasColor"_s].toBool());
    EXPECT_EQ(a[u"iconColor"_s].value<QColor>().name(), u"#8b949e"_s);
    EXPECT_FALSE(h[1].toMap()[u"showsTrend"_s].toBool());
    EXPECT_EQ(h[2].toMap()[u"valueColor"_s].value<QColor>().name(), u"#4285f4"_s);
    EXPECT_EQ(h[2].toMap()[u"trendIcon"_s].toString(), u"arrow.up.right"_s);
    const auto item = vm.items()[0].toMap();
    // A badge wins over the detail; an address that does not parse falls back to the icon.
    EXPECT_EQ(item[u"detail"_s].toString(), QString());
    EXPECT_TRUE(item[u"badge"_s].isValid());
    EXPECT_EQ(item[u"avatarUrl"_s].toString(), QString());
    EXPECT_EQ(item[u"icon"_s].toString(), u"star"_s);
}

} // namespace
} // namespace tarvik::widgets
