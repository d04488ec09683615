// The tarvik program: the shell's application object with the program's window, its scene and job
// pages, the web widgets and the on-device tools (AppProgram).
#include "device/ProgramModule.h"
#include "model/core/HeapPolicy.h"
#include "model/core/PendingWork.h"
#include "program/AppProgram.h"
#include "shell/entry/FirstFrame.h"
#include "shell/entry/SharedGLContext.h"
#include "shell/entry/StartupMarks.h"
#include "widgets/web/WebEngineSetup.h"

#include <QApplication>
#include <QPointer>

#include <thread>

namespace {

// The browser engine's code (tarvik-webengine.so).
tarvik::device::ProgramModule& webEngineModule() {
    static tarvik::device::ProgramModule module(
        TARVIK_INSTALLED_WEBENGINE_MODULE, QStringLiteral(TARVIK_BUILD_TREE_WEBENGINE_MODULE),
        "tarvik_webengine_module_enter", "The browser engine's module");
    return module;
}

bool enterWebEngineModule() {
    const QFunctionPointer entry = webEngineModule().entry();
    if (entry)
        entry();
    return entry != nullptr;
}

// Once the first frame is on screen: the module is loaded on a thread of its own, then entered on
// the main thread. Whatever needs the engine before then loads it at once (the loader waits for the
// thread's load where one is running).
void loadWebEngineSoon() {
    std::thread([] {
        webEngineModule().entry();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [] { tarvik::widgets::web::loadWebEngine(); },
            Qt::QueuedConnection);
    }).detach();
}

} // namespace

int main(int argc, char** argv) {
    tarvik::shell::startupMark("main");
    // The GL context the windows share with the browser engine's pages is made on a thread of its
    // own while the start goes on (begun by the start, once it is the one instance), and installed
    // before the window is made. Nothing of the engine itself is loaded before the first frame.
    tarvik::widgets::web::prepareWebEngine();
    tarvik::shell::sharedgl::deferMaking();
    QApplication app(argc, argv);
    tarvik::shell::startupMark("application");
    if (webEngineModule().present())
        tarvik::widgets::web::setWebEngineLoader(&enterWebEngineModule);
    int result = 0;
    {
        tarvik::program::AppProgram program;
        const auto started = program.start(QApplication::arguments());
        tarvik::shell::sharedgl::waitUntilMade(); // made already where the window was made
        switch (started) {
        case tarvik::shell::ShellApplication::Start::handedOver:
            result = 0;
            break;
        case tarvik::shell::ShellApplication::Start::failed:
            result = 1;
            break;
        case tarvik::shell::ShellApplication::Start::running: {
            // The heap's bound of large blocks, once the start is over (see HeapPolicy.h), and the
            // browser engine's code.
            tarvik::shell::FirstFrame started;
            QObject::connect(&started, &tarvik::shell::FirstFrame::shownChanged, &started, [] {
                tarvik::model::useOwnPagesForLargeBlocks();
                if (tarvik::widgets::web::webEngineAvailable() && !tarvik::widgets::web::loadedWebEngine())
                    loadWebEngineSoon();
            });
            started.setWindow(program.shell().window());
            result = QApplication::exec();
            break;
        }
        }
    }
    tarvik::model::finishPendingWork();
    return result;
}
