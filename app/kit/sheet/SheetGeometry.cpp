/*
 * Pure arithmetic for a sheet's resting place and for the pose its card enters from.
 */
#include "SheetGeometry.h"

#include <algorithm>
#include <cmath>

namespace tarvik::kit {

QRectF sheetPanelRect(const QRectF& content, bool docked, double trailingInset) {
    if (docked) {
        const double w = std::min(content.width() * 0.42, 460.0);
        return {content.right() - w, content.top(), w, content.height()};
    }
    // The floor wins over the inset: 500 wide with an inset of 300 gives 320, not 200.
    if (trailingInset > 0)
        return {content.left(), content.top(), std::max(content.width() - trailingInset, 320.0),
                content.height()};
    return content;
}

EntryTransform sheetEntryTransform(const std::optional<QRectF>& source, double cardWidth, QPointF centre) {
    // Negated so that a NaN width lands here too, as does a zero that would divide below.
    if (!source || !(cardWidth > 0))
        return {0.97, centre};
    const double r = source->width() / cardWidth;
    return {r > 0.05 ? r : 0.05, source->center()};
}

} // namespace tarvik::kit
