/*
 * Works out the tray panel's corner by plain arithmetic on the icon's and the screen's rectangles,
 * touching no window.
 */
#include "shell/tray/PanelPlacement.h"

#include <algorithm>

namespace tarvik::shell {

QPoint PanelPlacement::origin(const std::optional<QRect>& icon, const QRect& available) {
    const int width = panelSize.width();
    const int height = panelSize.height();
    const int rightmost = available.x() + available.width() - width - edgeMargin;
    if (!icon || !icon->isValid()) {
        return {rightmost, available.y() + iconGap};
    }
    // An icon at x 1800, 24 wide, gives 1800 + 12 - 190 = 1622; in an area from 0 to 1920
    // rightmost is 1532, which wins.
    int x = icon->x() + icon->width() / 2 - width / 2;
    if (x <= available.x() + edgeMargin) {
        x = available.x() + edgeMargin;
    }
    x = std::min(x, rightmost);
    const bool iconBelowMiddle = icon->center().y() > available.center().y();
    const int y = iconBelowMiddle ? icon->y() - iconGap - height : icon->y() + icon->height() + iconGap;
    return {x, y};
}

} // namespace tarvik::shell
