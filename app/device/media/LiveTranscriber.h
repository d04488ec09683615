#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tarvik::device {

// Transcription while the person speaks. The server's live transcription stream has no published
// message format that this client could speak, so live transcription never becomes active here:
// `start` reports why and dictation records to a file instead (which the voice manager then uploads).
// GUI thread.
class LiveTranscriber : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The voice manager holds the live transcriber")
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(double level READ level NOTIFY levelChanged)

  public:
    using TextCallback = std::function<void(const QString& transcript)>;

    explicit LiveTranscriber(QObject* parent = nullptr);

    bool isActive() const { return false; }
    // The input level while active (0 to 1); 0 otherwise.
    double level() const { return 0; }

    // Tries to start; false with `unavailableReason` when live transcription cannot run.
    QCoro::Task<bool> start(std::optional<QString> worldId, TextCallback onTranscript);
    static QString unavailableReason();
    // Ends an active transcription and gives its final transcript; "" when none is active.
    QCoro::Task<QString> finish();

  Q_SIGNALS:
    void isActiveChanged();
    void levelChanged();
};

} // namespace tarvik::device
