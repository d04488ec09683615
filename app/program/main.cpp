// The tarvik program: the shell's application object with the program's window, its scene and job
// pages, the web widgets and the on-device tools (AppProgram).
#include "model/core/HeapPolicy.h"
#include "model/core/PendingWork.h"
#include "program/AppProgram.h"
#include "shell/entry/FirstFrame.h"
#include "shell/entry/SharedGLContext.h"
#include "shell/entry/StartupMarks.h"
#include "widgets/web/WebEngineSetup.h"

#include <QApplication>

int main(int argc, char** argv) {
    tarvik::shell::startupMark("main");
    // The GL context the windows share with the browser engine's pages is made on a thread of its
    // own while the start goes on (begun by the start, once it is the one instance), and installed
    // before the window is made.
    tarvik::widgets::web::initializeWebEngine();
    tarvik::shell::sharedgl::deferMaking();
    QApplication app(argc, argv);
    tarvik::shell::startupMark("application");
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
            // The heap's bound of large blocks, once the start is over (see HeapPolicy.h).
            tarvik::shell::FirstFrame started;
            QObject::connect(&started, &tarvik::shell::FirstFrame::shownChanged, &started,
                             [] { tarvik::model::useOwnPagesForLargeBlocks(); });
            started.setWindow(program.shell().window());
            result = QApplication::exec();
            break;
        }
        }
    }
    tarvik::model::finishPendingWork();
    return result;
}
