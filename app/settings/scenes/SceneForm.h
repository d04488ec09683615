#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace tarvik::settings::scenes {

// A scene's name with spaces and tabs taken off both ends (other white space stays).
QString trimmedName(const QString& name);
// The number of characters a person sees in `text` (a letter with its accents counts once).
int visibleLength(const QString& text);
// A tint as the sheets' pickers hand it in: none for an undefined, null or empty value.
std::optional<QString> tintFrom(const QVariant& value);
// A tint for the sheets: undefined when there is none.
QVariant tintValue(const std::optional<QString>& tint);

} // namespace tarvik::settings::scenes
