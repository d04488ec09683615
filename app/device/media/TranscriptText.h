#pragma once

#include <QString>

namespace tarvik::device {

// The text before the dictation and the transcript, joined by one space; when either is empty the
// other is returned as it is.
QString joinTranscriptText(const QString& base, const QString& transcript);

// "m:ss" of a running recording: whole minutes, a colon and two-digit seconds (61.9 → "1:01").
// Negative or non-finite durations read as 0.
QString formatRecordingDuration(double seconds);

} // namespace tarvik::device
