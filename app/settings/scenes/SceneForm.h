#pragma once

#include <QString>

namespace tarvik::settings::scenes {

// A scene's name with spaces and tabs taken off both ends (other white space stays).
QString trimmedName(const QString& name);
// The number of characters a person sees in `text` (a letter with its accents counts once).
int visibleLength(const QString& text);

} // namespace tarvik::settings::scenes
