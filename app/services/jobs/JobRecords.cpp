/*
 * Decodes a subscription by hand, because its prompt and schedule sit one level down in "run"
 * while the record keeps them flat.
 */
#include "JobRecords.h"

namespace tarvik::services {

using model::KeyedReader;

SubscriptionRecord SubscriptionRecord::decode(const KeyedReader& r) {
    SubscriptionRecord s;
    s.id = r.decode<QString>("id");
    s.stream = r.optional<QString>("stream");
    s.enabled = r.optional<bool>("enabled");
    // Without a "run" value both fields stay empty.
    if (r.hasValue("run")) {
        const KeyedReader run = r.nested("run");
        s.prompt = run.optional<QString>("prompt");
        s.schedule = run.optional<model::ScheduleConfig>("schedule");
    }
    return s;
}

} // namespace tarvik::services
