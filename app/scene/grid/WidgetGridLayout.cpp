#include "WidgetGridLayout.h"

#include <algorithm>
#include <cstdint>

namespace tarvik::scene::grid {

namespace detail {
std::vector<Placement> placementsByScan(const std::vector<ItemSignature>& signatures, int columns);
}

namespace {

struct Spans {
    int columns = 1;
    int gridRows = 1;
};

Spans spansOf(const std::vector<ItemSignature>& signatures, int columns) {
    Spans s;
    s.columns = std::max(columns, 1);
    long long total = 0;
    for (const auto& sig : signatures)
        total += std::max(sig.rows, 1);
    s.gridRows = static_cast<int>(std::max<long long>(total, 1));
    return s;
}

int clampedCols(const ItemSignature& s, int columns) {
    return std::min(s.cols <= 0 ? 1 : s.cols, columns);
}
int clampedRows(const ItemSignature& s, int gridRows) {
    return std::min(s.rows <= 0 ? 1 : s.rows, gridRows);
}

// First fit over rows held as bit masks (up to 64 columns). For each span (width and height) it
// remembers the first row, at or below the last start row asked for, that may still be the top of a
// free block of that span: cells only ever fill, so a row that is no such top never becomes one,
// and the scan for the next item of that span starts there. The result is the same as scanning
// every row from the start row.
class MaskGrid {
  public:
    MaskGrid(int columns, int rows)
        : m_columns(columns)
        , m_rows(static_cast<std::size_t>(rows), 0) {}

    // The first free position at or below `fromRow`; marks it occupied.
    std::pair<int, int> place(int w, int h, int fromRow) {
        const std::uint64_t run = w >= 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << w) - 1);
        const int lastTop = static_cast<int>(m_rows.size()) - h;
        int& firstTop = firstTopFor(w, h, fromRow);
        for (int r = firstTop; r <= lastTop; ++r) {
            for (int c = 0; c + w <= m_columns; ++c) {
                const std::uint64_t cells = run << c;
                if (blockFree(r, h, cells)) {
                    for (int k = 0; k < h; ++k)
                        m_rows[static_cast<std::size_t>(r + k)] |= cells;
                    return {r, c};
                }
            }
            firstTop = r + 1;
        }
        return {-1, -1}; // cannot happen: the grid has a row for every item's rows
    }

  private:
    struct Start {
        int cols;
        int rows;
        int fromRow;  // the start row the scan was last asked for
        int firstTop; // no block of the span has its top in fromRow..firstTop-1
    };

    int& firstTopFor(int w, int h, int fromRow) {
        auto found = std::find_if(m_starts.begin(), m_starts.end(),
                                  [&](const Start& s) { return s.cols == w && s.rows == h; });
        if (found == m_starts.end()) {
            m_starts.push_back({w, h, fromRow, fromRow});
            return m_starts.back().firstTop;
        }
        // A later start row keeps what is known below it; an earlier one knows nothing yet.
        found->firstTop = fromRow >= found->fromRow ? std::max(found->firstTop, fromRow) : fromRow;
        found->fromRow = fromRow;
        return found->firstTop;
    }

    bool blockFree(int r, int h, std::uint64_t cells) const {
        for (int k = 0; k < h; ++k)
            if (m_rows[static_cast<std::size_t>(r + k)] & cells)
                return false;
        return true;
    }

    int m_columns;
    std::vector<std::uint64_t> m_rows;
    std::vector<Start> m_starts; // one per span met so far: a few
};

} // namespace

namespace detail {

// Every row from the top, every column from the left: the rule itself, for any column count.
std::vector<Placement> placementsByScan(const std::vector<ItemSignature>& signatures, int columns) {
    std::vector<Placement> out;
    if (signatures.empty())
        return out;
    const Spans s = spansOf(signatures, columns);
    const int C = s.columns;
    const int G = s.gridRows;
    std::vector<char> used(static_cast<std::size_t>(C) * static_cast<std::size_t>(G), 0);
    auto cell = [&](int r, int c) -> char& { return used[static_cast<std::size_t>(r) * C + c]; };
    auto placeOne = [&](std::size_t i, int fromRow) {
        const int w = clampedCols(signatures[i], C);
        const int h = clampedRows(signatures[i], G);
        for (int r = fromRow; r <= G - h; ++r)
            for (int c = 0; c <= C - w; ++c) {
                bool free = true;
                for (int dr = 0; dr < h && free; ++dr)
                    for (int dc = 0; dc < w && free; ++dc)
                        free = !cell(r + dr, c + dc);
                if (!free)
                    continue;
                for (int dr = 0; dr < h; ++dr)
                    for (int dc = 0; dc < w; ++dc)
                        cell(r + dr, c + dc) = 1;
                out.push_back({static_cast<int>(i), r, c, w, h});
                return r + h;
            }
        return 0;
    };
    int lowest = 0;
    for (std::size_t i = 0; i < signatures.size(); ++i)
        if (!signatures[i].isIcon)
            lowest = std::max(lowest, placeOne(i, 0));
    for (std::size_t i = 0; i < signatures.size(); ++i)
        if (signatures[i].isIcon)
            placeOne(i, std::min(lowest, G - clampedRows(signatures[i], G)));
    return out;
}

} // namespace detail

std::vector<Placement> placements(const std::vector<ItemSignature>& signatures, int columns) {
    if (signatures.empty())
        return {};
    const Spans s = spansOf(signatures, columns);
    if (s.columns > 64)
        return detail::placementsByScan(signatures, columns);
    const int C = s.columns;
    const int G = s.gridRows;
    MaskGrid grid(C, G);
    std::vector<Placement> out;
    out.reserve(signatures.size());
    int lowest = 0;
    for (std::size_t i = 0; i < signatures.size(); ++i) {
        if (signatures[i].isIcon)
            continue;
        const int w = clampedCols(signatures[i], C);
        const int h = clampedRows(signatures[i], G);
        const auto [r, c] = grid.place(w, h, 0);
        out.push_back({static_cast<int>(i), r, c, w, h});
        lowest = std::max(lowest, r + h);
    }
    for (std::size_t i = 0; i < signatures.size(); ++i) {
        if (!signatures[i].isIcon)
            continue;
        const int w = clampedCols(signatures[i], C);
        const int h = clampedRows(signatures[i], G);
        const auto [r, c] = grid.place(w, h, std::min(lowest, G - h));
        out.push_back({static_cast<int>(i), r, c, w, h});
    }
    return out;
}

WidgetGridLayout::WidgetGridLayout(int columns, double rowHeight, double spacing, double measuredWidth)
    : m_columns(columns)
    , m_rowHeight(rowHeight)
    , m_spacing(spacing)
    , m_measuredWidth(measuredWidth) {}

void WidgetGridLayout::setMetrics(double rowHeight, double spacing, double measuredWidth) {
    m_rowHeight = rowHeight;
    m_spacing = spacing;
    m_measuredWidth = measuredWidth;
}

const std::vector<Placement>& WidgetGridLayout::placementsFor(const std::vector<ItemSignature>& signatures) {
    if (!m_cache || m_cache->columns != m_columns || m_cache->signatures != signatures) {
        m_cache = Cache{m_columns, signatures, placements(signatures, m_columns)};
        ++m_computeCount;
    }
    return m_cache->placements;
}

Size WidgetGridLayout::sizeThatFits(const std::vector<ItemSignature>& signatures,
                                    std::optional<double> proposedWidth) {
    if (signatures.empty())
        return {};
    int bottom = 0;
    for (const auto& p : placementsFor(signatures))
        bottom = std::max(bottom, p.row + p.rows);
    const double height = bottom * m_rowHeight + std::max(bottom - 1, 0) * m_spacing;
    double width = 10000;
    if (proposedWidth)
        width = *proposedWidth;
    else if (m_measuredWidth > 0)
        width = m_measuredWidth;
    return {width, height};
}

std::vector<Frame> WidgetGridLayout::place(const std::vector<ItemSignature>& signatures, double x, double y,
                                           double boundsWidth) {
    if (signatures.empty() || !(boundsWidth > 0))
        return {};
    const double basis = m_measuredWidth > 0 ? m_measuredWidth : boundsWidth;
    const int columns = std::max(m_columns, 1);
    const double columnWidth = (basis - (columns - 1) * m_spacing) / columns;
    if (!(columnWidth > 0))
        return {};
    std::vector<Frame> frames;
    const auto& placed = placementsFor(signatures);
    frames.reserve(placed.size());
    for (const auto& p : placed) {
        frames.push_back({p.index, x + p.col * (columnWidth + m_spacing),
                          y + p.row * (m_rowHeight + m_spacing),
                          p.cols * columnWidth + std::max(p.cols - 1, 0) * m_spacing,
                          p.rows * m_rowHeight + std::max(p.rows - 1, 0) * m_spacing});
    }
    return frames;
}

} // namespace tarvik::scene::grid
