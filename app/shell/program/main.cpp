// The tarvik program: the shell's application object with the program's window, its scene and job
// pages, the web widgets and the on-device tools (AppProgram).
#include "model/core/HeapPolicy.h"
#include "model/core/PendingWork.h"
#include "shell/entry/SharedGLContext.h"
#include "shell/entry/StartupMarks.h"
#include "shell/program/AppProgram.h"
#include "widgets/web/WebEngineSetup.h"

#include <QApplication>

int main(int argc, char** argv) {
    tarvik::model::useOwnPagesForLargeBlocks();
    tarvik::shell::startupMark("main");
    // The GL context the windows share with the browser engine's pages is made on a thread of its
    // own while the start goes on, and installed before the window is made.
    tarvik::widgets::web::initializeWebEngine();
    tarvik::shell::sharedgl::deferMaking();
    QApplication app(argc, argv);
    tarvik::shell::sharedgl::startMaking();
    tarvik::shell::startupMark("application");
    int result = 0;
    {
        tarvik::shell::AppProgram program;
        const auto started = program.start(QApplication::arguments());
        tarvik::shell::sharedgl::waitUntilMade(); // made already where the window was made
        switch (started) {
        case tarvik::shell::ShellApplication::Start::handedOver:
            result = 0;
            break;
        case tarvik::shell::ShellApplication::Start::failed:
            result = 1;
            break;
        case tarvik::shell::ShellApplication::Start::running:
            result = QApplication::exec();
            break;
        }
    }
    tarvik::model::finishPendingWork();
    return result;
}
