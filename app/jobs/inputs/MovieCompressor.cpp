/*
 * Shrinks a movie by running an external GStreamer tool, never decoding in this process. compress
 * first runs the sound probe, whose exit code tells whether the real pipeline gets a sound branch,
 * then runs that pipeline into a new temporary file. Both runs go through run, which turns a child
 * process into a yes or no. The input file is removed only once the new file is known to hold
 * data.
 */
#include "MovieCompressor.h"

#include "model/core/ChildDescriptors.h"

#include <QCoro/QCoroProcess>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

namespace tarvik::jobs::inputs::MovieCompressor {

using namespace Qt::Literals::StringLiterals;

// The frame is exactly 960 × 540 with square pixels: a 1080 × 1920 portrait movie becomes about
// 304 × 540 with bars at both sides. `name=d` and `name=m` let the sound branch refer to the same
// decoder and muxer.
QStringList pipelineArguments(const QString& input, const QString& output, bool withSound) {
    // "location=<path>" is one argument: no shell ever sees the path. The video is scaled to fit in
    // 960 × 540 with its aspect ratio kept (borders added where it differs); the sound, when there is
    // any, is kept as AAC.
    QStringList args{u"-q"_s,
                     u"-e"_s,
                     u"filesrc"_s,
                     u"location="_s + input,
                     u"!"_s,
                     u"decodebin"_s,
                     u"name=d"_s,
                     u"d."_s,
                     u"!"_s,
                     u"queue"_s,
                     u"!"_s,
                     u"videoconvert"_s,
                     u"!"_s,
                     u"videoscale"_s,
                     u"add-borders=true"_s,
                     u"!"_s,
                     u"video/x-raw,width=960,height=540,pixel-aspect-ratio=1/1"_s,
                     u"!"_s,
                     u"x264enc"_s,
                     u"speed-preset=faster"_s,
                     u"!"_s,
                     u"video/x-h264,profile=main"_s,
                     u"!"_s,
                     u"mp4mux"_s,
                     u"faststart=true"_s,
                     u"name=m"_s,
                     u"!"_s,
                     u"filesink"_s,
                     u"location="_s + output};
    if (!withSound)
        return args;
    // Each branch has its own queue, and so its own thread: the muxer waits for data from both,
    // and one branch must not block the other meanwhile.
    args << QStringList{
        u"d."_s, u"!"_s,         u"queue"_s, u"!"_s, u"audioconvert"_s, u"!"_s, u"audioresample"_s,
        u"!"_s,  u"avenc_aac"_s, u"!"_s,     u"m."_s};
    return args;
}

// audioconvert takes raw audio, so only a sound stream of the decoder can link to it. The decoded
// sound is thrown away; the exit code is the answer.
QStringList soundProbeArguments(const QString& input) {
    return {u"-q"_s,
            u"filesrc"_s,
            u"location="_s + input,
            u"!"_s,
            u"decodebin"_s,
            u"name=d"_s,
            u"d."_s,
            u"!"_s,
            u"queue"_s,
            u"!"_s,
            u"audioconvert"_s,
            u"!"_s,
            u"fakesink"_s};
}

namespace {

// Runs the tool to its end (at most `limit`); true when it ended well.
QCoro::Task<bool> run(const QString& tool, QStringList args, std::chrono::milliseconds limit) {
    // `tool` is a reference that must outlive the awaits, which holds because compress keeps the
    // string in its own frame. `limit` covers the wait for the end, not the start before it.
    QProcess process;
    model::keepOnlyStandardDescriptors(process);
    // Merging sends the error output where the standard output goes, to the null device, so no
    // pipe has to be drained while waiting.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    auto wrapped = qCoro(process);
    co_await wrapped.start(tool, args);
    co_await wrapped.waitForFinished(limit);
    // Still running here means the limit passed. The child is killed and given up to a second to
    // go before the QProcess is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        co_return false;
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    co_return process.exitStatus() == QProcess::NormalExit&& process.exitCode() == 0;
}

} // namespace

// `path` is taken by value because the coroutine still needs it after it has been suspended.
QCoro::Task<QString> compress(QString path) {
    const QString tool = QStandardPaths::findExecutable(u"gst-launch-1.0"_s);
    if (tool.isEmpty() || !QFileInfo::exists(path))
        co_return path;
    const QString out =
        QDir(QDir::tempPath())
            .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + u".mp4"_s);
    const bool withSound = co_await run(tool, soundProbeArguments(path), std::chrono::minutes(2));
    // A long movie takes a while; ten minutes is the most any pick should wait.
    const bool ended = co_await run(tool, pipelineArguments(path, out, withSound), std::chrono::minutes(10));
    // The size is 0 for a missing file too, so a run that ended well but wrote nothing counts as
    // failed.
    const bool completed = ended && QFileInfo(out).size() > 0;
    if (!completed) {
        QFile::remove(out);
        co_return path;
    }
    // From here the returned path is the only one left, so the caller must pass a copy it can give
    // up.
    QFile::remove(path);
    co_return out;
}

} // namespace tarvik::jobs::inputs::MovieCompressor
