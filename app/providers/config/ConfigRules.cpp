/*
 * Works out what a configuration form shows and saves, as functions that keep no state. Visibility
 * and choices fall back to a field's default when its entry is absent or empty. The readers turn a
 * missing entry into a neutral value, such as an empty text, zero or no choice, so callers can
 * pass a lookup result straight in.
 */
#include "ConfigRules.h"

#include "AssetPickerModel.h"

#include "model/coding/CodingJSON.h"

#include <algorithm>

namespace tarvik::providers::config {

namespace {

// Treats a missing entry, one without text and an empty text alike, which is what lets defaults
// take over.
std::optional<QString> nonEmptyText(const model::AnyCodable* entry) {
    if (!entry)
        return std::nullopt;
    auto text = entry->textValue();
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

// Takes the entry's text first, then the declared default. A key that is neither filled in nor
// declared has no value.
std::optional<QString> resolvedValue(const Fields& fields, const model::AnyCodableMap& values,
                                     const QString& key) {
    if (auto text = nonEmptyText(values.find(key)))
        return text;
    const auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.id == key; });
    if (field == fields.end())
        return std::nullopt;
    return field->defaultValue;
}

// Keeps the declared order. The controlling field is resolved among all fields, so it counts even
// when it is itself hidden. If "mode" is unset and defaults to "auto", a field shown when mode is
// "auto" appears at once.
Fields visibleFields(const Fields& fields, const model::AnyCodableMap& values, const LiveOptions& live) {
    Fields out;
    for (const auto& f : fields) {
        if (f.visibleWhen) {
            const auto resolved = resolvedValue(fields, values, f.visibleWhen->field);
            if (!resolved || *resolved != f.visibleWhen->value)
                continue;
        }
        // Options are swapped in a copy, leaving the declared field intact. A live list replaces
        // the declared one even when it is empty.
        auto shown = f;
        if (f.type.kind == Kind::select) {
            if (const auto found = live.find(f.id); found != live.end())
                shown.type.options = found->second;
        }
        out.push_back(std::move(shown));
    }
    return out;
}

// No value means the name is left alone: the form has its own name field, the text is blank, or it
// matches the original once trimmed. " Chart " against "Chart" saves nothing.
std::optional<QString> nameToSave(const Fields& fields, const QString& edited, const QString& original) {
    if (std::any_of(fields.begin(), fields.end(),
                    [](const auto& f) { return f.id == QLatin1String("name"); }))
        return std::nullopt;
    const QString trimmed = edited.trimmed();
    if (trimmed.isEmpty() || trimmed == original)
        return std::nullopt;
    return trimmed;
}

QString textOf(const model::AnyCodable* entry) {
    return entry ? entry->textValue().value_or(QString()) : QString();
}

// Entries of another kind, including digits held as text, read as 0.
qint64 integerOf(const model::AnyCodable* entry) {
    if (!entry || entry->kind() != model::AnyCodable::Kind::integer)
        return 0;
    return entry->intValue().value_or(0);
}

bool booleanOf(const model::AnyCodable* entry) {
    return entry ? entry->boolValue().value_or(false) : false;
}

std::optional<QString> choiceOf(const model::AnyCodable* entry, const std::optional<QString>& defaultValue) {
    if (auto text = nonEmptyText(entry))
        return text;
    if (defaultValue && !defaultValue->isEmpty())
        return defaultValue;
    return std::nullopt;
}

// Unlike choiceOf, an empty text is passed on as it is and no default applies.
std::optional<QString> itemOf(const model::AnyCodable* entry) {
    return entry ? entry->textValue() : std::nullopt;
}

// Elements that are not strings are skipped: ["a", 3, "b"] gives "a" and "b".
QStringList listOf(const model::AnyCodable* entry) {
    QStringList out;
    if (!entry || entry->kind() != model::AnyCodable::Kind::list)
        return out;
    for (const auto& element : entry->json().as_array())
        if (element.is_string())
            out << QString::fromUtf8(element.as_string().data(),
                                     static_cast<qsizetype>(element.as_string().size()));
    return out;
}

// "None" is added only when the field has no default to fall back on and its options do not
// already include an empty value.
bool offersNone(const model::ConfigFieldDefinition& field) {
    if (field.defaultValue && !field.defaultValue->isEmpty())
        return false;
    return std::none_of(field.type.options.begin(), field.type.options.end(),
                        [](const auto& o) { return o.value.isEmpty(); });
}

// Needs both bounds: 1 and 10 give "(1-10)", a single bound gives nothing.
QString rangeHint(const model::ConfigFieldType& type) {
    if (!type.min || !type.max)
        return {};
    return QLatin1Char('(') + QString::number(*type.min) + QLatin1Char('-') + QString::number(*type.max) +
           QLatin1Char(')');
}

QString selectionText(qsizetype count) {
    if (count == 0)
        return QStringLiteral("No data sources selected");
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" cell selected") : QStringLiteral(" cells selected"));
}

// Looks at the first element only; if that is not a string, later ones are not tried.
std::optional<QString> firstDataSource(const model::AnyCodableMap& values) {
    const model::AnyCodable* entry = values.find(QStringLiteral("input_assets"));
    if (!entry || entry->kind() != model::AnyCodable::Kind::list)
        return std::nullopt;
    const auto& list = entry->json().as_array();
    if (list.empty() || !list.front().is_string())
        return std::nullopt;
    return QString::fromUtf8(list.front().as_string().data(),
                             static_cast<qsizetype>(list.front().as_string().size()));
}

// Slashes become spaces first because capitalizedWords starts words only at whitespace:
// "data/table" becomes "Data Table".
QString typeCaption(const QString& type) {
    QString spaced = type;
    spaced.replace(QLatin1Char('/'), QLatin1Char(' '));
    return AssetPickerModel::capitalizedWords(spaced);
}

} // namespace tarvik::providers::config
