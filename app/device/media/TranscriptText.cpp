/*
 * Joins dictated text to the text before it and formats recording times.
 */
#include "TranscriptText.h"

#include <cmath>

namespace tarvik::device {

QString joinTranscriptText(const QString& base, const QString& transcript) {
    if (base.isEmpty())
        return transcript;
    if (transcript.isEmpty())
        return base;
    return base + QLatin1Char(' ') + transcript;
}

QString formatRecordingDuration(double seconds) {
    // Tested before the cast, since converting NaN or infinity to an integer is undefined; 61.9 is
    // cut to 61.
    const long long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long long>(seconds) : 0;
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

} // namespace tarvik::device
