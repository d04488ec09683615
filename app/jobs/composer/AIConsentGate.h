#pragma once

#include "model/core/Settings.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tarvik::jobs::composer {

// The consent to send the user's words to outside AI services, asked before a message or a
// dictation leaves the composer. A world may switch the question off ("aiConsent" false); a user
// who agreed once is remembered under "aiConsent.v1.<user id>" in the application's settings;
// anyone else is asked once with the consent sheet, and the action waits until the sheet closes.
// Main thread.
class AIConsentGate : public QObject {
    Q_OBJECT
  public:
    using Action = std::function<void()>;
    // Whether consent is on record (the server's answer where one is asked); false asks the user.
    using IsGranted = std::function<QCoro::Task<bool>()>;

    static QString defaultsKey(const QString& userId);

    // `isGranted` unset: only the stored consent counts.
    AIConsentGate(model::Settings& defaults, std::function<std::optional<QString>()> currentUserId,
                  IsGranted isGranted = {}, QObject* parent = nullptr);

    // Runs `action` now when no question is needed, else after consent is known, else parks it
    // and raises `asking`. `worldFlag` is the world's "aiConsent" flag, when it has one.
    void pass(std::optional<bool> worldFlag, Action action);

    bool asking() const { return m_asking; }
    bool hasParkedAction() const { return bool(m_parked); }

    // The sheet's "Agree and continue": records the consent; the action runs when the sheet closes.
    void agree();
    // The sheet went away, whichever way: the parked action runs once if the user agreed.
    void finish();

  Q_SIGNALS:
    void askingChanged();

  private:
    QCoro::Task<void> askThenRun(Action action);
    bool storedConsent() const;

    model::Settings* m_defaults;
    std::function<std::optional<QString>()> m_currentUserId;
    IsGranted m_isGranted;
    Action m_parked;
    bool m_asking = false;
    bool m_agreed = false;
};

} // namespace tarvik::jobs::composer
