#pragma once

#include "model/assets/Asset.h"

#include <vector>

namespace tarvik::testing {

// A scene's cells for the grid's screens and smoke tests: every tile kind and size, schedules and
// a jobs strip.
std::vector<model::Asset> gridFixtureCells();
// `count` cells of mixed kinds and sizes, for speed figures.
std::vector<model::Asset> manyGridCells(int count);

} // namespace tarvik::testing
