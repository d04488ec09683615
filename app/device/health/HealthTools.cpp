/*
 * Turns a tool call's JSON input into a date range, asks the health service for that range's
 * summary and answers it as JSON text. The range comes from the input when both ends can be read,
 * and is otherwise counted back from the clock. Installation stores the addresses of the service
 * and the clock in the executor's handler, so both must outlive that handler.
 */
#include "device/health/HealthTools.h"

#include "device/health/HealthService.h"
#include "device/tools/LocalToolExecutor.h"
#include "model/core/Clock.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

// A missing key and a value that is not text both count as absent, so a malformed date leads to
// the range counted in hours, not to a failure.
std::optional<model::TKDate> dateField(const JSONObject& input, std::string_view key) {
    const auto* value = input.if_contains(key);
    if (!value || !value->is_string())
        return std::nullopt;
    const auto& s = value->get_string();
    return model::parseISO8601(QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())), false);
}

// An absent figure becomes JSON null and its key stays in the answer; a measured 0 stays 0, so the
// two can be told apart.
boost::json::value number(const std::optional<double>& value) {
    if (!value)
        return nullptr;
    return *value;
}

boost::json::string isoText(model::TKDate date) {
    return boost::json::string(model::formatISO8601(date, false).toStdString());
}

} // namespace

QCoro::Task<LocalToolResult> readHealthSummary(HealthService& health, model::Clock& clock, JSONObject input) {
    model::TKDate start;
    model::TKDate end;
    const auto givenStart = dateField(input, "start");
    const auto givenEnd = dateField(input, "end");
    // One end alone is not enough: with just "start" given, it is ignored and the hours decide.
    if (givenStart && givenEnd) {
        start = *givenStart;
        end = *givenEnd;
    } else {
        std::int64_t hoursBack = 24;
        // A text such as "12" or a number written as 12.0 is not an integer value here and leaves
        // the 24 in place.
        if (const auto* value = input.if_contains("hoursBack"); value && value->is_int64())
            hoursBack = value->get_int64();
        end = clock.now();
        // With hoursBack 6 the range starts 21600 seconds before its end. The count becomes a
        // double before it is negated and multiplied, so a huge one cannot overflow an integer.
        start = end.addingSeconds(-static_cast<double>(hoursBack) * 3600.0);
    }
    if (!health.isAvailable())
        co_return LocalToolResult::failure(u"HealthKit is not available on this device"_s);
    // An error thrown by a query leaves through this await to the caller; it is not turned into a
    // failure result here.
    const HealthService::Summary s = co_await health.summary(start, end);
    boost::json::object out;
    out["rangeStart"] = isoText(s.rangeStart);
    out["rangeEnd"] = isoText(s.rangeEnd);
    out["sleepMinutesAsleep"] = number(s.sleepMinutesAsleep);
    out["sleepMinutesInBed"] = number(s.sleepMinutesInBed);
    out["hrvMs"] = number(s.hrvMs);
    out["restingHeartRate"] = number(s.restingHeartRate);
    out["steps"] = number(s.steps);
    out["activeEnergyKcal"] = number(s.activeEnergyKcal);
    co_return LocalToolResult::success(jsonText(out));
}

void installHealthTools(LocalToolExecutor& executor, HealthService& health, model::Clock& clock) {
    executor.setBuiltin(u"read_health_summary"_s, [health = &health, clock = &clock](JSONObject input) {
        return readHealthSummary(*health, *clock, std::move(input));
    });
}

} // namespace tarvik::device
