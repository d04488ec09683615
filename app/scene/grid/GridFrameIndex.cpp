#include "GridFrameIndex.h"

#include "WidgetGridModel.h"

#include <algorithm>

namespace tarvik::scene::grid {

void GridFrameIndex::addRowsMeeting(const WidgetGridModel& grid, double top, double bottom,
                                    std::vector<int>& out) {
    if (m_placement != grid.placement() || m_byTop.size() != std::size_t(grid.rowCount())) {
        m_placement = grid.placement();
        m_byTop.clear();
        m_tallest = 0;
        const int count = grid.rowCount();
        m_byTop.reserve(static_cast<std::size_t>(count));
        for (int row = 0; row < count; ++row) {
            const Frame& f = grid.frameAt(row);
            m_byTop.push_back({f.y, row});
            m_tallest = std::max(m_tallest, f.height);
        }
        std::sort(m_byTop.begin(), m_byTop.end());
    }
    // A frame meets the range when its top is at most `bottom` and its bottom at least `top`, so its
    // top is no further above `top` than the tallest frame (with a point to spare for rounding).
    const auto first =
        std::lower_bound(m_byTop.begin(), m_byTop.end(), std::pair<double, int>{top - m_tallest - 1, -1});
    for (auto it = first; it != m_byTop.end() && it->first <= bottom; ++it) {
        const Frame& f = grid.frameAt(it->second);
        if (f.y + f.height >= top)
            out.push_back(it->second);
    }
}

} // namespace tarvik::scene::grid
