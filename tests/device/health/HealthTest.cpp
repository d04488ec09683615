/*
 * Exercises health queries at two levels: HealthService over an in-memory store, and the
 * readHealthSummary tool, whose JSON text is parsed back and compared. Tests fill the fake store's
 * public fields, hand its address to a service and run the returned tasks through finish. Sample
 * times come from one UTC helper, and the tool tests read "now" from a manual clock, so expected
 * ranges are exact. The last test goes through DeviceServices and its executor instead, with no
 * health store set up.
 */
#include "device/common/TaskProbe.h"

#include "device/DeviceServices.h"
#include "device/common/Agreement.h"
#include "device/health/HealthService.h"
#include "device/health/HealthStore.h"
#include "device/health/HealthTools.h"
#include "device/tools/LocalToolExecutor.h"
#include "model/core/Clock.h"
#include "model/core/DescribedError.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::finish;

namespace tarvik::device {
namespace {

using model::TKDate;
using Q = HealthStore::Quantity;

// Day d of March 2030, so at(11, 1) is 11:01 on 1 March. Fixing the zone to UTC keeps the expected
// "Z" strings the same on machines in other time zones.
TKDate at(int h, int mi = 0, int d = 1) {
    return TKDate::fromDateTime(QDateTime(QDate(2030, 3, d), QTime(h, mi), QTimeZone::utc()));
}

// Samples kept in memory; each query selects those that start within the range, as the store does.
class FakeHealthStore : public HealthStore {
  public:
    struct Sample {
        TKDate start;
        TKDate end;
        double value;
    };

    std::vector<SleepSample> sleepSamples(TKDate start, TKDate end) override {
        // Runs before any sample is read, so a query set to fail gives no partial result.
        fail(u"sleep"_s);
        std::vector<SleepSample> out;
        for (const SleepSample& s : sleep)
            if (s.start >= start && s.start <= end)
                out.push_back(s);
        return out;
    }
    std::optional<double> latest(Quantity quantity, TKDate start, TKDate end) override {
        fail(u"latest"_s);
        // Newest means the latest end, not the latest start: of 04:00–09:00 and 05:00–06:00 the
        // first wins. The strict comparison keeps the earlier entry when two ends are equal.
        std::optional<Sample> newest;
        for (const Sample& s : samples[quantity])
            if (s.start >= start && s.start <= end && (!newest || s.end > newest->end))
                newest = s;
        return newest ? std::optional<double>(newest->value) : std::nullopt;
    }
    std::optional<double> sum(Quantity quantity, TKDate start, TKDate end) override {
        fail(u"sum"_s);
        // Stays empty until a sample matches, so "no samples" can be told apart from a sum of
        // zero.
        std::optional<double> total;
        for (const Sample& s : samples[quantity])
            if (s.start >= start && s.start <= end)
                total = total.value_or(0) + s.value;
        return total;
    }

    std::vector<SleepSample> sleep;
    std::map<Quantity, std::vector<Sample>> samples;
    QString failing; // "sleep", "latest" or "sum"

  private:
    // Throws only for the query named in `failing`, so one kind of query can break while the other
    // two still answer. The tests catch the error as model::DescribedError.
    void fail(const QString& query) {
        if (query == failing)
            throw model::UserFacingError(u"The health store could not be read"_s);
    }
};

// Values 1, 3, 4 and 5 count as asleep and 0 as in bed, while 2 and 7 add to neither. In the long
// case four one-hour asleep samples give 240 minutes, and the single sample from 01:00 to 09:00
// gives 480 in bed.
TEST(HealthServiceTest, SleepSumsCountWholeSamplesThatStartInTheRange) {
    struct Case {
        const char* name;
        std::vector<HealthStore::SleepSample> samples;
        // Empty only when no sample lies in the range. One sample of whatever value turns both
        // sums into numbers, even if they are 0.
        std::optional<double> asleep;
        std::optional<double> inBed;
    };
    const Case cases[] = {
        {"no samples", {}, std::nullopt, std::nullopt},
        {"only awake", {{at(1), at(2), 2}}, 0.0, 0.0},
        {"only in bed", {{at(1), at(2), 0}}, 0.0, 60.0},
        {"every asleep value, in bed not reduced",
         {{at(1), at(9), 0},
          {at(1), at(2), 1},
          {at(2), at(3), 3},
          {at(3), at(4), 4},
          {at(4), at(5), 5},
          {at(5), at(6), 2}},
         240.0,
         480.0},
        {"unknown value counts nowhere", {{at(1), at(2), 7}}, 0.0, 0.0},
        // Starts inside, ends after the range: whole; starts before: not at all.
        {"edges", {{at(9), at(11), 1}, {at(0), at(3), 1}}, 120.0, 0.0},
    };
    for (const Case& c : cases) {
        FakeHealthStore store;
        store.sleep = c.samples;
        HealthService service(&store);
        // The range ends at 10:00, yet the sample from 09:00 to 11:00 counts its full 120 minutes,
        // because the end of a sample is not clipped.
        const auto [asleep, inBed] = service.sleepMinutes(at(1), at(10));
        EXPECT_EQ(asleep, c.asleep) << c.name;
        EXPECT_EQ(inBed, c.inBed) << c.name;
    }
}

TEST(HealthServiceTest, TheSummaryTakesTheNewestSamplesAndUnroundedSums) {
    FakeHealthStore store;
    store.samples[Q::heartRateVariabilityMs] = {
        {at(2), at(3), 41.5}, {at(4), at(9), 55.25}, {at(5), at(6), 30.0}};
    store.samples[Q::steps] = {{at(2), at(3), 1200.5}, {at(4), at(5), 300.25}};
    // Its end at 02:00 lies inside the range, but selection goes by the start, so the energy field
    // is expected to be empty rather than 99.
    store.samples[Q::activeEnergyKcal] = {{at(0), at(2), 99.0}}; // starts before the range
    HealthService service(&store);
    EXPECT_TRUE(service.isAvailable());
    const HealthService::Summary s = finish(service.summary(at(1), at(10)));
    // 55.25 belongs to the sample ending last, at 09:00, and 1500.75 is 1200.5 + 300.25 with the
    // fraction kept.
    EXPECT_EQ(s, (HealthService::Summary{at(1), at(10), std::nullopt, std::nullopt, 55.25, std::nullopt,
                                         1500.75, std::nullopt}));

    // One failing query is enough to make the whole summary throw, even though the other queries
    // could still answer. The service reads through the store's address, so changing `failing`
    // takes effect without building a new one.
    for (const char* query : {"sleep", "latest", "sum"}) {
        store.failing = QString::fromLatin1(query);
        EXPECT_THROW(finish(service.summary(at(1), at(10))), model::DescribedError) << query;
    }
}

TEST(HealthServiceTest, WithoutAStoreNothingIsAvailableNorAsked) {
    HealthService service;
    EXPECT_FALSE(service.isAvailable());
    EXPECT_FALSE(finish(service.requestAuthorization()));
}

class HealthToolTest : public ::testing::Test {
  protected:
    JSONObject run(std::string_view input) {
        const LocalToolResult r =
            finish(readHealthSummary(service, clock, boost::json::parse(input).as_object()));
        EXPECT_FALSE(r.isError) << r.output.toStdString();
        return boost::json::parse(r.output.toStdString()).as_object();
    }
    // Noon on 1 March, which is the end of the range whenever the input gives no usable start and
    // end.
    model::ManualClock clock{at(12)};
    FakeHealthStore store;
    // Holds the address of `store`, so it must stay declared after it: members are destroyed in
    // reverse order.
    HealthService service{&store};
};

// A given range needs both ends in a readable form; otherwise hoursBack is counted back from the
// clock, with 24 as the default. A lone start, fractional seconds, 1.5 and the string "48" all end
// in that default, giving noon on 28 February. An offset is converted to UTC, so 04:00+01:00
// becomes 03:00Z. A negative count is not rejected: -2 puts the start at 14:00, after the end.
TEST_F(HealthToolTest, TheRangeIsTheGivenOneOrTheLastHours) {
    struct Case {
        const char* input;
        const char* start;
        const char* end;
    };
    for (const Case& c : {
             Case{R"({"start":"2030-03-01T02:00:00Z","end":"2030-03-01T04:00:00+01:00"})",
                  "2030-03-01T02:00:00Z", "2030-03-01T03:00:00Z"},
             // A start after its end is passed on as it is.
             Case{R"({"start":"2030-03-01T05:00:00Z","end":"2030-03-01T04:00:00Z"})", "2030-03-01T05:00:00Z",
                  "2030-03-01T04:00:00Z"},
             Case{R"({"start":"2030-03-01T02:00:00Z"})", "2030-02-28T12:00:00Z", "2030-03-01T12:00:00Z"},
             Case{R"({"start":"2030-03-01T02:00:00.000Z","end":"2030-03-01T04:00:00Z"})",
                  "2030-02-28T12:00:00Z", "2030-03-01T12:00:00Z"},
             Case{R"({"hoursBack":48})", "2030-02-27T12:00:00Z", "2030-03-01T12:00:00Z"},
             Case{R"({"hoursBack":1.5})", "2030-02-28T12:00:00Z", "2030-03-01T12:00:00Z"},
             Case{R"({"hoursBack":"48"})", "2030-02-28T12:00:00Z", "2030-03-01T12:00:00Z"},
             Case{R"({"hoursBack":-2})", "2030-03-01T14:00:00Z", "2030-03-01T12:00:00Z"},
         }) {
        const JSONObject out = run(c.input);
        EXPECT_EQ(out.at("rangeStart").as_string(), c.start) << c.input;
        EXPECT_EQ(out.at("rangeEnd").as_string(), c.end) << c.input;
    }
}

TEST_F(HealthToolTest, AbsentValuesAreNullAndFailuresReachTheExecutor) {
    store.samples[Q::restingHeartRate] = {{at(11), at(11, 1), 58.0}};
    const JSONObject out = run("{}");
    // Fields without data must be present as null, not left out, so the size stays at eight with
    // only one quantity filled.
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(std::string(out.begin()->key()), "rangeStart");
    EXPECT_EQ(out.at("hrvMs"), boost::json::value(nullptr));
    EXPECT_EQ(out.at("sleepMinutesAsleep"), boost::json::value(nullptr));
    // to_number accepts an integer or a floating-point value, so the check does not depend on how
    // 58 was written in the JSON.
    EXPECT_EQ(out.at("restingHeartRate").to_number<double>(), 58.0);

    store.failing = u"sum"_s;
    // Calls the tool directly because run() expects a result, while here the store's error must
    // come out as an exception.
    EXPECT_THROW(finish(readHealthSummary(service, clock, {})), model::DescribedError);
}

TEST(HealthToolExecutorTest, ThisComputerHasNoHealthData) {
    // Declared before the device, so it outlives it; the dependencies hold only its address.
    model::ManualClock clock;
    DeviceDependencies deps;
    deps.clock = &clock;
    DeviceServices device(std::move(deps));
    tarvik::testing::agreeToAI(device);
    // Having no health data is an ordinary failure result with a message, not an exception.
    EXPECT_EQ(finish(device.executor().execute(u"read_health_summary"_s,
                                               boost::json::parse(R"({"hoursBack":3})").as_object(), u"1"_s)),
              LocalToolResult::failure(u"HealthKit is not available on this device"_s));
}

} // namespace
} // namespace tarvik::device
