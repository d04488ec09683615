#pragma once
// What the widget edit sheet shows for a cell, the cells it offers to swap to, and the worlds the
// cell's ownership can move to.
#include "model/assets/Asset.h"
#include "model/workspace/TKScene.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvik::model {
class AssetTypeRegistry;
}

namespace tarvik::cells {

enum class WidgetEditContent { todoList, note, configuration, swap };

// The type's configuration fields declared in the registry ("<provider>.<kind>", the kind being
// everything after the first "/"); an empty list counts as none.
bool hasConfigFields(const std::optional<QString>& type, const model::AssetTypeRegistry* registry);
// The same fields as JSON text with the server's keys (the configuration editor's input); "[]" for none.
QString configFieldsJson(const std::optional<QString>& type, const model::AssetTypeRegistry* registry);
// A to-do list, then a note (exact types), then a type with configuration fields, else the swap view.
WidgetEditContent widgetEditContent(const model::Asset& asset, const model::AssetTypeRegistry* registry);
QString widgetEditContentName(WidgetEditContent content);

// The other cells of the scene from the same provider (the text before the first "/"), in order.
std::vector<model::Asset> swapCandidates(const model::Asset& asset, const std::vector<model::Asset>& all);
// The kind after the first "/" (the whole type without one), "_" as spaces, each word capitalised.
QString swapTypeLabel(const QString& type);

// The scene named by the owner id, of every held scene; none when there is no id or no such scene.
std::optional<model::TKScene> currentOwner(const model::Asset& asset,
                                           const std::vector<model::TKScene>& held);
// The worlds (no parent) that are not archived, in the given order.
std::vector<model::TKScene> ownerCandidates(const std::vector<model::TKScene>& held);

} // namespace tarvik::cells
