/*
 * Turns speech into text for an input field by one of two routes. startRecording() tries the live
 * transcriber and falls back to recording a file; stopAndTranscribe() then either finishes the
 * live transcript or uploads the file and deletes it. m_base carries the text before the dictation
 * from the first call to the second. Each upload has its own cancellation token and generation
 * number, so one that was cancelled or replaced cannot change the state shown. After a wait the
 * coroutines check a QPointer before using the manager, which may be gone by then.
 */
#include "VoiceTranscriptionManager.h"

#include "TranscriptText.h"

#include "api/APIError.h"
#include "api/content/TranscriptionCalls.h"
#include "device/media/AudioModule.h"
#include "model/core/Clock.h"
#include "model/core/DescribedError.h"
#include "model/core/Log.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>

namespace tarvik::device {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kSource = u"VoiceTranscriptionManager"_s;

// Rethrows the stored exception to find its type. DescribedError is caught first so that its own
// description wins over what().
QString describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const model::DescribedError& e) {
        return e.errorDescription();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return u"Unknown error"_s;
}

} // namespace

VoiceTranscriptionManager::VoiceTranscriptionManager(api::APIService& api,
                                                     std::unique_ptr<AudioCapture> capture,
                                                     QString recordings, model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_live(new LiveTranscriber(this))
    , m_recorder(new AudioRecorder(std::move(capture), std::move(recordings), clock, this)) {
    m_tick.setInterval(250);
    connect(&m_tick, &QTimer::timeout, this, &VoiceTranscriptionManager::durationChanged);
    // The tick follows the file recorder alone, because duration() is read from it.
    connect(m_recorder, &AudioRecorder::isRecordingChanged, this, [this] {
        if (m_recorder->isRecording())
            m_tick.start();
        else
            m_tick.stop();
        Q_EMIT isRecordingChanged();
        Q_EMIT durationChanged();
    });
    // isRecording() is true for either source, so the live transcriber's changes are passed on as
    // the same signal.
    connect(m_live, &LiveTranscriber::isActiveChanged, this, &VoiceTranscriptionManager::isRecordingChanged);
    connect(m_live, &LiveTranscriber::levelChanged, this, &VoiceTranscriptionManager::audioLevelChanged);
}

VoiceTranscriptionManager::~VoiceTranscriptionManager() {
    // Tells a pending upload to stop. When its coroutine resumes, it deletes the file, finds the
    // QPointer null and ends without touching the manager.
    if (m_cancel)
        m_cancel->cancel();
}

QString VoiceTranscriptionManager::standardRecordingsFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(u"recordings"_s);
}

std::unique_ptr<VoiceTranscriptionManager> VoiceTranscriptionManager::standard(api::APIService& api,
                                                                               QObject* parent) {
    return std::make_unique<VoiceTranscriptionManager>(
        api, makeSystemAudioCapture(), standardRecordingsFolder(), model::Clock::system(), parent);
}

bool VoiceTranscriptionManager::isRecording() const {
    return m_live->isActive() || m_recorder->isRecording();
}

double VoiceTranscriptionManager::duration() const {
    return m_recorder->duration();
}

QString VoiceTranscriptionManager::durationText() const {
    return formatRecordingDuration(duration());
}

double VoiceTranscriptionManager::audioLevel() const {
    // No level is taken from the file recorder, so this reads 0 while recording to a file.
    return m_live->isActive() ? m_live->level() : 0.0;
}

void VoiceTranscriptionManager::setIsTranscribing(bool value) {
    if (m_isTranscribing == value)
        return;
    m_isTranscribing = value;
    Q_EMIT isTranscribingChanged();
}

void VoiceTranscriptionManager::setUploadProgress(double value) {
    if (m_uploadProgress == value)
        return;
    m_uploadProgress = value;
    Q_EMIT uploadProgressChanged();
}

void VoiceTranscriptionManager::setShowCancelTranscriptionAlert(bool value) {
    if (m_showCancelAlert == value)
        return;
    m_showCancelAlert = value;
    Q_EMIT showCancelTranscriptionAlertChanged();
}

void VoiceTranscriptionManager::setShowTranscriptionErrorAlert(bool value) {
    if (m_showErrorAlert == value)
        return;
    m_showErrorAlert = value;
    Q_EMIT showTranscriptionErrorAlertChanged();
}

void VoiceTranscriptionManager::fail(const QString& text) {
    // The new text is in place before the alert is raised. The same error twice emits no text
    // change but still raises a dismissed alert again.
    if (m_error != text) {
        m_error = text;
        Q_EMIT transcriptionErrorChanged();
    }
    setShowTranscriptionErrorAlert(true);
}

QCoro::Task<void> VoiceTranscriptionManager::startRecording(std::optional<QString> worldId, QString base,
                                                            TextCallback onText) {
    if (isRecording())
        co_return;
    QPointer<VoiceTranscriptionManager> self(this);
    m_base = base;
    // Named, not a temporary inside the co_await: GCC 12 destroys such temporaries twice.
    LiveTranscriber::TextCallback onTranscript = [self, base, onText](const QString& transcript) {
        // The base is put in front of each transcript anew, so every call carries the full text:
        // "Buy" with "milk" gives "Buy milk".
        if (self && onText)
            onText(joinTranscriptText(base, transcript));
    };
    const bool live = co_await m_live->start(worldId, std::move(onTranscript));
    // A true result means the live transcriber took over, so no file is recorded.
    if (!self || live)
        co_return;
    model::logInfo(u"[Voice] Live transcription unavailable ("_s + LiveTranscriber::unavailableReason() +
                       u"), recording to a file"_s,
                   kSource);
    try {
        co_await m_recorder->start();
    } catch (...) {
        const QString why = describe(std::current_exception());
        if (!self)
            co_return;
        model::logError(u"[Voice] Failed to start recording"_s, why, kSource);
        fail(u"Failed to start recording: "_s + why);
    }
}

QCoro::Task<void> VoiceTranscriptionManager::stopAndTranscribe(bool runCompletion,
                                                               std::optional<QString> worldId,
                                                               TextCallback onText, Completion completion) {
    QPointer<VoiceTranscriptionManager> self(this);
    // Copied because a new startRecording() may replace m_base while this call waits for the
    // upload.
    const QString base = m_base;
    if (m_live->isActive()) {
        setIsTranscribing(true);
        // The live route needs no upload, so it touches neither the token nor the generation.
        const QString transcript = co_await m_live->finish();
        if (!self)
            co_return;
        setIsTranscribing(false);
        if (onText)
            onText(joinTranscriptText(base, transcript));
        if (runCompletion && completion)
            completion();
        co_return;
    }
    const std::optional<QString> file = co_await m_recorder->stop();
    if (!self)
        co_return;
    if (!file) {
        model::logError(u"[Voice] Failed to save recording"_s, std::nullopt, kSource);
        fail(u"Failed to save recording"_s);
        co_return;
    }
    // Only one upload counts at a time: an earlier one still running is cancelled before its token
    // is replaced.
    if (m_cancel)
        m_cancel->cancel();
    const model::CancellationToken cancel;
    m_cancel = cancel;
    // From here on, older uploads fail isCurrent(), and their progress and results are dropped.
    const auto generation = m_generation.next();
    setUploadProgress(0);
    setIsTranscribing(true);
    std::function<void(double)> onProgress = [self, generation](double fraction) {
        if (self && self->m_generation.isCurrent(generation))
            self->setUploadProgress(fraction);
    };
    std::optional<QString> transcript;
    std::exception_ptr failure;
    try {
        transcript = co_await api::transcribeAudio(m_api, *file, worldId, std::move(onProgress), cancel);
    } catch (...) {
        // Kept rather than handled here, so the file is deleted after success and failure alike.
        failure = std::current_exception();
    }
    // The recording is not kept once it was sent (or given up).
    QFile::remove(*file);
    // A stale upload leaves without touching state: cancelTranscription() has already reset it, or
    // a newer upload owns m_cancel and isTranscribing.
    if (!self || !m_generation.isCurrent(generation) || cancel.isCancelled())
        co_return;
    m_cancel.reset();
    setIsTranscribing(false);
    if (failure) {
        const QString why = describe(failure);
        model::logError(u"[Voice] Transcription failed"_s, why, kSource);
        fail(why);
        co_return;
    }
    // Shows a full bar even if the last progress report was below 1.
    setUploadProgress(1);
    // The text is delivered first, so completion can act on an input that already holds it.
    if (onText)
        onText(joinTranscriptText(base, *transcript));
    if (runCompletion && completion)
        completion();
}

void VoiceTranscriptionManager::cancelTranscription() {
    // Advanced before cancel(), so a progress call or a resumed upload set off by it is already
    // stale.
    m_generation.next();
    if (m_cancel) {
        m_cancel->cancel();
        m_cancel.reset();
    }
    m_recorder->cancel();
    setIsTranscribing(false);
    setUploadProgress(0);
}

QCoro::Task<void> VoiceTranscriptionManager::transcribeAttachment(std::optional<QString> uploadedUrl,
                                                                  std::optional<QString> worldId,
                                                                  TextCallback completion) {
    if (!uploadedUrl || uploadedUrl->isEmpty()) {
        model::logWarn(u"[Transcribe] No URL for attachment"_s, kSource);
        co_return;
    }
    QPointer<VoiceTranscriptionManager> self(this);
    QString transcript;
    try {
        // This request sets neither isTranscribing nor m_cancel, so it shows no progress and
        // cancelTranscription() does not stop it.
        transcript = co_await api::transcribeURL(m_api, *uploadedUrl, worldId);
    } catch (...) {
        const QString why = describe(std::current_exception());
        if (!self)
            co_return;
        fail(why);
        co_return;
    }
    if (self && completion)
        completion(transcript);
}

} // namespace tarvik::device
