#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"
#include "model/workspace/ScheduleConfig.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::services {

// What a screen wants of a schedule. `cron` is only trimmed and tested for emptiness here, never
// parsed; `runAs` goes to the server uninterpreted.
struct SchedulePayload {
    std::optional<QString> cron;
    std::optional<qint64> intervalSeconds;
    bool enabled = true;
    std::optional<QString> prompt;
    std::optional<std::vector<model::AnchorRef>> anchors;
    std::optional<QString> runAs;

    TK_RECORD_FIELDS(SchedulePayload, cron, intervalSeconds, enabled, prompt, anchors, runAs)

    // "cron", "interval_seconds", "enabled" (always), "prompt", "anchors", "run_as"; absent ones left out.
    void encode(model::KeyedWriter& w) const;
};

} // namespace tarvik::services
