/*
 * Declares the provider tree as plain values: each level owns its children through vectors and
 * optionals, so copying a provider copies the whole tree. Record macros state beside the members
 * which of them are required. The enum tables at the end tie each enumerator to its text and name
 * the value used for unlisted texts. Changing a member means changing its declaration, its record
 * entry and both coding functions together.
 */
#pragma once

#include "AssetTypeView.h"
#include "ConfigFieldDefinition.h"

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <optional>
#include <vector>

namespace tarvik::model {

// One field of an item of an asset type. Identified by its `key`.
struct AssetTypeField {
    // A new enumerator also needs a row in the EnumTraits table below and a larger array size
    // there.
    enum class FieldType { string, number, boolean, date, url, secret };

    QString key;
    QString label;
    FieldType type = FieldType::string;

    TK_RECORD(AssetTypeField, TK_FIELD(key, required), TK_FIELD(label, required), TK_FIELD(type, required))
};

// How an item is created. `method` is kept as text rather than an enum, so a method not listed
// below survives reading and writing unchanged.
struct AssetTypeCreate {
    QString method; // "form", "oauth", "device_code", "qr_scan", "file_upload", ...
    std::optional<QString> oauthProvider;
    std::optional<QString> service;
    std::optional<std::vector<ConfigFieldDefinition>> fields;
    std::optional<QString> buttonLabel;
    std::optional<QString> buttonSubtitle;
    // Three states: absent, false and true. Code that treats absent as false should do so where it
    // reads the value, not here.
    std::optional<bool> instant;

    TK_RECORD(AssetTypeCreate, TK_FIELD(method, required), TK_FIELD(oauthProvider, optional),
              TK_FIELD(service, optional), TK_FIELD(fields, optional), TK_FIELD(buttonLabel, optional),
              TK_FIELD(buttonSubtitle, optional), TK_FIELD(instant, optional))
};

struct AssetTypeEdit {
    std::optional<std::vector<ConfigFieldDefinition>> fields;

    TK_RECORD(AssetTypeEdit, TK_FIELD(fields, optional))
};

struct AssetTypeDelete {
    std::optional<QString> confirm;

    TK_RECORD(AssetTypeDelete, TK_FIELD(confirm, optional))
};

// How items of a type are created, edited and deleted; each part absent when not offered.
struct AssetTypeCRUD {
    // Presence alone decides canCreate(): a create description with only its `method` set already
    // counts as offered.
    std::optional<AssetTypeCreate> create;
    std::optional<AssetTypeEdit> edit;
    // `delete` is a keyword, hence the underscore; TK_FIELD_AS below supplies the outside name
    // "delete".
    std::optional<AssetTypeDelete> delete_;

    TK_RECORD(AssetTypeCRUD, TK_FIELD(create, optional), TK_FIELD(edit, optional),
              TK_FIELD_AS(delete_, "delete", optional))

    bool canCreate() const { return create.has_value(); }
};

// One asset type of a provider. Identified by `id`.
struct AssetTypeDefinition {
    QString id;
    QString name;
    QString namePlural;
    QString description;
    QString icon;
    std::vector<AssetTypeField> fields;
    std::optional<std::vector<ConfigFieldDefinition>> configFields;
    // Plain text that is not checked here against the ids of other types, so a lookup by it has to
    // cope with finding nothing.
    std::optional<QString> parentType;
    std::optional<std::vector<QString>> mcpTools;
    std::optional<bool> hasSearch;
    std::optional<bool> groupByParent;
    std::optional<AssetTypeCRUD> crud;
    std::optional<std::vector<AssetTypeView>> views;

    TK_RECORD(AssetTypeDefinition, TK_FIELD(id, required), TK_FIELD(name, required),
              TK_FIELD(namePlural, required), TK_FIELD(description, required), TK_FIELD(icon, required),
              TK_FIELD(fields, required), TK_FIELD(configFields, optional), TK_FIELD(parentType, optional),
              TK_FIELD(mcpTools, optional), TK_FIELD(hasSearch, optional), TK_FIELD(groupByParent, optional),
              TK_FIELD(crud, optional), TK_FIELD(views, optional))
};

// One provider with the asset types it offers. Identified by `id`.
struct ProviderDefinition {
    enum class ProviderStatus { active, coming_soon };
    enum class AuthType { oauth, api_key, device, none, custom, other };

    QString id;
    QString name;
    QString icon;
    QString color;
    std::optional<QString> logoUrl;
    std::optional<QString> logoBackground;
    // The defaults of `status` and `authType` equal the fallbacks in the enum tables below; keep
    // them in step so that a fresh value and an unlisted text agree.
    ProviderStatus status = ProviderStatus::active;
    AuthType authType = AuthType::other;
    std::vector<AssetTypeDefinition> assetTypes;

    TK_RECORD(ProviderDefinition, TK_FIELD(id, required), TK_FIELD(name, required), TK_FIELD(icon, required),
              TK_FIELD(color, required), TK_FIELD(logoUrl, optional), TK_FIELD(logoBackground, optional),
              TK_FIELD(status, required), TK_FIELD(authType, required), TK_FIELD(assetTypes, required))
};

// Specialised at namespace scope after the struct, because the nested enum must be complete and
// named first.
template <> struct EnumTraits<AssetTypeField::FieldType> {
    using F = AssetTypeField::FieldType;
    // The size is written by hand: too many rows fail to compile, but too few leave a
    // value-initialised row at the end, so raise it only together with a new row.
    static constexpr std::array<EnumText<F>, 6> table{{
        {F::string, "string"},
        {F::number, "number"},
        {F::boolean, "boolean"},
        {F::date, "date"},
        {F::url, "url"},
        {F::secret, "secret"},
    }};
    // Unlisted texts read as `string`, so a field of a newer type such as "color" is still kept,
    // as plain text. This also covers a type that ought to be handled like `secret`, which then
    // loses that mark.
    static constexpr std::optional<F> fallback = F::string;
};

template <> struct EnumTraits<ProviderDefinition::ProviderStatus> {
    using S = ProviderDefinition::ProviderStatus;
    static constexpr std::array<EnumText<S>, 2> table{
        {{S::active, "active"}, {S::coming_soon, "coming_soon"}}};
    static constexpr std::optional<S> fallback = S::active;
};

template <> struct EnumTraits<ProviderDefinition::AuthType> {
    using A = ProviderDefinition::AuthType;
    // `other` is reached in two ways: by its own text "other" in the table, and through the
    // fallback for a text such as "saml". The two cannot be told apart afterwards.
    static constexpr std::array<EnumText<A>, 6> table{{
        {A::oauth, "oauth"},
        {A::api_key, "api_key"},
        {A::device, "device"},
        {A::none, "none"},
        {A::custom, "custom"},
        {A::other, "other"},
    }};
    static constexpr std::optional<A> fallback = A::other;
};

} // namespace tarvik::model

// Placed after the namespace closes, hence the fully qualified names. The create, edit and delete
// types have no entry of their own.
TK_STD_HASH(tarvik::model::AssetTypeField)
TK_STD_HASH(tarvik::model::AssetTypeCRUD)
TK_STD_HASH(tarvik::model::AssetTypeDefinition)
TK_STD_HASH(tarvik::model::ProviderDefinition)
