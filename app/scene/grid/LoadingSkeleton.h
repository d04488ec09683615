#pragma once

#include "WidgetGridLayout.h"

#include <QString>
#include <QVariantList>

#include <vector>

namespace tarvik::scene::grid {

// The fixed pattern of placeholder tiles shown while a scene loads: four tiles on 8 columns or
// more, three below, both two rows high.
struct SkeletonTile {
    QString variant; // "dashboard", "list", "metric", "stack"
    ItemSignature signature;
};
std::vector<SkeletonTile> skeletonPattern(int columns);

// The pattern laid out like real tiles in `width`: [{variant, x, y, width, height}].
QVariantList skeletonFrames(int columns, double width);
// The pattern's height (two rows).
double skeletonHeight(int columns);

} // namespace tarvik::scene::grid
