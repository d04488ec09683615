#pragma once

#include <QQmlApplicationEngine>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace tarvik::shell {

class LinkHandler;
class ShellServices;
class SingleInstance;
class TrayPanel;

// The running application: the start-up object, the one QML engine and the window it loads.
// Create after the QApplication.
class ShellApplication {
  public:
    ShellApplication();
    ~ShellApplication();

    enum class Start { running, handedOver, failed };
    // `arguments` are the program's (the first, the program itself, is skipped); a "tarvik:" link
    // among them is handled after start-up, or handed to the instance already running.
    Start start(const QUrl& rootQml, const QStringList& arguments);

    ShellServices& services() { return *m_services; }
    QQmlApplicationEngine& engine() { return m_engine; }

    // The first argument that is a "tarvik" link, as written.
    static QString linkArgument(const QStringList& arguments);

  private:
    void raiseWindow();

    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<ShellServices> m_services;
    std::unique_ptr<LinkHandler> m_links;
    QQmlApplicationEngine m_engine;
    std::unique_ptr<TrayPanel> m_tray; // after the engine: its window goes first
};

} // namespace tarvik::shell
