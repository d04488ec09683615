/*
 * Connects the web widgets to the program's services in one pass, without loading the browser
 * engine. The token source comes first, then the stores and the network manager as children of
 * `owner`, then the sign-in hook that feeds the translation store. Work that needs the engine is
 * left in callbacks, and the shared environment is filled last from the objects made before it.
 */
#include "widgets/web/WebWidgetsInstall.h"

#include "services/AppServices.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/stores/MapCameraStore.h"
#include "widgets/web/stores/TranslationStore.h"
#include "widgets/web/widget/CellChromeHost.h"
#include "widgets/web/widget/WebWidgets.h"
#include "widgets/web/widget/WidgetWebEnvironment.h"

#include <QNetworkAccessManager>
#include <QPointer>

namespace tarvik::widgets::web {

void installWebWidgets(services::AppServices& services, QObject* owner) {
    // The token functions outlive this call. A gone AuthService gives no token, but the settings
    // are held by a plain pointer and must outlive every use.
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

    // The hooks are read, one is replaced and the whole set is written back, so the others stay as
    // they were.
    services::AuthHooks hooks = services.auth().hooks();
    QPointer<TranslationStore> store(translations);
    hooks.setDefaultLanguage = [store](const std::optional<QString>& language) {
        if (store)
            store->setDefaultLanguage(language);
    };
    services.auth().setHooks(std::move(hooks));

    CellChromeHost::shared().setEvaluate([](QObject* view, const QString& script) {
        // Asks only for an engine already entered: a script sent before that is dropped and does
        // not start the load.
        if (WebEngine* engine = loadedWebEngine())
            engine->evaluate(view, script);
    });

    // The file panels, download notices and cookie mirrors, once the engine's code is there.
    whenWebEngineLoaded(owner, [secrets = &services.secrets(), clock = &services.clock(),
                                owner = QPointer<QObject>(owner)](WebEngine& engine) {
        // May run long after this function returns, so `secrets` and `clock` must still be alive
        // then.
        engine.installWidgets(secrets, clock, owner);
    });

    WidgetWebEnvironment& env = WidgetWebEnvironment::shared();
    env.token = token;
    env.network = network;
    env.clock = &services.clock();
    env.cameras = cameras;
    env.chrome = &CellChromeHost::shared();
}

} // namespace tarvik::widgets::web
