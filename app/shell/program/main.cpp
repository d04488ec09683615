// The tarvik program: the shell's application object with the program's window, its scene and job
// pages, the web widgets and the on-device tools (AppProgram).
#include "model/core/HeapPolicy.h"
#include "shell/entry/StartupMarks.h"
#include "shell/program/AppProgram.h"
#include "widgets/web/WebEngineSetup.h"

#include <QApplication>

int main(int argc, char** argv) {
    tarvik::model::useOwnPagesForLargeBlocks();
    tarvik::shell::startupMark("main");
    tarvik::widgets::web::initializeWebEngine();
    QApplication app(argc, argv);
    tarvik::shell::startupMark("application");
    tarvik::shell::AppProgram program;
    switch (program.start(QApplication::arguments())) {
    case tarvik::shell::ShellApplication::Start::handedOver:
        return 0;
    case tarvik::shell::ShellApplication::Start::failed:
        return 1;
    case tarvik::shell::ShellApplication::Start::running:
        break;
    }
    return QApplication::exec();
}
