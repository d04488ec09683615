/*
 * Keeps the provider catalogue in memory and answers lookups of asset types and their views from
 * it. load() awaits the source, fills two hash tables beside the provider list and announces the
 * outcome through the property signals. assetType() and views() read only the type table, so they
 * find nothing until a load has succeeded. A load that fails leaves the list and both tables as
 * they were.
 */
#include "AssetTypeRegistry.h"

#include "model/core/Log.h"

#include <QPointer>

namespace tarvik::model {

AssetTypeRegistry::AssetTypeRegistry(std::shared_ptr<AssetTypeSource> source, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source)) {}

namespace {
// Not owned: nothing here deletes the registry, so whoever installs one keeps it alive for as long
// as shared() may be used.
AssetTypeRegistry* g_shared = nullptr;
} // namespace

AssetTypeRegistry* AssetTypeRegistry::shared() {
    return g_shared;
}
void AssetTypeRegistry::setShared(AssetTypeRegistry* registry) {
    g_shared = registry;
}

void AssetTypeRegistry::setProviders(ProviderDefinitionList providers) {
    m_providers = std::move(providers);
    Q_EMIT providersChanged();
}

void AssetTypeRegistry::setIsLoading(bool loading) {
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

void AssetTypeRegistry::setLastError(std::optional<QString> error) {
    m_lastError = std::move(error);
    Q_EMIT lastErrorChanged();
}

QCoro::Task<void> AssetTypeRegistry::load() {
    // Taken before anything else, so a load still waiting for its answer becomes outdated even if
    // this one ends early for lack of a source.
    const auto generation = m_generation.next();
    setIsLoading(true);
    setLastError(std::nullopt);

    // The local copy keeps the source alive across the await, even when setSource() replaces
    // m_source or the registry is destroyed meanwhile.
    auto source = m_source;
    if (!source) {
        logWarn(QStringLiteral("[AssetTypeRegistry] no asset type source installed"),
                QStringLiteral("AssetTypeRegistry"));
        setIsLoading(false);
        co_return;
    }

    QPointer<AssetTypeRegistry> self(this);
    std::optional<ProviderDefinitionList> result;
    QString error;
    try {
        result = co_await source->fetchAssetTypes();
    } catch (const UserFacingError& e) {
        error = e.description();
    } catch (const DecodingError& e) {
        error = e.descriptionText();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    // The null test must come first, as m_generation is gone with a destroyed registry. An
    // outdated load also leaves isLoading alone, because the newer load still relies on it.
    if (!self || !m_generation.isCurrent(generation))
        co_return; // a newer load owns the outcome

    if (result) {
        QHash<QString, ProviderDefinition> providerCache;
        QHash<QString, AssetTypeDefinition> assetTypeCache;
        for (const auto& provider : *result) {
            providerCache.insert(provider.id, provider); // a later duplicate replaces an earlier one
            // Type "note" of provider "tarvik" is stored as "tarvik.note"; assetType() has to join
            // the ids the same way.
            for (const auto& type : provider.assetTypes)
                assetTypeCache.insert(provider.id + QLatin1Char('.') + type.id, type);
        }
        // The tables first: whoever hears providersChanged looks types up at once.
        m_providerCache = std::move(providerCache);
        m_assetTypeCache = std::move(assetTypeCache);
        setProviders(std::move(*result));
    } else {
        setLastError(error);
    }
    setIsLoading(false);
}

std::optional<AssetTypeDefinition> AssetTypeRegistry::assetType(const QString& provider,
                                                                const QString& type) const {
    if (m_assetTypeCache.isEmpty())
        return std::nullopt;
    auto it = m_assetTypeCache.constFind(provider + QLatin1Char('.') + type);
    if (it == m_assetTypeCache.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<std::vector<AssetTypeView>> AssetTypeRegistry::views(const QString& assetTypeText) const {
    // Split at most once; empty pieces are dropped, so leading separators make no piece.
    qsizetype start = 0;
    // "//tarvik/note/x" gives start 2 and slash 8, so provider "tarvik" and type "note/x".
    // "tarvik" has no separator and "tarvik/" no type, so neither yields views.
    while (start < assetTypeText.size() && assetTypeText[start] == QLatin1Char('/'))
        ++start;
    const qsizetype slash = assetTypeText.indexOf(QLatin1Char('/'), start);
    if (start >= assetTypeText.size() || slash < 0)
        return std::nullopt;
    const QString provider = assetTypeText.mid(start, slash - start);
    const QString type = assetTypeText.mid(slash + 1);
    if (type.isEmpty())
        return std::nullopt;
    auto definition = assetType(provider, type);
    if (!definition)
        return std::nullopt;
    return definition->views;
}

} // namespace tarvik::model
