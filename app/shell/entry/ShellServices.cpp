#include "shell/entry/ShellServices.h"

#include "kit/KitServices.h"
#include "kit/theme/Theme.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/LoggingService.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthLogAccountProvider.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "shell/entry/ShellContext.h"
#include "shell/entry/SingleInstance.h"
#include "shell/navigation/NavigationCoordinator.h"
#include "shell/updater/UpdaterService.h"

#include <QApplication>

namespace tarvik::shell {

ShellServices::ShellServices()
    : m_clock(model::Clock::system())
    , m_shared(model::Settings::shared())
    , m_app(model::Settings::app())
    , m_config(services::ServerConfig::shared())
    , m_tokens(services::TokenStore::shared())
    , m_logging(services::LoggingService::shared())
    , m_connections(std::make_unique<QObject>()) {
    // The sign-in service first: everything below asks it who is signed in.
    m_auth = std::make_unique<services::AuthService>(m_config, m_tokens);
    services::AuthService::setShared(m_auth.get());
    m_logging.setAccountProvider(std::make_shared<services::AuthLogAccountProvider>(*m_auth));

    m_kit = std::make_unique<kit::KitServices>(
        kit::KitDependencies{&m_network, [this] { return m_config.activeServerURL(); }, &m_clock});
    m_kit->install();
    // The window's appearance follows the stored setting, also when another program changes it.
    applyAppearance();
    QObject::connect(&m_shared, &model::Settings::keyChanged, m_connections.get(),
                     [this](const QString& key) {
                         if (key == appearanceKey) {
                             applyAppearance();
                         }
                     });

    services::AuthService* auth = m_auth.get();
    services::ServerConfig* config = &m_config;
    m_navigation = std::make_unique<NavigationCoordinator>(
        m_app, m_clock,
        NavigationCoordinator::Identity{[auth]() -> std::optional<QString> {
                                            return auth->currentUser()
                                                       ? std::optional<QString>(auth->currentUser()->id)
                                                       : std::nullopt;
                                        },
                                        [config] { return config->activeAccountId(); }});

    services::AuthHooks hooks;
    NavigationCoordinator* navigation = m_navigation.get();
    hooks.clearPendingRoutes = [navigation] { navigation->clearPendingRoutes(); };
    m_auth->setHooks(std::move(hooks));

    UpdaterService::Options updater;
    updater.appDefaults = &m_app;
    updater.clock = &m_clock;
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

    m_context = std::make_unique<ShellContext>(*m_navigation, m_clock, nullptr);
    m_context->setUpdater(m_updater.get());
    m_context->setSignedIn(m_auth->isAuthenticated());
    m_context->setServerURL(m_config.activeServerURL());
    QObject::connect(m_auth.get(), &services::AuthService::isAuthenticatedChanged, m_context.get(),
                     [this] { m_context->setSignedIn(m_auth->isAuthenticated()); });
    QObject::connect(&m_config, &services::ServerConfig::activeServerURLChanged, m_context.get(),
                     [this] { m_context->setServerURL(m_config.activeServerURL()); });
    m_context->install();
}

void ShellServices::applyAppearance() {
    m_kit->theme().setAppearance(
        kit::Theme::appearanceFromText(m_shared.text(appearanceKey).value_or(QString())));
}

ShellServices::~ShellServices() {
    services::AuthService::setShared(nullptr);
}

} // namespace tarvik::shell
