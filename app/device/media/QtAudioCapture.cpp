/*
 * Records the default microphone into an AAC file by wiring an input and a recorder into a capture
 * session. start() builds all three objects anew, stop() asks the recorder to finish and waits for
 * ended(), and cancel() throws the file away. Errors and the stopped state both come in as
 * ended(), with m_error telling them apart.
 */
#include "QtAudioCapture.h"

#include "model/async/Signals.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QFile>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaRecorder>
#include <QUrl>

namespace tarvik::device {

using namespace Qt::Literals::StringLiterals;

// Defined here, like the destructor, because the header only forward-declares the types its
// unique_ptrs hold.
QtAudioCapture::QtAudioCapture() = default;

QtAudioCapture::~QtAudioCapture() {
    tearDown();
}

void QtAudioCapture::tearDown() {
    // Disconnecting first keeps a state change during the recorder's destruction from emitting
    // ended().
    if (m_recorder)
        m_recorder->disconnect(this);
    m_recorder.reset();
    m_session.reset();
    m_input.reset();
}

QCoro::Task<void> QtAudioCapture::start(QString path) {
    tearDown();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        throw AudioCaptureError(u"No microphone was found"_s);
    m_path = path;
    m_error.clear();
    m_session = std::make_unique<QMediaCaptureSession>();
    m_input = std::make_unique<QAudioInput>(device);
    m_recorder = std::make_unique<QMediaRecorder>();
    m_session->setAudioInput(m_input.get());
    m_session->setRecorder(m_recorder.get());
    QMediaFormat format(QMediaFormat::MPEG4);
    format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
    m_recorder->setMediaFormat(format);
    m_recorder->setQuality(QMediaRecorder::NormalQuality);
    m_recorder->setOutputLocation(QUrl::fromLocalFile(path));
    connect(m_recorder.get(), &QMediaRecorder::errorOccurred, this,
            [this](QMediaRecorder::Error, const QString& text) {
                m_error = text.isEmpty() ? u"The recording failed"_s : text;
                Q_EMIT ended();
            });
    connect(m_recorder.get(), &QMediaRecorder::recorderStateChanged, this,
            [this](QMediaRecorder::RecorderState state) {
                if (state == QMediaRecorder::StoppedState)
                    Q_EMIT ended();
            });
    m_recorder->record();
    // An error raised during record() becomes an exception here. Its text is copied before
    // tearDown() destroys the recorder.
    if (m_recorder->error() != QMediaRecorder::NoError) {
        const QString text = m_recorder->errorString();
        tearDown();
        throw AudioCaptureError(text.isEmpty() ? u"The microphone could not be opened"_s : text);
    }
    // Nothing is awaited, but co_return makes this a coroutine, so the throws above reach the
    // caller through the task.
    co_return;
}

QCoro::Task<bool> QtAudioCapture::stop() {
    if (!m_recorder)
        co_return false;
    if (m_recorder->recorderState() != QMediaRecorder::StoppedState) {
        // Set up before stop(), which may emit ended() before it returns.
        auto finished = model::signalOrGone(this, &QtAudioCapture::ended);
        m_recorder->stop();
        if (m_recorder && m_recorder->recorderState() != QMediaRecorder::StoppedState && m_error.isEmpty()) {
            // This capture may go (with its recorder) before the file is complete: nothing is left.
            const bool signalled = co_await finished;
            if (!signalled)
                co_return false;
        }
    }
    // A missing file has size 0, so it counts as not written, like an empty one.
    const bool written = m_error.isEmpty() && QFileInfo(m_path).size() > 0;
    tearDown();
    co_return written;
}

void QtAudioCapture::cancel() {
    if (m_recorder)
        m_recorder->stop();
    tearDown();
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

} // namespace tarvik::device

// The module's entry (see AudioModule.h): a new capture, owned by the caller.
extern "C" Q_DECL_EXPORT tarvik::device::AudioCapture* tarvik_make_audio_capture() {
    return new tarvik::device::QtAudioCapture;
}
