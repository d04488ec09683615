#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace tarvik::jobs::inputs {

// Re-encodes a movie to at most 960 × 540 (aspect kept) H.264 in MPEG-4 with its index at the
// front, through GStreamer's gst-launch-1.0 run without a shell. The result is a new file in the
// temporary folder (and the given copy is removed), or the given path itself when no export could
// be made: the tool or an element is missing, the input does not decode, the export fails.
namespace MovieCompressor {

// The pipeline's arguments, input and output paths passed as element properties. The sound branch
// only when the movie has sound: a branch with nothing to carry would hold the muxer forever.
QStringList pipelineArguments(const QString& input, const QString& output, bool withSound);
// A pipeline that decodes only the sound: it ends well exactly when the movie has some.
QStringList soundProbeArguments(const QString& input);

QCoro::Task<QString> compress(QString path);

} // namespace MovieCompressor

} // namespace tarvik::jobs::inputs
