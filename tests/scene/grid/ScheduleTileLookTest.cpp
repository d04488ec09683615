/*
 * Checks how a schedule asset becomes the texts, colours and counts of its tile. The schedule
 * helper builds the asset by parsing JSON, so each test controls what is absent, empty or of the
 * wrong type in its fields. scheduleTileLook reads those fields into one look, and nextRunText
 * words the time left from two dates.
 */
#include "scene/grid/ScheduleTileLook.h"
#include "widgets/renderer/WidgetAsset.h"

#include <gtest/gtest.h>

using namespace tarvik::scene::grid;
using tarvik::model::Asset;
using tarvik::model::TKDate;
using namespace Qt::Literals::StringLiterals;

namespace {

Asset schedule(const std::string& fields, const std::string& more = {}) {
    // The fields argument holds bare members without braces, so an empty string yields an empty
    // object. Text in the more argument follows that object and needs its own leading comma.
    const std::string json = R"({"id": "ast_schedule_j1", "name": "Nightly", "type": "tarvik/schedule",
        "createdAt": "2026-01-01T00:00:00.000Z", "fields": {)" +
                             fields + "}" + more + "}";
    const auto handle =
        tarvik::widgets::WidgetAsset::fromJson(QByteArrayView(json.data(), qsizetype(json.size())));
    // A fatal assertion needs a function returning void, so a parse failure is recorded here and
    // an empty asset is returned.
    EXPECT_TRUE(handle.valid()) << json;
    return handle.valid() ? *handle.asset() : Asset{};
}

TEST(ScheduleTile, NextRunText) {
    const TKDate now = TKDate::fromUnix(1'000'000);
    // Parts of a unit are cut off: 45.7 is 45 seconds, 0.9 is already now, and 200 seconds are 3
    // minutes. Seconds are still used at 119, and from a day on minutes are dropped: 90061 is one
    // day, one hour and 61 seconds.
    const std::pair<double, const char*> cases[] = {
        {45.7, "in 45s"},      {0.9, "now"},        {-30, "now"},        {119, "in 119s"},
        {200, "in 3m"},        {140, "in 2m"},      {3600, "in 1h 0m"},  {3660, "in 1h 1m"},
        {86399, "in 23h 59m"}, {86400, "in 1d 0h"}, {90061, "in 1d 1h"},
    };
    for (const auto& [ahead, text] : cases)
        EXPECT_EQ(nextRunText(TKDate::fromUnix(1'000'000 + ahead), now), QString::fromUtf8(text)) << ahead;
}

TEST(ScheduleTile, PausedHidesTimeAndFailure) {
    const ScheduleTileLook paused = scheduleTileLook(schedule(
        R"("enabled": false, "current_status": "healthy", "next_run_at": "2026-03-01T09:30:00.000Z",
           "last_run_status": "failed", "stats": {"total_runs": 4, "fail_count": 1})"));
    EXPECT_TRUE(paused.paused);
    // The healthy status would give a green dot, but pausing overrides it.
    EXPECT_EQ(paused.statusHex, QString()); // muted grey
    EXPECT_FALSE(paused.nextRunAt);
    EXPECT_FALSE(paused.failureLine);
    EXPECT_EQ(paused.runs, 4); // counts still show
    EXPECT_EQ(paused.fails, 1);

    // "enabled" must be a Boolean: 0 leaves it active.
    EXPECT_FALSE(scheduleTileLook(schedule(R"("enabled": 0)")).paused);
    EXPECT_FALSE(scheduleTileLook(schedule("")).paused);
}

TEST(ScheduleTile, StatusDotSummaryAndFailure) {
    // Status names match in lower case only; anything else gives no colour.
    const std::pair<const char*, const char*> dots[] = {{"healthy", "3FB950"},
                                                        {"failing", "F85149"},
                                                        {"degraded", "FF9500"},
                                                        {"Healthy", ""},
                                                        {"paused", ""}};
    for (const auto& [status, hex] : dots)
        EXPECT_EQ(scheduleTileLook(schedule(std::string(R"("current_status": ")") + status + "\"")).statusHex,
                  QString::fromUtf8(hex))
            << status;

    const ScheduleTileLook plain = scheduleTileLook(schedule(""));
    EXPECT_EQ(plain.summary, u"Scheduled"_s);
    EXPECT_EQ(plain.accentHex, u"8B5CF6"_s);
    EXPECT_EQ(plain.symbol, u"clock.arrow.2.circlepath"_s);
    // A missing summary becomes "Scheduled", while an empty one that is present stays empty.
    EXPECT_EQ(scheduleTileLook(schedule(R"("schedule_summary": "")")).summary, QString());

    // The raw string passes the backslash and n to the JSON parser, which makes them a line break;
    // only the text before it is shown.
    EXPECT_EQ(
        scheduleTileLook(schedule(R"("last_run_status": "failed", "last_error": "Timed out\nat line 3")"))
            .failureLine,
        u"Timed out"_s);
    EXPECT_EQ(scheduleTileLook(schedule(R"("last_run_status": "failed", "last_error": "")")).failureLine,
              u"Last run failed"_s);
    // The error is not empty but its first line is, so the failure line is present and blank. An
    // error that is empty as a whole gets the general text instead.
    EXPECT_EQ(
        scheduleTileLook(schedule(R"("last_run_status": "failed", "last_error": "\ntrace")")).failureLine,
        QString());
    EXPECT_FALSE(scheduleTileLook(schedule(R"("last_run_status": "FAILED")")).failureLine);

    // A next run without fractional seconds is not read.
    EXPECT_FALSE(scheduleTileLook(schedule(R"("next_run_at": "2025-03-01T09:30:00Z")")).nextRunAt);
    EXPECT_TRUE(scheduleTileLook(schedule(R"("next_run_at": "2025-03-01T09:30:00.000Z")")).nextRunAt);
    // Counts must be integers.
    EXPECT_EQ(scheduleTileLook(schedule(R"("stats": {"total_runs": "12"})")).runs, 0);
}

} // namespace
