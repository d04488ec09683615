#pragma once

#include "model/assets/Asset.h"
#include "model/workspace/Job.h"

#include <QString>
#include <boost/json/array.hpp>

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
// `count` cells going through every payload kind the grid draws (statuses, lists, documents,
// key-values, metrics, charts, tables, kanban, plans, records, maps and the rest), with their
// sizes; as the server sends them, and decoded. Cells of one kind differ as in a real scene: in
// their texts and in how many entries their lists have.
boost::json::array mixedKindCellObjects(int count);
std::vector<model::Asset> mixedKindCells(int count);
// `count` cells, every other one a line chart and the rest tables, for speed figures.
std::vector<model::Asset> chartAndTableCells(int count);

} // namespace tarvik::testing
