#include "program/AppProgram.h"

#include "api/APIService.h"
#include "api/AssetTypesEndpoint.h"
#include "cells/detail/CellSheets.h"
#include "device/DeviceServices.h"
#include "device/browser/BrowserPage.h"
#include "device/browser/BrowserTools.h"
#include "device/location/LocationService.h"
#include "device/media/ScreenRecordingService.h"
#include "device/media/VoiceTranscriptionManager.h"
#include "device/pim/PIMTools.h"
#include "device/tools/LocalToolExecutor.h"
#include "device/view/ViewEvalTool.h"
#include "jobs/agents/AgentPickers.h"
#include "jobs/browser/JobPageServicesFactory.h"
#include "jobs/browser/JobPages.h"
#include "jobs/chat/ChatPages.h"
#include "jobs/chat/ChatServices.h"
#include "jobs/composer/ComposerPages.h"
#include "jobs/schedules/SchedulePages.h"
#include "model/assets/AssetTypeRegistry.h"
#include "model/core/Clock.h"
#include "providers/ProviderPages.h"
#include "providers/connections/ProviderSheets.h"
#include "providers/connections/ProviderSheetsFactory.h"
#include "scene/experience/ExperienceCache.h"
#include "scene/experience/ExperienceHost.h"
#include "scene/page/ScenePages.h"
#include "scene/page/SceneServices.h"
#include "services/AppServices.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "services/upload/UploadService.h"
#include "settings/SettingsPages.h"
#include "settings/SettingsServicesFactory.h"
#include "settings/profile/AIConsent.h"
#include "settings/profile/ProfilePages.h"
#include "settings/profile/ProfileServicesFactory.h"
#include "settings/scenes/SceneSheets.h"
#include "settings/worlds/WorldSheetServicesFactory.h"
#include "shell/entry/LinkHandler.h"
#include "shell/entry/ShellContext.h"
#include "shell/entry/ShellServices.h"
#include "shell/entry/StartupMarks.h"
#include "shell/tray/MenuBarViewModel.h"
#include "shell/tray/TrayPanel.h"
#include "store/StoreServices.h"
#include "store/notes/NoteSaveNotices.h"
#include "widgets/links/WidgetOpener.h"
#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/WebWidgetsInstall.h"
#include "widgets/web/experience/ExperienceScheme.h"
#include "widgets/web/widget/WidgetWebEnvironment.h"
#include "widgets/web/widget/WidgetWebViewRegistry.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QStringList>
#include <QSysInfo>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::program {

namespace {

// The browser cells of the run as the browser tools see them (none before the engine's code is there).
device::BrowserCells browserCells() {
    device::BrowserCells cells;
    cells.assetIds = [] {
        widgets::web::WebEngine* engine = widgets::web::loadedWebEngine();
        return engine ? engine->browserCellIds() : QStringList();
    };
    cells.page = [](const QString& assetId) -> std::shared_ptr<device::BrowserPage> {
        widgets::web::WebEngine* engine = widgets::web::loadedWebEngine();
        return engine ? engine->browserCellPage(assetId, model::Clock::system()) : nullptr;
    };
    return cells;
}

} // namespace

const QUrl AppProgram::windowQml(u"qrc:/qt/qml/Tarvik/App/AppWindow.qml"_s);

AppProgram::AppProgram()
    : m_notes(std::make_unique<store::NoteSaveNotices>()) {}

AppProgram::~AppProgram() {
    // The window's pages go while what they were given is still there: an open editor saves on
    // its way out.
    m_shell.closeWindow();
    if (m_chatInstalled) {
        jobs::browser::JobPages::instance().install(std::nullopt);
        jobs::composer::ComposerPages::instance().install({});
        jobs::schedules::SchedulePages::instance().install(std::nullopt);
        jobs::ChatPages::instance().install(std::nullopt);
        settings::SettingsPages::instance().install(std::nullopt);
        settings::profile::ProfilePages::instance().install(std::nullopt);
        settings::worlds::WorldSheets::instance().install(std::nullopt);
    }
    if (m_device) {
        device::DeviceAccess::instance().install(nullptr);
        device::DeviceAccess::instance().installConsents(nullptr);
        m_device.reset();
    }
    if (m_experiences) {
        scene::experience::ExperiencePages::instance().uninstall();
        cells::CellSheets::instance().setNotePage(QUrl());
        m_experiences.reset();
    }
    if (m_pagesInstalled) {
        scene::ScenePages::instance().install(std::nullopt);
        scene::ScenePages::instance().setMainView(nullptr);
        scene::ScenePages::instance().setPanelRoutes({});
        cells::CellSheets::instance().install(std::nullopt);
        settings::scenes::SceneSheets::instance().install(std::nullopt);
        providers::ProviderPages::instance().install(std::nullopt);
        providers::ProviderSheets::instance().install(std::nullopt);
    }
    if (m_webOwner) {
        widgets::web::WidgetWebEnvironment::shared().takePendingViewFragment = nullptr;
        // The keyring goes with the shell's services: the last cookie mirror writes (of the cells
        // the closing window took away) end while it is still there, and none starts after. The
        // cells' pages go with the engine that made them, before their profiles.
        if (widgets::web::WebEngine* engine = widgets::web::loadedWebEngine())
            engine->closeBrowserCells();
    }
    if (model::AssetTypeRegistry::shared() == m_assetTypes.get())
        model::AssetTypeRegistry::setShared(nullptr);
}

shell::ShellApplication::Start AppProgram::start(const QStringList& arguments) {
    return start(arguments, shell::ShellApplication::Options{});
}

shell::ShellApplication::Start AppProgram::start(const QStringList& arguments,
                                                 shell::ShellApplication::Options options) {
    const shell::ShellApplication::Start started = m_shell.start(windowQml, arguments, std::move(options));
    if (started != shell::ShellApplication::Start::running) {
        return started;
    }
    // Scene pages are made from the services once they exist; a page already on screen takes its
    // model then.
    shell::ShellServices& services = m_shell.services();
    // The server's catalogue of cell types (what a cell's menu offers to add as further views).
    m_assetTypes = std::make_unique<model::AssetTypeRegistry>(
        std::make_shared<api::APIAssetTypeSource>(services.appServices().api()));
    if (!model::AssetTypeRegistry::shared())
        model::AssetTypeRegistry::setShared(m_assetTypes.get());
    scene::ScenePages::instance().install(
        scene::scenePageServices(services.appServices(), services.storeServices(), services.navigation(),
                                 m_notes.get(), m_assetTypes.get()));
    scene::ScenePages::instance().setMainView(services.context().main());
    // The tray panel's scene page opens its jobs and schedules in the panel.
    scene::ScenePages::instance().setPanelRoutes([shell = &m_shell](const model::AppRoute& route) {
        if (shell::TrayPanel* tray = shell->tray(); tray && tray->view())
            tray->view()->pushRoute(route);
    });
    // A cell's detail sheet and its menu.
    cells::CellSheetServices cellSheets;
    cellSheets.api = &services.appServices().api();
    cellSheets.store = &services.storeServices().store();
    cellSheets.uploads = &services.appServices().uploads();
    cellSheets.notes = m_notes.get();
    cellSheets.clock = &services.appServices().clock();
    cellSheets.noteDraftFolder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/note-drafts");
    cells::CellSheets::instance().install(cellSheets);
    // The provider connection sheets, the configuration editor and the item forms; a provider
    // account linked in the browser comes back as a link that they hear about.
    auto providerSheets = providers::providerSheetServices(services.appServices(), services.storeServices());
    // The local provider's Files folder is kept for the file tools, and the person is asked for the
    // reminders, calendar and contacts it reads as it is saved (the device services come below).
    providerSheets.prepareLocalSources = [this](providers::LocalSources sources) -> QCoro::Task<void> {
        if (!m_device)
            co_return;
        if (!sources.folder.isEmpty())
            m_device->executor().saveFolderBookmark(sources.folder);
        auto asking =
            m_device->pimTools().requestAccess(sources.reminders, sources.calendar, sources.contacts);
        co_await std::move(asking);
    };
    providers::ProviderSheets::instance().install(std::move(providerSheets));
    if (shell::LinkHandler* links = m_shell.links())
        QObject::connect(links, &shell::LinkHandler::providerLinked, &providers::ProviderSheets::instance(),
                         &providers::ProviderSheets::announceProviderLinked, Qt::UniqueConnection);
    // The sidebar's New Scene sheet.
    settings::scenes::SceneSheetServices sceneSheets;
    sceneSheets.store = &services.storeServices().store();
    sceneSheets.api = &services.appServices().api();
    sceneSheets.clock = &services.appServices().clock();
    settings::scenes::SceneSheets::instance().install(std::move(sceneSheets));
    // The add-to-scene sheet and the provider pages; a provider sign-in that comes back through a link
    // reaches the open ones.
    providers::ProviderServices providerServices;
    providerServices.api = &services.appServices().api();
    providerServices.upload = &services.appServices().uploads();
    providerServices.store = &services.storeServices().store();
    providerServices.clock = &services.appServices().clock();
    providerServices.logError = [logging = &services.appServices().logging()](const QString& message,
                                                                              const QString& source) {
        logging->error(message, std::nullopt, source);
    };
    providers::ProviderPages::instance().install(std::move(providerServices));
    // The sheets those pages open were given their services above, with the shell's linked-provider link.
    if (shell::LinkHandler* links = m_shell.links()) {
        QObject::connect(links, &shell::LinkHandler::providerLinked, &providers::ProviderPages::instance(),
                         &providers::ProviderPages::notifyProviderLinked, Qt::UniqueConnection);
    }
    m_pagesInstalled = true;
    // The on-device tools: the kit's providers are registered at once, in their order (device
    // information, Bluetooth LE, local shell); Bluetooth itself is first touched by a tool call.
    device::DeviceDependencies deviceDeps =
        device::DeviceServices::standard(&services.appServices().appSettings());
    if (adjustDevice)
        adjustDevice(deviceDeps);
    m_device = std::make_unique<device::DeviceServices>(std::move(deviceDeps));
    m_device->start();
    device::DeviceAccess::instance().install(&m_device->bluetoothAccess());
    device::DeviceAccess::instance().installConsents(m_device.get());
    // Screenshots go to the signed-in workspace as files.
    m_device->screenshot().setUpload([app =
                                          &services.appServices()](QByteArray jpeg) -> QCoro::Task<QString> {
        const QString name =
            u"screenshot-"_s +
            QString::number(static_cast<qint64>(model::Clock::system().now().unixSeconds())) + u".jpg"_s;
        co_return co_await app->uploads().uploadData(std::move(jpeg), name, u"image/jpeg"_s, std::nullopt,
                                                     std::nullopt, app->api().environment().currentToken());
    });
    // Scripts of the widget-script tool run in the web views of the widgets on screen, once the person
    // allowed scripts in that cell for its page's site.
    const auto allowScripts = [consent = &m_device->cellScripts()](QString assetId, QString site,
                                                                   QString title) {
        return consent->request(std::move(assetId), std::move(title), std::move(site));
    };
    // The widget-script tool asks about a cell by its name.
    const auto allowCellScripts = [allowScripts, store = &services.storeServices().store()](
                                      QString assetId, QString site, QString title) {
        if (title.isEmpty())
            for (const auto& state : store->sceneStates())
                if (const auto cell = state.assets.constFind(assetId); cell != state.assets.cend()) {
                    title = cell->get().name;
                    break;
                }
        return allowScripts(std::move(assetId), std::move(site), std::move(title));
    };
    device::installViewEval(
        m_device->executor(), [](QString assetId) { return widgets::web::pageSite(assetId); },
        [](QString assetId, QString site, QString code) -> QCoro::Task<std::optional<QString>> {
            // A page on screen is a page of the engine's code, which is there then.
            widgets::web::WebEngine* engine = widgets::web::loadedWebEngine();
            if (!engine)
                return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }();
            return engine->runAssetViewScript(std::move(assetId), std::move(site), std::move(code),
                                              model::Clock::system());
        },
        allowCellScripts);
    // The browser tools drive the pages of the browser cells; a step that pays or books waits for the
    // person's approval in the window, and screenshots go to the signed-in workspace.
    device::installBrowserTools(
        m_device->executor(),
        device::BrowserToolServices{
            browserCells(), &model::Clock::system(), &services.appServices().uploads(),
            [app = &services.appServices()] { return app->api().environment().currentToken(); },
            [approval = &m_device->payApproval()](QString words, QString host) {
                return approval->request(std::move(words), std::move(host));
            },
            allowScripts});
    // The web widgets, and a job's conversation: the server's chat page, whose local tools run
    // through the executor.
    m_webOwner = std::make_unique<QObject>();
    widgets::web::installWebWidgets(services.appServices(), m_webOwner.get());
    // A web cell takes the fragment an address link left for it.
    widgets::web::WidgetWebEnvironment::shared().takePendingViewFragment =
        [&services](const QString& assetId) {
            return services.navigation().takePendingViewFragment(assetId);
        };
    // Cells drawn by the server's experience pages, from verified bundles kept on disk.
    m_experiences = std::make_unique<scene::experience::ExperienceCache>(services.appServices().api(),
                                                                         widgets::web::experienceRoot());
    scene::experience::ExperiencePages::instance().install(
        {&services.appServices().api(), &services.storeServices().store(), &services.appServices().auth(),
         &services.appServices().clock(), m_experiences.get(),
         [](const QUrl& url) { widgets::WidgetOpener::installed().open(url.toString()); },
         &services.appServices().uploads()});
    // A note's editor stands over the server's note page where the browser engine is there (and
    // alone from the moment the engine's code fails to enter).
    if (widgets::web::webEngineAvailable()) {
        auto& sheets = cells::CellSheets::instance();
        sheets.setNotePage(QUrl(u"qrc:/qt/qml/Tarvik/Scene/NoteExperiencePage.qml"_s));
        widgets::web::whenWebEngineFails(&sheets, [&sheets] { sheets.setNotePage({}); });
    }
    jobs::ChatPages::instance().install(
        jobs::chatPageServices(services.appServices(), services.storeServices(), m_device->calls()));
    jobs::schedules::SchedulePages::instance().install(
        jobs::schedules::scheduledJobServices(services.appServices(), services.storeServices()));
    // The job pages and the all-jobs sheet.
    jobs::browser::JobPages::instance().install(jobs::browser::jobPageServices(
        services.appServices(), services.storeServices(), services.navigation()));
    // The consent question before jobs reach outside AI services, shared by the composer and the
    // profile's pages.
    m_aiConsent = settings::profile::programAIConsent(services.appServices());
    // Local tools run only for an account that agreed that its jobs may use AI services.
    m_device->setAccountAgreement([consent = m_aiConsent.get()]() { return consent->isGranted(); });
    // The shell, file and browser allowances are kept for each account apart.
    m_device->setAccountKey([consent = m_aiConsent.get()]() -> std::optional<QString> {
        const auto account = consent->signedInAccountId();
        if (!account)
            return std::nullopt;
        return services::ServerConfig::serverKey(*account);
    });
    // The job composer under each scene: it starts jobs in its scene and opens them on its page.
    jobs::composer::ComposerPages::instance().install(
        [&services, consent = m_aiConsent.get()](std::function<void(const QString&)> openJob) {
            auto& app = services.appServices();
            auto& store = services.storeServices();
            auto composer = jobs::composer::JobComposerServices{
                store.store(),
                app.api(),
                store.cache(),
                app.auth(),
                store.drafts(),
                app.appSettings(),
                app.clock(),
                {}, // a new job opens through the composer's page
                openJob,
                {},
                {},
                consent,
                &app.jobs(),
                [&app, &store] { return jobs::agents::agentPickerHooks(app, store); }};
            composer.location = &device::LocationService::shared();
            composer.makeVoice = [&app] { return device::VoiceTranscriptionManager::standard(app.api()); };
            composer.makeScreenRecorder = [] { return device::ScreenRecordingService::standard(); };
            return composer;
        });
    // The settings of scenes (and later of worlds and the profile).
    settings::SettingsServices settingsServices =
        settings::settingsServices(services.appServices(), services.storeServices());
    settingsServices.webPreviews = widgets::web::webEngineAvailable();
    settings::SettingsPages::instance().install(settingsServices);
    // The profile sheet, its account pages and the add-account sheet.
    settings::profile::ProfilePages::instance().install(settings::profile::profileServices(
        services.appServices(), services.storeServices(), m_aiConsent.get()));
    settings::worlds::WorldSheets::instance().install(
        settings::worlds::worldSheetServices(services.appServices(), std::move(settingsServices)));
    m_chatInstalled = true;
    shell::startupMark("pages-installed");
    return started;
}

} // namespace tarvik::program
