#pragma once

#include "api/APIEnvironment.h"
#include "services/LoggingService.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace tarvik::model {
class Clock;
class Settings;
} // namespace tarvik::model

namespace tarvik::api {
class APIService;
} // namespace tarvik::api

namespace tarvik::services {

class AuthService;
class DeviceHeartbeatService;
class GitHubService;
class JobsService;
class NetworkMonitor;
class SecretStore;
class ServerConfig;
class TokenStore;
class UploadService;

// The composition root of the services: builds every service once, in dependency order, owns them
// and installs them as the process-wide instances (each class's shared()); the destructor takes
// them out again and destroys them in the reverse order. While it lives, Qt's and QML's own
// messages go through the log sink (the logging service), masked. Creation only builds: nothing opens the
// keychain, reads a token or goes to the network before start(). Layers above (the store, the
// shell) build on it the same way, and QML singletons hand out these instances.
//
// Tests build it over a temporary settings folder, an in-memory keychain and a manual clock.
class AppServices {
  public:
    struct Parts {
        QString settingsFolder;                   // Settings::defaultFolder() when empty
        std::unique_ptr<SecretStore> secrets;     // the system keychain when null
        model::Clock* clock = nullptr;            // the system clock when null
        std::unique_ptr<NetworkMonitor> monitor;  // the system's network state when null
        LoggingService::LineWriter logLineWriter; // syslog(3) when empty
        QString appVersion;                       // the application's own when empty
    };

    // Over the user's own settings folder, keychain, clock and network.
    AppServices();
    explicit AppServices(Parts parts);
    ~AppServices();
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    // The root that is installed now (nullptr before one is built and after it is gone).
    static AppServices* current();

    // The start-up step that waits, awaited before the first window shows: the sign-in restore
    // (token reads on a worker, never on the GUI thread).
    QCoro::Task<void> start();
    // Once the first window is drawn: the network monitor, which only tells when held logs may be
    // sent. The system's monitor is a plugin that loads with its libraries, which waits out any
    // other library being loaded (the GL driver's, as the start goes on).
    void startNetworkMonitor();

    model::Clock& clock() const { return *m_clock; }
    model::Settings& sharedSettings() const { return *m_sharedSettings; }
    model::Settings& appSettings() const { return *m_appSettings; }
    SecretStore& secrets() const { return *m_secrets; }
    TokenStore& tokens() const { return *m_tokens; }
    ServerConfig& serverConfig() const { return *m_serverConfig; }
    api::APIService& api() const { return *m_api; }
    AuthService& auth() const { return *m_auth; }
    LoggingService& logging() const { return *m_logging; }
    UploadService& uploads() const { return *m_uploads; }
    JobsService& jobs() const { return *m_jobs; }
    GitHubService& gitHub() const { return *m_gitHub; }
    DeviceHeartbeatService& heartbeat() const { return *m_heartbeat; }

  private:
    void install();
    void uninstall();

    // In dependency order: each is built after, and destroyed before, what it uses.
    model::Clock* m_clock;
    std::unique_ptr<model::Settings> m_sharedSettings;
    std::unique_ptr<model::Settings> m_appSettings;
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<TokenStore> m_tokens;
    std::unique_ptr<ServerConfig> m_serverConfig;
    api::EnvironmentRelay m_environment; // the API client's: authentication, once built
    std::unique_ptr<api::APIService> m_api;
    std::unique_ptr<AuthService> m_auth;
    std::unique_ptr<LoggingService> m_logging;
    std::unique_ptr<UploadService> m_uploads;
    std::unique_ptr<JobsService> m_jobs;
    std::unique_ptr<GitHubService> m_gitHub;
    std::unique_ptr<DeviceHeartbeatService> m_heartbeat;
    QtMessageHandler m_previousMessageHandler = nullptr;
};

} // namespace tarvik::services
