#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"
#include "model/coding/TextPack.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tarvik::model {

// One step of a plan payload. Its texts are kept as UTF-8 in one buffer and made into QStrings as they
// are asked for.
class PlanStep {
  public:
    QString id() const { return m_texts.text(Id); }
    QString label() const { return m_texts.text(Label); }
    // "completed", "in_progress", "failed", "skipped"; anything else is not started.
    QString status() const { return m_texts.text(Status); }
    bool hasStatus(std::string_view status) const { return m_texts.utf8(Status) == status; }
    std::optional<QString> detail() const { return m_texts.optional(Detail); }

    TK_RECORD_FIELDS(PlanStep, m_texts)

    static PlanStep decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;

  private:
    enum Text : std::uint8_t { Id, Label, Status, Detail, TextCount };
    TextPack<TextCount> m_texts;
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
