#pragma once

#include "model/assets/AnyCodable.h"
#include "model/assets/ConfigFieldDefinition.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

// The configuration editor's rules: which fields show, the live choices of select fields, the name
// that is saved, and how each kind of row reads and writes its entry of the configuration map.
namespace tarvik::providers::config {

using Fields = std::vector<model::ConfigFieldDefinition>;
using Kind = model::ConfigFieldType::Kind;
using LiveOptions = std::map<QString, std::vector<model::SelectOption>>;

// The value a condition compares: the map's non-empty text, else the named field's default.
std::optional<QString> resolvedValue(const Fields& fields, const model::AnyCodableMap& values,
                                     const QString& key);
// The fields that show, in order; select fields with live choices carry those instead of their own.
Fields visibleFields(const Fields& fields, const model::AnyCodableMap& values, const LiveOptions& live);
// The trimmed name when the editor shows its own name field and it changed; else nothing.
std::optional<QString> nameToSave(const Fields& fields, const QString& edited, const QString& original);

// Conversions of an entry (absent: nothing) to a row's control.
QString textOf(const model::AnyCodable* entry);
qint64 integerOf(const model::AnyCodable* entry);
bool booleanOf(const model::AnyCodable* entry);
// select and view choices: a non-empty text, else the non-empty default, else nothing.
std::optional<QString> choiceOf(const model::AnyCodable* entry, const std::optional<QString>& defaultValue);
// an item id: any text, the empty one too.
std::optional<QString> itemOf(const model::AnyCodable* entry);
// the text elements of a list, in order.
QStringList listOf(const model::AnyCodable* entry);
// Whether the select's choices start with "None".
bool offersNone(const model::ConfigFieldDefinition& field);
// "(1-10)" with both bounds, else empty.
QString rangeHint(const model::ConfigFieldType& type);
// "1 cell selected", "3 cells selected", "No data sources selected".
QString selectionText(qsizetype count);
// The first id of "input_assets" when it is a list whose first element is text.
std::optional<QString> firstDataSource(const model::AnyCodableMap& values);
// "tarvik/note" → "Tarvik Note".
QString typeCaption(const QString& type);

} // namespace tarvik::providers::config
