/*
 * Sets two Qt Quick environment variables to 1, each only where the environment has not set it.
 */
#include "shell/entry/WindowBuffers.h"

#include <QByteArray>
#include <QtGlobal>

namespace tarvik::shell {

void drawWindowsWithoutDepthBuffer() {
    for (const char* name : {"QSG_NO_DEPTH_BUFFER", "QSG_NO_STENCIL_BUFFER"})
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, QByteArrayLiteral("1"));
}

} // namespace tarvik::shell
