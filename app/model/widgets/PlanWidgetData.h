#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <optional>
#include <vector>

namespace tarvik::model {

struct PlanStep {
    QString id;
    QString label;
    QString status; // "completed", "in_progress", "failed", "skipped"; anything else is not started
    std::optional<QString> detail;

    TK_RECORD(PlanStep, TK_FIELD(id, required), TK_FIELD(label, required), TK_FIELD(status, required),
              TK_FIELD(detail, optional))
};

// The payload of the "plan" kind.
struct PlanWidgetData {
    QString title;
    std::vector<PlanStep> steps;

    TK_RECORD(PlanWidgetData, TK_FIELD(title, required), TK_FIELD(steps, required))

    // Steps whose status is exactly "completed".
    qint64 completedCount() const;
    // The first step whose status is exactly "in_progress".
    std::optional<PlanStep> currentStep() const;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::PlanStep)
TK_STD_HASH(tarvik::model::PlanWidgetData)
