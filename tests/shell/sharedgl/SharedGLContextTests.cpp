// The GL context the program's windows share with the browser engine's pages, made off the
// window's thread as the program's start makes it (its own main, as the set-up comes before the
// application object). Where the platform has no OpenGL (offscreen) the context is not valid, as
// the engine's own would not be, and the checks that draw are skipped.
#include "shell/entry/SharedGLContext.h"
#include "support/WaitUntil.h"
#include "widgets/web/WebEngineSetup.h"

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

TEST(SharedGLContext, IsTheOneStartMakingBeganMadeOnTheWindowsThreadsSide) {
    // The browser engine's own set-up, run as the application object was made, left it alone.
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    ASSERT_NE(shared, nullptr);
    tarvik::shell::sharedgl::waitUntilMade();
    tarvik::shell::sharedgl::waitUntilMade(); // a second time does nothing
    EXPECT_EQ(QOpenGLContext::globalShareContext(), shared);
    EXPECT_EQ(shared->thread(), QCoreApplication::instance()->thread());
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    if (!shared->isValid())
        GTEST_SKIP() << "no OpenGL on this platform";
    QOpenGLContext window;
    window.setShareContext(shared);
    ASSERT_TRUE(window.create());
    EXPECT_TRUE(QOpenGLContext::areSharing(&window, shared));
}

TEST(SharedGLContext, AWindowDrawsAWebPageOverIt) {
    tarvik::shell::sharedgl::waitUntilMade();
    if (!QOpenGLContext::globalShareContext()->isValid())
        GTEST_SKIP() << "no OpenGL on this platform";
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import QtWebEngine
        Window {
            width: 160; height: 120; visible: true
            WebEngineView {
                anchors.fill: parent
                url: "data:text/html,<body style='margin:0;background:rgb(255,0,0)'></body>"
            }
        })",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(root.get());
    ASSERT_NE(window, nullptr);
    const bool red = tarvik::testing::waitUntil(
        [window] {
            const QImage shot = window->grabWindow();
            return !shot.isNull() &&
                   shot.pixelColor(shot.width() / 2, shot.height() / 2) == QColor(255, 0, 0);
        },
        30s);
    EXPECT_TRUE(red);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program's main does it.
    tarvik::widgets::web::prepareWebEngine();
    tarvik::shell::sharedgl::deferMaking();
    QGuiApplication app(argc, argv);
    tarvik::shell::sharedgl::startMaking();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // A run that ends at once (the test list, a filter that picks none) leaves the context's thread
    // loading the GL driver: the process must not go down under it.
    tarvik::shell::sharedgl::waitUntilMade();
    return result;
}
