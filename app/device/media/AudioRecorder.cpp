/*
 * Records one dictation at a time through an AudioCapture, each into a new .m4a file. start()
 * prepares the folder and sets the path, start time and recording flag once the capture runs;
 * stop() and cancel() clear the path and flag again, and only a successful stop() leaves the file
 * behind.
 */
#include "AudioRecorder.h"

#include "model/core/Clock.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QUuid>

namespace tarvik::device {

using namespace Qt::Literals::StringLiterals;

AudioRecorder::AudioRecorder(std::unique_ptr<AudioCapture> capture, QString folder, model::Clock& clock,
                             QObject* parent)
    : QObject(parent)
    , m_capture(std::move(capture))
    , m_folder(std::move(folder))
    , m_clock(clock) {}

AudioRecorder::~AudioRecorder() {
    // A recording still running at the end is cancelled, which also deletes its unfinished file.
    if (m_recording)
        cancel();
}

void AudioRecorder::setRecording(bool recording) {
    if (m_recording == recording)
        return;
    m_recording = recording;
    Q_EMIT isRecordingChanged();
}

double AudioRecorder::duration() const {
    if (!m_recording)
        return 0;
    // The difference is in milliseconds: 2500 gives 2.5 seconds. The monotonic clock keeps it
    // unaffected by changes of the wall time.
    return static_cast<double>((m_clock.monotonicNow() - m_startedAt).count()) / 1000.0;
}

QCoro::Task<void> AudioRecorder::start() {
    if (m_recording)
        co_return;
    QDir folder(m_folder);
    // mkpath() also succeeds for an existing folder, so the owner-only permissions are set again
    // at every start.
    if (!folder.mkpath(u"."_s) ||
        !QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw AudioCaptureError(u"The recordings folder could not be made"_s);
    const QString path =
        folder.filePath(u"dictation-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".m4a"_s);
    QPointer<AudioRecorder> self(this);
    co_await m_capture->start(path);
    if (!self)
        co_return;
    // Set only after the capture has started: a throw above leaves the recorder idle, and
    // duration() leaves out the time spent opening the microphone.
    m_path = path;
    m_startedAt = m_clock.monotonicNow();
    setRecording(true);
}

QCoro::Task<std::optional<QString>> AudioRecorder::stop() {
    if (!m_recording)
        co_return std::nullopt;
    QPointer<AudioRecorder> self(this);
    const QString path = m_path;
    bool written = false;
    try {
        written = co_await m_capture->stop();
    } catch (...) {
        // A failed stop counts as nothing written, so the file is removed below instead of the
        // error reaching the caller.
        written = false;
    }
    if (!self)
        co_return std::nullopt;
    m_path.clear();
    setRecording(false);
    if (!written) {
        QFile::remove(path);
        co_return std::nullopt;
    }
    co_return path;
}

void AudioRecorder::cancel() {
    if (!m_recording)
        return;
    m_capture->cancel();
    QFile::remove(m_path);
    m_path.clear();
    setRecording(false);
}

} // namespace tarvik::device
