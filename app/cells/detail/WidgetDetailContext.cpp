/*
 * Builds an opening with a fresh id, or the same opening around a newer copy of its cell, leaving
 * the original untouched.
 */
#include "cells/detail/WidgetDetailContext.h"

#include <QUuid>

namespace tarvik::cells {

WidgetDetailContext WidgetDetailContext::make(model::Asset asset, std::optional<model::ListWidgetItem> item,
                                              bool autoFocus) {
    return {QUuid::createUuid().toString(QUuid::WithoutBraces), std::move(asset), std::move(item), autoFocus};
}

WidgetDetailContext WidgetDetailContext::withLiveAsset(std::span<const model::Asset> assets) const {
    // Id, item and focus flag carry over; only the cell is replaced.
    for (const auto& candidate : assets)
        if (candidate.id == asset.id) // QString equality: exact, letter case counting
            return {id, candidate, item, autoFocus};
    return *this;
}

} // namespace tarvik::cells
