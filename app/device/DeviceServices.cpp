/*
 * Builds the on-device tools, decides whether an agent's call may run, and publishes the consent
 * objects to QML. The DeviceServices constructor wires every tool into one executor, whose gate,
 * admit, is asked by tool name and answers with a refusal text or nothing. start then registers
 * the kit's providers, and the Bluetooth central waits until something asks for it. DeviceAccess
 * is a process-wide holder of plain pointers into a DeviceServices, which withdraws them in its
 * destructor.
 */
#include "device/DeviceServices.h"

#include "device/ble/BLEAccess.h"
#include "device/ble/BLECentral.h"
#include "device/ble/QtBLEBackend.h"
#include "device/capture/ScreenshotTools.h"
#include "device/files/FileTools.h"
#include "device/files/FilesFolder.h"
#include "device/health/HealthService.h"
#include "device/health/HealthTools.h"
#include "device/home/HomeKitService.h"
#include "device/home/HomeTools.h"
#include "device/info/DeviceInfo.h"
#include "device/llm/LazyModelRuntime.h"
#include "device/llm/LocalLLMTool.h"
#include "device/llm/LocalModelManager.h"
#include "device/llm/SidecarRuntime.h"
#include "device/pim/EDSModule.h"
#include "device/pim/PIMTools.h"
#include "device/shell/ShellTools.h"
#include "device/tools/LocalToolExecutor.h"
#include "device/tools/TarvikToolKit.h"
#include "model/core/Clock.h"

#include <QDir>
#include <QJSEngine>
#include <QQmlEngine>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

// The order matters: many of these objects take references to earlier ones, so the clock, the kit
// and the folder must exist before the shell, the files and the executor that are built on them.
DeviceServices::DeviceServices(DeviceDependencies dependencies)
    : m_deps(std::move(dependencies)) {
    if (!m_deps.clock)
        m_deps.clock = &model::Clock::system();
    m_kit = std::make_unique<TarvikToolKit>(*m_deps.clock);
    m_folder = std::make_unique<FilesFolder>(m_deps.settings);
    m_shell = std::make_unique<ShellTools>(*m_folder, m_deps.bwrap, m_deps.scratchRoot);
    m_files = std::make_unique<FileTools>(*m_folder);
    m_executor = std::make_unique<LocalToolExecutor>(*m_kit, *m_folder, *m_shell, *m_files);
    m_access = std::make_unique<BLEAccess>(m_deps.settings);
    // A copy, since it is moved into the lazy runtime. The fallback calls
    // SidecarRuntime::standard() inside the lambda, so nothing of the worker is set up here.
    auto make = m_deps.makeModelRuntime;
    if (!make)
        make = [] { return std::make_unique<SidecarRuntime>(SidecarRuntime::standard()); };
    m_runtime = std::make_unique<LazyModelRuntime>(std::move(make));
    m_models = std::make_unique<LocalModelManager>(*m_runtime);
    // m_modelConsent is still null at this point. The handler reads it through this when a call
    // runs, so it only has to be set before the first call.
    m_executor->setBuiltin(u"local_llm_generate"_s, [this](JSONObject input) {
        return localLLMGenerate(*m_models, *m_runtime, std::move(input), [this](QString modelId) {
            return m_modelConsent->request(std::move(modelId), QString());
        });
    });
    m_reminders = std::make_unique<PrivacyConsent>(PrivacyConsent::Kind::reminders, m_deps.settings);
    m_calendar = std::make_unique<PrivacyConsent>(PrivacyConsent::Kind::calendar, m_deps.settings);
    m_contacts = std::make_unique<PrivacyConsent>(PrivacyConsent::Kind::contacts, m_deps.settings);
    // The tools keep working on this store, so it is made first and must outlive them.
    m_pimStore = m_deps.makePIMStore ? m_deps.makePIMStore() : makeEDSStore();
    m_pimTools =
        std::make_unique<PIMTools>(*m_pimStore, *m_reminders, *m_calendar, *m_contacts, *m_deps.clock);
    m_pimTools->install(*m_executor);
    installHomeTools(*m_executor, HomeKitService::shared());
    // There is no health data store on this computer: the service has none and says so.
    m_health = std::make_unique<HealthService>();
    installHealthTools(*m_executor, *m_health, *m_deps.clock);
    installScreenshotTools(*m_executor);
    m_screen = std::make_unique<PrivacyConsent>(PrivacyConsent::Kind::screen, m_deps.settings);
    m_payApproval = std::make_unique<BrowserPayApproval>();
    m_cellScripts = std::make_unique<ItemConsent>(ItemConsent::Kind::cellScripts, m_deps.settings);
    m_modelConsent = std::make_unique<ItemConsent>(ItemConsent::Kind::model, m_deps.settings);
    // The shell, the files and the browser cells are allowed to one account's agents, not to every
    // account's that signs in afterwards.
    const auto account = [this]() -> std::optional<QString> {
        return m_accountKey ? m_accountKey() : std::optional<QString>(QString());
    };
    m_shellConsent = std::make_unique<PrivacyConsent>(PrivacyConsent::Kind::shell, m_deps.settings, account);
    m_filesConsent = std::make_unique<PrivacyConsent>(PrivacyConsent::Kind::files, m_deps.settings, account);
    m_browserConsent =
        std::make_unique<PrivacyConsent>(PrivacyConsent::Kind::browser, m_deps.settings, account);
    // From here each call's name goes through admit: nothing returned lets it run, a text refuses
    // it.
    m_executor->setGate([this](QString name) { return admit(std::move(name)); });
    m_screenshot = std::make_unique<DesktopScreenshot>(*m_screen, m_deps.screenGrab ? m_deps.screenGrab()
                                                                                    : ScreenGrab::standard());
    m_screenshot->install(*m_executor);
}

DeviceServices::~DeviceServices() {
    // Withdraws the pointers only if they are this object's own, so another instance installed
    // meanwhile stays published. It has to happen before the members go, because QML reads these
    // as raw pointers.
    if (DeviceAccess::instance().bluetooth() == m_access.get())
        DeviceAccess::instance().install(nullptr);
    if (DeviceAccess::instance().reminders() == m_reminders.get())
        DeviceAccess::instance().installConsents(nullptr);
    // Taken down users first: the model manager holds a reference to the runtime, and the
    // reminder, calendar and contact tools refer to the store, the consents and the clock, all
    // still alive here.
    m_central.reset();
    m_models.reset();
    m_runtime.reset();
    m_pimTools.reset();
}

// The four empty functions make the constructor choose its defaults. With no cache folder known,
// the scratch folder goes under the temporary one.
DeviceDependencies DeviceServices::standard(model::Settings* settings) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return DeviceDependencies{&model::Clock::system(),
                              settings,
                              ShellSandbox::findBwrap(),
                              (cache.isEmpty() ? QDir::tempPath() : cache) + u"/shell-scratch"_s,
                              {},
                              {},
                              {},
                              {}};
}

// The name is taken by value because this coroutine may be suspended while a person answers, long
// after the caller's string is gone.
QCoro::Task<std::optional<QString>> DeviceServices::admit(QString name) {
    bool agreed = false;
    if (m_agreed) {
        const auto agreement = m_agreed; // kept while it runs
        agreed = co_await agreement();
    }
    // Comes before any allowance, so an account that has not agreed is refused without being asked
    // anything else.
    if (!agreed)
        co_return u"Local tools run only for an account that has agreed that its jobs may use AI services."_s;
    PrivacyConsent* consent = nullptr;
    QString what;
    // The shell names are tested first, since "local_bash_exec" also starts with "local_" and
    // would otherwise ask for the files allowance. "local_llm_generate" is left out of that prefix
    // because its handler has a consent of its own. A name that fits no branch leaves consent null
    // and needs only the account's agreement.
    if (name == u"local_bash_exec"_s || name == u"bash_exec"_s || name == u"mac_exec"_s) {
        consent = m_shellConsent.get();
        what = u"run commands"_s;
    } else if (name.startsWith(u"local_"_s) && name != u"local_llm_generate"_s) {
        consent = m_filesConsent.get();
        what = u"use your files"_s;
    } else if (name == u"mac_read_file"_s || name == u"mac_write_file"_s || name == u"mac_list_dir"_s) {
        consent = m_filesConsent.get();
        what = u"use your files"_s;
    } else if (name.startsWith(u"browser_"_s)) {
        consent = m_browserConsent.get();
        what = u"use the browser cells"_s;
    }
    if (consent && !co_await consent->request())
        co_return u"The person did not allow agents to "_s + what + u" on this computer."_s;
    co_return std::nullopt;
}

void DeviceServices::start() {
    registerDeviceInfoProvider(*m_kit);
    registerBLEProvider(*m_kit, *this, *m_access);
    registerLocalBashProvider(*m_kit, *m_shell);
}

// Defined here because the conversion to the base class needs the full type of LocalToolExecutor,
// which the header only declares.
LocalToolCalls& DeviceServices::calls() {
    return *m_executor;
}

// Creates the central once and returns the same one afterwards. The Bluetooth provider gets this
// object as its source, so registering it in start does not touch the Bluetooth stack.
BLECentral& DeviceServices::central() {
    if (!m_central) {
        std::unique_ptr<BLEBackend> backend =
            m_deps.makeBluetooth ? m_deps.makeBluetooth() : std::make_unique<QtBLEBackend>();
        m_central = std::make_unique<BLECentral>(std::move(backend), *m_deps.clock);
    }
    return *m_central;
}

DeviceAccess::DeviceAccess(QObject* parent)
    : QObject(parent) {}

// Allocated once and never deleted, so a DeviceServices destroyed late in the program's exit can
// still reach it.
DeviceAccess& DeviceAccess::instance() {
    static DeviceAccess* access = new DeviceAccess(nullptr);
    return *access;
}

DeviceAccess* DeviceAccess::create(QQmlEngine*, QJSEngine*) {
    DeviceAccess* access = &instance();
    // Without this the QML engine could take ownership and delete the shared instance along with
    // itself.
    QJSEngine::setObjectOwnership(access, QJSEngine::CppOwnership);
    return access;
}

void DeviceAccess::installConsents(DeviceServices* services) {
    PrivacyConsent* reminders = services ? &services->remindersConsent() : nullptr;
    // The reminders consent stands for the whole set: a DeviceServices makes all its consents once
    // and never replaces them. Installing the same services again, or null twice, therefore emits
    // nothing.
    if (m_reminders == reminders)
        return;
    m_reminders = reminders;
    m_calendar = services ? &services->calendarConsent() : nullptr;
    m_contacts = services ? &services->contactsConsent() : nullptr;
    m_screen = services ? &services->screenConsent() : nullptr;
    m_payApproval = services ? &services->payApproval() : nullptr;
    m_cellScripts = services ? &services->cellScripts() : nullptr;
    m_models = services ? &services->modelConsent() : nullptr;
    m_shell = services ? &services->shellConsent() : nullptr;
    m_files = services ? &services->filesConsent() : nullptr;
    m_browser = services ? &services->browserConsent() : nullptr;
    // Emitted after the last pointer is set, so bindings that re-read on it never see a mix of old
    // and new services.
    Q_EMIT installed();
}

void DeviceAccess::install(BLEAccess* bluetooth) {
    if (m_bluetooth == bluetooth)
        return;
    m_bluetooth = bluetooth;
    // The consents share this signal, so their bindings are read again too, with unchanged values.
    Q_EMIT installed();
}

} // namespace tarvik::device
