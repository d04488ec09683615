#include "webengine/WebEngineModule.h"

#include "cells/history/PreviewProfile.h"
#include "jobs/chat/ChatBridge.h"
#include "jobs/chat/ChatPageAddress.h"
#include "jobs/chat/ChatPages.h"
#include "jobs/chat/ChatWebViewCache.h"
#include "jobs/chat/JobConversationModel.h"
#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/WidgetProfile.h"
#include "widgets/web/bridge/DownloadAnnouncer.h"
#include "widgets/web/bridge/PageBridge.h"
#include "widgets/web/bridge/PageTokenInterceptor.h"
#include "widgets/web/bridge/QuickFilePanels.h"
#include "widgets/web/bridge/WebFileTransfer.h"
#include "widgets/web/browser/BrowserCell.h"
#include "widgets/web/browser/BrowserCellRegistry.h"
#include "widgets/web/browser/BrowserHostView.h"
#include "widgets/web/browser/BrowserToolPages.h"
#include "widgets/web/experience/ExperienceBridge.h"
#include "widgets/web/experience/ExperienceSchemeHandler.h"
#include "widgets/web/held/HeldPages.h"
#include "widgets/web/widget/ViewScript.h"
#include "widgets/web/widget/WidgetWebBridge.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QQmlEngine>
#include <QQuickWebEngineProfile>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

namespace tarvik::webengine {

namespace {

using namespace widgets::web;

class Engine final : public WebEngine {
  public:
    QObject* widgetProfile() override { return widgets::web::widgetProfile(); }
    bool widgetProfileMade() const override { return widgets::web::widgetProfileMade(); }
    QObject* experienceProfile(const QString& root) override { return widgets::web::experienceProfile(root); }
    QObject* designPreviewProfile() override {
        static QQuickWebEngineProfile* profile = [] {
            auto* p = new QQuickWebEngineProfile(QCoreApplication::instance());
            p->setOffTheRecord(true);
            return p;
        }();
        return profile;
    }
    void evaluate(QObject* view, const QString& script) override { PageBridge::evaluate(view, script); }
    ExperienceViewBridge* makeExperienceBridge(QByteArray contextJson, bool dark,
                                               ExperiencePageEnvironment environment,
                                               QObject* parent) override {
        return new ExperienceBridge(std::move(contextJson), dark, std::move(environment), parent);
    }
    void watchDownloads(QObject* profile) override { WebFileTransfer::shared().watch(profile); }
    std::shared_ptr<FilePanels> filePanels() const override { return WebFileTransfer::shared().panels(); }
    DownloadSource& downloads() override { return WebFileTransfer::shared(); }
    QStringList browserCellIds() override { return BrowserCellRegistry::shared().assetIds(); }
    std::shared_ptr<device::BrowserPage> browserCellPage(const QString& assetId,
                                                         model::Clock& clock) override {
        return browserToolPage(BrowserCellRegistry::shared().webViewOf(assetId), clock);
    }
    QCoro::Task<std::optional<QString>> runAssetViewScript(QString assetId, QString site, QString body,
                                                           model::Clock& clock) override {
        return widgets::web::runAssetViewScript(std::move(assetId), std::move(site), std::move(body), clock);
    }
    void closeBrowserCells() override {
        BrowserCellRegistry::shared().closeMirrors();
        BrowserCellRegistry::shared().closeViews();
    }
    void installWidgets(services::SecretStore* secrets, model::Clock* clock, QObject* owner) override {
        // Downloads and file inputs of pages ask with panels in the page's window.
        WebFileTransfer::shared().setPanels(std::make_shared<QuickFilePanels>());
        // Each file in place is announced to the desktop session (nothing when there is no session bus).
        auto* announcer = new DownloadAnnouncer(QDBusConnection::sessionBus(), owner);
        announcer->follow(WebFileTransfer::shared());
        // Browser cells mirror their cookies into the keyring (one item per cell).
        BrowserCellRegistry::Environment browsers;
        browsers.secrets = secrets;
        browsers.clock = clock;
        BrowserCellRegistry::shared().setEnvironment(std::move(browsers));
    }
};

// The chat pages' profile: off the record (nothing of the page is written to disk), its main-frame
// loads of the server's chat pages carrying the token.
QObject* chatProfile(const jobs::ChatPageServices& services, QObject* parent) {
    auto* profile = new QQuickWebEngineProfile(parent);
    profile->setOffTheRecord(true);
    const jobs::ChatBridgeContext& context = services.bridge;
    PageTokenSource source{context.serverBase, context.token, &jobs::isChatPageAddress};
    profile->setUrlRequestInterceptor(new PageTokenInterceptor(std::move(source), profile));
    return profile;
}

} // namespace

void enter() {
    static bool entered = false;
    if (entered)
        return;
    entered = true;
    // The schemes come before the first profile; a program that enters before its application
    // object (a test program) sets the engine up as the engine's own set-up does, where the tarvik
    // program has set the same attributes itself (prepareWebEngine).
    registerExperienceScheme();
    registerHeldPageScheme();
    if (!QCoreApplication::instance())
        QtWebEngineQuick::initialize();
    // The pages' types, in a module of their own that the files naming them import; those files are
    // compiled only after this (the modules of the program's libraries are closed once imported).
    qmlRegisterTypesAndRevisions<PageBridge, WidgetWebBridge, ExperienceBridge, BrowserCell, BrowserHostView,
                                 jobs::ChatBridge, jobs::JobConversationModel, cells::PreviewProfile>(
        "Tarvik.WebEngine", 1);
    jobs::ChatPages::setMakers(
        {[](model::Clock& clock) -> std::unique_ptr<QObject> {
             return std::make_unique<jobs::ChatWebViewCache>(clock);
         },
         [](const jobs::ChatPageServices& services, QObject& cache, QObject* owner) -> QObject* {
             return new jobs::JobConversationModel(
                 services.bridge, static_cast<jobs::ChatWebViewCache&>(cache), *services.clock, owner);
         },
         &chatProfile});
    static Engine engine;
    installWebEngine(&engine);
}

} // namespace tarvik::webengine
