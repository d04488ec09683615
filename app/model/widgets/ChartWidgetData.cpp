#include "ChartWidgetData.h"

#include <algorithm>

namespace tarvik::model {

ChartYDomain ChartYDomain::of(const std::vector<double>& values, bool percent) {
    if (percent)
        return {0, 1};
    double low = 0;
    double high = 1;
    if (!values.empty()) {
        const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
        low = *lo;
        high = *hi;
    }
    const double pad = (high - low) * 0.1;
    const double upper = high + pad;
    double lower = low - pad >= 0 ? low - pad : 0;
    // With every value far enough below 0 the floor at 0 would invert the range: follow the data.
    if (upper < lower)
        lower = low - pad;
    return {lower, upper};
}

ChartYDomain ChartWidgetData::yDomain() const {
    std::vector<double> values;
    for (const auto& s : series)
        for (const auto& p : s.dataPoints)
            values.push_back(p.y);
    return ChartYDomain::of(values, yAxisFormat && *yAxisFormat == QLatin1String("percent"));
}

} // namespace tarvik::model
