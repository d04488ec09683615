#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace tarvik::scene::grid {

// The placement of a scene's tiles on a grid of whole columns and rows. Each tile asks for a span
// and says whether it is an icon; tiles are placed first-fit in list order on an occupancy grid,
// and every icon goes below the lowest larger tile. A pure function of its inputs: the placement
// cache only remembers the last answer.
struct ItemSignature {
    int cols = 1;
    int rows = 1;
    bool isIcon = false;

    friend bool operator==(const ItemSignature&, const ItemSignature&) = default;
};

struct Placement {
    int index = 0; // the item's position in the signature list
    int row = 0;   // top row, from 0
    int col = 0;   // leftmost column, from 0
    int cols = 1;  // spans after clamping
    int rows = 1;

    friend bool operator==(const Placement&, const Placement&) = default;
};

// Non-icons first, then icons, each group in list order.
std::vector<Placement> placements(const std::vector<ItemSignature>& signatures, int columns);

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Frame {
    int index = 0;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const Frame&, const Frame&) = default;
};

// The grid's container: columns, row height and spacing in points, and the width to use when it is
// known (0: not known). Keeps the last placement and recomputes it only when the column count or a
// span request changes.
class WidgetGridLayout {
  public:
    WidgetGridLayout(int columns, double rowHeight, double spacing, double measuredWidth = 0);

    int columns() const { return m_columns; }
    double rowHeight() const { return m_rowHeight; }
    double spacing() const { return m_spacing; }
    // Row height, spacing and width may change without a new placement.
    void setMetrics(double rowHeight, double spacing, double measuredWidth);
    void setColumns(int columns) { m_columns = columns; }

    // The grid's size: the proposed width (else the measured one, else 10000) and the height of
    // its rows. Zero for no items.
    Size sizeThatFits(const std::vector<ItemSignature>& signatures, std::optional<double> proposedWidth);
    // Each item's frame inside bounds starting at (x, y) with `boundsWidth`; nothing when there are
    // no items or no room for a column.
    std::vector<Frame> place(const std::vector<ItemSignature>& signatures, double x, double y,
                             double boundsWidth);
    // The cached placement for these signatures.
    const std::vector<Placement>& placementsFor(const std::vector<ItemSignature>& signatures);
    // How many placements were computed so far (the cache's misses).
    std::size_t computeCount() const { return m_computeCount; }

  private:
    int m_columns;
    double m_rowHeight;
    double m_spacing;
    double m_measuredWidth;
    struct Cache {
        int columns = 0;
        std::vector<ItemSignature> signatures;
        std::vector<Placement> placements;
    };
    std::optional<Cache> m_cache;
    std::size_t m_computeCount = 0;
};

} // namespace tarvik::scene::grid
