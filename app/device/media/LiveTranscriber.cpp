/*
 * Answers for live transcription without running any: start() gives false and never calls its
 * callback, and finish() gives an empty transcript.
 */
#include "LiveTranscriber.h"

namespace tarvik::device {

LiveTranscriber::LiveTranscriber(QObject* parent)
    : QObject(parent) {}

QCoro::Task<bool> LiveTranscriber::start(std::optional<QString>, TextCallback) {
    co_return false;
}

QString LiveTranscriber::unavailableReason() {
    return QStringLiteral("live transcription is not available in this client");
}

QCoro::Task<QString> LiveTranscriber::finish() {
    co_return QString();
}

} // namespace tarvik::device
