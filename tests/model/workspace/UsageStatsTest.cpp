/*
 * Checks usage reports read from JSON and the display labels derived from them. report() assembles
 * a valid document whose totals, start date and extra lists a test can swap, and the decoded
 * result is then compared, written back or expected to throw. The label tests need no JSON: they
 * call the helpers directly, with the locale and the current time passed in, so results do not
 * depend on the machine or the day.
 */
#include "model/workspace/UsageStats.h"

#include "TestJSON.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvik::model;
using namespace tarvik::model::testing;

namespace {

// A bare member without surrounding braces, ready for report() to insert. It leaves out
// hasEstimates, which totals may do.
const char* kTotals =
    R"("totals": {"inputTokens": 10, "outputTokens": 5, "totalTokens": 15, "estimatedCost": 0.25, "requestCount": 2})";

// Start is inserted as raw JSON, so the caller supplies the quotes. Empty totals leave that member
// out altogether, which makes the report undecodable; empty extra just adds nothing.
std::string report(std::string_view extra, std::string_view totals = kTotals,
                   std::string_view start = R"("2025-03-01T00:00:00Z")") {
    std::string s = R"({"scope": "org", "id": "w1", "period": "month", "periodStart": )";
    s += start;
    s += R"(, "periodEnd": "2025-03-31T23:59:59.500Z")";
    if (!totals.empty()) {
        s += ", ";
        s += totals;
    }
    if (!extra.empty()) {
        s += ", ";
        s += extra;
    }
    return s + "}";
}

TEST(UsageStats, ListsAbsentEmptyAndPresent) {
    const auto bare = decodeShared<UsageStats>(report(""));
    EXPECT_FALSE(bare.byProvider || bare.byModel || bare.byDay || bare.byJob || bare.byUser || bare.byScene);
    EXPECT_FALSE(bare.totals.hasEstimates);
    // Lists that were absent get no key, not a null or an empty array.
    const auto written = keysOf(encodeShared(bare));
    EXPECT_EQ(written,
              (std::vector<std::string>{"scope", "id", "period", "period_start", "period_end", "totals"}));
    EXPECT_EQ(roundTrip(bare), bare);

    const auto emptyJobs = decodeShared<UsageStats>(report(R"("byJob": [])"));
    ASSERT_TRUE(emptyJobs.byJob);
    EXPECT_TRUE(emptyJobs.byJob->empty());
    // "No breakdown sent" and "breakdown with no entries" must stay distinguishable, so the two
    // reports are unequal.
    EXPECT_NE(emptyJobs, bare);
}

TEST(UsageStats, FullReportInSnakeCase) {
    // The lists use snake_case while report() adds its own members in camelCase, so one document
    // mixes both spellings.
    const auto s = decodeShared<UsageStats>(report(R"(
        "by_provider": [{"provider": "acme", "cost": 1.5, "request_count": 3, "has_estimates": true,
                         "accounts": [{"name": "acme/team_red", "cost": 1.5, "request_count": 3}]}],
        "by_model": [{"model": "acme/fast-1", "input_tokens": 1, "output_tokens": 2, "cost": 0.1, "request_count": 1}],
        "by_day": [{"date": "2025-03-04", "input_tokens": 1, "output_tokens": 2, "cost": 0.1, "request_count": 1}],
        "by_job": [{"job_id": "j1", "title": "T", "model": "m", "created_at": "2025-03-04T10:00:00Z",
                    "input_tokens": 1, "output_tokens": 2, "cost": 0.1, "request_count": 1}],
        "by_user": [{"name": "Ada", "job_count": 2, "private_job_count": 1, "cost": 0.5}],
        "by_scene": [{"private": true, "cost": 0.2, "request_count": 1},
                     {"scene_id": "s1", "name": "Plans", "private": false, "cost": 0.2, "request_count": 1}]
    )"));
    // id() is derived, not read from an id member: accounts and users use their name, jobs their
    // job_id.
    EXPECT_EQ(s.byProvider->front().accounts->front().id(), QStringLiteral("acme/team_red"));
    EXPECT_EQ(s.byJob->front().id(), QStringLiteral("j1"));
    EXPECT_EQ(s.byUser->front().id(), QStringLiteral("Ada"));
    // The private entry carries neither scene_id nor name, so its id() is the fixed text
    // "private".
    EXPECT_EQ(s.byScene->at(0).id(), QStringLiteral("private"));
    EXPECT_EQ(s.byScene->at(1).id(), QStringLiteral("s1"));
    EXPECT_TRUE(s.byScene->at(0).isPrivate);
    // The second argument is true because this text has fractional seconds; the half second must
    // survive decoding.
    EXPECT_EQ(s.periodEnd, *parseISO8601(u"2025-03-31T23:59:59.500Z", true));
    EXPECT_EQ(roundTrip(s), s);
}

TEST(UsageStats, ReadFailures) {
    // Each row breaks one thing: an unknown scope, missing totals, totals without requestCount, a
    // provider without hasEstimates, a start without a time or that is no date, a job with nothing
    // but its id, an object where a list belongs, a scene without private, and a fractional token
    // count. In the first row find() and replace() work on two separate strings; the offset fits
    // because both calls build the same text, and 5 is the length of "org" with its quotes.
    const std::string cases[] = {
        report("").replace(report("").find("\"org\""), 5, "\"team\""),
        report("", ""),
        report("",
               R"("totals": {"inputTokens": 1, "outputTokens": 1, "totalTokens": 2, "estimatedCost": 1})"),
        report(R"("byProvider": [{"provider": "p", "cost": 1, "requestCount": 1}])"),
        report("", kTotals, R"("2025-03-01")"),
        report("", kTotals, R"("March")"),
        report(R"("byJob": [{"jobId": "j"}])"),
        report(R"("byModel": {"model": "m"})"),
        report(R"("byScene": [{"cost": 1, "requestCount": 1}])"),
        report(
            R"("byDay": [{"date": "2025-03-04", "inputTokens": 1.5, "outputTokens": 2, "cost": 0.1, "requestCount": 1}])"),
    };
    for (const auto& json : cases)
        EXPECT_THROW(decodeShared<UsageStats>(json), DecodingError) << json;

    // Unlike scope, period is open text: a value such as quarter is kept as it came.
    EXPECT_EQ(
        decodeShared<UsageStats>(report("").replace(report("").find("\"month\""), 7, "\"quarter\"")).period,
        QStringLiteral("quarter"));
}

TEST(UsageStats, NaNCostsAreNeverEqual) {
    ModelUsage a{QStringLiteral("m"), 1, 1, std::nan(""), 1};
    // Equality compares the cost as a double, and NaN differs from itself, so such an entry does
    // not even equal its own copy.
    EXPECT_NE(a, a);
    ModelUsage b{QStringLiteral("m"), 1, 1, 0.5, 1};
    EXPECT_EQ(b, b);
}

TEST(UsageLabels, AccountDisplayNameAndModelShortName) {
    // The last non-empty path segment is split at runs of _, - and spaces, and the first letter of
    // each word is raised: acme/team_red-main becomes team_red-main, then Team Red Main. Other
    // letters keep their case, as in OpenAI. Slashes alone come back unchanged, but separators
    // alone give an empty name.
    const std::pair<QString, QString> accounts[] = {
        {QString(), QString()},
        {QStringLiteral("acme/team_red-main"), QStringLiteral("Team Red Main")},
        {QStringLiteral("acme/ops/"), QStringLiteral("Ops")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {QStringLiteral("//"), QStringLiteral("//")},
        {QStringLiteral("__a--b  c__"), QStringLiteral("A B C")},
        {QStringLiteral("2024_budget"), QStringLiteral("2024 Budget")},
        {QStringLiteral("openAI_keyPool"), QStringLiteral("OpenAI KeyPool")},
        {QStringLiteral("\u00E9lan_vital"), QStringLiteral("\u00C9lan Vital")},
        {QStringLiteral("---"), QString()},
    };
    for (const auto& [in, out] : accounts)
        EXPECT_EQ(accountDisplayName(in), out) << in.toStdString();

    // Same choice of segment as above, but the text itself is not reformatted.
    const std::pair<QString, QString> models[] = {
        {QStringLiteral("fast-1"), QStringLiteral("fast-1")},
        {QStringLiteral("acme/fast-1"), QStringLiteral("fast-1")},
        {QStringLiteral("acme/fast-1/"), QStringLiteral("fast-1")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {QString(), QString()},
    };
    for (const auto& [in, out] : models)
        EXPECT_EQ(modelShortName(in), out) << in.toStdString();
}

TEST(UsageLabels, ShortDateAndRelativeDate) {
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    DailyUsage day{QStringLiteral("2025-03-04"), 0, 0, 0, 0};
    EXPECT_EQ(day.shortDate(en), QStringLiteral("Mar 4"));
    // The month name follows the locale, but the order stays month then day.
    EXPECT_EQ(day.shortDate(de), QStringLiteral("M\u00E4rz 4"));
    // Text that does not parse is returned as it is, including 2025-02-30, which has the right
    // shape but names no real day.
    for (const char* bad : {"04.03.2025", "2025-02-30", "yesterday", ""}) {
        day.date = QString::fromUtf8(bad);
        EXPECT_EQ(day.shortDate(en), day.date) << bad;
    }

    const TKDate now = *parseISO8601(u"2025-03-04T12:00:00Z", false);
    JobUsage job;
    job.createdAt = QStringLiteral("2025-03-04T10:00:00Z");
    EXPECT_EQ(job.relativeDate(now, en), QStringLiteral("2 hours ago"));
    job.createdAt = QStringLiteral("2025-03-04T10:00:00.750Z");
    // The gap is 1 h 59 min 59.25 s: whole units are counted by cutting off, not by rounding.
    EXPECT_EQ(job.relativeDate(now, en), QStringLiteral("1 hour ago"));
    job.createdAt = QStringLiteral("2025-03-01T12:00:00Z");
    EXPECT_EQ(job.relativeDate(now, en), QStringLiteral("3 days ago"));
    EXPECT_EQ(job.relativeDate(now, de), QStringLiteral("vor 3 Tagen"));
    job.createdAt = QStringLiteral("2025-03-04 10:00");
    // A space in place of the T does not parse, so the raw text is shown.
    EXPECT_EQ(job.relativeDate(now, en), QStringLiteral("2025-03-04 10:00"));
}

} // namespace
