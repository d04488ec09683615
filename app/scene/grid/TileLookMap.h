#pragma once

#include "model/assets/Asset.h"

#include <QVariantMap>

namespace tarvik::scene::grid {

// Everything a tile's QML reads about its cell, computed in one place: the content tile's look and
// limits (ContentTileLook, by the same names), the title block (title, tint, showsIcon, personLike,
// avatarUrl, symbol), the header's subtitle and countSummary (null when none) and its badges
// ([{text, color, icon}]); a linked scene's card (sceneSymbol, sceneDescription, sceneMetrics
// [{id, value, key}]); and what the cell's handlers need (isWebView, isTodo, isNote, draggable,
// alwaysCapturesFrame).
QVariantMap tileLookMap(const model::Asset& asset, model::WidgetSize size);

} // namespace tarvik::scene::grid
