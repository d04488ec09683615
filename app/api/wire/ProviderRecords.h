#pragma once

#include "model/assets/ProviderDefinition.h"
#include "model/coding/Record.h"

#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace tarvik::api {

// The provider catalogue of a world, the permission choices of a connection and the items of a
// connected account, as the server sends them. All are read with the shared decoder (snake_case keys
// match too) and written with their own keys, optional fields without a value left out.

// How an item row draws a value at its trailing edge ("odds", "badge", "percent", ...).
struct CellAccessory {
    QString key;
    QString type;

    TK_RECORD(CellAccessory, TK_FIELD(key, required), TK_FIELD(type, required))
};

// How an item of an asset type is drawn in a list.
struct CellDisplay {
    std::optional<QString> subtitle;
    std::optional<CellAccessory> accessory;

    TK_RECORD(CellDisplay, TK_FIELD(subtitle, optional), TK_FIELD(accessory, optional))
};

// One kind of item a provider offers. Identified by `id`; the type "account" stands for the
// provider's connected accounts.
struct ProviderAssetType {
    QString id;
    QString name;
    QString icon;
    std::optional<QString> parentType;
    std::optional<CellDisplay> cellDisplay;
    std::optional<bool> hasSearch;
    std::optional<bool> groupByParent;
    std::optional<model::AssetTypeCRUD> crud;

    TK_RECORD(ProviderAssetType, TK_FIELD(id, required), TK_FIELD(name, required), TK_FIELD(icon, required),
              TK_FIELD(parentType, optional), TK_FIELD(cellDisplay, optional), TK_FIELD(hasSearch, optional),
              TK_FIELD(groupByParent, optional), TK_FIELD(crud, optional))
};

// One set of permissions a connection may ask for. Identified by `id`.
struct PermissionSet {
    QString id;
    QString label;
    bool optIn = false;
    bool needsAdmin = false;
    std::vector<QString> includes; // ids of the sets this one includes
    std::optional<QString> adminApprovalUrl;

    TK_RECORD(PermissionSet, TK_FIELD(id, required), TK_FIELD(label, required), TK_FIELD(optIn, required),
              TK_FIELD(needsAdmin, required), TK_FIELD(includes, required),
              TK_FIELD(adminApprovalUrl, optional))
};

// The permission choices of a provider. The default sets travel under "default".
struct ProviderPermissions {
    bool choosable = false;
    std::vector<PermissionSet> sets;
    std::vector<QString> defaultSets;

    TK_RECORD(ProviderPermissions, TK_FIELD(choosable, required), TK_FIELD(sets, required),
              TK_FIELD_AS(defaultSets, "default", required))
};

// One provider a world may use. Identified by `id`.
struct Provider {
    // What adding the provider to a scene does ("create", "pick-file", "build", "record", ...).
    struct AddAction {
        QString kind;
        std::optional<QString> assetType;
        std::optional<QString> name;

        TK_RECORD(AddAction, TK_FIELD(kind, required), TK_FIELD(assetType, optional),
                  TK_FIELD(name, optional))
    };

    QString id;
    QString name;
    QString icon;
    QString color;
    std::optional<QString> logoUrl;
    std::optional<QString> logoBackground;
    bool requiresConnection = false;
    bool connected = false;
    std::optional<QString> authType;
    std::optional<QString> connectionType;
    std::optional<QString> oauthProvider;
    std::optional<QString> instructionText;
    std::optional<QString> dashboardUrl;
    std::optional<bool> supportsMultipleConnections;
    std::optional<QString> defaultAudience;
    std::vector<ProviderAssetType> assetTypes; // required, possibly empty
    std::optional<ProviderPermissions> permissions;
    std::optional<AddAction> addAction;

    TK_RECORD(Provider, TK_FIELD(id, required), TK_FIELD(name, required), TK_FIELD(icon, required),
              TK_FIELD(color, required), TK_FIELD(logoUrl, optional), TK_FIELD(logoBackground, optional),
              TK_FIELD(requiresConnection, required), TK_FIELD(connected, required),
              TK_FIELD(authType, optional), TK_FIELD(connectionType, optional),
              TK_FIELD(oauthProvider, optional), TK_FIELD(instructionText, optional),
              TK_FIELD(dashboardUrl, optional), TK_FIELD(supportsMultipleConnections, optional),
              TK_FIELD(defaultAudience, optional), TK_FIELD(assetTypes, required),
              TK_FIELD(permissions, optional), TK_FIELD(addAction, optional))
};

// The answer of the permission call: the choices and the accounts already connected in the world.
struct ProviderPermissionsResponse {
    // A connected account and the ids of the permission sets it holds. Identified by `id`.
    struct AccountPermissions {
        QString id;
        QString name;
        std::vector<QString> held;

        TK_RECORD(AccountPermissions, TK_FIELD(id, required), TK_FIELD(name, required),
                  TK_FIELD(held, required))
    };

    std::optional<ProviderPermissions> permissions;
    std::vector<AccountPermissions> accounts;

    TK_RECORD(ProviderPermissionsResponse, TK_FIELD(permissions, optional), TK_FIELD(accounts, required))
};

// A connected account offered for choosing. Identified by `id`.
struct AccountOption {
    QString id;
    QString name;

    TK_RECORD(AccountOption, TK_FIELD(id, required), TK_FIELD(name, required))
};

// One item of a provider account. Identified by `id`. Every metadata value must be text; its keys
// are data and stay as sent.
struct BrowsableItem {
    QString id;
    QString name;
    std::optional<QString> type;
    std::optional<QString> description;
    std::optional<QString> thumbnailUrl;
    std::optional<QString> accountId;
    std::optional<QString> accountName;
    std::optional<QString> parentId;
    std::optional<QString> parentName;
    std::optional<std::map<QString, QString>> metadata;

    TK_RECORD(BrowsableItem, TK_FIELD(id, required), TK_FIELD(name, required), TK_FIELD(type, optional),
              TK_FIELD(description, optional), TK_FIELD(thumbnailUrl, optional),
              TK_FIELD(accountId, optional), TK_FIELD(accountName, optional), TK_FIELD(parentId, optional),
              TK_FIELD(parentName, optional), TK_FIELD(metadata, optional))
};

// The answer of a browse call.
struct BrowseResponse {
    std::vector<BrowsableItem> items;
    std::optional<std::vector<AccountOption>> accounts;
    std::optional<bool> needsConnection;
    std::optional<QString> message;
    std::optional<QString> error;

    TK_RECORD(BrowseResponse, TK_FIELD(items, required), TK_FIELD(accounts, optional),
              TK_FIELD(needsConnection, optional), TK_FIELD(message, optional), TK_FIELD(error, optional))
};

// The answer of an item create, edit or delete.
struct ProviderCRUDResponse {
    std::optional<BrowsableItem> item;
    std::optional<bool> success;
    std::optional<QString> message;
    std::optional<QString> error;

    TK_RECORD(ProviderCRUDResponse, TK_FIELD(item, optional), TK_FIELD(success, optional),
              TK_FIELD(message, optional), TK_FIELD(error, optional))
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::CellAccessory)
TK_STD_HASH(tarvik::api::CellDisplay)
