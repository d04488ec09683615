#pragma once

#include "settings/profile/AIConsent.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tarvik::settings::profile {

// The consent sheet's state: "Agree and continue" records the agreement through the gate and,
// once it is on record, reports `agreed` and then asks the sheet to close; a failure keeps the
// sheet open with its message. "Not now" reports `declined` and closes, even while a save runs
// (that save goes on and still reports `agreed`). Main thread.
class AIConsentSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvik::settings::profile::AIConsent* gate READ gate WRITE setGate NOTIFY gateChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY stateChanged)
    Q_PROPERTY(QString failure READ failure NOTIFY stateChanged)
    Q_PROPERTY(bool hasFailure READ hasFailure NOTIFY stateChanged)

  public:
    static inline const QString kFailure =
        QStringLiteral("Couldn't save that \u2014 check the connection and try again.");

    explicit AIConsentSheetModel(QObject* parent = nullptr);

    AIConsent* gate() const { return m_gate; }
    void setGate(AIConsent* gate);
    bool isSaving() const { return m_saving; }
    QString failure() const { return m_failure.value_or(QString()); }
    bool hasFailure() const { return m_failure.has_value(); }

    // The sheet opens afresh: no message, not saving.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void agree();
    Q_INVOKABLE void notNow();

  Q_SIGNALS:
    void gateChanged();
    void stateChanged();
    void closeRequested();
    void agreed();
    void declined();

  private:
    QCoro::Task<void> recordAgreement();

    QPointer<AIConsent> m_gate;
    bool m_saving = false;
    std::optional<QString> m_failure;
};

} // namespace tarvik::settings::profile
