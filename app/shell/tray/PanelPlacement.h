#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace tarvik::shell {

// Where the tray panel goes, in screen coordinates (y downwards).
struct PanelPlacement {
    static constexpr QSize panelSize{380, 680};
    static constexpr int edgeMargin = 8; // kept free at the sides of the usable area
    static constexpr int iconGap = 6;    // between the icon and the panel

    // The panel's top-left corner: centred under the icon (over it when the icon sits in the
    // lower half of the screen), kept 8 points inside the usable area at the sides (the right
    // edge wins when both apply). Without an icon position, the top-right corner of the usable
    // area.
    static QPoint origin(const std::optional<QRect>& icon, const QRect& available);
};

} // namespace tarvik::shell
