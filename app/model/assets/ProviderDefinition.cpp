/*
 * Reads and writes the provider tree: a provider holds asset types, an asset type holds its fields
 * and possibly its create, edit and delete descriptions, and these may hold config fields. Each
 * type codes only its own level and leaves nested values to the reader and writer by naming their
 * type. Required members are read with `decode` and the rest with `optional`, matching the marks
 * in the header's records. Key texts must stay equal between a type's decode and encode.
 */
#include "ProviderDefinition.h"

namespace tarvik::model {

AssetTypeField AssetTypeField::decode(const KeyedReader& r) {
    // Filled by position, so the order must follow the declaration: key, label, type. The first
    // two are both QString, so swapping them would still compile and silently exchange identifier
    // and caption.
    return {r.decode<QString>("key"), r.decode<QString>("label"), r.decode<FieldType>("type")};
}

void AssetTypeField::encode(KeyedWriter& w) const {
    w.encode("key", key);
    w.encode("label", label);
    w.encode("type", type);
}

AssetTypeCreate AssetTypeCreate::decode(const KeyedReader& r) {
    AssetTypeCreate c;
    // The only required member of a create description; the others depend on the method and may be
    // missing.
    c.method = r.decode<QString>("method");
    c.oauthProvider = r.optional<QString>("oauthProvider");
    c.service = r.optional<QString>("service");
    // These are ConfigFieldDefinition values, unlike the `fields` of an asset type, which are
    // AssetTypeField values under the same key text one level up.
    c.fields = r.optional<std::vector<ConfigFieldDefinition>>("fields");
    c.buttonLabel = r.optional<QString>("buttonLabel");
    c.buttonSubtitle = r.optional<QString>("buttonSubtitle");
    c.instant = r.optional<bool>("instant");
    return c;
}

void AssetTypeCreate::encode(KeyedWriter& w) const {
    w.encode("method", method);
    w.encode("oauthProvider", oauthProvider);
    w.encode("service", service);
    w.encode("fields", fields);
    w.encode("buttonLabel", buttonLabel);
    w.encode("buttonSubtitle", buttonSubtitle);
    w.encode("instant", instant);
}

AssetTypeEdit AssetTypeEdit::decode(const KeyedReader& r) {
    // The optional keeps an edit description without a field list apart from one with an empty
    // list.
    return {r.optional<std::vector<ConfigFieldDefinition>>("fields")};
}

void AssetTypeEdit::encode(KeyedWriter& w) const {
    w.encode("fields", fields);
}

AssetTypeDelete AssetTypeDelete::decode(const KeyedReader& r) {
    return {r.optional<QString>("confirm")};
}

void AssetTypeDelete::encode(KeyedWriter& w) const {
    w.encode("confirm", confirm);
}

AssetTypeCRUD AssetTypeCRUD::decode(const KeyedReader& r) {
    // Positional again: create, edit, delete. The three types differ, so a wrong order fails to
    // compile here.
    return {r.optional<AssetTypeCreate>("create"), r.optional<AssetTypeEdit>("edit"),
            r.optional<AssetTypeDelete>("delete")};
}

void AssetTypeCRUD::encode(KeyedWriter& w) const {
    w.encode("create", create);
    w.encode("edit", edit);
    // The key is "delete" while the member has a trailing underscore, because `delete` is a C++
    // keyword.
    w.encode("delete", delete_);
}

AssetTypeDefinition AssetTypeDefinition::decode(const KeyedReader& r) {
    AssetTypeDefinition d;
    d.id = r.decode<QString>("id");
    d.name = r.decode<QString>("name");
    d.namePlural = r.decode<QString>("namePlural");
    d.description = r.decode<QString>("description");
    d.icon = r.decode<QString>("icon");
    // Required, so a type without fields must still send the list, if only an empty one;
    // `configFields` below may be left out.
    d.fields = r.decode<std::vector<AssetTypeField>>("fields");
    d.configFields = r.optional<std::vector<ConfigFieldDefinition>>("configFields");
    d.parentType = r.optional<QString>("parentType");
    d.mcpTools = r.optional<std::vector<QString>>("mcpTools");
    d.hasSearch = r.optional<bool>("hasSearch");
    d.groupByParent = r.optional<bool>("groupByParent");
    d.crud = r.optional<AssetTypeCRUD>("crud");
    d.views = r.optional<std::vector<AssetTypeView>>("views");
    return d;
}

void AssetTypeDefinition::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("name", name);
    w.encode("namePlural", namePlural);
    w.encode("description", description);
    w.encode("icon", icon);
    w.encode("fields", fields);
    w.encode("configFields", configFields);
    w.encode("parentType", parentType);
    w.encode("mcpTools", mcpTools);
    w.encode("hasSearch", hasSearch);
    w.encode("groupByParent", groupByParent);
    w.encode("crud", crud);
    w.encode("views", views);
}

ProviderDefinition ProviderDefinition::decode(const KeyedReader& r) {
    ProviderDefinition p;
    p.id = r.decode<QString>("id");
    p.name = r.decode<QString>("name");
    p.icon = r.decode<QString>("icon");
    p.color = r.decode<QString>("color");
    p.logoUrl = r.optional<QString>("logoUrl");
    p.logoBackground = r.optional<QString>("logoBackground");
    // A status text outside the enum's table reads as `active`, and an unlisted auth text below as
    // `other`. For example, "beta" becomes `active`.
    p.status = r.decode<ProviderStatus>("status");
    p.authType = r.decode<AuthType>("authType");
    p.assetTypes = r.decode<std::vector<AssetTypeDefinition>>("assetTypes");
    return p;
}

// Enums are written from their stored value, so a text that was replaced by the fallback while
// reading is not restored: a status read as "beta" goes out as `active`.
void ProviderDefinition::encode(KeyedWriter& w) const {
    w.encode("id", id);
    w.encode("name", name);
    w.encode("icon", icon);
    w.encode("color", color);
    w.encode("logoUrl", logoUrl);
    w.encode("logoBackground", logoBackground);
    w.encode("status", status);
    w.encode("authType", authType);
    w.encode("assetTypes", assetTypes);
}

} // namespace tarvik::model
