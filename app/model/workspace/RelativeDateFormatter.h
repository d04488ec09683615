#pragma once

#include "model/coding/TKDate.h"

#include <QLocale>
#include <QString>

namespace tarvik::model {

// The localized phrase for how far a moment lies from now ("2 hours ago", "in 3 days"), with
// numbers in digits. The unit is the largest whole one: seconds, minutes, hours, days, weeks,
// months, years.
class RelativeDateFormatter {
  public:
    enum class UnitStyle { full, abbreviated };
    explicit constexpr RelativeDateFormatter(UnitStyle style)
        : m_style(style) {}

    UnitStyle unitStyle() const { return m_style; }
    QString string(TKDate date, TKDate now, const QLocale& locale = QLocale()) const;

  private:
    UnitStyle m_style;
};

// Abbreviated units: the job cards' creation times.
const RelativeDateFormatter& sharedRelativeFormatter();
// Full units: the usage page's job rows.
const RelativeDateFormatter& fullRelativeFormatter();

} // namespace tarvik::model
