#pragma once
// One opening of a cell in its detail sheet: the cell as it was when opened, the list item to show
// first and whether the content takes the keyboard focus. Each opening has an id of its own.
#include "model/assets/Asset.h"
#include "model/widgets/ListWidgetItem.h"

#include <QString>

#include <optional>
#include <span>

namespace tarvik::cells {

struct WidgetDetailContext {
    QString id;
    model::Asset asset;
    std::optional<model::ListWidgetItem> item;
    bool autoFocus = false;

    // A new opening (a fresh id).
    static WidgetDetailContext make(model::Asset asset, std::optional<model::ListWidgetItem> item = {},
                                    bool autoFocus = false);

    // The same opening with the first asset of `assets` whose id is this cell's id (exact text, case
    // counting) in place of the copy; unchanged when there is none, so a cell deleted while its sheet
    // is open shows the copy it was opened with. The item is never looked up again.
    WidgetDetailContext withLiveAsset(std::span<const model::Asset> assets) const;
};

} // namespace tarvik::cells
