#pragma once

#include <QByteArrayView>

namespace tarvik::shell {

// Where OpenGL is drawn by the processor (Mesa's llvmpipe, softpipe or swrast, as under Xvfb or in
// a virtual machine without a graphics card), Qt Quick's GL renderer redraws the whole window for
// every change, however small: a caret's blink or a status dot's fade costs a full window of
// pixels. Qt's software renderer paints only the parts that changed there, and the program's
// views draw in it as they do in tests. These pick it on such a driver.

// Whether `renderer` (the driver's GL_RENDERER text) names a driver that draws on the processor.
bool isSoftwareRasterizer(QByteArrayView renderer);

// Before the first window: when the shared GL context (made by then) runs on such a driver and
// nothing chose a renderer for Qt Quick (QT_QUICK_BACKEND), the windows draw with the software
// renderer. True when it was picked.
bool drawInSoftwareOnSoftwareGL();

} // namespace tarvik::shell
