#pragma once

#include "device/consent/ConsentQuestion.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tarvik::model {
class Settings;
}

namespace tarvik::device {

// Whether the agents may use one kind of the person's data or tools on this computer (their
// reminders, calendar or contacts, pictures of their screen, the shell, their files or the browser
// cells). The first call that needs it asks the person in the
// window (the consent sheet follows `asking`); an allowance is kept in the app's settings, a refusal for the
// rest of the run (the next start asks again). Calls made while the question is open all wait for its answer.
// GUI thread.
class PrivacyConsent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the device services")
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)

  public:
    enum class Kind { reminders, calendar, contacts, screen, shell, files, browser };

    PrivacyConsent(Kind kind, model::Settings* settings, QObject* parent = nullptr);
    ~PrivacyConsent() override;

    // "reminders", "calendar", "contacts", "screen", "shell", "files" or "browser".
    QString kind() const;
    // The app settings key of the allowance.
    QString settingsKey() const { return m_question.settingsKey(); }
    bool asking() const { return m_question.asking(); }
    // True when the data may be used; asks first when nobody has answered yet.
    QCoro::Task<bool> request();
    // The person's answer to the open question.
    Q_INVOKABLE void answer(bool allowed);

  Q_SIGNALS:
    void askingChanged();

  private:
    Kind m_kind;
    ConsentQuestion m_question;
};

} // namespace tarvik::device
