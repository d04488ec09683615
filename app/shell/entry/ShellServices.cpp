/*
 * Builds the shell's object graph in dependency order: kit, coordinator, updater, user stream, QML
 * context and sidebar, on top of the services and the store. Most links between them are callbacks
 * and signal connections that look up the current account, user or server address when they run,
 * so a switch of account needs no rebuild. The constructor installs the context, start() then
 * restores the session and starts the store, and finishStart() does the rest. Members are
 * destroyed in reverse order of declaration, so raw pointers held in callbacks depend on that
 * order.
 */
#include "shell/entry/ShellServices.h"

#include "api/APIService.h"
#include "api/endpoints/Sharing.h"
#include "kit/KitServices.h"
#include "kit/report/ContentReport.h"
#include "kit/theme/Theme.h"
#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "navigation/NavigationCoordinator.h"
#include "services/AppServices.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "services/auth/LoginViewModel.h"
#include "services/auth/TokenStore.h"
#include "services/live/UserStreamService.h"
#include "shell/entry/AccentPublisher.h"
#include "shell/entry/ShellContext.h"
#include "shell/entry/SingleInstance.h"
#include "shell/sidebar/MainSidebarHost.h"
#include "shell/sidebar/SidebarModel.h"
#include "shell/sidebar/SidebarWiring.h"
#include "shell/tray/MenuBarPanelState.h"
#include "shell/updater/UpdaterService.h"
#include "store/DataStore.h"
#include "store/StoreServices.h"
#include "store/hooks/StoreReader.h"

#include <QApplication>
#include <QDesktopServices>

namespace tarvik::shell {

ShellServices::ShellServices()
    : ShellServices(std::make_unique<services::AppServices>(), QString()) {}

ShellServices::ShellServices(std::unique_ptr<services::AppServices> appServices,
                             const QString& cacheDirectory)
    : m_services(std::move(appServices))
    , m_store(std::make_unique<store::StoreServices>(*m_services, cacheDirectory))
    , m_connections(std::make_unique<QObject>()) {
    model::Clock& clock = m_services->clock();
    services::ServerConfig& config = m_services->serverConfig();
    services::AuthService& auth = m_services->auth();

    api::APIService& api = m_services->api();
    // The server address is passed as a function, so the kit gets the active one at the time it
    // asks.
    m_kit = std::make_unique<kit::KitServices>(kit::KitDependencies{
        &m_network, [&config] { return config.activeServerURL(); }, &clock,
        [&api](kit::ContentReport report) { return kit::reportContent(api, std::move(report)); },
        &m_store->icons()});
    m_kit->install();
    // The current world's theme becomes the active one; its accent is published for the share
    // program.
    kit::Theme* theme = &m_kit->theme();
    // The applier holds a raw pointer to the theme. The kit is declared after the store and so
    // destroyed before it, which is why the destructor empties the applier.
    m_store->store().setThemeApplier([theme](const std::optional<QString>& id) { theme->applyTheme(id); });
    publishAccent(*theme, m_services->sharedSettings(), m_connections.get());
    // The window's appearance follows the stored setting, also when another program changes it.
    applyAppearance();
    // This class is not a QObject, so m_connections serves as the context object: the lambda's
    // connection ends when it is destroyed.
    QObject::connect(&m_services->sharedSettings(), &model::Settings::keyChanged, m_connections.get(),
                     [this](const QString& key) {
                         if (key == appearanceKey) {
                             applyAppearance();
                         }
                     });

    m_navigation = std::make_unique<navigation::NavigationCoordinator>(
        m_services->appSettings(), clock,
        navigation::NavigationCoordinator::Identity{
            [&auth]() -> std::optional<QString> {
                // With nobody signed in there is no user to take an id from, so the coordinator
                // gets nullopt.
                return auth.currentUser() ? std::optional<QString>(auth.currentUser()->id) : std::nullopt;
            },
            [&config] { return config.activeAccountId(); }});
    // Starts from the hooks already set and replaces two of them, so the others are still there
    // after setHooks().
    services::AuthHooks hooks = auth.hooks();
    navigation::NavigationCoordinator* navigation = m_navigation.get();
    hooks.clearPendingRoutes = [navigation] { navigation->clearPendingRoutes(); };
    hooks.clearWindowState = [navigation] { navigation->clearNewJobs(); };
    auth.setHooks(std::move(hooks));

    UpdaterService::Options updater;
    updater.appDefaults = &m_services->appSettings();
    updater.clock = &clock;
    updater.currentBuild = UpdaterService::parseBuild(QStringLiteral(TARVIK_BUILD_NUMBER));
    updater.quit = [] { QCoreApplication::quit(); };
    updater.alert = [] { QApplication::beep(); };
    // m_instance is read when the callback runs, because setInstance() can be called only after
    // this constructor. While it is null both callbacks do nothing. Closing frees the socket path
    // for a relaunched program, and reclaimInstance listens on it again.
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

    m_navigation->setUITesting(QCoreApplication::arguments().contains(QStringLiteral("-UITESTING")));
    services::TokenStore& tokens = m_services->tokens();
    m_navigation->setAccounts(navigation::NavigationCoordinator::Accounts{
        [&config] {
            std::vector<navigation::NavigationCoordinator::Account> out;
            for (const services::ServerAccount& account : config.accounts()) {
                out.push_back({account.url, account.userId});
            }
            return out;
        },
        [&config, &auth, &tokens](const QString& accountId) {
            // The account and its user change together: the user comes from the token store's
            // cached copy for the same account id.
            config.setActiveAccount(accountId);
            auth.setCurrentUser(tokens.loadCachedUser(accountId));
        },
        services::ServerConfig::defaultServerURL()});

    store::DataStore& store = m_store->store();
    m_userStream = std::make_unique<services::live::UserStreamService>(
        services::live::UserStreamService::Options{&api.environment(),
                                                   &m_services->sharedSettings(),
                                                   [&store] { return store.loadOrganizations(false); },
                                                   &clock,
                                                   {}});

    // It has no QObject parent, so the unique_ptr is its only owner.
    m_context = std::make_unique<ShellContext>(*m_navigation, clock, nullptr);
    MainViewModel& main = *m_context->main();
    main.attachStore(store);
    services::live::UserStreamService* stream = m_userStream.get();
    // The hooks keep a raw pointer to the stream. The main view model lives inside the context,
    // which is declared after the stream and so destroyed before it.
    main.setHooks(MainViewModel::Hooks{[stream] { stream->start(); }, [stream] { stream->stop(); }});
    QObject::connect(&config, &services::ServerConfig::activeAccountIdChanged, &main,
                     &MainViewModel::activeAccountChanged);
    // Qt::ApplicationInactive matches neither branch: merely losing focus to another program
    // counts neither as becoming active nor as going to the background.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &main,
                     [&main](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive) {
                             main.applicationBecameActive();
                         } else if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) {
                             main.applicationEnteredBackground();
                         }
                     });
    m_context->setUpdater(m_updater.get());
    // The starting values are set by hand, because the connections below report only later
    // changes.
    m_context->setSignedIn(auth.isAuthenticated());
    m_context->setServerURL(config.activeServerURL());
    renewLogin();
    QObject::connect(&auth, &services::AuthService::isAuthenticatedChanged, m_context.get(), [this, &auth] {
        // Renewed on sign-out only. On sign-in the view model stays, since the sign-in screen may
        // still be using it as it closes.
        if (!auth.isAuthenticated()) {
            renewLogin(); // before the sign-in screen shows again
        }
        m_context->setSignedIn(auth.isAuthenticated());
    });
    QObject::connect(&config, &services::ServerConfig::activeServerURLChanged, m_context.get(),
                     [this, &config] { m_context->setServerURL(config.activeServerURL()); });
    // QML may load only after this. The sidebar is set later in the constructor and reaches any
    // binding through sidebarChanged.
    m_context->install();

    // Order matters from here: the notices are needed to build the sidebar services, and those to
    // build the sidebar host.
    m_sidebarNotices = std::make_unique<SidebarNotices>();
    m_sidebarServices = std::make_unique<SidebarServices>(SidebarServices{
        m_store->store(), m_store->reader(), *m_navigation, clock,
        [&api](QString query) { return api::searchWorkspace(api, std::move(query), std::nullopt); },
        storeSidebarActions(api, m_store->store()), *m_sidebarNotices, &auth});
    m_mainSidebar = std::make_unique<MainSidebarHost>(*m_sidebarServices, *m_context->main());
    // The context gets a plain pointer into m_mainSidebar, so it has to be cleared before the host
    // is destroyed.
    m_context->setSidebar(&m_mainSidebar->sidebar());
    m_trayPanelState = std::make_unique<MenuBarPanelState>(m_services->appSettings());
}

ShellServices::~ShellServices() {
    // Both login view models are declared after the context and are destroyed before it. Clearing
    // the property first lets bindings drop the object while it still exists.
    m_context->setLogin(nullptr);
    m_store->store().setThemeApplier({}); // the theme goes first
    // The sidebars go before the coordinator and the store they follow.
    if (m_context) {
        m_context->setSidebar(nullptr);
    }
    // Reset only after the context has let go of the sidebar, so no binding reads a destroyed one.
    m_mainSidebar.reset();
}

QCoro::Task<void> ShellServices::start() {
    // The store starts only once the services have finished starting. The coroutine uses members
    // after this wait, so this object must outlive the task.
    co_await m_services->start();
    // The cached world list, so the sidebar has content before the network answers.
    m_store->start(store::DataStore::ShareCacheRefresh::byCaller);
}

void ShellServices::finishStart() {
    // The part that start() left to its caller with ShareCacheRefresh::byCaller.
    m_store->store().refreshShareCache();
    m_services->startNetworkMonitor();
}

services::AuthService& ShellServices::auth() {
    return m_services->auth();
}

store::DataStore& ShellServices::store() {
    return m_store->store();
}

// Keeps two generations alive. If A is current, a renewal makes B, points the context at it and
// keeps A as the previous one. The next renewal makes C, keeps B and destroys A. The context is
// switched first, so it never points at a view model that is being destroyed.
void ShellServices::renewLogin() {
    services::LoginEnvironment environment;
    environment.openURL = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    environment.uiTesting = QCoreApplication::arguments().contains(QStringLiteral("-UITESTING"));
    auto login = std::make_unique<services::LoginViewModel>(m_services->auth(), m_services->serverConfig(),
                                                            std::move(environment), std::nullopt,
                                                            std::function<void()>{}, m_services->clock());
    m_context->setLogin(login.get());
    // The one before may still be read by a screen in this turn: it goes with the next renewal.
    m_previousLogin = std::move(m_login);
    m_login = std::move(login);
}

// Needs the kit, so the constructor calls it only after building that. A setting that was never
// stored is read as empty text, which means the system appearance.
void ShellServices::applyAppearance() {
    m_kit->theme().setAppearance(
        kit::Theme::appearanceFromText(m_services->sharedSettings().text(appearanceKey).value_or(QString())));
}

} // namespace tarvik::shell
