#include "widgets/web/WebWidgetsInstall.h"

#include "services/AppServices.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/bridge/DownloadAnnouncer.h"
#include "widgets/web/bridge/PageBridge.h"
#include "widgets/web/bridge/QuickFilePanels.h"
#include "widgets/web/bridge/WebFileTransfer.h"
#include "widgets/web/browser/BrowserCellRegistry.h"
#include "widgets/web/stores/MapCameraStore.h"
#include "widgets/web/stores/TranslationStore.h"
#include "widgets/web/widget/CellChromeHost.h"
#include "widgets/web/widget/WebWidgets.h"
#include "widgets/web/widget/WidgetWebEnvironment.h"

#include <QNetworkAccessManager>
#include <QPointer>

namespace tarvik::widgets::web {

void installWebWidgets(services::AppServices& services, QObject* owner) {
    QPointer<services::AuthService> auth(&services.auth());
    model::Settings* shared = &services.sharedSettings();
    PageTokenSource token{
        [shared] { return services::ServerConfig::currentServerURL(*shared); },
        [auth]() -> std::optional<QString> { return auth ? auth->currentToken() : std::nullopt; }};
    setWidgetTokenSource(token);

    auto* cameras = new MapCameraStore(services.appSettings(), owner);
    MapCameraStore::setShared(cameras);
    auto* translations = new TranslationStore(services.appSettings(), owner);
    TranslationStore::setShared(translations);
    QObject::connect(translations, &TranslationStore::changed, WebWidgets::instance(), &WebWidgets::bump);
    auto* network = new QNetworkAccessManager(owner);
    translations->refreshServerCodes(*network, token.serverURL());

    services::AuthHooks hooks = services.auth().hooks();
    QPointer<TranslationStore> store(translations);
    hooks.setDefaultLanguage = [store](const std::optional<QString>& language) {
        if (store)
            store->setDefaultLanguage(language);
    };
    services.auth().setHooks(std::move(hooks));

    CellChromeHost::shared().setEvaluate(
        [](QObject* view, const QString& script) { PageBridge::evaluate(view, script); });

    // Downloads and file inputs of pages ask with panels in the page's window.
    WebFileTransfer::shared().setPanels(std::make_shared<QuickFilePanels>());
    // Each file in place is announced to the desktop session (nothing when there is no session bus).
    auto* announcer = new DownloadAnnouncer(QDBusConnection::sessionBus(), owner);
    announcer->follow(WebFileTransfer::shared());

    // Browser cells mirror their cookies into the keyring (one item per cell).
    BrowserCellRegistry::Environment browsers;
    browsers.secrets = &services.secrets();
    browsers.clock = &services.clock();
    BrowserCellRegistry::shared().setEnvironment(std::move(browsers));

    WidgetWebEnvironment& env = WidgetWebEnvironment::shared();
    env.token = token;
    env.network = network;
    env.clock = &services.clock();
    env.cameras = cameras;
    env.chrome = &CellChromeHost::shared();
}

} // namespace tarvik::widgets::web
