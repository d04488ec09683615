#pragma once
// What a cell menu does by itself, on a grid tile and on the detail sheet alike: the cell's own
// address, its share link and the language of a web cell's page. Everything else a menu offers goes
// to its presenter.
#include "cells/detail/WidgetDetailSheetModel.h"
#include "cells/menu/WidgetMenu.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace tarvik::widgets::web {
class TranslationStore;
}

namespace tarvik::cells {

// The translate submenu of a cell as the store has it; none without a store.
std::optional<TranslateMenuState> translateMenuState(const QString& assetId,
                                                     const widgets::web::TranslationStore* store);

// Runs "openLink", "copyLink" (the cell's address), "shareByLink", "copyShareLink", "openShareLink",
// "resetShareLink", "unshare" (its share link, through the store; a failure goes to the services'
// failure report) and "translate" (the language of the cell's page). False for any other action.
bool runCellMenuEntry(const CellSheetServices& services, const model::Asset& asset, CellAction action,
                      const QVariant& value);
// The same for an entry's action text, as QML hands it back.
bool runCellMenuEntry(const CellSheetServices& services, const model::Asset& asset, const QString& action,
                      const QVariant& value);

} // namespace tarvik::cells
