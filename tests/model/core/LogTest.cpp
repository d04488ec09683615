/*
 * With no log sink set, logWarn and logInfo must still reach Qt's message handler with secrets
 * masked; the test installs a handler that collects the lines.
 */
#include "model/core/Log.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Qt's message handler is a plain function pointer and cannot capture, so it finds the test's
// vector through this global.
std::vector<QString>* g_captured = nullptr;

void capture(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (g_captured)
        g_captured->push_back(message);
}

} // namespace

TEST(LogFallback, WithoutASinkLinesAreStillMasked) {
    ASSERT_EQ(tarvik::model::logSink(), nullptr);
    std::vector<QString> captured;
    g_captured = &captured;
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    tarvik::model::logWarn(QStringLiteral("[API] GET /x?token=abc&b=1 with Authorization: Bearer eyJ.x-y"));
    tarvik::model::logInfo(QStringLiteral("[API] nothing secret"));
    qInstallMessageHandler(previous);
    g_captured = nullptr;

    ASSERT_EQ(captured.size(), 2u);
    EXPECT_EQ(captured[0],
              QStringLiteral("[API] GET /x?token=<redacted>&b=1 with Authorization: Bearer <redacted>"));
    EXPECT_EQ(captured[1], QStringLiteral("[API] nothing secret"));
}
