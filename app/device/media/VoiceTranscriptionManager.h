#pragma once

#include "AudioRecorder.h"
#include "LiveTranscriber.h"

#include "model/core/Cancellation.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Clock;
}

namespace tarvik::device {

// Dictation for the composer: records the microphone (live transcription when it can run, else a
// file), uploads the file for transcription with progress, and transcribes uploaded audio
// attachments. Transcripts reach the caller through its text callback only; they are never logged.
// GUI thread.
//
// The composer's use:
//   microphone tapped, not recording:  launch(owner, voice.startRecording(worldId, inputText, setText))
//   microphone tapped while recording: launch(owner, voice.stopAndTranscribe(false, worldId, setText))
//   "Cancel" in the cancel alert:      voice.cancelTranscription()
//   transcribe an audio attachment:    voice.transcribeAttachment(attachment.uploadedUrl, worldId,
//                                                                 appendToInput)
// and it binds `isRecording`, `isTranscribing`, `uploadProgress`, `duration` (formatRecordingDuration),
// `audioLevel` and the two alerts.
class VoiceTranscriptionManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application makes the voice manager")
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    Q_PROPERTY(bool isTranscribing READ isTranscribing WRITE setIsTranscribing NOTIFY isTranscribingChanged)
    Q_PROPERTY(double uploadProgress READ uploadProgress NOTIFY uploadProgressChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY durationChanged)
    Q_PROPERTY(double audioLevel READ audioLevel NOTIFY audioLevelChanged)
    Q_PROPERTY(bool showCancelTranscriptionAlert READ showCancelTranscriptionAlert WRITE
                   setShowCancelTranscriptionAlert NOTIFY showCancelTranscriptionAlertChanged)
    Q_PROPERTY(bool showTranscriptionErrorAlert READ showTranscriptionErrorAlert WRITE
                   setShowTranscriptionErrorAlert NOTIFY showTranscriptionErrorAlertChanged)
    Q_PROPERTY(QString transcriptionError READ transcriptionErrorText NOTIFY transcriptionErrorChanged)
    Q_PROPERTY(tarvik::device::LiveTranscriber* live READ live CONSTANT)
    Q_PROPERTY(tarvik::device::AudioRecorder* audioRecorder READ audioRecorder CONSTANT)

  public:
    using TextCallback = std::function<void(const QString& text)>;
    using Completion = std::function<void()>;

    // `recordings`: the folder dictation files go to (under the cache folder in the program).
    VoiceTranscriptionManager(api::APIService& api, std::unique_ptr<AudioCapture> capture, QString recordings,
                              model::Clock& clock, QObject* parent = nullptr);
    ~VoiceTranscriptionManager() override;

    // The program's recordings folder: "recordings" under the cache folder.
    static QString standardRecordingsFolder();
    // A manager over the system's microphone, the recordings folder and the system clock: what each
    // composer holds.
    static std::unique_ptr<VoiceTranscriptionManager> standard(api::APIService& api,
                                                               QObject* parent = nullptr);

    bool isRecording() const;
    bool isTranscribing() const { return m_isTranscribing; }
    void setIsTranscribing(bool value);
    double uploadProgress() const { return m_uploadProgress; }
    double duration() const;
    QString durationText() const;
    double audioLevel() const;
    bool showCancelTranscriptionAlert() const { return m_showCancelAlert; }
    void setShowCancelTranscriptionAlert(bool value);
    bool showTranscriptionErrorAlert() const { return m_showErrorAlert; }
    void setShowTranscriptionErrorAlert(bool value);
    const std::optional<QString>& transcriptionError() const { return m_error; }
    QString transcriptionErrorText() const { return m_error.value_or(QString()); }
    LiveTranscriber* live() const { return m_live; }
    AudioRecorder* audioRecorder() const { return m_recorder; }

    // Starts dictation after `base` (the input's text). Live transcription is tried first; when it is
    // unavailable the reason is logged and the file recorder starts. A failure to start shows the
    // error alert.
    QCoro::Task<void> startRecording(std::optional<QString> worldId, QString base, TextCallback onText);
    // Stops the file recording and uploads it for transcription ("Failed to save recording" when no
    // file came), then hands base + transcript to `onText`, and calls `completion` when
    // `runCompletion` is set and the transcription succeeded. Failures show the error alert.
    QCoro::Task<void> stopAndTranscribe(bool runCompletion, std::optional<QString> worldId,
                                        TextCallback onText, Completion completion = {});
    // Stops the running upload (its result is dropped) and the recorder.
    Q_INVOKABLE void cancelTranscription();
    // Sends an uploaded audio attachment's address for transcription and hands the transcript to
    // `completion`. Without an address it logs "[Transcribe] No URL for attachment" and does nothing.
    QCoro::Task<void> transcribeAttachment(std::optional<QString> uploadedUrl, std::optional<QString> worldId,
                                           TextCallback completion);

  Q_SIGNALS:
    void isRecordingChanged();
    void isTranscribingChanged();
    void uploadProgressChanged();
    void durationChanged();
    void audioLevelChanged();
    void showCancelTranscriptionAlertChanged();
    void showTranscriptionErrorAlertChanged();
    void transcriptionErrorChanged();

  private:
    void setUploadProgress(double value);
    void fail(const QString& text);

    api::APIService& m_api;
    LiveTranscriber* m_live;
    AudioRecorder* m_recorder;
    QTimer m_tick; // moves `duration` on while recording
    QString m_base;
    bool m_isTranscribing = false;
    double m_uploadProgress = 0;
    bool m_showCancelAlert = false;
    bool m_showErrorAlert = false;
    std::optional<QString> m_error;
    std::optional<model::CancellationToken> m_cancel; // the running upload's
    model::Generation m_generation;
};

} // namespace tarvik::device
