/*
 * Builds small JSON payloads, gives them to a JobsWidgetViewModel and checks what the view would
 * draw: summary line, body kind, header, cards and private count. The table tests make a new view
 * model for every row, so one case can't leak flags into the next. Payload and flags are set first
 * and the results read afterwards, since what is read depends on the payload and the flags
 * together.
 */
#include "widgets/jobs/JobsWidgetViewModel.h"

#include <gtest/gtest.h>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;
using Body = JobsWidgetViewModel::Body;

// The totals text is pasted raw between the items array and the closing brace, so it must be empty
// or start with a comma: jobs(1, ",\"totalOpen\":1") ends in ],"totalOpen":1}.
WidgetPayload jobs(int items, const char* totals = "") {
    QByteArray json = R"({"type":"jobs","items":[)";
    for (int i = 0; i < items; ++i)
        json += QByteArray(i ? "," : "") + R"({"id":"job-)" + QByteArray::number(i) + R"(","title":"T"})";
    return WidgetPayload::fromJson(QByteArray(json + "]" + totals + "}"));
}

TEST(JobsWidgetViewModel, SummaryPartsFromTheCounters) {
    // The review count is open less running less blocked: 6 - 2 - 1 = 3, then 6 - 2 - 2 = 2. With
    // 1 open and 3 running it would be negative, so that part is dropped. Without counters the
    // three items themselves count as to review. A zero part is left out, except done. The last
    // row has counters whose plain 64-bit subtraction would overflow, and expects none of them to
    // show.
    const std::pair<const char*, const char*> cases[] = {
        {R"(,"totalRunning":2,"totalBlocked":1,"totalOpen":6,"totalDone":4)",
         "2 running \u00B7 1 needs you \u00B7 3 to review \u00B7 4 done"},
        {R"(,"totalRunning":2,"totalBlocked":2,"totalOpen":6,"totalDone":4)",
         "2 running \u00B7 2 need you \u00B7 2 to review \u00B7 4 done"},
        {R"(,"totalOpen":1,"totalRunning":3)", "3 running \u00B7 0 done"},
        {"", "3 to review \u00B7 0 done"},
        {R"(,"totalOpen":9223372036854775807,"totalRunning":-9223372036854775807,"totalBlocked":-9)",
         "0 done"},
    };
    for (const auto& [totals, summary] : cases) {
        JobsWidgetViewModel vm;
        vm.setPayload(jobs(3, totals));
        EXPECT_EQ(vm.summaryText(), QString::fromUtf8(summary)) << totals;
    }
}

TEST(JobsWidgetViewModel, EmptinessPicksHeaderAndBody) {
    struct Case {
        const char* name;
        int items;
        const char* totals;
        bool loading;
        bool viewAll;
        int maxVisible;
        Body body;
        bool button;
        int cards;
        bool tile;
    };
    // Emptiness goes by the told total as well as the items: with no items but a total of 5 the
    // body is a strip even while loading. The tile needs a view-all handler, at least one item and
    // more jobs than cards, so 12 items cut to 10 show it and 3 of 3 do not.
    const Case cases[] = {
        {"empty", 0, "", false, true, 10, Body::Empty, false, 0, false},
        {"empty while loading", 0, "", true, true, 10, Body::Placeholders, false, 0, false},
        {"no view all", 12, "", false, false, 10, Body::Strip, false, 10, false},
        {"more than shown", 12, "", false, true, 10, Body::Strip, true, 10, true},
        {"total beyond items", 3, R"(,"totalItems":12)", false, true, 10, Body::Strip, true, 3, true},
        {"none drawn, all told", 0, R"(,"totalItems":5)", true, true, 10, Body::Strip, true, 0, false},
        {"zero cards", 3, "", false, true, 0, Body::Strip, true, 0, true},
        {"all shown", 3, "", false, true, 10, Body::Strip, true, 3, false},
    };
    for (const auto& c : cases) {
        JobsWidgetViewModel vm;
        vm.setPayload(jobs(c.items, c.totals));
        vm.setLoading(c.loading);
        vm.setHasViewAll(c.viewAll);
        vm.setMaxVisible(c.maxVisible);
        EXPECT_EQ(vm.body(), c.body) << c.name;
        EXPECT_EQ(vm.headerIsButton(), c.button) << c.name;
        EXPECT_EQ(vm.cards().size(), c.cards) << c.name;
        EXPECT_EQ(vm.showsViewAllTile(), c.tile) << c.name;
    }
}

TEST(JobsWidgetViewModel, PrivateJobsLeftOutAreCounted) {
    JobsWidgetViewModel vm;
    vm.setPayload(jobs(1, R"(,"totalPrivateHidden":2)"));
    EXPECT_EQ(vm.privateText(), u"2 private"_s);
    vm.setPayload(jobs(1, R"(,"totalPrivateHidden":0)"));
    // A count of zero gives no text at all rather than "0 private".
    EXPECT_EQ(vm.privateText(), QString());
}

TEST(JobsWidgetViewModel, CardsCarryTheConvertedJob) {
    JobsWidgetViewModel vm;
    vm.setPayload(
        WidgetPayload::fromJson(R"({"type":"jobs","items":[{"id":"job-7","title":"T","state":"running",
        "avatars":[{"name":"Ada"},{"name":"Scout","icon":"cpu","color":"8E8E90"}],
        "icons":[{"id":"c1","icon":"doc.text"},{"id":"c2","icon":"doc.text"},{"id":"c3"}]}]})"));
    // The avatar without an icon supplies the user name and the one with an icon supplies the
    // agent's symbol.
    const auto card = vm.cards().front().toMap();
    EXPECT_EQ(card[u"id"_s].toString(), u"job-7"_s);
    EXPECT_TRUE(card[u"running"_s].toBool());
    EXPECT_EQ(card[u"userName"_s].toString(), u"Ada"_s);
    EXPECT_EQ(card[u"agentIcon"_s].toString(), u"cpu"_s);
    // Two cells with the same symbol show it once.
    EXPECT_EQ(card[u"cellIcons"_s].toStringList(), QStringList{u"doc.text"_s});
}

} // namespace
} // namespace tarvik::widgets
