#pragma once

#include <QQmlApplicationEngine>
#include <QStringList>
#include <QUrl>

#include <memory>

class QQuickWindow;

namespace tarvik::shell {

class AnimationTimerGuard;
class FirstFrame;
class LinkHandler;
class ShellServices;
class SingleInstance;
class TrayPanel;

// The running application: the start-up object, the one QML engine and the window it loads.
// Create after the QApplication.
class ShellApplication {
  public:
    // How the application is put together: by default over the user's own services, as the one
    // instance of the program on this desktop. Tests (the window driver) give services of their own
    // and run without the single-instance socket.
    struct Options {
        std::unique_ptr<ShellServices> services; // the user's own when null
        bool singleInstance = true;
        // Takes the desktop as having a tray whatever it says (offscreen tests of the tray's ways).
        bool assumeTray = false;
    };

    ShellApplication();
    ~ShellApplication();
    // Takes the tray and the window down (their items' last saves run on the way out, such as an
    // open note's draft). The destructor does it too; a program that installed services for the
    // window's pages calls it first, before it takes them away.
    void closeWindow();

    enum class Start { running, handedOver, failed };
    // `arguments` are the program's (the first, the program itself, is skipped); a "tarvik:" link
    // among them is handled after start-up, or handed to the instance already running.
    Start start(const QUrl& rootQml, const QStringList& arguments);
    Start start(const QUrl& rootQml, const QStringList& arguments, Options options);
    // The shell's root view (the sign-in screen or the content view), which `rootQml`'s window
    // holds: the start makes it before the window, and the window takes it (Main.qml).
    static const QUrl rootViewQml;

    ShellServices& services() { return *m_services; }
    QQmlApplicationEngine& engine() { return m_engine; }
    // The main window (null before start).
    QQuickWindow* window() const;
    // The handler of incoming "tarvik" links (null before start).
    LinkHandler* links() const { return m_links.get(); }
    // The tray icon and its panel (null before start).
    TrayPanel* tray() const { return m_tray.get(); }

    // The first argument that is a "tarvik" link, as written.
    static QString linkArgument(const QStringList& arguments);

    // Shows the main window again (the tray's "Open Tarvik", a second start of the program).
    void raiseWindow();

  private:
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<ShellServices> m_services;
    std::unique_ptr<LinkHandler> m_links;
    QQmlApplicationEngine m_engine;
    std::unique_ptr<TrayPanel> m_tray;        // after the engine: its window goes first
    std::unique_ptr<FirstFrame> m_firstFrame; // finishes the start once the window's first frame is shown
    std::unique_ptr<AnimationTimerGuard> m_animationGuard; // stops an animation timer left running idle
};

} // namespace tarvik::shell
