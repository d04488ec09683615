#pragma once

#include <QString>

namespace tarvik::providers {

// The English plural of a type's name, for texts such as "No Repositories" and "Go to Issues": a
// consonant and "y" become "ies", a name ending in "s", "x", "z", "ch" or "sh" takes "es", every
// other name an "s". The ending follows the case of the name's last letter ("API KEY" → "API KEYS").
QString pluralName(const QString& name);

} // namespace tarvik::providers
