// How the scene's stream reads its lines: every event that says the scene moved restarts one
// trailing debounce, after which the owner reloads the scene. Payloads are never applied.
#include "SceneSSEEvent.h"
#include "SceneStreamService.h"

#include "model/coding/DecodingError.h"
#include "model/core/Log.h"

namespace tarvik::services::live {

namespace {

constexpr qsizetype kLoggedPayloadChars = 500;

// The first `count` characters, never ending inside a surrogate pair.
QString firstCharacters(const QString& text, qsizetype count) {
    if (text.size() <= count)
        return text;
    QString cut = text.left(count);
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

} // namespace

void SceneStreamService::readEvent(const QByteArray& line) {
    static const QByteArray prefix = QByteArrayLiteral("data: ");
    if (!line.startsWith(prefix))
        return;
    const QByteArray payload = line.mid(prefix.size());
    try {
        handleEventType(SceneSSEEvent::fromJSON(payload).type);
    } catch (const model::DecodingError& error) {
        model::logWarn(QStringLiteral("[SceneStream] SSE decode error: ") + QString::fromUtf8(error.what()) +
                           QStringLiteral(" — raw JSON (first 500 chars): ") +
                           firstCharacters(QString::fromUtf8(payload), kLoggedPayloadChars),
                       QStringLiteral("SceneStream"));
    }
}

void SceneStreamService::handleEventType(const QString& type) {
    if (type != u"pulse" && type != u"delta" && type != u"snapshot")
        return;
    const quint64 pulse = ++m_pulse;
    m_pulsePending = true;
    firePulse(pulse);
}

QCoro::Task<void> SceneStreamService::firePulse(quint64 pulse) {
    const auto alive = m_alive;
    model::Clock& clock = *m_clock;
    co_await clock.sleep(pulseDebounce);
    if (!*alive || pulse != m_pulse)
        co_return;
    m_pulsePending = false;
    model::logDebug(QStringLiteral("[SceneStream] pulse → loadScene (debounced)"),
                    QStringLiteral("SceneStream"));
    if (m_onPulse)
        m_onPulse();
}

} // namespace tarvik::services::live
