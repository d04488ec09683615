/*
 * Turns a cell's view configuration into a size class and a grid span, and a scroll position into
 * a range of rows. `measure` reduces the grid's top edge to a band number; the row functions work
 * from that number, the viewport height and the baseline flag, so scrolling within a band leaves
 * their results unchanged.
 */
#include "GridGeometry.h"

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace tarvik::scene::grid {

model::WidgetSize tileSize(const model::Asset& asset) {
    using model::WidgetSize;
    if (!asset.viewConfig)
        return WidgetSize::icon;
    const auto& c = *asset.viewConfig;
    if (c.widgetSize > 7)
        return WidgetSize::xlarge;
    if (c.widgetSize == 2 || c.widgetSize == 3)
        return WidgetSize::small;
    if (c.widgetSize <= 1)
        return WidgetSize::icon;
    // Widths 4 to 7 are told apart by height: 4 rows or more is large, 2 or 3 medium, anything
    // less a row.
    if (c.widgetRows > 3)
        return WidgetSize::large;
    if (c.widgetRows >= 2)
        return WidgetSize::medium;
    return WidgetSize::row;
}

ItemSignature itemSignature(const model::Asset& asset, int columns) {
    const qint64 size = asset.viewConfig ? asset.viewConfig->widgetSize : 1;
    const qint64 rows = asset.viewConfig ? asset.viewConfig->widgetRows : 1;
    ItemSignature s;
    // Bounded as 64-bit values before narrowing, so a huge stored number can't wrap: a width of 8
    // on a 4-column grid becomes 4, and 0 becomes 1.
    s.cols = static_cast<int>(std::min<qint64>(columns, std::max<qint64>(size, 1)));
    s.rows = static_cast<int>(std::clamp<qint64>(rows, 1, 1 << 20));
    s.isIcon = tileSize(asset) == model::WidgetSize::icon;
    return s;
}

std::vector<ItemSignature> itemSignatures(const std::vector<model::Asset>& assets, int columns) {
    std::vector<ItemSignature> out;
    out.reserve(assets.size());
    for (const auto& a : assets)
        out.push_back(itemSignature(a, columns));
    return out;
}

int updatedColumns(int current, double width) {
    if (!(width > 0))
        return current;
    if (current >= 8)
        return width >= 860 ? 8 : 4;
    return width >= 900 ? 8 : 4;
}

WidgetGridGeometry WidgetGridGeometry::measure(double width, double minY, double bandHeight) {
    // Flooring, not truncating, keeps the buckets equally wide around zero: a `minY` of -10 falls
    // in bucket -1, not 0.
    return {width, static_cast<int>(std::floor(minY / bandHeight))};
}

std::optional<WidgetRowBand> rowBand(int bandBucket, double viewportHeight, bool perfBaseline) {
    if (perfBaseline || !(viewportHeight > 0))
        return std::nullopt;
    const double offset = -bandBucket * kBandHeight;
    const double margin = viewportHeight > 2 * kBandHeight ? viewportHeight : 2 * kBandHeight;
    // With bucket -1 and a viewport of 800, `offset` is 312 and `margin` 800: rows -5 to 19, cut
    // to 0 to 19.
    const int lower = static_cast<int>(std::floor((offset - margin) / kRowPitch));
    const int upper = static_cast<int>(std::ceil((offset + viewportHeight + margin) / kRowPitch));
    return WidgetRowBand{std::max(lower, 0), std::max(upper, 0)};
}

std::optional<WidgetRowBand> shownRowBand(int bandBucket, double viewportHeight, bool perfBaseline) {
    if (perfBaseline || !(viewportHeight > 0))
        return std::nullopt;
    // The visible part starts between a band above `offset` and `offset`: the rows of every place
    // it can start at, no more (each row shown is walked again by the renderer at every scroll).
    const double offset = -bandBucket * kBandHeight;
    const int lower = static_cast<int>(std::floor((offset - kBandHeight) / kRowPitch));
    const int upper = static_cast<int>(std::ceil((offset + viewportHeight) / kRowPitch));
    return WidgetRowBand{std::max(lower, 0), std::max(upper, 0)};
}

bool windowingEnabled(std::size_t gridItemCount, double viewportHeight, bool perfBaseline) {
    return !perfBaseline && viewportHeight > 0 && gridItemCount >= kWindowingThreshold;
}

bool tileInBand(int row, int rows, const WidgetRowBand& band) {
    // Both ends are inclusive: a tile at row 2 spanning 3 rows ends at row 4 and still meets a
    // band starting there.
    return row <= band.upper && row + rows - 1 >= band.lower;
}

bool perfBaselineEnabled() {
    static const bool enabled = qgetenv("TARVIK_PERF_BASELINE") == "1";
    return enabled;
}

} // namespace tarvik::scene::grid
