#pragma once

#include "model/coding/Coding.h"
#include "model/coding/Record.h"

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::model {

// One choice of a select field.
struct SelectOption {
    QString value;
    QString label;

    TK_RECORD(SelectOption, TK_FIELD(value, required), TK_FIELD(label, required))
};

// The kind of a configuration field with its parameters: one JSON object whose "kind" names the
// case and whose other members carry that case's parameters. Only the parameters of `kind` are
// ever set; an unrecognised kind text reads as `text` without a placeholder.
struct ConfigFieldType {
    enum class Kind {
        text,
        secret,
        url,
        number,
        boolean,
        select,
        asset,
        assetMulti,
        oauth,
        code,
        file,
        viewSelect,
        header,
        providerIcon,
        icon,
    };

    Kind kind = Kind::text;
    std::optional<QString> placeholder; // text, secret, url, code
    std::optional<qint64> min;          // number
    std::optional<qint64> max;          // number
    std::vector<SelectOption> options;  // select
    std::optional<QString> provider;    // asset (required), assetMulti, oauth (required)
    std::optional<QString> assetType;   // asset (required), assetMulti
    std::optional<QString> service;     // oauth
    std::optional<QString> title;       // header (required)
    std::optional<QString> subtitle;    // header
    std::optional<QString> symbol;      // icon (required)
    std::optional<QString> color;       // icon
    std::optional<QString> language;    // code
    std::optional<QString> accept;      // file

    TK_RECORD_FIELDS(ConfigFieldType, kind, placeholder, min, max, options, provider, assetType, service,
                     title, subtitle, symbol, color, language, accept)

    static ConfigFieldType decode(const KeyedReader& r);
    void encode(KeyedWriter& w) const;
};

// Shows a field only while another field of the same list has a given value.
struct VisibleWhen {
    QString field;
    QString value;

    TK_RECORD(VisibleWhen, TK_FIELD(field, required), TK_FIELD(value, required))

    // The referenced field's current value is what was entered for it when that is non-empty text,
    // else its default; with neither the condition fails. The comparison is exact.
    bool isSatisfied(const std::optional<QString>& enteredValue,
                     const std::optional<QString>& referencedDefault) const;
};

// One configuration (or form) field. Identified by `id`.
struct ConfigFieldDefinition {
    QString id;
    QString label;
    ConfigFieldType type;
    std::optional<bool> required;
    std::optional<QString> description;
    std::optional<QString> defaultValue;
    std::optional<VisibleWhen> visibleWhen;

    TK_RECORD(ConfigFieldDefinition, TK_FIELD(id, required), TK_FIELD(label, required),
              TK_FIELD(type, required), TK_FIELD(required, optional), TK_FIELD(description, optional),
              TK_FIELD(defaultValue, optional), TK_FIELD(visibleWhen, optional))

    // Whether the field shows among `siblings`, given the values entered so far (by field id).
    bool isVisible(const std::vector<ConfigFieldDefinition>& siblings,
                   const std::function<std::optional<QString>(const QString& fieldId)>& enteredValue) const;
};

template <> struct EnumTraits<ConfigFieldType::Kind> {
    using K = ConfigFieldType::Kind;
    static constexpr std::array<EnumText<K>, 15> table{{
        {K::text, "text"},
        {K::secret, "secret"},
        {K::url, "url"},
        {K::number, "number"},
        {K::boolean, "boolean"},
        {K::select, "select"},
        {K::asset, "asset"},
        {K::assetMulti, "asset_multi"},
        {K::oauth, "oauth"},
        {K::code, "code"},
        {K::file, "file"},
        {K::viewSelect, "view_select"},
        {K::header, "header"},
        {K::providerIcon, "provider_icon"},
        {K::icon, "icon"},
    }};
    static constexpr std::optional<K> fallback = K::text;
};

} // namespace tarvik::model

TK_STD_HASH(tarvik::model::SelectOption)
TK_STD_HASH(tarvik::model::ConfigFieldType)
TK_STD_HASH(tarvik::model::VisibleWhen)
TK_STD_HASH(tarvik::model::ConfigFieldDefinition)
