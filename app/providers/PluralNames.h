#pragma once

#include <QString>

namespace tarvik::model {
class AssetTypeRegistry;
}

namespace tarvik::providers {

// The English plural of a type's name, for texts such as "No Repositories" and "Go to Issues": a
// consonant and "y" become "ies", a name ending in "s", "x", "z", "ch" or "sh" takes "es", every
// other name an "s". The ending follows the case of the name's last letter ("API KEY" → "API KEYS").
QString pluralName(const QString& name);

// The plural the catalogue of types gives the provider's type ("namePlural"), else pluralName(name).
QString typePluralName(const model::AssetTypeRegistry* registry, const QString& provider,
                       const QString& typeId, const QString& name);

} // namespace tarvik::providers
