#pragma once

#include "model/coding/TKDate.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace tarvik::model {

// An ISO 8601 internet date-time formatter of one fixed form. It holds no state besides its form, so
// the shared instances may be used from any thread.
class ISODateFormatter {
  public:
    explicit constexpr ISODateFormatter(bool withFractionalSeconds)
        : m_fraction(withFractionalSeconds) {}

    bool withFractionalSeconds() const { return m_fraction; }
    // In UTC with "Z"; with fractional seconds, milliseconds ("2025-03-04T05:06:07.890Z").
    QString string(TKDate date) const { return formatISO8601(date, m_fraction); }
    // Only texts of exactly this form.
    std::optional<TKDate> date(QStringView text) const { return parseISO8601(text, m_fraction); }

  private:
    bool m_fraction;
};

// Server time texts: the internet date-time form with fractional seconds.
const ISODateFormatter& sharedISOFormatter();
// The creation times of local search hits, written and read back in the same form.
const ISODateFormatter& searchDateFormatter();

} // namespace tarvik::model
