#pragma once

namespace tarvik::shell {

// The GL context that the program's windows and the browser engine's pages share. Made by the
// browser engine's own set-up, it is made while the application object is made, which loads the
// GL driver there, on the window's thread, before anything else of the start can begin. These
// make it on a thread of its own instead, while the window's thread goes on with the start (fonts,
// services, the window's QML), and wait for it before the first window is made, as the windows'
// contexts must share with it from their creation.
namespace sharedgl {

// Before the QApplication: the shared context is left to startMaking(); the browser engine's
// set-up (run as the application object is made) takes it as made.
void deferMaking();
// After the QApplication: the context is made on a thread of its own (nothing without
// deferMaking()). That thread loads the plugins of the Qt Quick modules the window's QML imports
// first: the dynamic loader loads one library at a time, and the GL driver's hold it for tens of
// milliseconds, which the window's compile would otherwise wait out.
void startMaking();
// Before the window's QML is compiled: waits until the thread startMaking() began has loaded those
// plugins (its driver goes on loading). Nothing when none was begun, or a second time.
void waitForWindowPlugins();
// Before the first window and the first web view: waits until the context startMaking() began
// is made. Nothing when none was begun or it is made already.
void waitUntilMade();

} // namespace sharedgl

} // namespace tarvik::shell
