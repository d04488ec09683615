#pragma once

#include "shell/entry/ShellApplication.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace tarvik::store {
class NoteSaveNotices;
}
namespace tarvik::model {
class AssetTypeRegistry;
}
namespace tarvik::device {
class DeviceServices;
struct DeviceDependencies;
} // namespace tarvik::device

namespace tarvik::settings::profile {
class AIConsent;
}

namespace tarvik::scene::experience {
class ExperienceCache;
}

namespace tarvik::program {

// The whole program over the shell's application object: the program's window (AppWindow.qml,
// the shell's window with the scene page in its detail column), the scene pages' services and the
// on-device tools, the web widgets and the job pages' services, installed once the shell's services
// exist. main() runs one over the user's own services;
// the window driver of the tests runs one over the fake server's.
class AppProgram {
  public:
    AppProgram();
    ~AppProgram();
    AppProgram(const AppProgram&) = delete;
    AppProgram& operator=(const AppProgram&) = delete;

    static const QUrl windowQml;

    // Changes the on-device tools' dependencies before they are made (the tests' stand-ins for the
    // person's own data); none leaves the standard ones.
    std::function<void(device::DeviceDependencies&)> adjustDevice;

    shell::ShellApplication::Start start(const QStringList& arguments);
    shell::ShellApplication::Start start(const QStringList& arguments,
                                         shell::ShellApplication::Options options);
    shell::ShellApplication& shell() { return m_shell; }
    // The on-device tools, once the shell's services exist (null before).
    device::DeviceServices* device() { return m_device.get(); }
    // The signed-in account's agreement that jobs may use AI services (null before the pages).
    settings::profile::AIConsent* aiConsent() { return m_aiConsent.get(); }

  private:
    std::unique_ptr<store::NoteSaveNotices> m_notes;           // outlives the pages the shell's window holds
    std::unique_ptr<model::AssetTypeRegistry> m_assetTypes;    // the same
    std::unique_ptr<QObject> m_webOwner;                       // what the web widgets' install made; the same
    std::unique_ptr<settings::profile::AIConsent> m_aiConsent; // the composer's and the profile's; the same
    shell::ShellApplication m_shell;
    std::unique_ptr<device::DeviceServices> m_device;                  // goes before the shell's services
    std::unique_ptr<scene::experience::ExperienceCache> m_experiences; // the experience pages' bundles
    bool m_chatInstalled = false;                                      // and the scheduled-job pages
    bool m_pagesInstalled = false;
};

} // namespace tarvik::program
