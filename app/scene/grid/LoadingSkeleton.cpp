/*
 * Lays out a fixed set of placeholder tiles with the same WidgetGridLayout class for both their
 * frames and their total height. Both functions start from skeletonPattern() and use the same row
 * height and spacing, which keeps the reported height in step with the frames.
 */
#include "LoadingSkeleton.h"

#include "GridGeometry.h"

#include <QVariantMap>

namespace tarvik::scene::grid {

std::vector<SkeletonTile> skeletonPattern(int columns) {
    // The widths add up to the grid: 4 + 2 + 2 fills 8 columns once the two one-row tiles stack,
    // and 2 + 2 fills 4 in the narrow pattern.
    if (columns >= 8)
        return {{QStringLiteral("dashboard"), {4, 2, false}},
                {QStringLiteral("list"), {2, 2, false}},
                {QStringLiteral("metric"), {2, 1, false}},
                {QStringLiteral("stack"), {2, 1, false}}};
    return {{QStringLiteral("dashboard"), {2, 2, false}},
            {QStringLiteral("metric"), {2, 1, false}},
            {QStringLiteral("list"), {2, 1, false}}};
}

namespace {
std::vector<ItemSignature> signaturesOf(const std::vector<SkeletonTile>& tiles) {
    std::vector<ItemSignature> out;
    for (const SkeletonTile& t : tiles)
        out.push_back(t.signature);
    return out;
}
} // namespace

QVariantList skeletonFrames(int columns, double width) {
    const std::vector<SkeletonTile> tiles = skeletonPattern(columns);
    WidgetGridLayout layout(columns, kRowUnitHeight, kGridSpacing);
    QVariantList out;
    // A frame's `index` is used to find its tile again, so signaturesOf() has to keep the order of
    // the pattern.
    for (const Frame& f : layout.place(signaturesOf(tiles), 0, 0, width))
        out.append(QVariantMap{{QStringLiteral("variant"), tiles[std::size_t(f.index)].variant},
                               {QStringLiteral("x"), f.x},
                               {QStringLiteral("y"), f.y},
                               {QStringLiteral("width"), f.width},
                               {QStringLiteral("height"), f.height}});
    return out;
}

double skeletonHeight(int columns) {
    WidgetGridLayout layout(columns, kRowUnitHeight, kGridSpacing);
    return layout.sizeThatFits(signaturesOf(skeletonPattern(columns)), std::nullopt).height;
}

} // namespace tarvik::scene::grid
