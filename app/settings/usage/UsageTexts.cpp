/*
 * Formats amounts, counts and provider names for the usage page and scales its day bars.
 */
#include "settings/usage/UsageTexts.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::usage {

QString money(double amount) {
    // An amount of 0.01 itself already takes two decimals: $0.01.
    return u"$"_s + QString::number(amount, 'f', amount < 0.01 ? 4 : 2);
}

QString tokens(qint64 count, const QLocale& locale) {
    return locale.toString(count);
}

QString providerName(const QString& provider) {
    if (provider.isEmpty())
        return provider;
    return provider.left(1).toUpper() + provider.mid(1);
}

std::vector<double> barFractions(const std::vector<model::DailyUsage>& days) {
    double max = 0;
    for (const auto& d : days)
        max = std::max(max, d.cost);
    std::vector<double> out;
    out.reserve(days.size());
    // A negative cost is held at 0: costs 2, 4 and -1 give 0.5, 1 and 0.
    for (const auto& d : days)
        out.push_back(max > 0 ? std::max(0.0, d.cost / max) : 0.0);
    return out;
}

} // namespace tarvik::settings::usage
