// The usage page against the fake server.
#include "support/SettingsStage.h"

#include "settings/usage/UsageModel.h"
#include "settings/usage/UsageTexts.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tarvik::settings::testing {
namespace {

using tarvik::testing::waitUntil;

// Checks the usage page in two layers: the pure text helpers with literal values, and a live model
// that loads reports from a fake server. The fixture builds the model, places it on a scene and
// waits for the first load to end, so a test that needs a particular report must register it
// before calling open(). Later loads are started by changing the period and are followed through
// the model's signals. Where answers overlap, a gate in the server route decides which one arrives
// first.
TEST(UsageTextsTest, MoneyCountsAndNames) {
    struct Money {
        double amount;
        // The number of decimals depends on the amount: 0.01 and up gets two, anything lower gets
        // four. So 0.005 reads $0.0050 instead of rounding to a cent, and -3, being below 0.01,
        // reads $-3.0000.
        const char* text;
    } money[] = {{0, "$0.0000"},       {0.0042, "$0.0042"}, {0.005, "$0.0050"}, {0.01, "$0.01"},
                 {1234.5, "$1234.50"}, {2500, "$2500.00"},  {-3, "$-3.0000"}};
    for (const auto& m : money)
        EXPECT_EQ(usage::money(m.amount), q(m.text)) << m.amount;
    EXPECT_EQ(usage::tokens(1234567, QLocale(QLocale::English)), q("1,234,567"));
    EXPECT_EQ(usage::providerName(q("openai")), q("Openai"));
    EXPECT_EQ(usage::providerName(QString()), QString());
    // The part before the slash is dropped, underscores and hyphens become spaces, and each word
    // gets a capital.
    EXPECT_EQ(model::accountDisplayName(q("anthropic/team_alpha-key")), q("Team Alpha Key"));

    std::vector<model::DailyUsage> days(3);
    days[0].cost = 1;
    days[1].cost = 4;
    days[2].cost = 0;
    // Each bar is the day's cost divided by the highest cost, here 4, so 1 gives 0.25.
    EXPECT_EQ(usage::barFractions(days), (std::vector<double>{0.25, 1.0, 0.0}));
    for (auto& d : days)
        d.cost = 0;
    // With no cost at all the highest is 0; the fractions must come out as 0, not as the result of
    // dividing by it.
    EXPECT_EQ(usage::barFractions(days), (std::vector<double>{0, 0, 0}));
}

// Builds a report with as many days and jobs as asked. Only the last day costs 10 and the others
// cost 1, so a test can tell which days the scale was taken from. Providers, people and scenes are
// fixed pairs in which one entry has a trait that the other lacks.
json::object fullReport(int dayCount, int jobCount) {
    auto report = SettingsStage::usageJSON(0.005);
    json::array days;
    for (int i = 0; i < dayCount; ++i)
        days.push_back({{"date", "2026-12-01"},
                        {"input_tokens", 1},
                        {"output_tokens", 1},
                        {"cost", i == dayCount - 1 ? 10.0 : 1.0},
                        {"request_count", 1}});
    json::array jobs;
    for (int i = 0; i < jobCount; ++i)
        jobs.push_back({{"job_id", "j" + std::to_string(i)},
                        {"title", "Job"},
                        {"model", "vendor/model-x"},
                        {"created_at", "soon"},
                        {"input_tokens", 1},
                        {"output_tokens", 1},
                        {"cost", 0.1},
                        {"request_count", 1}});
    report["by_day"] = std::move(days);
    report["by_job"] = std::move(jobs);
    report["by_provider"] =
        json::array{{{"provider", "anthropic"},
                     {"cost", 1},
                     {"request_count", 2},
                     {"has_estimates", false},
                     {"accounts",
                      {{{"name", "a/one"}, {"cost", 0.5}, {"request_count", 1}},
                       {{"name", "a/two"}, {"cost", 0.5}, {"request_count", 1}}}}},
                    {{"provider", "openai"},
                     {"cost", 1},
                     {"request_count", 2},
                     {"has_estimates", true},
                     {"accounts", {{{"name", "o/one"}, {"cost", 1}, {"request_count", 2}}}}}};
    report["by_user"] =
        json::array{{{"name", "Ada"}, {"job_count", 1}, {"private_job_count", 0}, {"cost", 1}},
                    {{"name", "Bo"}, {"job_count", 0}, {"private_job_count", 3}, {"cost", 1}}};
    // The first entry has no name, which stands for private scenes gathered in one row; the second
    // is a single named private scene.
    report["by_scene"] = json::array{{{"private", true}, {"cost", 1}, {"request_count", 4}},
                                     {{"name", "Ops"}, {"private", true}, {"cost", 1}, {"request_count", 4}}};
    return report;
}

class UsageTest : public ::testing::Test {
  protected:
    // Declared before the page so that it is destroyed after it, since the page works on the
    // stage's services.
    SettingsStage stage;
    std::unique_ptr<UsageModel> page;

    // Returns only after the first load has ended, whether it succeeded or failed. It uses EXPECT
    // because the ASSERT macros need a function that returns void.
    UsageModel& open() {
        page = std::make_unique<UsageModel>(stage.services());
        page->setPlace(model::UsageScope::scene, q("s1"), q("Launch plan"));
        // The spy has to exist before appear(), or the end of a quick load could be missed.
        QSignalSpy loaded(page.get(), &UsageModel::loadEnded);
        EXPECT_TRUE(page->isLoading());
        page->appear();
        EXPECT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
        return *page;
    }
};

TEST_F(UsageTest, TheListsKeepTheirLimitsAndBarsFollowTheHighestDay) {
    stage.server.respond("GET", q("/api/usage"), Response::json(fullReport(30, 25)));
    auto& p = open();
    const auto request = stage.server.requestsTo("GET", q("/api/usage")).front();
    EXPECT_EQ(request.queryValue(q("breakdown")), q("all"));
    EXPECT_EQ(request.queryValue(q("period")), q("month"));
    EXPECT_EQ(p.cost(), q("$0.0050"));
    EXPECT_EQ(p.requests(), q("12345"));
    // 30 days were sent and 14 are kept; below, 25 jobs are cut to 20.
    ASSERT_EQ(p.days().size(), 14);
    // The highest day is the 30th, beyond the fourteen drawn.
    EXPECT_DOUBLE_EQ(p.days().front().toMap().value(q("fraction")).toDouble(), 0.1);
    ASSERT_EQ(p.jobs().size(), 20);
    // The vendor prefix of the model name is left out of the line.
    EXPECT_EQ(p.jobs().front().toMap().value(q("line")).toString(), q("model-x · soon"));
    const auto people = p.people();
    EXPECT_EQ(people[0].toMap().value(q("line")).toString(), q("1 job"));
    // A private count of 0 gives an empty badge, not "0 private".
    EXPECT_EQ(people[0].toMap().value(q("badge")).toString(), QString());
    EXPECT_EQ(people[1].toMap().value(q("line")).toString(), q("0 jobs"));
    EXPECT_EQ(people[1].toMap().value(q("badge")).toString(), q("3 private"));
    const auto scenes = p.scenes();
    EXPECT_EQ(scenes[0].toMap().value(q("title")).toString(), q("Private scenes"));
    // The title already says private, so the gathered row carries no badge, while the named scene
    // below does.
    EXPECT_EQ(scenes[0].toMap().value(q("badge")).toString(), QString());
    EXPECT_EQ(scenes[1].toMap().value(q("badge")).toString(), q("private"));
}

TEST_F(UsageTest, OnlyAProviderWithSeveralAccountsOpens) {
    stage.server.respond("GET", q("/api/usage"), Response::json(fullReport(1, 1)));
    auto& p = open();
    // This provider has one account, so the toggle must leave it closed.
    p.toggleProvider(q("openai"));
    EXPECT_FALSE(p.providers()[1].toMap().value(q("open")).toBool());
    EXPECT_FALSE(p.providers()[1].toMap().value(q("expandable")).toBool());
    p.toggleProvider(q("anthropic"));
    EXPECT_TRUE(p.providers()[0].toMap().value(q("open")).toBool());
    EXPECT_EQ(p.providers()[0].toMap().value(q("accounts")).toList().size(), 2);
    p.toggleProvider(q("anthropic"));
    EXPECT_FALSE(p.providers()[0].toMap().value(q("open")).toBool());
}

TEST_F(UsageTest, OnlyTheLastChosenPeriodsAnswerApplies) {
    auto& p = open();
    auto gate = stage.server.gate();
    stage.server.route("GET", q("/api/usage"), [gate](const Request& r) {
        // Only the "day" answer is held back; "week" passes straight through and overtakes it.
        if (r.queryValue(q("period")) == q("day"))
            gate->wait();
        return Response::json(SettingsStage::usageJSON(r.queryValue(q("period")) == q("day") ? 1.0 : 7.0));
    });
    // Created after open(), so the first load is not counted.
    QSignalSpy loaded(&p, &UsageModel::loadEnded);
    QSignalSpy dropped(&p, &UsageModel::answerDropped);
    p.setPeriod(q("day"));
    // The "day" request must already be at the server before the period changes, otherwise there
    // would be no late answer to drop.
    ASSERT_TRUE(gate->waitForWaiters(1));
    p.setPeriod(q("week"));
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
    EXPECT_EQ(p.cost(), q("$7.00"));
    gate->open();
    // Waiting for the drop itself proves that the old answer has arrived; checking the cost
    // earlier would prove nothing. Had it been applied, the cost would read $1.00.
    ASSERT_TRUE(waitUntil([&] { return dropped.count() == 1; }));
    EXPECT_EQ(p.cost(), q("$7.00")); // the late answer for "day" is dropped
    EXPECT_EQ(p.period(), q("week"));
}

TEST_F(UsageTest, AFailedFirstLoadShowsNoFiguresAndALaterPeriodBringsThem) {
    stage.server.respond("GET", q("/api/usage"), Response::error(500, q("down")));
    // This returns because loadEnded is sent for a failed load too.
    auto& p = open();
    EXPECT_FALSE(p.isLoading());
    EXPECT_FALSE(p.hasStats());
    stage.server.respond("GET", q("/api/usage"), Response::json(SettingsStage::usageJSON(2)));
    QSignalSpy loaded(&p, &UsageModel::loadEnded);
    p.setPeriod(q("all"));
    ASSERT_TRUE(waitUntil([&] { return loaded.count() == 1; }));
    EXPECT_TRUE(p.hasStats());
    EXPECT_EQ(p.cost(), q("$2.00"));
}

} // namespace
} // namespace tarvik::settings::testing
