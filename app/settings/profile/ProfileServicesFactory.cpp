/*
 * Builds the profile screens' service bundle and the consent gate from the program's own services.
 * The bundle holds plain pointers and owns none of them, so the consent object, handed to the
 * caller as a unique_ptr, has to outlive the screens that use the bundle.
 */
#include "settings/profile/ProfileServicesFactory.h"

#include "services/AppServices.h"
#include "services/auth/LoginViewModel.h"
#include "settings/profile/AIConsent.h"
#include "store/StoreServices.h"
#include "widgets/web/stores/TranslationStore.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::profile {

namespace {

// Returns false without opening anything for an invalid address or another scheme, such as "file".
// QUrl lower-cases the scheme when parsing, so "HTTPS" passes as well.
bool openInBrowser(const QUrl& url) {
    if (!url.isValid() || (url.scheme() != u"https"_s && url.scheme() != u"http"_s))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace

std::unique_ptr<AIConsent> programAIConsent(services::AppServices& app) {
    auto consent = std::make_unique<AIConsent>(app.api(), app.auth(), app.appSettings());
    consent->setOpener([](const QUrl& url) { openInBrowser(url); });
    return consent;
}

ProfileServices profileServices(services::AppServices& app, store::StoreServices& store, AIConsent* consent) {
    ProfileServices s;
    s.auth = &app.auth();
    s.config = &app.serverConfig();
    s.api = &app.api();
    s.store = &store.store();
    s.shared = &app.sharedSettings();
    s.clock = &app.clock();
    s.translation = widgets::web::TranslationStore::shared();
    s.consent = consent;
    s.copyText = [](const QString& text) {
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            clipboard->setText(text);
        }
    };
    s.openURL = [](const QUrl& url) { openInBrowser(url); };
    // Captures the application's services by reference, so they must outlive each copy of this
    // bundle. Every call makes a fresh login model and hands its ownership to the caller.
    s.makeLogin = [&app](QString target, std::function<void()> onSuccess) {
        services::LoginEnvironment environment;
        environment.openURL = openInBrowser;
        environment.uiTesting = QCoreApplication::arguments().contains(u"-UITESTING"_s);
        return std::make_unique<services::LoginViewModel>(app.auth(), app.serverConfig(),
                                                          std::move(environment), std::move(target),
                                                          std::move(onSuccess), app.clock());
    };
    return s;
}

} // namespace tarvik::settings::profile
