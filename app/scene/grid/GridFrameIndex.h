#pragma once

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace tarvik::scene::grid {

class WidgetGridModel;

// A grid's rows by the tops of their frames, and its tallest frame: the tiles that meet a band of
// the grid are found without reading every frame. Built again when the grid's placement changes.
class GridFrameIndex {
  public:
    // Appends the rows of `grid` whose frames meet `top` to `bottom` (in no order).
    void addRowsMeeting(const WidgetGridModel& grid, double top, double bottom, std::vector<int>& out);

  private:
    std::vector<std::pair<double, int>> m_byTop;
    double m_tallest = 0;
    // The grid's placement the index was built for.
    std::uint64_t m_placement = std::numeric_limits<std::uint64_t>::max();
};

} // namespace tarvik::scene::grid
