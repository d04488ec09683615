/*
 * Stateless helpers that turn a model catalogue, the built-in agents and a list of accounts into
 * the values an agent editor shows and sends. They fit together: fallbackCatalog builds entries in
 * the form providerOf and modelGroups read, and a provider found by providerOf is what
 * executorParams needs to name a default account. Inputs stay untouched except in sortAccounts,
 * which reorders its vector in place.
 */
#include "jobs/agents/AgentEditorRules.h"

#include <algorithm>
#include <cmath>

namespace tarvik::jobs::agents::editor {

using namespace Qt::Literals::StringLiterals;

QString agentIdentifier(const QString& trimmedName) {
    const QString lowered = trimmedName.toLower().replace(u' ', u'-');
    QString out;
    out.reserve(lowered.size());
    // Lower-casing came first, so capitals survive this filter. "R&D Bot 2" gives "rd-bot-2", and
    // "A & B" gives "a--b", since runs of dashes are not merged.
    for (const QChar c : lowered)
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
            out.append(c);
    return out;
}

QString trimSpaces(const QString& text) {
    // QChar::isSpace accepts line breaks too, so they are ruled out here. Tab, space, "a", space,
    // newline, space keeps "a", space, newline: trimming stops at the break.
    const auto isSpace = [](QChar c) {
        return c.isSpace() && c != u'\n' && c != u'\r' && c != QChar(0x2028) && c != QChar(0x2029) &&
               c != QChar(0x0B) && c != QChar(0x0C) && c != QChar(0x85);
    };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpace(text[start]))
        ++start;
    while (end > start && isSpace(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

QString costTier(const std::vector<model::Agent>& builtIns, const QString& modelId) {
    for (const auto& agent : builtIns) {
        if (!agent.executor || agent.executor->params.empty())
            continue;
        const auto it = agent.executor->params.find(u"model"_s);
        // The first match ends the search. If it has no tier the result is "$", even when a later
        // agent on the same model has one.
        if (it != agent.executor->params.end() && it->second == modelId)
            return agent.costTier.value_or(u"$"_s);
    }
    return u"$"_s;
}

std::map<QString, QString> executorParams(const QString& modelId, const std::optional<QString>& accountId,
                                          const std::optional<QString>& provider) {
    std::map<QString, QString> params{{u"model"_s, modelId}};
    // A chosen account wins over the provider's default. With neither, only "model" goes into the
    // map.
    if (accountId)
        params[u"account_asset_id"_s] = *accountId;
    else if (provider)
        params[u"account_asset_id"_s] = u"default_"_s + *provider;
    return params;
}

std::optional<QString> providerOf(const QString& modelId,
                                  const std::vector<model::ModelCatalogEntry>& catalog,
                                  const std::map<QString, model::ModelProviderMeta>& meta) {
    for (const auto& entry : catalog)
        if (entry.id == modelId)
            return entry.provider;
    // The slash keeps provider "ab" from claiming "abc/x". Keys come in sorted order, so for
    // "a/b/c" provider "a" is found before "a/b".
    for (const auto& [provider, info] : meta)
        if (modelId.startsWith(provider + u'/'))
            return provider;
    return std::nullopt;
}

std::vector<ModelGroup> modelGroups(const std::vector<model::ModelCatalogEntry>& catalog,
                                    const std::map<QString, model::ModelProviderMeta>& meta) {
    std::vector<ModelGroup> groups;
    for (const auto& entry : catalog) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const ModelGroup& g) { return g.providerId == entry.provider; });
        if (it != groups.end()) {
            it->models.push_back(entry);
            continue;
        }
        // Reached only while the provider has no group, so every entry of a provider missing from
        // `meta` ends here and is dropped.
        const auto info = meta.find(entry.provider);
        if (info == meta.end())
            continue;
        groups.push_back({entry.provider, info->second, {entry}});
    }
    return groups;
}

QString formatContextWindow(qint64 tokens) {
    // The integer division cuts instead of rounding, so 999,999 gives "999K".
    if (tokens < 1000000)
        return QString::number(tokens / 1000) + u'K';
    const double millions = static_cast<double>(tokens) / 1000000.0;
    if (millions == std::floor(millions))
        return QString::number(static_cast<qint64>(millions)) + u'M';
    return QString::asprintf("%.1fM", millions);
}

void sortAccounts(std::vector<AccountOption>& accounts) {
    std::stable_sort(accounts.begin(), accounts.end(), [](const AccountOption& a, const AccountOption& b) {
        if (a.isManaged != b.isManaged)
            return a.isManaged;
        // Comparing code points differs from comparing QStrings, whose UTF-16 surrogates would put
        // U+1F600 before U+FF21. Case counts: "Zed" sorts before "adam".
        return a.name.toUcs4() < b.name.toUcs4();
    });
}

std::vector<model::ModelCatalogEntry> fallbackCatalog(const std::vector<model::Agent>& builtIns) {
    std::vector<model::ModelCatalogEntry> entries;
    for (const auto& agent : builtIns) {
        if (!agent.executor || agent.executor->params.empty())
            continue;
        const auto it = agent.executor->params.find(u"model"_s);
        if (it == agent.executor->params.end())
            continue;
        model::ModelCatalogEntry entry;
        entry.id = it->second;
        entry.name = agent.displayName;
        // modelGroups shows these entries only if its `meta` has "anthropic". Two agents on one
        // model give two entries with the same id.
        entry.provider = u"anthropic"_s;
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace tarvik::jobs::agents::editor
