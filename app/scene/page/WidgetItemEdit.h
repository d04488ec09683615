#pragma once

#include "api/wire/ProviderRecords.h"
#include "model/assets/Asset.h"
#include "model/widgets/ListWidgetItem.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

// How an item of a list widget, and the widget that shows it, map onto a provider's item type, the
// provider's record, its parent and the values the provider's item form starts with. Pure rules;
// the page's edit flow runs them.
namespace tarvik::scene::itemedit {

// What the page hands its item form: the provider, the type, the record and its values.
struct WidgetItemEditContext {
    QString id; // new for every context
    QString parentAssetId;
    api::Provider provider;
    api::ProviderAssetType assetType;
    QString itemId;
    std::optional<QString> accountId;
    std::optional<QString> parentId;
    std::map<QString, QString> existingFields;
};

// The last non-empty "." piece in lower case ("github.Issue" → "issue"); "" for none.
QString crudTypeKey(const std::optional<QString>& text);
// The type after the first "/", or the whole type.
QString typeSuffix(const QString& type);
// The editable types: child types of the widget's kind, else types of that kind, else all.
std::vector<api::ProviderAssetType> editableCrudTypes(const api::Provider& provider,
                                                      const model::Asset& asset);
// The widget's external id when the type's parent is the widget's kind.
std::optional<QString> crudParentId(const api::ProviderAssetType& type, const model::Asset& asset);
// The number after the last "#" (its numeric characters); nothing when there is none or it is too big.
std::optional<qint64> itemNumber(const QString& text);
// The browse item of the list item: by id, else by number (metadata "number" or its id's number).
std::optional<api::BrowsableItem>
matchBrowsableItem(const model::ListWidgetItem& item,
                   const std::optional<std::vector<api::BrowsableItem>>& items);
// "#12: Fix login" → "Fix login" (labels starting "#", "issue" or "pr").
QString strippedItemTitle(const QString& title);
// Trimmed, lower case, spaces and "-" as "_".
QString crudFieldKey(const QString& text);
// The form's first values, by field definition id.
std::map<QString, QString> existingCrudFields(const model::ListWidgetItem& item,
                                              const api::ProviderAssetType& type,
                                              const std::optional<api::BrowsableItem>& match);
// The record id from the item itself when the browse gave no match (the three rules in order).
std::optional<QString> recordIdFromItem(const model::ListWidgetItem& item,
                                        const api::ProviderAssetType& candidate, const model::Asset& asset);

} // namespace tarvik::scene::itemedit
