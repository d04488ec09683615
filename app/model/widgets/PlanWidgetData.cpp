#include "PlanWidgetData.h"

namespace tarvik::model {

qint64 PlanWidgetData::completedCount() const {
    qint64 n = 0;
    for (const auto& s : steps)
        if (s.status == QLatin1String("completed"))
            ++n;
    return n;
}

std::optional<PlanStep> PlanWidgetData::currentStep() const {
    for (const auto& s : steps)
        if (s.status == QLatin1String("in_progress"))
            return s;
    return std::nullopt;
}

} // namespace tarvik::model
