/*
 * Builds the share program's objects in dependency order, each from references to those made
 * before it, with the kit last. The members are declared in that same order, so destruction runs
 * backwards and an object goes before the ones it refers to. start() has to finish before the
 * sheet asks for a token, which is why main() waits for it before loading the QML.
 */
#include "ShareServices.h"

#include "share-extension/ShareSheetLoader.h"
#include "share-extension/ShareUploader.h"
#include "share-extension/SharedDataService.h"

#include "api/APIService.h"
#include "kit/KitServices.h"
#include "kit/theme/Theme.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/TokenStore.h"
#include "services/secrets/KeychainSecretStore.h"
#include "services/upload/UploadService.h"

namespace tarvik::share {

ShareServices::ShareServices(Parts parts)
    : m_clock(parts.clock ? parts.clock : &model::Clock::system()) {
    const QString folder =
        parts.settingsFolder.isEmpty() ? model::Settings::defaultFolder() : parts.settingsFolder;
    m_shared = std::make_unique<model::Settings>(folder, model::Settings::Kind::shared);
    m_app = std::make_unique<model::Settings>(folder, model::Settings::Kind::app);
    m_secrets =
        parts.secrets
            ? std::move(parts.secrets)
            : std::make_unique<services::KeychainSecretStore>(QString(services::authkeys::kAccessGroup));
    m_tokens = std::make_unique<services::TokenStore>(*m_secrets, *m_shared, *m_app);
    m_store = std::make_unique<SharedDataService>(*m_shared, *m_tokens, *m_clock);
    m_environment = std::make_unique<StoreEnvironment>(*m_store);
    m_api = std::make_unique<api::APIService>(*m_environment, *m_clock);
    m_uploads = std::make_unique<services::UploadService>(*m_api);
    m_loader = std::make_unique<ShareSheetLoader>(*m_api, *m_store);
    m_uploader = std::make_unique<ShareUploader>(*m_api, *m_uploads, *m_store);
    // An empty version or build number becomes no value rather than an empty string.
    m_logger = std::make_unique<ShareLogger>(ShareLogger::Options{
        m_store.get(), m_api.get(), m_clock, std::move(parts.lineWriter),
        parts.appVersion.isEmpty() ? std::nullopt : std::optional<QString>(parts.appVersion),
        parts.buildNumber.isEmpty() ? std::nullopt : std::optional<QString>(parts.buildNumber)});
    // The kit gets a function, not a fixed address, so the server is looked up at each call. The
    // captured store outlives the kit, and so does m_network.
    SharedDataService* store = m_store.get();
    m_kit = std::make_unique<kit::KitServices>(
        kit::KitDependencies{&m_network, [store] { return store->serverURL(); }, m_clock, {}});
    m_kit->install();
    // The sheet looks as the application does ("system", "light" or "dark", set in its settings).
    m_kit->theme().setAppearance(kit::Theme::appearanceFromText(
        m_shared->text(QStringLiteral("tarvik_appearance")).value_or(QString())));
}

// Defined here because the header only forward-declares most of the owned types, and unique_ptr
// needs them complete to delete them.
ShareServices::~ShareServices() = default;

QCoro::Task<void> ShareServices::start() {
    // The sheet looks as the application does ("system", "light" or "dark", set in its settings).
    m_kit->theme().setAppearance(kit::Theme::appearanceFromText(
        m_shared->text(QStringLiteral("tarvik_appearance")).value_or(QString())));
    // The keys come from the store itself, so what is fetched ahead matches what authToken() will
    // look up.
    co_await m_tokens->prefetch(m_store->tokenItemKeys());
}

} // namespace tarvik::share
