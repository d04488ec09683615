#include "shell/entry/ShellServices.h"

#include "kit/KitServices.h"
#include "kit/report/ContentReport.h"
#include "kit/theme/Theme.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/AppServices.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "shell/entry/ShellContext.h"
#include "shell/entry/SingleInstance.h"
#include "shell/navigation/NavigationCoordinator.h"
#include "shell/updater/UpdaterService.h"
#include "store/StoreServices.h"

#include <QApplication>

namespace tarvik::shell {

ShellServices::ShellServices()
    : m_services(std::make_unique<services::AppServices>())
    , m_store(std::make_unique<store::StoreServices>(*m_services))
    , m_connections(std::make_unique<QObject>()) {
    model::Clock& clock = m_services->clock();
    services::ServerConfig& config = m_services->serverConfig();
    services::AuthService& auth = m_services->auth();

    api::APIService& api = m_services->api();
    m_kit = std::make_unique<kit::KitServices>(kit::KitDependencies{
        &m_network, [&config] { return config.activeServerURL(); }, &clock,
        [&api](kit::ContentReport report) { return kit::reportContent(api, std::move(report)); }});
    m_kit->install();
    // The window's appearance follows the stored setting, also when another program changes it.
    applyAppearance();
    QObject::connect(&m_services->sharedSettings(), &model::Settings::keyChanged, m_connections.get(),
                     [this](const QString& key) {
                         if (key == appearanceKey) {
                             applyAppearance();
                         }
                     });

    m_navigation = std::make_unique<NavigationCoordinator>(
        m_services->appSettings(), clock,
        NavigationCoordinator::Identity{[&auth]() -> std::optional<QString> {
                                            return auth.currentUser()
                                                       ? std::optional<QString>(auth.currentUser()->id)
                                                       : std::nullopt;
                                        },
                                        [&config] { return config.activeAccountId(); }});
    services::AuthHooks hooks = auth.hooks();
    NavigationCoordinator* navigation = m_navigation.get();
    hooks.clearPendingRoutes = [navigation] { navigation->clearPendingRoutes(); };
    auth.setHooks(std::move(hooks));

    UpdaterService::Options updater;
    updater.appDefaults = &m_services->appSettings();
    updater.clock = &clock;
    updater.currentBuild = UpdaterService::parseBuild(QStringLiteral(TARVIK_BUILD_NUMBER));
    updater.quit = [] { QCoreApplication::quit(); };
    updater.alert = [] { QApplication::beep(); };
    updater.releaseInstance = [this] {
        if (m_instance) {
            m_instance->close();
        }
    };
    updater.reclaimInstance = [this] {
        if (m_instance) {
            m_instance->listen();
        }
    };
    m_updater = std::make_unique<UpdaterService>(std::move(updater));

    m_context = std::make_unique<ShellContext>(*m_navigation, clock, nullptr);
    m_context->setUpdater(m_updater.get());
    m_context->setSignedIn(auth.isAuthenticated());
    m_context->setServerURL(config.activeServerURL());
    QObject::connect(&auth, &services::AuthService::isAuthenticatedChanged, m_context.get(),
                     [this, &auth] { m_context->setSignedIn(auth.isAuthenticated()); });
    QObject::connect(&config, &services::ServerConfig::activeServerURLChanged, m_context.get(),
                     [this, &config] { m_context->setServerURL(config.activeServerURL()); });
    m_context->install();
}

ShellServices::~ShellServices() = default;

QCoro::Task<void> ShellServices::start() {
    co_await m_services->start();
    m_store->start(); // the cached world list, so the sidebar has content before the network answers
}

services::AuthService& ShellServices::auth() {
    return m_services->auth();
}

void ShellServices::applyAppearance() {
    m_kit->theme().setAppearance(
        kit::Theme::appearanceFromText(m_services->sharedSettings().text(appearanceKey).value_or(QString())));
}

} // namespace tarvik::shell
