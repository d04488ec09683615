/*
 * Works out which pages a web widget shows and which comes first.
 */
#include "WebWidgetData.h"

#include <algorithm>

namespace tarvik::model {

std::vector<WebWidgetPage> WebWidgetData::pageList() const {
    if (pages && !pages->empty())
        return *pages;
    return {WebWidgetPage{url, title}};
}

qint64 WebWidgetData::initialPageIndex(const std::vector<WebWidgetPage>& list) const {
    if (!initialPage)
        return 0;
    // For three pages, 7 gives 2 and -1 gives 0; an empty list gives 0.
    const auto last = std::max<qint64>(0, static_cast<qint64>(list.size()) - 1);
    return std::clamp<qint64>(*initialPage, 0, last);
}

} // namespace tarvik::model
