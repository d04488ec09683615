/*
 * Reads and writes the kind-dependent part of a configuration field and decides whether a field
 * shows. decode() and encode() switch on the kind and handle the same members for it, so a
 * parameter added to one belongs in the other too. For visibility, isVisible() finds the default
 * of the referenced field and isSatisfied() picks the value to compare.
 */
#include "ConfigFieldDefinition.h"

namespace tarvik::model {

ConfigFieldType ConfigFieldType::decode(const KeyedReader& r) {
    ConfigFieldType t;
    // Read as plain text first, so an unknown name can be told apart: {"kind": "slider", "min": 1}
    // becomes a text field with min unset, and encode() later writes "text", not "slider".
    const QString kindText = r.decode<QString>("kind");
    const auto kind = enumFromText<Kind>(kindText);
    if (!kind)
        return t; // an unknown kind is a plain text field; no parameter is read
    t.kind = *kind;
    // A new Kind needs a branch here and in encode(), and a row in the EnumTraits table for its
    // JSON text.
    switch (t.kind) {
    case Kind::text:
    case Kind::secret:
    case Kind::url:
        t.placeholder = r.optional<QString>("placeholder");
        break;
    case Kind::number:
        t.min = r.optional<qint64>("min");
        t.max = r.optional<qint64>("max");
        break;
    case Kind::select:
        t.options = r.decode<std::vector<SelectOption>>("options");
        break;
    case Kind::asset:
        t.provider = r.decode<QString>("provider");
        t.assetType = r.decode<QString>("assetType");
        break;
    case Kind::assetMulti:
        t.provider = r.optional<QString>("provider");
        t.assetType = r.optional<QString>("assetType");
        break;
    case Kind::oauth:
        t.provider = r.decode<QString>("provider");
        t.service = r.optional<QString>("service");
        break;
    case Kind::code:
        t.language = r.optional<QString>("language");
        t.placeholder = r.optional<QString>("placeholder");
        break;
    case Kind::file:
        t.accept = r.optional<QString>("accept");
        break;
    case Kind::header:
        t.title = r.decode<QString>("title");
        t.subtitle = r.optional<QString>("subtitle");
        break;
    case Kind::icon:
        t.symbol = r.decode<QString>("symbol");
        t.color = r.optional<QString>("color");
        break;
    case Kind::boolean:
    case Kind::viewSelect:
    case Kind::providerIcon:
        break;
    }
    return t;
}

void ConfigFieldType::encode(KeyedWriter& w) const {
    w.encode("kind", kind);
    switch (kind) {
    case Kind::text:
    case Kind::secret:
    case Kind::url:
        w.encode("placeholder", placeholder);
        break;
    case Kind::number:
        w.encode("min", min);
        w.encode("max", max);
        break;
    case Kind::select:
        w.encode("options", options);
        break;
    // One branch serves both kinds, although decode() demands the two members only for a single
    // asset.
    case Kind::asset:
    case Kind::assetMulti:
        w.encode("provider", provider);
        w.encode("assetType", assetType);
        break;
    case Kind::oauth:
        w.encode("provider", provider);
        w.encode("service", service);
        break;
    case Kind::code:
        w.encode("language", language);
        w.encode("placeholder", placeholder);
        break;
    case Kind::file:
        w.encode("accept", accept);
        break;
    case Kind::header:
        w.encode("title", title);
        w.encode("subtitle", subtitle);
        break;
    case Kind::icon:
        w.encode("symbol", symbol);
        w.encode("color", color);
        break;
    case Kind::boolean:
    case Kind::viewSelect:
    case Kind::providerIcon:
        break;
    }
}

// With value "basic" and default "basic", an entered "" falls back to the default and satisfies
// the condition, while an entered "Basic" does not. Clearing a field therefore counts as not
// having entered anything, and a condition on the empty text can hold only through an empty
// default.
bool VisibleWhen::isSatisfied(const std::optional<QString>& enteredValue,
                              const std::optional<QString>& referencedDefault) const {
    std::optional<QString> current;
    if (enteredValue && !enteredValue->isEmpty())
        current = enteredValue;
    else
        current = referencedDefault;
    return current && *current == value;
}

bool ConfigFieldDefinition::isVisible(
    const std::vector<ConfigFieldDefinition>& siblings,
    const std::function<std::optional<QString>(const QString& fieldId)>& enteredValue) const {
    if (!visibleWhen)
        return true;
    std::optional<QString> referencedDefault;
    // The first sibling with the id decides. When none has it there is no default, and only an
    // entered value can satisfy the condition.
    for (const auto& s : siblings)
        if (s.id == visibleWhen->field) {
            referencedDefault = s.defaultValue;
            break;
        }
    // Calling an empty std::function would throw, so a missing lookup counts as nothing entered.
    // Whether the referenced field is itself visible plays no part.
    return visibleWhen->isSatisfied(enteredValue ? enteredValue(visibleWhen->field) : std::nullopt,
                                    referencedDefault);
}

} // namespace tarvik::model
