/*
 * Wires the services to one another and publishes them. The constructor fills in defaults for the
 * parts left empty, builds each service from the ones before it, calls install() and lastly
 * redirects Qt's messages; the destructor undoes the redirection and the publishing before the
 * members go. Until start() is awaited the services exist but no sign-in has been restored.
 */
#include "AppServices.h"

#include "api/APIService.h"
#include "model/core/Clock.h"
#include "model/core/QtMessages.h"
#include "model/core/Settings.h"
#include "services/NetworkMonitor.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/AuthLogAccountProvider.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "services/device/DeviceHeartbeatService.h"
#include "services/github/GitHubService.h"
#include "services/jobs/JobsService.h"
#include "services/secrets/KeychainSecretStore.h"
#include "services/upload/UploadService.h"

namespace tarvik::services {

namespace {

AppServices* g_current = nullptr;

// Moves the monitor and the line writer out of the parts, so it can be called once per Parts. The
// settings and the clock are passed as plain pointers and must outlive the logging service.
LoggingService::Options loggingOptions(AppServices::Parts& parts, model::Settings& shared,
                                       model::Clock& clock) {
    LoggingService::Options options;
    options.sharedDefaults = &shared;
    options.clock = &clock;
    options.monitor = std::move(parts.monitor);
    options.lineWriter = std::move(parts.logLineWriter);
    options.appVersion = parts.appVersion;
    return options;
}

} // namespace

AppServices::AppServices()
    : AppServices(Parts{}) {}

AppServices::AppServices(Parts parts)
    : m_clock(parts.clock ? parts.clock : &model::Clock::system()) {
    const QString folder =
        parts.settingsFolder.isEmpty() ? model::Settings::defaultFolder() : parts.settingsFolder;
    m_sharedSettings = std::make_unique<model::Settings>(folder, model::Settings::Kind::shared);
    m_appSettings = std::make_unique<model::Settings>(folder, model::Settings::Kind::app);
    m_secrets = parts.secrets ? std::move(parts.secrets)
                              : std::make_unique<KeychainSecretStore>(QString(authkeys::kAccessGroup));
    m_tokens = std::make_unique<TokenStore>(*m_secrets, *m_sharedSettings, *m_appSettings);
    m_serverConfig = std::make_unique<ServerConfig>(*m_sharedSettings);
    // The API client and authentication need each other. The client is built over the relay,
    // authentication over the client, and setTarget() then closes the circle; a request made
    // before that finds no authentication behind the relay.
    m_api = std::make_unique<api::APIService>(m_environment, *m_clock);
    m_auth = std::make_unique<AuthService>(*m_serverConfig, *m_tokens, *m_api, AuthHooks{}, *m_clock);
    m_environment.setTarget(m_auth.get());
    m_logging = std::make_unique<LoggingService>(loggingOptions(parts, *m_sharedSettings, *m_clock));
    m_logging->setAccountProvider(std::make_shared<AuthLogAccountProvider>(*m_auth));
    m_uploads = std::make_unique<UploadService>(*m_api);
    m_jobs = std::make_unique<JobsService>(*m_api);
    m_gitHub = std::make_unique<GitHubService>(*m_api);
    m_heartbeat = std::make_unique<DeviceHeartbeatService>(*m_api, *m_clock);
    // Publishing waits until all the services exist, since install() hands out their raw pointers.
    // Qt's messages are redirected after that, when the log sink is in place.
    install();
    m_previousMessageHandler = model::routeQtMessagesToLog();
}

// The message handler is put back first, so that what Qt reports during the teardown no longer
// takes the route through the log. The relay's target is cleared because m_auth is destroyed
// before m_api, which was built over the relay.
AppServices::~AppServices() {
    qInstallMessageHandler(m_previousMessageHandler);
    uninstall();
    // The members go in the reverse order of their declaration: users before what they use.
    m_environment.setTarget(nullptr);
}

AppServices* AppServices::current() {
    return g_current;
}

QCoro::Task<void> AppServices::start() {
    co_await m_auth->start();
}

void AppServices::startNetworkMonitor() {
    m_logging->startNetworkMonitor();
}

void AppServices::install() {
    model::Settings::install(m_sharedSettings.get(), m_appSettings.get());
    ServerConfig::setShared(m_serverConfig.get());
    api::APIService::setShared(m_api.get());
    AuthService::setShared(m_auth.get());
    LoggingService::setShared(m_logging.get());
    UploadService::setShared(m_uploads.get());
    JobsService::setShared(m_jobs.get());
    GitHubService::setShared(m_gitHub.get());
    DeviceHeartbeatService::setShared(m_heartbeat.get());
    g_current = this;
}

// When another root has been installed since, the shared pointers are its own and stay untouched.
void AppServices::uninstall() {
    if (g_current != this)
        return;
    g_current = nullptr;
    DeviceHeartbeatService::setShared(nullptr);
    GitHubService::setShared(nullptr);
    JobsService::setShared(nullptr);
    UploadService::setShared(nullptr);
    LoggingService::setShared(nullptr);
    AuthService::setShared(nullptr);
    api::APIService::setShared(nullptr);
    ServerConfig::setShared(nullptr);
    model::Settings::install(nullptr, nullptr);
}

} // namespace tarvik::services
