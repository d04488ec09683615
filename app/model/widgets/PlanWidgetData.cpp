#include "PlanWidgetData.h"

namespace tarvik::model {

PlanStep PlanStep::decode(const KeyedReader& r) {
    PlanStep s;
    s.id = r.decode<QString>("id");
    s.label = r.decode<QString>("label");
    s.status = r.decode<QString>("status");
    s.detail = r.optional<QString>("detail");
    return s;
}

void PlanStep::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("label", label);
    w.encode("status", status);
    w.encode("detail", detail);
}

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
