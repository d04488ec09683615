/*
 * Turns the provider, permission and browse records to and from keyed data, one decode and encode
 * pair for each record. A typed read of a nested record leads to that record's own decode, so a
 * provider pulls in its asset types, their cell display and its accessory, and encode goes down
 * the same way. The key texts are spelled separately in both directions and nothing ties them
 * together, so a renamed key has to change in both. No read is caught here, so a failure leaves
 * through the enclosing records to the caller.
 */
#include "ProviderRecords.h"

namespace tarvik::api {

using model::KeyedReader;
using model::KeyedWriter;

CellAccessory CellAccessory::decode(const KeyedReader& r) {
    // The braces fill the members in declaration order and both are text, so swapping the two
    // reads, or the members in the header, would still compile and silently exchange the values.
    return {r.decode<QString>("key"), r.decode<QString>("type")};
}

void CellAccessory::encode(KeyedWriter& w) const {
    w.encode("key", key);
    w.encode("type", type);
}

CellDisplay CellDisplay::decode(const KeyedReader& r) {
    return {r.optional<QString>("subtitle"), r.optional<CellAccessory>("accessory")};
}

void CellDisplay::encode(KeyedWriter& w) const {
    w.encode("subtitle", subtitle);
    w.encode("accessory", accessory);
}

ProviderAssetType ProviderAssetType::decode(const KeyedReader& r) {
    ProviderAssetType t;
    t.id = r.decode<QString>("id");
    t.name = r.decode<QString>("name");
    t.icon = r.decode<QString>("icon");
    t.parentType = r.optional<QString>("parentType");
    t.cellDisplay = r.optional<CellDisplay>("cellDisplay");
    // The optional flags keep three states: absent stays empty and is not turned into false, so a
    // reader of the record has to choose the meaning of absent itself.
    t.hasSearch = r.optional<bool>("hasSearch");
    t.groupByParent = r.optional<bool>("groupByParent");
    t.crud = r.optional<model::AssetTypeCRUD>("crud");
    return t;
}

void ProviderAssetType::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("name", name);
    w.encode("icon", icon);
    w.encode("parentType", parentType);
    w.encode("cellDisplay", cellDisplay);
    w.encode("hasSearch", hasSearch);
    w.encode("groupByParent", groupByParent);
    w.encode("crud", crud);
}

PermissionSet PermissionSet::decode(const KeyedReader& r) {
    PermissionSet s;
    s.id = r.decode<QString>("id");
    s.label = r.decode<QString>("label");
    // Both flags are required, so the false they start with in the header matters just for sets
    // built in code, never for one read here.
    s.optIn = r.decode<bool>("optIn");
    s.needsAdmin = r.decode<bool>("needsAdmin");
    // The ids are taken as sent and not checked against the sets that came along. For example,
    // includes ["read"] is kept even when no set "read" is in the list, so a lookup by these ids
    // must cope with a miss.
    s.includes = r.decode<std::vector<QString>>("includes");
    s.adminApprovalUrl = r.optional<QString>("adminApprovalUrl");
    return s;
}

void PermissionSet::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("label", label);
    w.encode("optIn", optIn);
    w.encode("needsAdmin", needsAdmin);
    w.encode("includes", includes);
    w.encode("adminApprovalUrl", adminApprovalUrl);
}

ProviderPermissions ProviderPermissions::decode(const KeyedReader& r) {
    ProviderPermissions p;
    p.choosable = r.decode<bool>("choosable");
    p.sets = r.decode<std::vector<PermissionSet>>("sets");
    // The key is a C++ keyword and cannot name a member, hence the differing name. As with the
    // includes, the ids are not matched against the sets read just above.
    p.defaultSets = r.decode<std::vector<QString>>("default");
    return p;
}

void ProviderPermissions::encode(KeyedWriter& w) const {
    w.encode("choosable", choosable);
    w.encode("sets", sets);
    // Has to be the same key that decode reads; writing the member's own name would lose the
    // default sets on the next read.
    w.encode("default", defaultSets);
}

Provider::AddAction Provider::AddAction::decode(const KeyedReader& r) {
    // The kind stays free text and is not compared with a list, so an unknown kind is read without
    // complaint and has to be handled where it is acted on.
    return {r.decode<QString>("kind"), r.optional<QString>("assetType"), r.optional<QString>("name")};
}

void Provider::AddAction::encode(KeyedWriter& w) const {
    w.encode("kind", kind);
    w.encode("assetType", assetType);
    w.encode("name", name);
}

Provider Provider::decode(const KeyedReader& r) {
    Provider p;
    p.id = r.decode<QString>("id");
    p.name = r.decode<QString>("name");
    p.icon = r.decode<QString>("icon");
    p.color = r.decode<QString>("color");
    p.logoUrl = r.optional<QString>("logoUrl");
    p.logoBackground = r.optional<QString>("logoBackground");
    p.requiresConnection = r.decode<bool>("requiresConnection");
    p.connected = r.decode<bool>("connected");
    // These texts are read independently of the two connection flags above. A provider that
    // requires a connection may still arrive without an authType, and no rule here links them.
    p.authType = r.optional<QString>("authType");
    p.connectionType = r.optional<QString>("connectionType");
    p.oauthProvider = r.optional<QString>("oauthProvider");
    p.instructionText = r.optional<QString>("instructionText");
    p.dashboardUrl = r.optional<QString>("dashboardUrl");
    p.supportsMultipleConnections = r.optional<bool>("supportsMultipleConnections");
    p.defaultAudience = r.optional<QString>("defaultAudience");
    // Each element is read by ProviderAssetType::decode, which in turn reads the cell display and
    // the item calls it allows.
    p.assetTypes = r.decode<std::vector<ProviderAssetType>>("assetTypes");
    p.permissions = r.optional<ProviderPermissions>("permissions");
    p.addAction = r.optional<AddAction>("addAction");
    return p;
}

void Provider::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("name", name);
    w.encode("icon", icon);
    w.encode("color", color);
    w.encode("logoUrl", logoUrl);
    w.encode("logoBackground", logoBackground);
    w.encode("requiresConnection", requiresConnection);
    w.encode("connected", connected);
    w.encode("authType", authType);
    w.encode("connectionType", connectionType);
    w.encode("oauthProvider", oauthProvider);
    w.encode("instructionText", instructionText);
    w.encode("dashboardUrl", dashboardUrl);
    w.encode("supportsMultipleConnections", supportsMultipleConnections);
    w.encode("defaultAudience", defaultAudience);
    w.encode("assetTypes", assetTypes);
    w.encode("permissions", permissions);
    w.encode("addAction", addAction);
}

ProviderPermissionsResponse::AccountPermissions
ProviderPermissionsResponse::AccountPermissions::decode(const KeyedReader& r) {
    // Three members filled by position, the first two both text: id must stay ahead of name here
    // and in the struct.
    return {r.decode<QString>("id"), r.decode<QString>("name"), r.decode<std::vector<QString>>("held")};
}

void ProviderPermissionsResponse::AccountPermissions::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("name", name);
    w.encode("held", held);
}

ProviderPermissionsResponse ProviderPermissionsResponse::decode(const KeyedReader& r) {
    // Without "permissions" the first member stays empty while the accounts are still required, so
    // a provider with no choices and no connected accounts has to send an empty list.
    return {r.optional<ProviderPermissions>("permissions"),
            r.decode<std::vector<AccountPermissions>>("accounts")};
}

void ProviderPermissionsResponse::encode(KeyedWriter& w) const {
    w.encode("permissions", permissions);
    w.encode("accounts", accounts);
}

AccountOption AccountOption::decode(const KeyedReader& r) {
    // Filled by position as well; exchanging the two reads would offer accounts by their ids
    // without any compile error.
    return {r.decode<QString>("id"), r.decode<QString>("name")};
}

void AccountOption::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("name", name);
}

BrowsableItem BrowsableItem::decode(const KeyedReader& r) {
    BrowsableItem i;
    i.id = r.decode<QString>("id");
    i.name = r.decode<QString>("name");
    i.type = r.optional<QString>("type");
    i.description = r.optional<QString>("description");
    i.thumbnailUrl = r.optional<QString>("thumbnailUrl");
    // The account and parent pairs are read key by key, so an id can be present without its name.
    // Code that shows the name needs a fallback.
    i.accountId = r.optional<QString>("accountId");
    i.accountName = r.optional<QString>("accountName");
    i.parentId = r.optional<QString>("parentId");
    i.parentName = r.optional<QString>("parentName");
    // An absent map and an empty one stay distinct: no "metadata" gives an empty optional, {}
    // gives a map with no entries.
    i.metadata = r.optional<std::map<QString, QString>>("metadata");
    return i;
}

void BrowsableItem::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("name", name);
    w.encode("type", type);
    w.encode("description", description);
    w.encode("thumbnailUrl", thumbnailUrl);
    w.encode("accountId", accountId);
    w.encode("accountName", accountName);
    w.encode("parentId", parentId);
    w.encode("parentName", parentName);
    w.encode("metadata", metadata);
}

BrowseResponse BrowseResponse::decode(const KeyedReader& r) {
    BrowseResponse b;
    // The list is required even in an answer that carries an error: {"items": [], "error": "x"}
    // reads, while {"error": "x"} alone fails on the missing key.
    b.items = r.decode<std::vector<BrowsableItem>>("items");
    b.accounts = r.optional<std::vector<AccountOption>>("accounts");
    b.needsConnection = r.optional<bool>("needsConnection");
    b.message = r.optional<QString>("message");
    b.error = r.optional<QString>("error");
    return b;
}

void BrowseResponse::encode(KeyedWriter& w) const {
    w.encode("items", items);
    w.encode("accounts", accounts);
    w.encode("needsConnection", needsConnection);
    w.encode("message", message);
    w.encode("error", error);
}

ProviderCRUDResponse ProviderCRUDResponse::decode(const KeyedReader& r) {
    // All four members are optional, so {} reads as a record with nothing set. Success therefore
    // has three states, and a caller cannot take an answer that decoded as proof that the change
    // was made.
    return {r.optional<BrowsableItem>("item"), r.optional<bool>("success"), r.optional<QString>("message"),
            r.optional<QString>("error")};
}

void ProviderCRUDResponse::encode(KeyedWriter& w) const {
    w.encode("item", item);
    w.encode("success", success);
    w.encode("message", message);
    w.encode("error", error);
}

} // namespace tarvik::api
