// The anchor of the start's figures: a bare Qt Quick program (one window, one list of a few rows),
// on the same Qt libraries as tarvik and started the same way. It writes its steps as the program
// writes its marks, "tarvik-mark <step> <ms>" (CLOCK_MONOTONIC) to standard error: "main" as main
// begins, "application" once the application object is made, "window-made" once its QML is loaded,
// and "first-frame" as its first frame is swapped onto the screen; it runs until it is ended.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QUrl>

#include <atomic>
#include <cstdio>
#include <ctime>

using namespace Qt::Literals::StringLiterals;

namespace {

void mark(const char* step) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "tarvik-mark %s %.3f\n", step, double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6);
    std::fflush(stderr);
}

} // namespace

int main(int argc, char** argv) {
    mark("main");
    QGuiApplication app(argc, argv);
    mark("application");
    QQmlApplicationEngine engine;
    engine.load(QUrl(u"qrc:/qt/qml/BareWindow/BareWindow.qml"_s));
    auto* window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return 1;
    mark("window-made");
    static std::atomic<bool> drawn = false;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [] {
            if (!drawn.exchange(true))
                mark("first-frame");
        },
        Qt::DirectConnection);
    return QGuiApplication::exec();
}
