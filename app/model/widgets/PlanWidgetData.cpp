/*
 * Reads and writes plan steps and answers questions about a plan by scanning its steps at each
 * call, with no stored result to keep up to date.
 */
#include "PlanWidgetData.h"

namespace tarvik::model {

PlanStep PlanStep::decode(const KeyedReader& r) {
    PlanStep step;
    // The texts are given in the order of the Text enum; only the detail may be missing.
    step.m_texts =
        TextPack<TextCount>(TextPack<TextCount>::Texts{r.at("id").utf8(), r.at("label").utf8(),
                                                       r.at("status").utf8(), r.optionalUtf8("detail")},
                            r);
    return step;
}

void PlanStep::encode(KeyedWriter& w) const {
    m_texts.write(w, "id", Id);
    m_texts.write(w, "label", Label);
    m_texts.write(w, "status", Status);
    if (m_texts.has(Detail))
        m_texts.write(w, "detail", Detail);
}

qint64 PlanWidgetData::completedCount() const {
    qint64 n = 0;
    for (const auto& s : steps)
        if (s.hasStatus("completed"))
            ++n;
    return n;
}

// Returns a copy of the step. For the statuses completed, in_progress, in_progress it is the
// second step; with none in progress the result is nullopt.
std::optional<PlanStep> PlanWidgetData::currentStep() const {
    for (const auto& s : steps)
        if (s.hasStatus("in_progress"))
            return s;
    return std::nullopt;
}

} // namespace tarvik::model
