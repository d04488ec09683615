/*
 * Filters providers and scene cells by looking for the folded search text inside their folded
 * names and other texts. The results are pointers into the caller's vectors, in the same order, so
 * they hold only while those vectors stay unchanged.
 */
#include "providers/browser/CatalogueRules.h"

#include "providers/items/ItemRules.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::providers::catalogue {

std::vector<const api::Provider*> visibleProviders(const std::vector<api::Provider>& providers,
                                                   const QString& searchText, bool takesFollowUp) {
    std::vector<const api::Provider*> out;
    const QString needle = rules::folded(searchText);
    for (const auto& provider : providers) {
        if (provider.addAction) {
            const QString& kind = provider.addAction->kind;
            // A "record" action or an unknown kind gets no tile, whatever the search text.
            const bool shown =
                kind == u"create"_s || kind == u"pick-file"_s || (kind == u"build"_s && takesFollowUp);
            if (!shown)
                continue;
        }
        if (!searchText.isEmpty()) {
            // The types are tried only until one matches. Searching "iss" keeps a provider whose
            // own name lacks it but which has a type named "Issue".
            bool match = rules::folded(provider.name).contains(needle);
            for (const auto& type : provider.assetTypes) {
                if (match)
                    break;
                match = rules::folded(type.name).contains(needle);
            }
            if (!match)
                continue;
        }
        out.push_back(&provider);
    }
    return out;
}

std::vector<const model::Asset*> matchingSceneAssets(const std::vector<model::Asset>& cells,
                                                     const QString& searchText) {
    std::vector<const model::Asset*> out;
    // Every string contains the empty one, so without this an empty search would list all cells.
    if (searchText.isEmpty())
        return out;
    const QString needle = rules::folded(searchText);
    for (const auto& cell : cells) {
        if (rules::folded(cell.name).contains(needle) ||
            (cell.type && rules::folded(*cell.type).contains(needle)) ||
            rules::folded(cell.description).contains(needle))
            out.push_back(&cell);
    }
    return out;
}

bool needsConnection(const api::Provider& provider) {
    return provider.requiresConnection && !provider.connected;
}

} // namespace tarvik::providers::catalogue
