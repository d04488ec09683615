#pragma once

#include "device/tools/LocalToolResult.h"
#include "device/tools/ToolRecords.h"

#include <QCoro/QCoroTask>

namespace tarvik::model {
class Clock;
}

namespace tarvik::device {

class HealthService;
class LocalToolExecutor;

// "read_health_summary": the summary of a range ("start" and "end", both ISO 8601 without
// fractional seconds, else the last "hoursBack" hours, 24 by default) as eight keys, absent values
// as null. "HealthKit is not available on this device" where there is no health data store.
QCoro::Task<LocalToolResult> readHealthSummary(HealthService& health, model::Clock& clock, JSONObject input);

void installHealthTools(LocalToolExecutor& executor, HealthService& health, model::Clock& clock);

} // namespace tarvik::device
