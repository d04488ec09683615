#pragma once

#include "kit/report/ContentReport.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tarvik::kit {

// The report sheet's state: a reason, a note, sending, sent (final) and the failure line. "Send"
// reports through the injected reporter; any failure shows the same line and keeps the reason and
// the note for another try.
class ReportContentModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sceneId READ sceneId WRITE setSceneId NOTIFY changed)
    // The empty text reports the scene itself.
    Q_PROPERTY(QString jobId READ jobIdText WRITE setJobIdText NOTIFY changed)
    Q_PROPERTY(QString subject READ subject WRITE setSubject NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QStringList reasons READ reasons CONSTANT)
    Q_PROPERTY(int reason READ reason WRITE setReason NOTIFY changed)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
    Q_PROPERTY(bool isSending READ isSending NOTIFY changed)
    Q_PROPERTY(bool sent READ sent NOTIFY changed)
    Q_PROPERTY(QString failure READ failure NOTIFY changed)

  public:
    using Reporter = std::function<QCoro::Task<void>(ContentReport)>;
    // "Inappropriate content", "Abusive or harassing", "Spam", "Something else": shown and sent.
    static const QStringList& reasonTexts();
    static QString failureText();

    explicit ReportContentModel(QObject* parent = nullptr);
    // Uses this reporter instead of the installed kit's.
    void setReporter(Reporter reporter) { m_reporter = std::move(reporter); }

    QString sceneId() const { return m_sceneId; }
    void setSceneId(const QString& id);
    std::optional<QString> jobId() const { return m_jobId; }
    QString jobIdText() const { return m_jobId.value_or(QString()); }
    void setJobIdText(const QString& id);
    QString subject() const { return m_subject; }
    void setSubject(const QString& subject);
    QString title() const;
    QStringList reasons() const { return reasonTexts(); }
    int reason() const { return m_reason; }
    void setReason(int reason);
    QString note() const { return m_note; }
    void setNote(const QString& note);
    bool isSending() const { return m_isSending; }
    bool sent() const { return m_sent; }
    QString failure() const { return m_failure.value_or(QString()); }

    Q_INVOKABLE void send();

  Q_SIGNALS:
    void changed();

  private:
    QCoro::Task<void> run(ContentReport report);
    Reporter reporter() const;

    Reporter m_reporter;
    QString m_sceneId;
    std::optional<QString> m_jobId;
    QString m_subject;
    int m_reason = 0;
    QString m_note;
    bool m_isSending = false;
    bool m_sent = false;
    std::optional<QString> m_failure;
};

} // namespace tarvik::kit
