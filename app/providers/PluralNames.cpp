#include "PluralNames.h"

#include "model/assets/AssetTypeRegistry.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers {

namespace {

bool isVowel(QChar c) {
    return QStringView(u"aeiou").contains(c.toLower());
}

} // namespace

QString pluralName(const QString& name) {
    if (name.isEmpty())
        return name;
    const QChar last = name.back();
    if (!last.isLetter())
        return name + u's';
    const bool upper = last.isUpper();
    const auto suffix = [upper](QString s) { return upper ? s.toUpper() : s; };
    const QString lower = name.toLower();
    if (lower.endsWith(u'y') && name.size() >= 2 && name.at(name.size() - 2).isLetter() &&
        !isVowel(name.at(name.size() - 2)))
        return name.chopped(1) + suffix(u"ies"_s);
    if (lower.endsWith(u's') || lower.endsWith(u'x') || lower.endsWith(u'z') || lower.endsWith(u"ch"_s) ||
        lower.endsWith(u"sh"_s))
        return name + suffix(u"es"_s);
    return name + suffix(u"s"_s);
}

QString typePluralName(const model::AssetTypeRegistry* registry, const QString& provider,
                       const QString& typeId, const QString& name) {
    if (registry && !provider.isEmpty() && !typeId.isEmpty()) {
        if (const auto definition = registry->assetType(provider, typeId);
            definition && !definition->namePlural.trimmed().isEmpty())
            return definition->namePlural;
    }
    return pluralName(name);
}

} // namespace tarvik::providers
