#include "SceneHookConfig.h"

namespace tarvik::model {

SceneHookConfig SceneHookConfig::decode(const KeyedReader& r) {
    using List = std::vector<QString>;
    SceneHookConfig c;
    c.on_job_completed = r.optional<List>("on_job_completed");
    c.on_job_failed = r.optional<List>("on_job_failed");
    c.on_job_waiting = r.optional<List>("on_job_waiting");
    c.on_call_completed = r.optional<List>("on_call_completed");
    c.on_call_failed = r.optional<List>("on_call_failed");
    return c;
}

void SceneHookConfig::encode(KeyedWriter& w) const {
    w.encode("on_job_completed", on_job_completed);
    w.encode("on_job_failed", on_job_failed);
    w.encode("on_job_waiting", on_job_waiting);
    w.encode("on_call_completed", on_call_completed);
    w.encode("on_call_failed", on_call_failed);
}

} // namespace tarvik::model
