// The tarvik program: the shell's application object and the root QML (the shell's window with the
// scene page in its detail column), by its qrc path.
#include "device/DeviceServices.h"
#include "jobs/chat/ChatServices.h"
#include "jobs/schedules/SchedulePages.h"
#include "model/core/Settings.h"
#include "scene/page/ScenePages.h"
#include "scene/page/SceneServices.h"
#include "shell/entry/ShellApplication.h"
#include "shell/entry/ShellServices.h"
#include "store/notes/NoteSaveNotices.h"
#include "widgets/web/WebEngineSetup.h"
#include "widgets/web/WebWidgetsInstall.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv) {
    tarvik::widgets::web::initializeWebEngine();
    QApplication app(argc, argv);
    tarvik::shell::ShellApplication shell;
    switch (shell.start(QUrl(u"qrc:/qt/qml/Tarvik/App/AppWindow.qml"_s), QApplication::arguments())) {
    case tarvik::shell::ShellApplication::Start::handedOver:
        return 0;
    case tarvik::shell::ShellApplication::Start::failed:
        return 1;
    case tarvik::shell::ShellApplication::Start::running:
        break;
    }
    // Scene pages are made from the services once they exist; a page already on screen takes its
    // model then.
    auto& services = shell.services();
    tarvik::widgets::web::installWebWidgets(services.appServices(), &app);
    tarvik::store::NoteSaveNotices notes;
    tarvik::scene::ScenePages::instance().install(tarvik::scene::scenePageServices(
        services.appServices(), services.storeServices(), services.navigation(), &notes));
    // The on-device tools: the kit's providers are registered at once, in their order (device
    // information, Bluetooth LE, local shell); Bluetooth itself is first touched by a tool call.
    tarvik::device::DeviceServices device(
        tarvik::device::DeviceServices::standard(tarvik::model::Settings::app()));
    device.start();
    tarvik::device::DeviceAccess::instance().install(&device.bluetoothAccess());
    // A job's conversation: the server's chat page, whose local tools run through the executor.
    tarvik::jobs::ChatPages::instance().install(
        tarvik::jobs::chatPageServices(services.appServices(), services.storeServices(), device.calls()));
    tarvik::jobs::schedules::SchedulePages::instance().install(
        tarvik::jobs::schedules::scheduledJobServices(services.appServices(), services.storeServices()));
    const int code = QApplication::exec();
    tarvik::jobs::schedules::SchedulePages::instance().install(std::nullopt);
    tarvik::jobs::ChatPages::instance().install(std::nullopt);
    tarvik::scene::ScenePages::instance().install(std::nullopt);
    return code;
}
