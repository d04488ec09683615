/*
 * Builds the field definitions, asset types and provider records that the form tests feed to the
 * model and the rules. The field builder is the base of the select and sign-in builders, and the
 * lists made from them go into assetType as create or edit fields. Everything is returned by
 * value, so a test can change its own copy afterwards.
 */
#pragma once

// Field definitions and provider records for the item form's tests.

#include "api/wire/ProviderRecords.h"
#include "model/assets/ConfigFieldDefinition.h"

namespace tarvik::providers::testing {

using model::ConfigFieldDefinition;
using Kind = model::ConfigFieldType::Kind;

// The label is the id in upper case, so a mix-up of the two shows in a comparison: "title" gets
// the label "TITLE".
inline ConfigFieldDefinition field(const char* id, Kind kind, bool required = false,
                                   std::optional<QString> placeholder = std::nullopt) {
    ConfigFieldDefinition f;
    f.id = QString::fromUtf8(id);
    f.label = QString::fromUtf8(id).toUpper();
    f.type.kind = kind;
    f.type.placeholder = std::move(placeholder);
    if (required)
        f.required = true;
    return f;
}

// Option order is kept and matters, because prefill picks the first option in create mode.
inline ConfigFieldDefinition selectField(const char* id,
                                         std::vector<std::pair<const char*, const char*>> options) {
    ConfigFieldDefinition f = field(id, Kind::select);
    for (const auto& [value, label] : options)
        f.type.options.push_back({QString::fromUtf8(value), QString::fromUtf8(label)});
    return f;
}

// The id is fixed to "oauth", so two of these in one list would share an id.
inline ConfigFieldDefinition oauthField(const char* provider, std::optional<QString> service = std::nullopt) {
    ConfigFieldDefinition f = field("oauth", Kind::oauth);
    f.type.provider = QString::fromUtf8(provider);
    f.type.service = std::move(service);
    return f;
}

inline api::ProviderAssetType
assetType(const char* id, const char* name, std::optional<std::vector<ConfigFieldDefinition>> createFields,
          std::optional<std::vector<ConfigFieldDefinition>> editFields = std::nullopt, bool hasEdit = false) {
    api::ProviderAssetType t;
    t.id = QString::fromUtf8(id);
    t.name = QString::fromUtf8(name);
    t.icon = QStringLiteral("doc");
    model::AssetTypeCRUD crud;
    model::AssetTypeCreate create;
    create.method = QStringLiteral("form");
    create.fields = std::move(createFields);
    crud.create = create;
    // Gives three cases: no edit definition, one without a field list (hasEdit alone), and one
    // with its own list. The second is the one that falls back to the create fields.
    if (editFields || hasEdit) {
        model::AssetTypeEdit edit;
        edit.fields = std::move(editFields);
        crud.edit = edit;
    }
    t.crud = crud;
    return t;
}

// Leaves authType and defaultAudience alone; tests about sign-in or audience set them on the
// result.
inline api::Provider providerRecord(const char* id, const char* name = "GitHub") {
    api::Provider p;
    p.id = QString::fromUtf8(id);
    p.name = QString::fromUtf8(name);
    p.icon = QStringLiteral("chevron.left.forwardslash.chevron.right");
    p.color = QStringLiteral("24292F");
    return p;
}

} // namespace tarvik::providers::testing
