#include "QtMessages.h"

#include "model/core/Log.h"

#include <QString>

#include <cstdio>

namespace tarvik::model {

namespace {

LogLevel levelOf(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return LogLevel::debug;
    case QtInfoMsg:
        return LogLevel::info;
    case QtWarningMsg:
        return LogLevel::warn;
    case QtCriticalMsg:
    case QtFatalMsg:
        return LogLevel::error;
    }
    return LogLevel::warn;
}

} // namespace

void qtMessageToLog(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // A message raised while a sink writes one (the sink's own Qt warnings) goes to standard error,
    // masked, instead of back into the sink.
    thread_local bool writing = false;
    if (writing) {
        std::fputs(escapedControlCharacters(maskSecrets(message)).toLocal8Bit().constData(), stderr);
        std::fputc('\n', stderr);
        return;
    }
    writing = true;
    const QString source = context.category ? QString::fromLatin1(context.category) : QStringLiteral("qt");
    log({levelOf(type), message, source, {}, {}});
    writing = false;
}

QtMessageHandler routeQtMessagesToLog() {
    return qInstallMessageHandler(qtMessageToLog);
}

} // namespace tarvik::model
