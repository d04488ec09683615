#pragma once

#include <QCoro/QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>

#include <memory>

namespace tarvik::services {
class AppServices;
class AuthService;
class LoginViewModel;
namespace live {
class UserStreamService;
}
} // namespace tarvik::services

namespace tarvik::store {
class DataStore;
class StoreServices;
} // namespace tarvik::store

namespace tarvik::kit {
class KitServices;
}

namespace tarvik::navigation {
class NavigationCoordinator;
}

namespace tarvik::shell {

class MainSidebarHost;
class MenuBarPanelState;
class ShellContext;
class SidebarNotices;
struct SidebarServices;
class SingleInstance;
class UpdaterService;

// The shell's part of the composition root, on the services' and the store's: the kit's shared
// objects, the navigation coordinator, the updater and what the shell's QML reads, installed for
// the QML singletons. Sign-out also drops the pending routes. Main thread; lives as long as the
// application.
class ShellServices {
  public:
    // Over the user's own settings, keychain, clock, network and cache folder.
    ShellServices();
    // Over the given parts and cache folder (the start-up benchmark's fixture).
    ShellServices(std::unique_ptr<services::AppServices> services, const QString& cacheDirectory);
    ~ShellServices();
    ShellServices(const ShellServices&) = delete;
    ShellServices& operator=(const ShellServices&) = delete;

    // The start-up steps that wait (the sign-in restore), awaited before the window shows.
    QCoro::Task<void> start();
    // The start-up steps that wait for the disk or load libraries and that the first frame does not
    // need (the share program's lists, written from the cached world list; the network monitor):
    // once the window's first frame is on screen.
    void finishStart();

    services::AuthService& auth();
    store::DataStore& store();
    services::AppServices& appServices() { return *m_services; }
    store::StoreServices& storeServices() { return *m_store; }
    navigation::NavigationCoordinator& navigation() { return *m_navigation; }
    ShellContext& context() { return *m_context; }
    UpdaterService& updater() { return *m_updater; }
    // What every sidebar is built on (the main window's and the tray panel's).
    SidebarServices& sidebarServices() { return *m_sidebarServices; }
    MenuBarPanelState& trayPanelState() { return *m_trayPanelState; }
    services::AppServices& app() { return *m_services; }
    // Hands the listening socket to the updater's relaunch.
    void setInstance(SingleInstance* instance) { m_instance = instance; }

    // Shared-settings key of the appearance ("system", "light", "dark"; anything else is system).
    static constexpr QLatin1String appearanceKey{"tarvik_appearance"};

  private:
    void applyAppearance();
    // A fresh sign-in screen state for the next signed-out showing.
    void renewLogin();

    std::unique_ptr<services::AppServices> m_services;
    std::unique_ptr<store::StoreServices> m_store;
    std::unique_ptr<QObject> m_connections; // owner of this object's connections
    QNetworkAccessManager m_network;
    std::unique_ptr<kit::KitServices> m_kit;
    std::unique_ptr<navigation::NavigationCoordinator> m_navigation;
    std::unique_ptr<services::live::UserStreamService> m_userStream;
    std::unique_ptr<UpdaterService> m_updater;
    std::unique_ptr<ShellContext> m_context;
    std::unique_ptr<services::LoginViewModel> m_previousLogin;
    std::unique_ptr<services::LoginViewModel> m_login;
    std::unique_ptr<SidebarNotices> m_sidebarNotices;
    std::unique_ptr<SidebarServices> m_sidebarServices;
    std::unique_ptr<MainSidebarHost> m_mainSidebar;
    std::unique_ptr<MenuBarPanelState> m_trayPanelState;
    SingleInstance* m_instance = nullptr;
};

} // namespace tarvik::shell
