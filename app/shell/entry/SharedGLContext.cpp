#include "shell/entry/SharedGLContext.h"

#include "shell/entry/StartupMarks.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QSemaphore>
#include <QSurfaceFormat>
#include <QThread>

#include <memory>
#include <vector>

// Qt's own setter of the context that QOpenGLContext::globalShareContext() returns (exported by
// QtGui; its declaration is in a private header). The application object uses it for the context it
// makes, and Qt Quick's windows and the browser engine read it when they make their own.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace tarvik::shell::sharedgl {

namespace {

QThread* maker = nullptr;
QOpenGLContext* made = nullptr;
// Released by the context's thread once it has loaded the window's plugins.
QSemaphore pluginsLoaded;
bool waitingForPlugins = false;

// Runs in the QApplication's constructor once the platform is there, before the browser engine's
// set-up, which then takes the shared context as made by its caller and leaves it alone.
void takeTheEnginesPlace() {
    if (made || QOpenGLContext::globalShareContext())
        return;
    made = new QOpenGLContext;
    qt_gl_set_global_share_context(made);
    // Read by those who share it (the browser engine's pages, when first made); set here, as the
    // application object is made, as Qt asks.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
}

// The folders (under Qt's QML imports) of the Qt Quick modules the window's QML imports: the
// controls in the Basic style, their templates and parts, the layouts, and the worker script that
// QtQml imports.
constexpr const char* windowModules[] = {
    "QtQml/WorkerScript",     "QtQuick/Templates",           "QtQuick/Controls", "QtQuick/Controls/impl",
    "QtQuick/Controls/Basic", "QtQuick/Controls/Basic/impl", "QtQuick/Layouts"};

// Loads the libraries of those modules' plugins, as the QML engine loads them at the window's first
// imports, and keeps them: the engine's own loads then find them loaded. The dynamic loader loads
// one library at a time, and the GL driver's libraries hold it for tens of milliseconds; loaded
// before that begins, the window's compile does not wait it out at its first import of a plugin.
// Run on the context's thread, before the driver: the plugin objects themselves are made by the
// engine, on the window's thread.
void loadWindowPlugins() {
    // Held for the rest of the run, as the engine holds its own loaders of them.
    static auto* loaded = new std::vector<std::unique_ptr<QPluginLoader>>;
    if (!loaded->empty())
        return;
    const QString imports = QLibraryInfo::path(QLibraryInfo::QmlImportsPath);
    for (const char* module : windowModules) {
        const QString folder = imports + u'/' + QLatin1String(module);
        QFile qmldir(folder + QStringLiteral("/qmldir"));
        if (!qmldir.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : qmldir.readAll().split('\n')) {
            // "plugin <name>" or "optional plugin <name>", each maybe followed by a path.
            QList<QByteArray> words = line.simplified().split(' ');
            if (words.value(0) == "optional")
                words.removeFirst();
            if (words.size() < 2 || words[0] != "plugin")
                continue;
            auto plugin = std::make_unique<QPluginLoader>(
                folder + QStringLiteral("/lib") + QString::fromUtf8(words[1]) + QStringLiteral(".so"));
            if (plugin->load())
                loaded->push_back(std::move(plugin));
        }
    }
}

void dropContext() {
    if (made && QOpenGLContext::globalShareContext() == made) {
        qt_gl_set_global_share_context(nullptr);
        delete made;
    }
    made = nullptr;
}

} // namespace

void deferMaking() {
    qAddPreRoutine(takeTheEnginesPlace);
}

void startMaking() {
    if (!made || maker || made->isValid())
        return;
    made->setFormat(QSurfaceFormat::defaultFormat());
    QThread* home = QThread::currentThread();
    maker = QThread::create([context = made, home] {
        // The window's plugins first, then the GL driver, whose libraries hold the dynamic loader.
        loadWindowPlugins();
        pluginsLoaded.release();
        // Loads the GL driver. A failure leaves a context that is not valid, as the engine's own
        // would be; the engine's pages then draw without it.
        context->create();
        // Qt asks once, at the first window, whether GL may draw on a thread of its own; on X it
        // makes and drops a context of its own to ask the driver. Asked here, that is answered off
        // the window's thread while the start goes on.
        QOpenGLContext::supportsThreadedOpenGL();
        context->moveToThread(home);
    });
    maker->setObjectName(QStringLiteral("shared GL context"));
    made->moveToThread(maker);
    maker->start();
    waitingForPlugins = true;
}

void waitForWindowPlugins() {
    if (!waitingForPlugins)
        return;
    pluginsLoaded.acquire();
    waitingForPlugins = false;
}

void waitUntilMade() {
    if (!maker)
        return;
    maker->wait();
    startupMark("shared-context");
    delete maker;
    maker = nullptr;
    qAddPostRoutine(dropContext);
}

} // namespace tarvik::shell::sharedgl
