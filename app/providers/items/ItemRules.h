#pragma once

#include "api/wire/ProviderRecords.h"
#include "model/assets/Asset.h"

#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// The rules of a provider's item page that depend only on its state: the parent of the selected
// type, which scene cells stand for items, the texts of prompts, entries and empty lists, and where
// a create or connection goes. Texts are compared exactly unless a rule says otherwise.
namespace tarvik::model {
class AssetTypeRegistry;
}

namespace tarvik::providers::rules {

// The provider's asset type with this id; null when there is none.
const api::ProviderAssetType* findType(const api::Provider& provider, const QString& typeId);

// The local id of a type's parent type: the last non-empty piece of `parentType` split at ".", or the
// whole text without a "."; empty without a type or a parent type.
QString parentTypeId(const api::ProviderAssetType* type);
// The parent type's name among the provider's types, else its id capitalised; "Parent" without one.
QString parentTypeTitle(const api::Provider& provider, const api::ProviderAssetType* type);
// The parent type's icon among the provider's types, else "folder.badge.plus".
QString parentTypeIcon(const api::Provider& provider, const api::ProviderAssetType* type);

// The provider id and local type of a cell's type "<provider>/<type>"; nothing without a "/".
std::optional<std::pair<QString, QString>> splitCellType(const std::optional<QString>& type);
// The scene's cells of the selected type's parent type, in their order.
std::vector<const model::Asset*> parentCells(const api::Provider& provider,
                                             const api::ProviderAssetType* type,
                                             const std::vector<model::Asset>& cells);
// The external ids of the provider's "database" cells, in their order.
std::vector<QString> databaseIds(const api::Provider& provider, const std::vector<model::Asset>& cells);
// The parent is chosen among the provider's accounts.
bool isAccountParent(const api::ProviderAssetType* type, const std::vector<api::AccountOption>& accounts);
// The texts by which an item counts as a cell of the scene: each of the provider's cells' id,
// external id and "<provider>:<cell id>".
QSet<QString> addedItemKeys(const QString& providerId, const std::vector<model::Asset>& cells);
// The create definition of the provider's "account" type.
const model::AssetTypeCreate* accountCreate(const api::Provider& provider);
// Metadata "protected" is exactly "true".
bool isProtected(const api::BrowsableItem& item);
// The piece of an account id after its last ":" (empty pieces dropped).
QString accountKey(const QString& id);
// An account that stands for the provider's built-in connection, which is not edited.
bool isDefaultAccountKey(const QString& key);
// The non-empty default values of a type's create fields, by field id (a later one wins).
std::map<QString, QString> defaultCreateFields(const api::ProviderAssetType& type);

// Text as a person compares it: canonically composed and case-folded.
QString folded(const QString& text);
// Whether `text` contains `needle`, ignoring case (both already folded or not: fold them first).
bool containsIgnoringCase(const QString& text, const QString& needle);

// The search field's placeholder.
QString searchPlaceholder(const api::Provider& provider, const api::ProviderAssetType* type);
// The text of an empty item list.
QString emptyStateText(const api::ProviderAssetType* type, const QString& searchText,
                       const std::optional<QString>& selectedRepoId);

// The prompt shown in place of the list while the selected type's parent is missing.
struct ParentPrompt {
    QString title;
    QString message;
    QString button;
    QString icon;
};
// The button's plural comes from the catalogue of types when it knows the parent type.
ParentPrompt parentPrompt(const QString& lead, const api::Provider& provider,
                          const api::ProviderAssetType* type,
                          const model::AssetTypeRegistry* registry = nullptr);

// The type of a cell made from an item listed under `selectedTypeId`: "<provider>/<local type>",
// the local type being the part after the first "." when there is one.
QString cellTypeFor(const QString& providerId, const QString& selectedTypeId);
// The cell that stands for an item being removed: the first with the item's id as external id, else
// the first whose "<provider>:<id>" is the item's id.
const model::Asset* cellForRemoval(const std::vector<model::Asset>& cells, const QString& itemId);
// The error when no cell stands for an added item.
QString assetNotFoundText(const QString& itemId, const std::vector<model::Asset>& cells);

// A section of the grouped item list: items (indexes into the listed items) sharing an account.
struct ItemGroup {
    std::optional<QString> id;
    QString title;
    std::vector<int> items;
};
// The listed items grouped by account id, titled by their first item ("accountName", else metadata
// "databaseName", else "Database") and sorted by title in plain text order (equal titles keep the
// order in which their groups first appear).
std::vector<ItemGroup> groupByAccount(const std::vector<const api::BrowsableItem*>& items);
void sortGroupsByTitle(std::vector<ItemGroup>& groups);

// The create entry's texts.
QString createEntryTitle(const api::ProviderAssetType* type);
QString createEntrySubtitle(const api::Provider& provider, const api::ProviderAssetType* type,
                            const QString& selectedTypeId);

// The connect entry: which sheet its tap opens and its texts.
struct ConnectionPrompt {
    bool deviceCode = false;
    bool accountForm = false;
    bool oauth = false;
    QString title;
    QString subtitle;
};
ConnectionPrompt connectionPrompt(const api::Provider& provider);

// Where a create entry's tap goes.
enum class CreateRoute {
    connectionSheet,
    qrScanSheet,
    deviceAuthSheet,
    oauthSheet,
    instantCreate,
    formSheet,
    fileImporter
};
CreateRoute createRoute(const model::AssetTypeCreate* create, bool hasSelectedType);
// The sign-in names an OAuth sheet is given: the create's, else the provider's, else its id.
struct OAuthNames {
    QString provider;
    QString service;
};
OAuthNames oauthNames(const api::Provider& provider, const model::AssetTypeCreate* create);

// The text every saved secret shows as; editing turns it into "".
inline constexpr char16_t kSecretMask[] = u"\u2022\u2022\u2022\u2022\u2022\u2022";
// A form's initial values from an asset's free-form fields: texts (the mask as ""), booleans as
// "true"/"false", numbers as decimal text; other kinds left out.
std::map<QString, QString> formValues(const std::optional<model::AnyCodableMap>& fields);
// A form's initial values from the item itself, over the fields its edit (else create) declares.
std::map<QString, QString> formValuesFromItem(const api::BrowsableItem& item,
                                              const api::ProviderAssetType& type);

} // namespace tarvik::providers::rules
