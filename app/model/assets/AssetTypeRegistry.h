#pragma once

#include "AssetTypeSource.h"
#include "ProviderDefinition.h"

#include "model/core/Cancellation.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace tarvik::model {

using ProviderDefinitionList = std::vector<ProviderDefinition>;

// The in-memory catalogue of the server's providers and asset types. One shared instance on the main
// thread. Its published properties signal on every assignment, also when the value is unchanged.
class AssetTypeRegistry : public QObject {
    Q_OBJECT
    Q_PROPERTY(tarvik::model::ProviderDefinitionList providers READ providers NOTIFY providersChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)

  public:
    explicit AssetTypeRegistry(std::shared_ptr<AssetTypeSource> source = {}, QObject* parent = nullptr);

    // Made on first use and kept for the whole run; the API client installs its source.
    // The instance the application installed (nullptr before).
    static AssetTypeRegistry* shared();
    static void setShared(AssetTypeRegistry* registry);
    void setSource(std::shared_ptr<AssetTypeSource> source) { m_source = std::move(source); }

    const ProviderDefinitionList& providers() const { return m_providers; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    QString lastErrorText() const { return m_lastError.value_or(QString()); }

    // Fetches the whole catalogue; never fails to its caller. Every call sends a request. When loads
    // overlap, only the latest one applies its outcome: an older answer never replaces a newer one.
    QCoro::Task<void> load();

    // The definition of "<provider>/<type>"; none before the first successful load.
    std::optional<AssetTypeDefinition> assetType(const QString& provider, const QString& type) const;
    // The views of an asset type text "<provider id>/<type id>", split once at the first "/".
    std::optional<std::vector<AssetTypeView>> views(const QString& assetTypeText) const;

  Q_SIGNALS:
    void providersChanged();
    void isLoadingChanged();
    void lastErrorChanged();

  private:
    void setProviders(ProviderDefinitionList providers);
    void setIsLoading(bool loading);
    void setLastError(std::optional<QString> error);

    std::shared_ptr<AssetTypeSource> m_source;
    ProviderDefinitionList m_providers;
    bool m_isLoading = false;
    std::optional<QString> m_lastError;
    QHash<QString, AssetTypeDefinition> m_assetTypeCache;
    QHash<QString, ProviderDefinition> m_providerCache;
    Generation m_generation;
};

} // namespace tarvik::model
