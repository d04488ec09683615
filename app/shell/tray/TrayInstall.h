#pragma once

#include <functional>
#include <memory>

class QQmlEngine;

namespace tarvik::shell {

class ShellServices;
class TrayPanel;

// The application's tray panel over its services: the panel's view signs the active account out,
// brings the main window forward through `raiseMainWindow` and quits the application.
std::unique_ptr<TrayPanel> makeTrayPanel(QQmlEngine& engine, ShellServices& services,
                                         std::function<void()> raiseMainWindow);

} // namespace tarvik::shell
