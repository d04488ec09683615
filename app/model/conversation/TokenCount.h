#pragma once

#include <QLocale>
#include <QString>

namespace tarvik::model {

// A token count for display: a whole number with the grouping of `locale` (the user's by default),
// plain decimal digits should the locale give no text.
QString formatTokenCount(qint64 count, const QLocale& locale = QLocale());

} // namespace tarvik::model
