#pragma once

#include "WidgetGridLayout.h"
#include "model/assets/Asset.h"
#include "model/assets/AssetViewConfig.h"

#include <vector>

namespace tarvik::scene::grid {

// The grid's fixed metrics, in points.
inline constexpr double kGridSpacing = 8;
inline constexpr double kRowUnitHeight = 96;
inline constexpr double kRowPitch = kRowUnitHeight + kGridSpacing; // 104
inline constexpr double kBandHeight = 3 * kRowPitch;               // 312
inline constexpr double kGridInset = 16;
inline constexpr int kInitialColumns = 8;
// From this many grid items on, rows far from the viewport are drawn as placeholders.
inline constexpr std::size_t kWindowingThreshold = 24;

// The size class of a cell's tile, from its view configuration.
model::WidgetSize tileSize(const model::Asset& asset);
// The span request of one cell on a grid of `columns` columns.
ItemSignature itemSignature(const model::Asset& asset, int columns);
std::vector<ItemSignature> itemSignatures(const std::vector<model::Asset>& assets, int columns);

// The column count after measuring `width`: 8 from 900 points, 4 below 860, and between the two
// whatever the grid has now. Nothing changes for a width that is not positive.
int updatedColumns(int current, double width);

// The grid's measured geometry: its width, and the band of 312 points its top lies in.
struct WidgetGridGeometry {
    double width = 0;
    int bandBucket = 0;
    friend bool operator==(const WidgetGridGeometry&, const WidgetGridGeometry&) = default;

    // `minY`: the grid's top edge measured from the top of the visible scroll area.
    static WidgetGridGeometry measure(double width, double minY, double bandHeight = kBandHeight);
};

// The first and last grid rows (inclusive) drawn in full.
struct WidgetRowBand {
    int lower = 0;
    int upper = 14;
    friend bool operator==(const WidgetRowBand&, const WidgetRowBand&) = default;
};

// The rows to draw for a grid whose top lies in `bandBucket`, in a viewport `viewportHeight` high;
// nothing (the band stays) in performance baseline mode or while the viewport height is unknown.
std::optional<WidgetRowBand> rowBand(int bandBucket, double viewportHeight, bool perfBaseline);

// The rows whose tiles are shown for a grid whose top lies in `bandBucket`: the viewport's wherever
// in the bucket the top is, so a wheel's steps show or hide tiles only as the bucket changes. Tiles
// drawn in full outside it are kept, hidden: the renderer skips them at every frame.
std::optional<WidgetRowBand> shownRowBand(int bandBucket, double viewportHeight, bool perfBaseline);

// Whether rows are windowed at all.
bool windowingEnabled(std::size_t gridItemCount, double viewportHeight, bool perfBaseline);
// Whether the tile whose top row is `row` and that spans `rows` rows is drawn in full.
bool tileInBand(int row, int rows, const WidgetRowBand& band);

// TARVIK_PERF_BASELINE=1: every tile drawn in full, rows never windowed. Read once per process.
bool perfBaselineEnabled();

} // namespace tarvik::scene::grid
