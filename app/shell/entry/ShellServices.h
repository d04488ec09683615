#pragma once

#include <QNetworkAccessManager>
#include <QObject>

#include <memory>

namespace tarvik::model {
class Clock;
class Settings;
} // namespace tarvik::model

namespace tarvik::services {
class AuthService;
class LoggingService;
class ServerConfig;
class TokenStore;
} // namespace tarvik::services

namespace tarvik::kit {
class KitServices;
}

namespace tarvik::shell {

class NavigationCoordinator;
class ShellContext;
class SingleInstance;
class UpdaterService;

// The application's start-up object: builds every service the shell uses, in dependency order, and
// installs them for the QML singletons. Nothing here reads the network; the keychain is read by the
// sign-in service's own restore. Main thread; lives as long as the application.
class ShellServices {
  public:
    ShellServices();
    ~ShellServices();
    ShellServices(const ShellServices&) = delete;
    ShellServices& operator=(const ShellServices&) = delete;

    services::AuthService& auth() { return *m_auth; }
    NavigationCoordinator& navigation() { return *m_navigation; }
    ShellContext& context() { return *m_context; }
    UpdaterService& updater() { return *m_updater; }
    // Hands the listening socket to the updater's relaunch.
    void setInstance(SingleInstance* instance) { m_instance = instance; }

    // Shared-settings key of the appearance ("system", "light", "dark"; anything else is system).
    static constexpr QLatin1String appearanceKey{"tarvik_appearance"};

  private:
    void applyAppearance();

    model::Clock& m_clock;
    model::Settings& m_shared;
    model::Settings& m_app;
    services::ServerConfig& m_config;
    services::TokenStore& m_tokens;
    services::LoggingService& m_logging;
    std::unique_ptr<QObject> m_connections; // owner of this object's connections
    QNetworkAccessManager m_network;
    std::unique_ptr<services::AuthService> m_auth;
    std::unique_ptr<kit::KitServices> m_kit;
    std::unique_ptr<NavigationCoordinator> m_navigation;
    std::unique_ptr<UpdaterService> m_updater;
    std::unique_ptr<ShellContext> m_context;
    SingleInstance* m_instance = nullptr;
};

} // namespace tarvik::shell
