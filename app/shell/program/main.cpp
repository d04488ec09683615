// The tarvik program: the shell's application object and the root QML, by its qrc path.
#include "shell/entry/ShellApplication.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tarvik::shell::ShellApplication shell;
    switch (shell.start(QUrl(u"qrc:/qt/qml/Tarvik/Shell/Main.qml"_s), QApplication::arguments())) {
    case tarvik::shell::ShellApplication::Start::handedOver:
        return 0;
    case tarvik::shell::ShellApplication::Start::failed:
        return 1;
    case tarvik::shell::ShellApplication::Start::running:
        break;
    }
    return QApplication::exec();
}
