/*
 * Runs dictation as a toggle around the text that stood in the draft when it began. A start passes
 * through the host's consent question and then step(), while a stop goes to step() directly or to
 * finishAndSend() when the text should also be sent. Transcripts come back either as the result of
 * the live session's finish or through callbacks that write to the host's draft. Work that resumes
 * after a wait checks a QPointer, since this object may be gone by then.
 */
#include "ComposerDictation.h"

#include "device/media/TranscriptText.h"
#include "model/async/Launch.h"

#include <QPointer>

namespace tarvik::jobs::composer {

using namespace Qt::Literals::StringLiterals;

ComposerDictation::ComposerDictation(std::unique_ptr<device::VoiceTranscriptionManager> voice, Host& host)
    : m_voice(std::move(voice))
    , m_host(host) {
    if (!m_voice)
        return;
    connect(m_voice.get(), &device::VoiceTranscriptionManager::isRecordingChanged, this,
            &ComposerDictation::changed);
    connect(m_voice.get(), &device::VoiceTranscriptionManager::isTranscribingChanged, this,
            &ComposerDictation::changed);
}

ComposerDictation::~ComposerDictation() = default;

QString ComposerDictation::displayedText() const {
    // While recording, the draft itself may already hold dictated words, so the text from before
    // the start is given instead.
    return isRecording() ? m_draftBase : m_host.draftText();
}

device::VoiceTranscriptionManager::TextCallback ComposerDictation::dictatedText() {
    const QPointer<ComposerDictation> self(this);
    // Replaces the whole draft, so whatever calls this must pass the full text and not just the
    // new words. The QPointer makes a late call do nothing once this object is destroyed.
    return [self](const QString& text) {
        if (self)
            self->m_host.setDraftText(text);
    };
}

void ComposerDictation::micButtonTapped() {
    if (!m_voice)
        return;
    if (m_voice->isTranscribing()) {
        m_voice->setShowCancelTranscriptionAlert(true);
        return;
    }
    model::launch(this, toggle(), u"dictation"_s);
}

QCoro::Task<void> ComposerDictation::toggle() {
    if (!m_voice)
        co_return;
    if (m_voice->isRecording()) {
        co_await step();
        co_return;
    }
    // Dictation sends the voice to an outside service: the consent question comes first. The
    // step reads the text when it runs, so a dictation started after the sheet takes the text of
    // that moment as its base.
    const QPointer<ComposerDictation> self(this);
    // The step runs as a task of its own once the host calls back, so toggle() finishes without
    // waiting for the answer or for the recording to start.
    m_host.passConsent([self] {
        if (self)
            model::launch(self.data(), self->step(), u"dictation"_s);
    });
}

QCoro::Task<void> ComposerDictation::step() {
    const QPointer<ComposerDictation> self(this);
    auto* voice = m_voice.get();
    // The base is taken only on a start. On a stop the draft may already contain dictated words,
    // and taking it again would put them in twice.
    if (!voice->isRecording())
        m_draftBase = m_host.draftText();
    const QString world = m_host.dictationWorldId();
    // A local copy, so the join after the wait uses the base of this dictation even if m_draftBase
    // changes meanwhile.
    const QString base = m_draftBase;
    if (voice->live()->isActive()) {
        voice->setIsTranscribing(true);
        auto finish = voice->live()->finish();
        const QString transcript = co_await std::move(finish);
        // `voice` is owned by this object, so the raw pointer is no longer valid either once
        // `self` is null.
        if (!self)
            co_return;
        voice->setIsTranscribing(false);
        m_host.setDraftText(device::joinTranscriptText(base, transcript));
    } else if (voice->audioRecorder()->isRecording()) {
        auto stop = voice->stopAndTranscribe(false, world, dictatedText());
        co_await std::move(stop);
    } else {
        auto start = voice->startRecording(world, base, dictatedText());
        co_await std::move(start);
    }
}

QCoro::Task<void> ComposerDictation::finishAndSend() {
    if (!m_voice)
        co_return;
    const QPointer<ComposerDictation> self(this);
    auto* voice = m_voice.get();
    // Read before anything stops: once recording ends, displayedText() would return the current
    // draft and no longer the base.
    const QString base = displayedText();
    if (voice->live()->isActive()) {
        voice->setIsTranscribing(true);
        auto finish = voice->live()->finish();
        const QString transcript = co_await std::move(finish);
        if (!self)
            co_return;
        voice->setIsTranscribing(false);
        m_host.setDraftText(device::joinTranscriptText(base, transcript));
        sendAfterDictation();
    } else if (voice->audioRecorder()->isRecording()) {
        // Here the send hangs on the last callback, so nothing is sent unless the voice manager
        // calls it. With neither a live session nor a running recorder, this method does nothing.
        auto stop = voice->stopAndTranscribe(true, m_host.dictationWorldId(), dictatedText(), [self] {
            if (self)
                self->sendAfterDictation();
        });
        co_await std::move(stop);
    }
}

void ComposerDictation::sendAfterDictation() {
    // Whitespace counts as empty: a draft of two spaces and a line break is not sent.
    if (m_host.draftText().trimmed().isEmpty())
        return;
    m_host.sendDictated();
}

void ComposerDictation::transcribe(const std::optional<QString>& url) {
    if (!m_voice)
        return;
    const QPointer<ComposerDictation> self(this);
    model::launch(this,
                  m_voice->transcribeAttachment(url, m_host.dictationWorldId(),
                                                [self](const QString& transcript) {
                                                    // Appends to the draft as it is when the transcript
                                                    // arrives, so text typed during the wait stays.
                                                    if (self)
                                                        self->m_host.appendDraftText(transcript);
                                                }),
                  u"transcribe attachment"_s);
}

} // namespace tarvik::jobs::composer
