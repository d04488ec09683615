/*
 * Counts the whole rows that fit in a tile's height.
 */
#include "TileCapacity.h"

#include <algorithm>
#include <cmath>

namespace tarvik::kit {

int tileRowCapacity(bool tallRows, double height) {
    if (!(height > 0))
        return 0;
    const double pitch = tallRows ? 48.5 : 28.5;
    // The last row needs no gap after it, hence the added 0.5: two tall rows fit in 96.5, as 97 /
    // 48.5 is 2.
    return std::max(1, int(std::trunc((height + 0.5) / pitch)));
}

int tileListRowCapacity(bool compact, double height) {
    const double heading = compact ? 22 : 26;
    const double row = compact ? 20 : 24;
    const double rest = height - heading - 0.5;
    if (!(rest > 0))
        return 0;
    return std::max(0, int(std::trunc((rest + 0.5) / (row + 0.5))));
}

} // namespace tarvik::kit
