#pragma once

#include "model/assets/ProviderDefinition.h"
#include "model/coding/Coding.h"
#include "model/coding/Hashing.h"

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

    TK_RECORD_FIELDS(CellAccessory, key, type)

    static CellAccessory decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// How an item of an asset type is drawn in a list.
struct CellDisplay {
    std::optional<QString> subtitle;
    std::optional<CellAccessory> accessory;

    TK_RECORD_FIELDS(CellDisplay, subtitle, accessory)

    static CellDisplay decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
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

    TK_RECORD_FIELDS(ProviderAssetType, id, name, icon, parentType, cellDisplay, hasSearch, groupByParent,
                     crud)

    static ProviderAssetType decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// One set of permissions a connection may ask for. Identified by `id`.
struct PermissionSet {
    QString id;
    QString label;
    bool optIn = false;
    bool needsAdmin = false;
    std::vector<QString> includes; // ids of the sets this one includes
    std::optional<QString> adminApprovalUrl;

    TK_RECORD_FIELDS(PermissionSet, id, label, optIn, needsAdmin, includes, adminApprovalUrl)

    static PermissionSet decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// The permission choices of a provider. The default sets travel under "default".
struct ProviderPermissions {
    bool choosable = false;
    std::vector<PermissionSet> sets;
    std::vector<QString> defaultSets;

    TK_RECORD_FIELDS(ProviderPermissions, choosable, sets, defaultSets)

    static ProviderPermissions decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// One provider a world may use. Identified by `id`.
struct Provider {
    // What adding the provider to a scene does ("create", "pick-file", "build", "record", ...).
    struct AddAction {
        QString kind;
        std::optional<QString> assetType;
        std::optional<QString> name;

        TK_RECORD_FIELDS(AddAction, kind, assetType, name)

        static AddAction decode(const model::KeyedReader& r);
        void encode(model::KeyedWriter& w) const;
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

    TK_RECORD_FIELDS(Provider, id, name, icon, color, logoUrl, logoBackground, requiresConnection, connected,
                     authType, connectionType, oauthProvider, instructionText, dashboardUrl,
                     supportsMultipleConnections, defaultAudience, assetTypes, permissions, addAction)

    static Provider decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// The answer of the permission call: the choices and the accounts already connected in the world.
struct ProviderPermissionsResponse {
    // A connected account and the ids of the permission sets it holds. Identified by `id`.
    struct AccountPermissions {
        QString id;
        QString name;
        std::vector<QString> held;

        TK_RECORD_FIELDS(AccountPermissions, id, name, held)

        static AccountPermissions decode(const model::KeyedReader& r);
        void encode(model::KeyedWriter& w) const;
    };

    std::optional<ProviderPermissions> permissions;
    std::vector<AccountPermissions> accounts;

    TK_RECORD_FIELDS(ProviderPermissionsResponse, permissions, accounts)

    static ProviderPermissionsResponse decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// A connected account offered for choosing. Identified by `id`.
struct AccountOption {
    QString id;
    QString name;

    TK_RECORD_FIELDS(AccountOption, id, name)

    static AccountOption decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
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

    TK_RECORD_FIELDS(BrowsableItem, id, name, type, description, thumbnailUrl, accountId, accountName,
                     parentId, parentName, metadata)

    static BrowsableItem decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// The answer of a browse call.
struct BrowseResponse {
    std::vector<BrowsableItem> items;
    std::optional<std::vector<AccountOption>> accounts;
    std::optional<bool> needsConnection;
    std::optional<QString> message;
    std::optional<QString> error;

    TK_RECORD_FIELDS(BrowseResponse, items, accounts, needsConnection, message, error)

    static BrowseResponse decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

// The answer of an item create, edit or delete.
struct ProviderCRUDResponse {
    std::optional<BrowsableItem> item;
    std::optional<bool> success;
    std::optional<QString> message;
    std::optional<QString> error;

    TK_RECORD_FIELDS(ProviderCRUDResponse, item, success, message, error)

    static ProviderCRUDResponse decode(const model::KeyedReader& r);
    void encode(model::KeyedWriter& w) const;
};

} // namespace tarvik::api

TK_STD_HASH(tarvik::api::CellAccessory)
TK_STD_HASH(tarvik::api::CellDisplay)
