#pragma once

#include <QtGlobal>

namespace tarvik::model {

// Sends Qt's and QML's own messages (qDebug, qWarning, QML warnings and console output) through
// log(), so that they reach the installed sink, masked like every other line, and nothing goes to
// standard error or the system log unmasked. The message's category becomes the entry's source.
// Returns the handler that was installed before; the composition root installs this at start-up
// and puts the previous one back when it goes.
QtMessageHandler routeQtMessagesToLog();

// The handler itself (for tests and for restoring it).
void qtMessageToLog(QtMsgType type, const QMessageLogContext& context, const QString& message);

} // namespace tarvik::model
