#include "shell/entry/SharedGLContext.h"

#include "shell/entry/StartupMarks.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QThread>

// Qt's own setter of the context that QOpenGLContext::globalShareContext() returns (exported by
// QtGui; its declaration is in a private header). The application object uses it for the context it
// makes, and Qt Quick's windows and the browser engine read it when they make their own.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace tarvik::shell::sharedgl {

namespace {

QThread* maker = nullptr;
QOpenGLContext* made = nullptr;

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
