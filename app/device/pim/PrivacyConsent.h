#pragma once

#include "device/consent/ConsentQuestion.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tarvik::model {
class Settings;
}

namespace tarvik::device {

// Whether the agents may use one kind of the person's data or tools on this computer (their
// reminders, calendar or contacts, pictures of their screen, the shell, their files or the browser
// cells). The first call that needs it asks the person in the window (the consent sheet follows
// `asking`); an allowance is kept in the app's settings, a refusal for the rest of the run (the next
// start asks again). Calls made while the question is open all wait for its answer. A kind kept per
// account (the shell, files and the browser cells, whose agents are the signed-in account's) asks
// and keeps its answer for each account apart, and refuses while none is signed in. GUI thread.
class PrivacyConsent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the device services")
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)

  public:
    enum class Kind { reminders, calendar, contacts, screen, shell, files, browser };
    // The key of the signed-in account (one that settings keys may hold), or nothing when nobody is;
    // an empty key stands for one allowance of the computer.
    using AccountKey = std::function<std::optional<QString>()>;

    // One allowance for the computer.
    PrivacyConsent(Kind kind, model::Settings* settings, QObject* parent = nullptr);
    // One allowance for each account.
    PrivacyConsent(Kind kind, model::Settings* settings, AccountKey account, QObject* parent = nullptr);
    ~PrivacyConsent() override;

    // "reminders", "calendar", "contacts", "screen", "shell", "files" or "browser".
    QString kind() const;
    // The app settings key of the allowance: of the signed-in account for a kind kept per account
    // (empty while nobody is signed in).
    QString settingsKey() const;
    bool asking() const { return m_open.has_value(); }
    // True when the data may be used; asks first when nobody has answered yet.
    QCoro::Task<bool> request();
    // The person's answer to the open question.
    Q_INVOKABLE void answer(bool allowed);

  Q_SIGNALS:
    void askingChanged();

  private:
    // Whose allowance a call asks for now: "" for the computer's one; nothing while no account is
    // signed in.
    std::optional<QString> scope() const;
    QString settingsKeyOf(const QString& scope) const;
    ConsentQuestion& question(const QString& scope);
    void follow();

    Kind m_kind;
    model::Settings* m_settings;
    AccountKey m_account; // empty: one allowance for the computer
    std::map<QString, std::unique_ptr<ConsentQuestion>> m_questions;
    std::optional<QString> m_open; // the scope whose question is open
};

} // namespace tarvik::device
