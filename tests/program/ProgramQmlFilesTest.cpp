#include "support/qml/QmlHarness.h"
#include "widgets/web/WebEngineSetup.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QQmlComponent>
#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// The browser engine set up before the application object and its code entered, so that the files
// of its pages find its types, as they do in the program once it has loaded the engine's module.
const bool engineReady = [] {
    tarvik::widgets::web::initializeWebEngine();
    return true;
}();

// Every QML file of the program's modules, found in their resources.
QStringList programQmlFiles() {
    QStringList out;
    QDirIterator it(u":/qt/qml"_s, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.startsWith(u":/qt/qml/Tarvik/"_s) || path.startsWith(u":/qt/qml/Panewright/"_s))
            out << path;
    }
    out.sort();
    return out;
}

// Each file compiles: every type, enumeration and value type it names is found through its own
// imports. A module hands none of its imports on to the files that import it, so a file that leans
// on another's imports fails here, also when nothing but its first showing would load it (a sheet,
// a player made by its address).
TEST(ProgramQmlFiles, EachCompilesWithItsOwnImports) {
    (void)engineReady;
    tarvik::testing::QmlHarness qml;
    const QStringList files = programQmlFiles();
    ASSERT_GT(files.size(), 100) << "the program's modules are not linked into this test";
    QStringList failures;
    for (const QString& path : files) {
        QQmlComponent component(&qml.engine(), QUrl(u"qrc"_s + path), QQmlComponent::PreferSynchronous);
        while (component.isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (component.isError())
            failures << component.errorString().trimmed();
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

} // namespace
