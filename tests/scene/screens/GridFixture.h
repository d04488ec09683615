#pragma once

#include "model/assets/Asset.h"
#include "model/workspace/Job.h"

#include <QString>

#include <vector>

namespace tarvik::testing {

// A scene's cells for the grid's screens and smoke tests: every tile kind and size, schedules and
// a jobs strip.
std::vector<model::Asset> gridFixtureCells();
// Jobs in every state the job cards draw (running, streaming, failed, done, private, made shared,
// bare), touching the cells of gridFixtureCells().
std::vector<model::Job> jobCardFixtureJobs();
// A scroll view holding one AssetGridSection over the required property `section`.
QString gridPageQml();
// `count` cells of mixed kinds and sizes, for speed figures.
std::vector<model::Asset> manyGridCells(int count);
// `count` cells, every other one a line chart and the rest tables, for speed figures.
std::vector<model::Asset> chartAndTableCells(int count);

} // namespace tarvik::testing
