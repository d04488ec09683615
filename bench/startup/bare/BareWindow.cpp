// The anchor of the start's figures: a bare Qt Quick program (one window, one list of a few rows),
// on the same Qt libraries as tarvik and started the same way. It writes "tarvik-mark first-frame
// <ms>" (CLOCK_MONOTONIC, as the program's marks) to standard error as its first frame is swapped
// onto the screen, and runs until it is ended.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

#include <atomic>
#include <cstdio>
#include <ctime>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl(u"qrc:/qt/qml/BareWindow/BareWindow.qml"_s));
    auto* window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return 1;
    static std::atomic<bool> drawn = false;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            if (drawn.exchange(true))
                return;
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::fprintf(stderr, "tarvik-mark first-frame %.3f\n",
                         double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6);
            std::fflush(stderr);
        },
        Qt::DirectConnection);
    return QGuiApplication::exec();
}
