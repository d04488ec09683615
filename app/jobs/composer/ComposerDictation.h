#pragma once

#include "device/media/VoiceTranscriptionManager.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tarvik::jobs::composer {

// The composer's dictation: the microphone button starts it (behind the AI consent question) and
// ends it, the transcript goes after the text that was there, and a dictation can end in a send.
// It also transcribes an uploaded recording into the text. Without a voice it offers nothing.
// Main thread.
class ComposerDictation : public QObject {
    Q_OBJECT
  public:
    // What dictation reaches of the composer that holds it.
    class Host {
      public:
        virtual ~Host() = default;
        virtual QString draftText() const = 0;
        virtual void setDraftText(const QString& text) = 0;
        // Puts `text` after the composer's text.
        virtual void appendDraftText(const QString& text) = 0;
        // The world the voice is transcribed for.
        virtual QString dictationWorldId() const = 0;
        // Runs `then` once the AI consent question lets the voice leave the composer.
        virtual void passConsent(std::function<void()> then) = 0;
        // Sends the dictated text, unless an attachment is still on its way.
        virtual void sendDictated() = 0;
    };

    // `voice` may be null: the composer offers no dictation.
    ComposerDictation(std::unique_ptr<device::VoiceTranscriptionManager> voice, Host& host);
    ~ComposerDictation() override;

    device::VoiceTranscriptionManager* voice() const { return m_voice.get(); }
    bool isRecording() const { return m_voice && m_voice->isRecording(); }
    bool isTranscribing() const { return m_voice && m_voice->isTranscribing(); }
    // The text as it was when the running dictation started, else the text.
    QString displayedText() const;
    // The microphone: starts dictation (after the consent question) or ends it; while a recording
    // is transcribed it asks whether to cancel instead.
    void micButtonTapped();
    QCoro::Task<void> toggle();
    // The send button while dictating: the transcript goes into the text, then it is sent.
    QCoro::Task<void> finishAndSend();
    // The uploaded audio or movie at `url` is transcribed and the transcript goes after the text.
    void transcribe(const std::optional<QString>& url);

  Q_SIGNALS:
    // Recording or transcribing began or ended.
    void changed();

  private:
    // Starts dictation after the text, or ends the running one.
    QCoro::Task<void> step();
    device::VoiceTranscriptionManager::TextCallback dictatedText();
    // Sends a dictated text: nothing when it is empty.
    void sendAfterDictation();

    std::unique_ptr<device::VoiceTranscriptionManager> m_voice;
    Host& m_host;
    QString m_draftBase;
};

} // namespace tarvik::jobs::composer
