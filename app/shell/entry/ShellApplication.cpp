#include "shell/entry/ShellApplication.h"

#include "kit/KitServices.h"
#include "model/core/Log.h"
#include "services/auth/AuthService.h"
#include "shell/entry/AnimationTimerGuard.h"
#include "shell/entry/FirstFrame.h"
#include "shell/entry/FramePacer.h"
#include "shell/entry/FrameTimes.h"
#include "shell/entry/LinkHandler.h"
#include "shell/entry/RenderThreadWarmUp.h"
#include "shell/entry/SharedGLContext.h"
#include "shell/entry/ShellContext.h"
#include "shell/entry/ShellServices.h"
#include "shell/entry/SingleInstance.h"
#include "shell/entry/StartupMarks.h"
#include "shell/entry/WindowBuffers.h"
#include "shell/tray/TrayInstall.h"
#include "shell/tray/TrayPanel.h"

#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::shell {

const QUrl ShellApplication::rootViewQml(u"qrc:/qt/qml/Tarvik/Shell/RootView.qml"_s);

ShellApplication::ShellApplication() = default;

ShellApplication::~ShellApplication() {
    closeWindow();
}

void ShellApplication::closeWindow() {
    m_tray.reset();
    m_animationGuard.reset();
    // The window and its bindings go before the services they read.
    const auto roots = m_engine.rootObjects();
    for (QObject* root : roots) {
        delete root;
    }
}

QString ShellApplication::linkArgument(const QStringList& arguments) {
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QUrl url(arguments[i], QUrl::StrictMode);
        if (url.isValid() && url.scheme() == u"tarvik"_s) {
            return arguments[i];
        }
    }
    return {};
}

ShellApplication::Start ShellApplication::start(const QUrl& rootQml, const QStringList& arguments) {
    return start(rootQml, arguments, Options{});
}

ShellApplication::Start ShellApplication::start(const QUrl& rootQml, const QStringList& arguments,
                                                Options options) {
    QGuiApplication::setApplicationName(u"Tarvik"_s);
    QGuiApplication::setApplicationDisplayName(u"Tarvik"_s);
    QGuiApplication::setDesktopFileName(u"tarvik"_s);

    const QString link = linkArgument(arguments);
    if (options.singleInstance) {
        m_instance = std::make_unique<SingleInstance>();
        if (m_instance->handOver(link)) {
            return Start::handedOver;
        }
        m_instance->listen();
    }

    drawWindowsWithoutDepthBuffer(); // before anything of Qt Quick's reads it
    // Made by the one instance only: a start that hands its link over loads no GL driver. The
    // driver is the longest piece of the way to the window: it begins before the services are made.
    sharedgl::startMaking();
    m_services = options.services ? std::move(options.services) : std::make_unique<ShellServices>();
    // The sign-in restore comes before the window shows. It reads the keyring on a thread of its
    // own: begun here, that goes on while the GL driver loads and the window's QML compiles.
    auto servicesStarted = m_services->start();
    // The log's first line comes while the window's first frame is made, and the masks each line
    // passes through compile on their first use: they compile here, on a worker, meanwhile.
    QThreadPool::globalInstance()->start([] { model::maskSecrets({}); });
    QQuickStyle::setStyle(u"Basic"_s);
    m_engine.addImportPath(u"qrc:/qt/qml"_s); // Qt 6.4 does not look there by itself
    sharedgl::waitForWindowPlugins();
    // The window's QML is compiled while the GL driver loads on a thread of its own; the load
    // below then takes the compiled window as it is. The engine reads and compiles it on its own
    // loader thread: begun there first, it goes on while this thread adds the kit's fonts, and the
    // compile here then only waits for what is left of it.
    const QQmlComponent loading(&m_engine, rootQml, QQmlComponent::Asynchronous);
    kit::installKitFonts();
    startupMark("fonts");
    const QQmlComponent compiled(&m_engine, rootQml);
    startupMark("window-compiled");
    QQmlComponent rootView(&m_engine, rootViewQml);
    QCoro::waitFor(std::move(servicesStarted));
    startupMark("services");
    m_services->setInstance(m_instance.get());
    m_links = std::make_unique<LinkHandler>(m_services->navigation());
    // AuthService acts on a callback only while a web sign-in it started is pending.
    services::AuthService& auth = m_services->auth();
    m_links->setSignInCallback([&auth](QUrl url) { return auth.handleCallback(std::move(url)); });
    if (m_instance) {
        QObject::connect(m_instance.get(), &SingleInstance::activated, m_links.get(),
                         [this](const QString& url) {
                             raiseWindow();
                             if (!url.isEmpty()) {
                                 m_links->handleIncomingURL(url);
                             }
                         });
    }

    // A window can only be made once the GL driver has loaded (Qt asks it at the first window
    // whether GL may draw on a thread). The root view, most of what the window holds, is made now,
    // while the driver may still be loading, and the window takes it as it is made (Main.qml). It
    // is made at the window's opening size: made at no size, its parts would be laid out again and
    // move into place once the window laid it out, drawing frames for a while after the start.
    const QSize size = ShellContext::windowSizeAtStart;
    if (QObject* made = rootView.createWithInitialProperties(
            {{u"width"_s, size.width()}, {u"height"_s, size.height()}})) {
        if (auto* view = qobject_cast<QQuickItem*>(made))
            m_services->context().setRootViewAhead(view);
        else
            delete made;
    }
    startupMark("root-view");
    sharedgl::waitUntilMade(); // the windows' contexts share with it from their creation
    m_engine.load(rootQml);
    if (m_engine.rootObjects().isEmpty()) {
        return Start::failed;
    }
    startupMark("window-made");
    warmUpRenderThread(window());
    installStartupMarks(window());
    installFrameTimes(window());
    paceFrames(window());
    m_firstFrame = std::make_unique<FirstFrame>();
    QObject::connect(m_firstFrame.get(), &FirstFrame::shownChanged, m_firstFrame.get(),
                     [this] { m_services->finishStart(); });
    m_firstFrame->setWindow(window());
    m_animationGuard = std::make_unique<AnimationTimerGuard>(&m_engine);
    m_animationGuard->watch(window());
    m_tray = makeTrayPanel(m_engine, *m_services, [this] { raiseWindow(); });
    if (options.assumeTray) {
        m_tray->setTrayAvailable([] { return true; });
    }
    // With an icon in the tray, closing the window only hides it: the program, its icon and panel
    // keep running until Quit. Without a tray, closing the window quits.
    QObject::connect(m_tray.get(), &TrayPanel::installedChanged, m_tray.get(),
                     [this] { QGuiApplication::setQuitOnLastWindowClosed(!m_tray->hasIcon()); });
    // The icon goes into the tray once the window's first frame is on screen: asking the desktop
    // for its tray and drawing the icon are no part of that frame.
    QObject::connect(m_firstFrame.get(), &FirstFrame::shownChanged, m_tray.get(),
                     [this] { m_tray->install(); });
    if (!link.isEmpty()) {
        // After start-up: the window and its views exist when the link is routed.
        QTimer::singleShot(0, m_links.get(), [this, link] { m_links->handleIncomingURL(link); });
    }
    return Start::running;
}

QQuickWindow* ShellApplication::window() const {
    const auto roots = m_engine.rootObjects();
    for (QObject* root : roots) {
        if (auto* window = qobject_cast<QQuickWindow*>(root)) {
            return window;
        }
    }
    return nullptr;
}

void ShellApplication::raiseWindow() {
    if (QQuickWindow* main = window()) {
        main->show();
        main->raise();
        main->requestActivate();
    }
}

} // namespace tarvik::shell
