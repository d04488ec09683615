#pragma once
// The rules of a cell's or a scene's version history that do not depend on the screen: the runs
// (clusters) the versions are grouped into, the texts of their headers and of the scope chip, and
// the layer a restore asks for.
#include "api/wire/HistoryRecords.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::cells {

// A run of consecutive versions made by one job or one person.
struct TimelineCluster {
    QString id; // the grouping key, "-", and the run's position in decimal
    QString title;
    std::optional<QString> status;
    std::optional<QString> detail;
    std::vector<api::AssetVersion> versions; // never empty
};

// The runs of `versions`, in the order their first versions appear.
std::vector<TimelineCluster> timelineClusters(const std::vector<api::AssetVersion>& versions);

// Each word upper-case first, the rest lower-case ("ana maria" gives "Ana Maria").
QString capitalisedWords(const QString& text);
// "$0.50" for "0.5"; nothing for a text that does not read whole as a C-locale number.
std::optional<QString> costText(const QString& cost);
// "1 run", "3 runs": `count`, a space, `word`, and "s" unless the count is 1.
QString countText(qint64 count, const QString& word);
// The one chip of a scene's history: "◉ This scene · 2 runs · 12 changes".
QString sceneScopeChip(qint64 clusters, qint64 versions);

// The one layer a restore of `version` with `content` sends: "fn", "value" or "html".
std::vector<QString> restoreLayers(const api::AssetVersion& version, const api::AssetVersionContent& content);

// The symbol of a changed cell's widget type in a commit's changes.
QString diffSymbolForWidgetType(const QString& widgetType);

} // namespace tarvik::cells
