#include "SectionPlacement.h"

#include "GridGeometry.h"
#include "WidgetGridModel.h"
#include "WidgetGridWindow.h"

#include <cmath>

namespace tarvik::scene::grid {

void SectionPlacement::place(double gridWidth, double gridMinY, double viewportHeight) {
    m_viewportHeight = std::isfinite(viewportHeight) && viewportHeight > 0 ? viewportHeight : 0;
    const bool windowed = m_viewportHeight > 0 && std::isfinite(gridMinY);
    const auto placeWindow = [&] {
        if (windowed) {
            // One screen above and below the visible part, in whole bands so small scrolls change
            // nothing. Tiles entering outside the visible part get their delegates after the scroll.
            const double top = std::floor((-gridMinY - m_viewportHeight) / kBandHeight) * kBandHeight;
            const double bottom = std::ceil((-gridMinY + 2 * m_viewportHeight) / kBandHeight) * kBandHeight;
            m_window.setWindow(top, bottom, -gridMinY, -gridMinY + m_viewportHeight);
        } else {
            m_window.clearWindow();
        }
    };
    if (windowed && m_grid.keepsFramesAt(gridWidth)) {
        // A scroll: the grid's band first, its rows' new states told once the window has handed its
        // rows over. A row handed to a tile then reads where that tile is now: told before, a row
        // taken from a tile still on screen by a tile coming into view was hidden with the one and
        // shown again with the other, each time walking its whole tile.
        m_grid.holdChanges();
        m_grid.setViewportHeight(m_viewportHeight);
        m_grid.setGeometry(gridWidth, gridMinY);
        placeWindow();
        m_grid.tellHeld();
    } else {
        // The window first, so the layout that a new width brings fills the right one.
        placeWindow();
        m_grid.setViewportHeight(m_viewportHeight);
        m_grid.setGeometry(gridWidth, gridMinY);
    }
}

void SectionPlacement::setSkeletonWidth(double width) {
    if (std::isfinite(width) && width > 0)
        m_skeletonWidth = width;
    // The skeleton moves the column count like the grid would; the row band stays.
    m_grid.setGeometry(width, 0);
}

int SectionPlacement::skeletonColumns(bool compactWidth) const {
    if (m_grid.width() == 0 && m_skeletonWidth == 0 && compactWidth)
        return 4;
    return m_grid.columns();
}

} // namespace tarvik::scene::grid
