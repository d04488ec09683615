#pragma once

#include "model/workspace/UsageStats.h"

#include <QLocale>
#include <QString>
#include <QVariantList>

#include <vector>

namespace tarvik::settings::usage {

// Below 0.01 (zero and negative included) with four decimals, else two; no grouping: $0.0042, $1234.50.
QString money(double amount);
// Token counts with the locale's grouping.
QString tokens(qint64 count, const QLocale& locale = QLocale());
// The provider text with its first character upper-cased.
QString providerName(const QString& provider);
// The width fractions of the day bars: each day's cost over the largest cost of all days (0 when
// that is not above zero).
std::vector<double> barFractions(const std::vector<model::DailyUsage>& days);
// How many rows each list shows.
inline constexpr std::size_t dayRows = 14;
inline constexpr std::size_t jobRows = 20;

} // namespace tarvik::settings::usage
