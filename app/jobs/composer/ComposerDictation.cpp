// The composer's dictation: the microphone button starts it (behind the AI consent question) and
// ends it, the transcript goes after the text that was there, and a dictation can end in a send.
#include "JobComposerModel.h"

#include "device/media/TranscriptText.h"
#include "device/media/VoiceTranscriptionManager.h"
#include "model/async/Launch.h"

#include <QPointer>

namespace tarvik::jobs::composer {

using namespace Qt::Literals::StringLiterals;

bool JobComposerModel::isRecording() const {
    return m_voice && m_voice->isRecording();
}

bool JobComposerModel::isTranscribing() const {
    return m_voice && m_voice->isTranscribing();
}

QString JobComposerModel::displayedText() const {
    return isRecording() ? m_voiceDraftBase : inputText();
}

device::VoiceTranscriptionManager::TextCallback JobComposerModel::dictatedText() {
    const QPointer<JobComposerModel> self(this);
    return [self](const QString& text) {
        if (self)
            self->setInputText(text);
    };
}

void JobComposerModel::micButtonTapped() {
    if (!m_voice)
        return;
    if (m_voice->isTranscribing()) {
        m_voice->setShowCancelTranscriptionAlert(true);
        return;
    }
    model::launch(this, toggleDictation(), u"dictation"_s);
}

QCoro::Task<void> JobComposerModel::toggleDictation() {
    if (!m_voice)
        co_return;
    if (m_voice->isRecording()) {
        co_await dictationStep();
        co_return;
    }
    // Dictation sends the voice to an outside service: the consent question comes first. The
    // step reads the input when it runs, so a dictation started after the sheet takes the text of
    // that moment as its base.
    const QPointer<JobComposerModel> self(this);
    m_consent->pass(worldConsentFlag(), [self] {
        if (self)
            model::launch(self.data(), self->dictationStep(), u"dictation"_s);
    });
}

QCoro::Task<void> JobComposerModel::dictationStep() {
    const QPointer<JobComposerModel> self(this);
    auto* voice = m_voice.get();
    if (!voice->isRecording())
        m_voiceDraftBase = inputText();
    const QString world = worldId();
    const QString base = m_voiceDraftBase;
    if (voice->live()->isActive()) {
        voice->setIsTranscribing(true);
        auto finish = voice->live()->finish();
        const QString transcript = co_await std::move(finish);
        if (!self)
            co_return;
        voice->setIsTranscribing(false);
        setInputText(device::joinTranscriptText(base, transcript));
    } else if (voice->audioRecorder()->isRecording()) {
        auto stop = voice->stopAndTranscribe(false, world, dictatedText());
        co_await std::move(stop);
    } else {
        auto start = voice->startRecording(world, base, dictatedText());
        co_await std::move(start);
    }
}

QCoro::Task<void> JobComposerModel::finishDictationAndSend() {
    if (!m_voice)
        co_return;
    const QPointer<JobComposerModel> self(this);
    auto* voice = m_voice.get();
    const QString base = displayedText();
    if (voice->live()->isActive()) {
        voice->setIsTranscribing(true);
        auto finish = voice->live()->finish();
        const QString transcript = co_await std::move(finish);
        if (!self)
            co_return;
        voice->setIsTranscribing(false);
        setInputText(device::joinTranscriptText(base, transcript));
        sendAfterDictation();
    } else if (voice->audioRecorder()->isRecording()) {
        auto stop = voice->stopAndTranscribe(true, worldId(), dictatedText(), [self] {
            if (self)
                self->sendAfterDictation();
        });
        co_await std::move(stop);
    }
}

void JobComposerModel::sendAfterDictation() {
    if (inputText().trimmed().isEmpty())
        return;
    if (!snapshot().allAttachmentsUploaded)
        return;
    submit();
}

} // namespace tarvik::jobs::composer
