/*
 * Stateless rules that derive, from a cell's type string and the held scenes, which editor a cell
 * gets, which cells it can be swapped with and which scenes can own it. A type splits at its first
 * slash, and providerOf makes that cut for both the registry lookups and the swap filter.
 * widgetEditContent relies on hasConfigFields, and configFieldsJson runs the same check before it
 * dereferences anything. Lists come back as copies in input order, so a caller that wants them
 * sorted sorts its input.
 */
#include "cells/edit/WidgetEditRules.h"

#include "model/assets/AssetTypeRegistry.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::cells {

namespace {

// A type without a slash has no provider, while "/note" has an empty one that still counts as
// present.
std::optional<QString> providerOf(const std::optional<QString>& type) {
    if (!type)
        return std::nullopt;
    const qsizetype slash = type->indexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    return type->left(slash);
}

} // namespace

bool hasConfigFields(const std::optional<QString>& type, const model::AssetTypeRegistry* registry) {
    const auto provider = providerOf(type);
    if (!provider || !registry)
        return false;
    // The provider ends where the slash stands, so size + 1 skips it: for "tarvik/note" that is 6
    // + 1 = 7, which leaves "note".
    const QString kind = type->mid(provider->size() + 1);
    const auto definition = registry->assetType(*provider, kind);
    return definition && definition->configFields && !definition->configFields->empty();
}

QString configFieldsJson(const std::optional<QString>& type, const model::AssetTypeRegistry* registry) {
    if (!hasConfigFields(type, registry))
        return u"[]"_s;
    // The dereferences below rest on the check above, which covers the registry, the provider, the
    // definition and its fields.
    const auto provider = providerOf(type);
    const auto definition = registry->assetType(*provider, type->mid(provider->size() + 1));
    return QString::fromUtf8(model::plainJSONEncoder().encode(*definition->configFields));
}

WidgetEditContent widgetEditContent(const model::Asset& asset, const model::AssetTypeRegistry* registry) {
    // The exact types come before the registry test, so a to-do list keeps its own editor even
    // where the registry declares fields for it.
    if (asset.type == u"tarvik/todolist"_s)
        return WidgetEditContent::todoList;
    if (asset.type == u"tarvik/note"_s)
        return WidgetEditContent::note;
    if (hasConfigFields(asset.type, registry))
        return WidgetEditContent::configuration;
    return WidgetEditContent::swap;
}

QString widgetEditContentName(WidgetEditContent content) {
    switch (content) {
    case WidgetEditContent::todoList:
        return u"todoList"_s;
    case WidgetEditContent::note:
        return u"note"_s;
    case WidgetEditContent::configuration:
        return u"configuration"_s;
    case WidgetEditContent::swap:
        break;
    }
    return u"swap"_s;
}

std::vector<model::Asset> swapCandidates(const model::Asset& asset, const std::vector<model::Asset>& all) {
    std::vector<model::Asset> candidates;
    const auto provider = providerOf(asset.type);
    if (!provider)
        return candidates;
    for (const auto& other : all) {
        // An untyped cell yields no provider, which can't equal the one present here, so it drops
        // out.
        if (other.id != asset.id && providerOf(other.type) == provider)
            candidates.push_back(other);
    }
    return candidates;
}

// Letters after a word's first are lowered too: "tarvik/RSS_feed" becomes "Rss Feed".
QString swapTypeLabel(const QString& type) {
    const qsizetype slash = type.indexOf(u'/');
    QString kind = slash < 0 ? type : type.mid(slash + 1);
    kind.replace(u'_', u' ');
    QString label;
    label.reserve(kind.size());
    bool wordStart = true;
    for (const QChar c : kind) {
        if (c.isSpace()) {
            wordStart = true;
            label += c;
            continue;
        }
        label += wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return label;
}

std::optional<model::TKScene> currentOwner(const model::Asset& asset,
                                           const std::vector<model::TKScene>& held) {
    if (!asset.sceneOwnerId)
        return std::nullopt;
    for (const auto& scene : held) {
        if (scene.id == *asset.sceneOwnerId)
            return scene;
    }
    return std::nullopt;
}

std::vector<model::TKScene> ownerCandidates(const std::vector<model::TKScene>& held) {
    std::vector<model::TKScene> worlds;
    for (const auto& scene : held) {
        if (!scene.parentId && !scene.isArchived)
            worlds.push_back(scene);
    }
    return worlds;
}

} // namespace tarvik::cells
