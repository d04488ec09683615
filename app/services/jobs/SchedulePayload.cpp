/*
 * Writes a schedule's fields under the server's snake_case keys, so renaming a C++ field leaves
 * the output unchanged.
 */
#include "SchedulePayload.h"

namespace tarvik::services {

void SchedulePayload::encode(model::KeyedWriter& w) const {
    w.encode("cron", cron);
    w.encode("interval_seconds", intervalSeconds);
    w.encode("enabled", enabled);
    w.encode("prompt", prompt);
    w.encode("anchors", anchors);
    w.encode("run_as", runAs);
}

} // namespace tarvik::services
