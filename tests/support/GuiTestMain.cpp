#include <gtest/gtest.h>

#include "model/core/PendingWork.h"

#ifdef TARVIK_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

// Tests that draw (QML, images, fonts) run a QGuiApplication, or a QApplication where the code under
// test is built with Qt Widgets (Qt's test helpers then read the application object as one); CTest
// sets the offscreen platform.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    tarvik::model::finishPendingWork();
    return result;
}
