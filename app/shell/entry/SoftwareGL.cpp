/*
 * Asks the shared OpenGL context for its driver's name and switches Qt Quick to the software
 * renderer when that name marks a driver drawing on the processor.
 */
#include "shell/entry/SoftwareGL.h"

#include "shell/entry/StartupMarks.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace tarvik::shell {

bool isSoftwareRasterizer(QByteArrayView renderer) {
    // The names below are in lower case and are looked for as substrings, so "Software Rasterizer"
    // matches too.
    const QByteArray text = renderer.toByteArray().toLower();
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
        if (text.contains(name))
            return true;
    }
    return false;
}

bool drawInSoftwareOnSoftwareGL() {
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QMLSCENE_DEVICE"))
        return false;
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    if (!shared || !shared->isValid())
        return false;
    // glGetString needs a context current on this thread; the offscreen surface gives it something
    // to be current on before a window exists.
    QOffscreenSurface surface;
    surface.setFormat(shared->format());
    surface.create();
    if (!surface.isValid() || !shared->makeCurrent(&surface))
        return false;
    const auto* renderer = reinterpret_cast<const char*>(shared->functions()->glGetString(GL_RENDERER));
    const bool software = renderer && isSoftwareRasterizer(renderer);
    shared->doneCurrent();
    if (software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    startupMark("renderer-chosen");
    return software;
}

} // namespace tarvik::shell
