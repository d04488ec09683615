#pragma once

#include "model/assets/Asset.h"
#include "model/coding/TKDate.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace tarvik::scene::grid {

// What a schedule's tile shows, read from its cell's free-form fields (a value of another type than
// expected counts as missing).
struct ScheduleTileLook {
    QString accentHex; // the cell's colour, else violet
    QString symbol;    // the cell's icon, else the recurring-clock symbol
    bool paused = false;
    // The status dot: "3FB950", "F85149", "FF9500", or empty for the muted grey.
    QString statusHex;
    QString summary;                        // "Scheduled" without one
    std::optional<model::TKDate> nextRunAt; // only while not paused
    qint64 runs = 0;
    qint64 fails = 0;
    std::optional<QString> failureLine; // only after a failed run while not paused
};
ScheduleTileLook scheduleTileLook(const model::Asset& asset);

// "now", "in 45s", "in 12m", "in 1h 0m", "in 2d 3h".
QString nextRunText(model::TKDate next, model::TKDate reference);

// For QML: the look with nextRunAt as Unix seconds (null when none).
QVariantMap scheduleTileMap(const ScheduleTileLook& look);

} // namespace tarvik::scene::grid
