/*
 * Maps menu texts to actions and back through the enum's table, and lets a closing sheet hand one
 * of three actions to its owner.
 */
#include "cells/menu/CellAction.h"

#include "kit/sheet/CloseThenRun.h"

namespace tarvik::cells {

std::optional<CellAction> cellActionFromText(const QString& text) {
    // None has the empty text in the table, so an empty text is turned away before the lookup.
    if (text.isEmpty())
        return std::nullopt;
    return model::enumFromText<CellAction>(text);
}

QString cellActionText(CellAction action) {
    return model::enumQText(action);
}

void closeSheetThenRun(QObject* owner, CellAction action, const QString& cellId, std::function<void()> close,
                       const ClosingSheetRuns& runs) {
    std::function<void(const QString&)> run;
    switch (action) {
    case CellAction::DeleteAsset:
        run = runs.deleteAsset;
        break;
    case CellAction::RemoveAsset:
        run = runs.removeAsset;
        break;
    case CellAction::EditAsset:
        run = runs.editAsset;
        break;
    default:
        break;
    }
    // Tested before closing, so an unset callback also leaves the sheet open.
    if (!run)
        return;
    kit::closeThenRun(owner, std::move(close), [run, cellId] { run(cellId); });
}

} // namespace tarvik::cells
