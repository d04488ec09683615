#include "ChartWidgetData.h"

#include <algorithm>

namespace tarvik::model {

ChartYDomain ChartWidgetData::yDomain() const {
    if (yAxisFormat && *yAxisFormat == QLatin1String("percent"))
        return {0, 1};
    bool any = false;
    double low = 0;
    double high = 1;
    for (const auto& s : series)
        for (const auto& p : s.dataPoints) {
            if (!any) {
                low = high = p.y;
                any = true;
            } else {
                low = std::min(low, p.y);
                high = std::max(high, p.y);
            }
        }
    const double pad = (high - low) * 0.1;
    const double upper = high + pad;
    double lower = low - pad >= 0 ? low - pad : 0;
    // With every value far enough below 0 the floor at 0 would invert the range: follow the data.
    if (upper < lower)
        lower = low - pad;
    return {lower, upper};
}

} // namespace tarvik::model
