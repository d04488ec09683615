#pragma once

#include "device/ble/BLEAccess.h"
#include "device/ble/BLEProvider.h"
#include "device/browser/BrowserPayApproval.h"
#include "device/capture/DesktopScreenshot.h"
#include "device/consent/ItemConsent.h"
#include "device/pim/PrivacyConsent.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace tarvik::model {
class Clock;
class Settings;
} // namespace tarvik::model

namespace tarvik::device {

class BLEAccess;
class BLEBackend;
class BLECentral;
class FileTools;
class FilesFolder;
class LocalModelManager;
class LocalToolCalls;
class ModelRuntime;
class DesktopScreenshot;
class HealthService;
class LocalToolExecutor;
class PIMStore;
class PIMTools;
class ShellTools;
class TarvikToolKit;

struct DeviceDependencies {
    model::Clock* clock = nullptr;
    model::Settings* settings = nullptr; // the app's own settings file
    QString bwrap;                       // the sandbox program (ShellSandbox::findBwrap())
    QString scratchRoot;                 // where shell commands without a folder run
    // Makes the Bluetooth stack on the first Bluetooth call (Qt Bluetooth when not given).
    std::function<std::unique_ptr<BLEBackend>()> makeBluetooth;
    // Makes the on-device model's runtime on the first model call (the Node worker when not given).
    std::function<std::unique_ptr<ModelRuntime>()> makeModelRuntime;
    // The person's reminders, calendars and contacts (Evolution Data Server when not given).
    std::function<std::unique_ptr<PIMStore>()> makePIMStore;
    // How the screen is captured (ScreenGrab::standard() when not given).
    std::function<ScreenGrab()> screenGrab;
};

// The composition of the on-device tools: the kit with its three providers, the executor, the
// confined shell and files, the Bluetooth central (made on first use) and the on-device model with
// its "local_llm_generate" tool (its worker started on first use). `start` registers the
// providers in their order: device information, Bluetooth LE, local shell. GUI thread.
class DeviceServices : private BLECentralSource {
  public:
    explicit DeviceServices(DeviceDependencies dependencies);
    ~DeviceServices() override;
    DeviceServices(const DeviceServices&) = delete;
    DeviceServices& operator=(const DeviceServices&) = delete;

    // The program's own set-up: the system clock, the app settings, the Debian sandbox and a
    // scratch folder under the cache folder.
    static DeviceDependencies standard(model::Settings* settings);

    void start();

    // Whether the signed-in account agreed that jobs may use outside AI services; until it is set,
    // nobody has, and no local tool runs.
    void setAccountAgreement(std::function<QCoro::Task<bool>()> agreed) { m_agreed = std::move(agreed); }
    // The key of the signed-in account, under which the shell, file and browser allowances are kept
    // (nothing while nobody is signed in: they are refused). Until it is set they are the computer's
    // (a tool run by hand, tests).
    void setAccountKey(std::function<std::optional<QString>()> account) { m_accountKey = std::move(account); }

    TarvikToolKit& kit() { return *m_kit; }
    LocalToolExecutor& executor() { return *m_executor; }
    LocalToolCalls& calls();
    BLEAccess& bluetoothAccess() { return *m_access; }
    PrivacyConsent& remindersConsent() { return *m_reminders; }
    PrivacyConsent& calendarConsent() { return *m_calendar; }
    PrivacyConsent& contactsConsent() { return *m_contacts; }
    PIMTools& pimTools() { return *m_pimTools; }
    PrivacyConsent& screenConsent() { return *m_screen; }
    // The first use of the shell, of the person's files and of the browser cells by an agent.
    PrivacyConsent& shellConsent() { return *m_shellConsent; }
    PrivacyConsent& filesConsent() { return *m_filesConsent; }
    PrivacyConsent& browserConsent() { return *m_browserConsent; }
    DesktopScreenshot& screenshot() { return *m_screenshot; }
    FilesFolder& filesFolder() { return *m_folder; }
    LocalModelManager& modelManager() { return *m_models; }
    // The person's approval before an agent's browser_pay presses a control.
    BrowserPayApproval& payApproval() { return *m_payApproval; }
    // The person's allowance before an agent runs its own scripts in a cell's page.
    ItemConsent& cellScripts() { return *m_cellScripts; }
    // The person's allowance before a model from outside the offered ones is downloaded for an agent.
    ItemConsent& modelConsent() { return *m_modelConsent; }
    BLECentral& central() override;

  private:
    // The gate of every call: the account's agreement, then the kind's allowance.
    QCoro::Task<std::optional<QString>> admit(QString name);

    DeviceDependencies m_deps;
    std::function<QCoro::Task<bool>()> m_agreed;
    std::function<std::optional<QString>()> m_accountKey;
    std::unique_ptr<TarvikToolKit> m_kit;
    std::unique_ptr<FilesFolder> m_folder;
    std::unique_ptr<ShellTools> m_shell;
    std::unique_ptr<FileTools> m_files;
    std::unique_ptr<LocalToolExecutor> m_executor;
    std::unique_ptr<BLEAccess> m_access;
    std::unique_ptr<BLECentral> m_central;
    std::unique_ptr<ModelRuntime> m_runtime;
    std::unique_ptr<LocalModelManager> m_models;
    std::unique_ptr<PrivacyConsent> m_reminders;
    std::unique_ptr<PrivacyConsent> m_calendar;
    std::unique_ptr<PrivacyConsent> m_contacts;
    std::unique_ptr<PIMStore> m_pimStore;
    std::unique_ptr<PIMTools> m_pimTools; // after the store: its worker ends before the store goes
    std::unique_ptr<HealthService> m_health;
    std::unique_ptr<PrivacyConsent> m_screen;
    std::unique_ptr<DesktopScreenshot> m_screenshot;
    std::unique_ptr<BrowserPayApproval> m_payApproval;
    std::unique_ptr<ItemConsent> m_cellScripts;
    std::unique_ptr<ItemConsent> m_modelConsent;
    std::unique_ptr<PrivacyConsent> m_shellConsent;
    std::unique_ptr<PrivacyConsent> m_filesConsent;
    std::unique_ptr<PrivacyConsent> m_browserConsent;
};

// What the window's QML reaches of the device services: the Bluetooth consent and the consents to
// the person's reminders, calendar and contacts, and the approval of a browser payment step. The
// composition root installs the services; before that (and in screens without them) each is null.
class DeviceAccess : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(tarvik::device::BLEAccess* bluetooth READ bluetooth NOTIFY installed)
    Q_PROPERTY(tarvik::device::PrivacyConsent* reminders READ reminders NOTIFY installed)
    Q_PROPERTY(tarvik::device::PrivacyConsent* calendar READ calendar NOTIFY installed)
    Q_PROPERTY(tarvik::device::PrivacyConsent* contacts READ contacts NOTIFY installed)
    Q_PROPERTY(tarvik::device::PrivacyConsent* screen READ screen NOTIFY installed)
    Q_PROPERTY(tarvik::device::BrowserPayApproval* payApproval READ payApproval NOTIFY installed)
    Q_PROPERTY(tarvik::device::ItemConsent* cellScripts READ cellScripts NOTIFY installed)
    Q_PROPERTY(tarvik::device::ItemConsent* models READ models NOTIFY installed)
    Q_PROPERTY(tarvik::device::PrivacyConsent* shell READ shell NOTIFY installed)
    Q_PROPERTY(tarvik::device::PrivacyConsent* files READ files NOTIFY installed)
    Q_PROPERTY(tarvik::device::PrivacyConsent* browser READ browser NOTIFY installed)

  public:
    explicit DeviceAccess(QObject* parent);
    static DeviceAccess* create(QQmlEngine*, QJSEngine*);
    static DeviceAccess& instance();
    void install(BLEAccess* bluetooth);
    // Installs the services' consents (all null: none).
    void installConsents(DeviceServices* services);
    BLEAccess* bluetooth() const { return m_bluetooth; }
    PrivacyConsent* reminders() const { return m_reminders; }
    PrivacyConsent* calendar() const { return m_calendar; }
    PrivacyConsent* contacts() const { return m_contacts; }
    PrivacyConsent* screen() const { return m_screen; }
    BrowserPayApproval* payApproval() const { return m_payApproval; }
    ItemConsent* cellScripts() const { return m_cellScripts; }
    ItemConsent* models() const { return m_models; }
    PrivacyConsent* shell() const { return m_shell; }
    PrivacyConsent* files() const { return m_files; }
    PrivacyConsent* browser() const { return m_browser; }

  Q_SIGNALS:
    void installed();

  private:
    BLEAccess* m_bluetooth = nullptr;
    PrivacyConsent* m_reminders = nullptr;
    PrivacyConsent* m_calendar = nullptr;
    PrivacyConsent* m_contacts = nullptr;
    PrivacyConsent* m_screen = nullptr;
    BrowserPayApproval* m_payApproval = nullptr;
    ItemConsent* m_cellScripts = nullptr;
    ItemConsent* m_models = nullptr;
    PrivacyConsent* m_shell = nullptr;
    PrivacyConsent* m_files = nullptr;
    PrivacyConsent* m_browser = nullptr;
};

} // namespace tarvik::device
