/*
 * Connects the tray panel to the application's services. The panel receives a factory instead of a
 * finished view model, and the services are looked up only when that factory runs.
 */
#include "shell/tray/TrayInstall.h"

#include "services/AppServices.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "shell/entry/ShellServices.h"
#include "shell/tray/MenuBarViewModel.h"
#include "shell/tray/TrayPanel.h"

#include <QCoreApplication>

namespace tarvik::shell {

std::unique_ptr<TrayPanel> makeTrayPanel(QQmlEngine& engine, ShellServices& services,
                                         std::function<void()> raiseMainWindow) {
    // The services are captured by reference and must outlive the panel; raiseMainWindow is copied
    // into the closure.
    auto factory = [&services, raiseMainWindow](TrayPanel& tray) {
        services::AuthService& auth = services.auth();
        services::ServerConfig& config = services.app().serverConfig();
        // The initialisers follow the member order of Outside. The last four share one signature,
        // so reordering the members there would still compile but swap what the buttons do.
        MenuBarViewModel::Outside outside{[&auth] { return auth.isAuthenticated(); },
                                          [&auth, &config] {
                                              if (const auto account = config.activeAccountId()) {
                                                  auth.signOut(*account);
                                              }
                                          },
                                          raiseMainWindow, [&tray] { tray.hide(); },
                                          [] { QCoreApplication::quit(); }};
        auto view =
            std::make_unique<MenuBarViewModel>(services.sidebarServices(), services.app().appSettings(),
                                               services.trayPanelState(), std::move(outside));
        // With the view model as receiver, Qt drops this connection when the view model is
        // destroyed.
        QObject::connect(&auth, &services::AuthService::isAuthenticatedChanged, view.get(),
                         &MenuBarViewModel::updateSignedIn);
        return view;
    };
    return std::make_unique<TrayPanel>(engine, services.trayPanelState(), std::move(factory));
}

} // namespace tarvik::shell
