#pragma once

#include <QString>

namespace tarvik::settings::worlds {

// A typed name with white space taken off both ends: tabs and the Unicode space separators; line
// breaks stay.
QString trimmedWorldName(const QString& name);

} // namespace tarvik::settings::worlds
