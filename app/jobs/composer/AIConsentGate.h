#pragma once

#include "settings/profile/AIConsent.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace tarvik::jobs::composer {

// The consent question in front of a message or a dictation leaving the composer. A world may
// switch the question off ("aiConsent" false); otherwise the consent gate answers (its cached flag
// at once, else the server), and when it says no the action is parked and the consent sheet is
// raised. The sheet records the agreement itself; the parked action runs when the sheet closes
// after an agreement. Main thread.
class AIConsentGate : public QObject {
    Q_OBJECT
  public:
    using Action = std::function<void()>;

    explicit AIConsentGate(settings::profile::AIConsent& consent, QObject* parent = nullptr);

    settings::profile::AIConsent& consent() const { return m_consent; }

    // Runs `action` now when no question is needed, else after consent is known, else parks it
    // and raises `asking`. `worldFlag` is the world's "aiConsent" flag, when it has one.
    void pass(std::optional<bool> worldFlag, Action action);

    bool asking() const { return m_asking; }
    bool hasParkedAction() const { return bool(m_parked); }

    // The sheet's agreement is on record; the action runs when the sheet closes.
    void agree();
    // The sheet went away, whichever way: the parked action runs once if the user agreed.
    void finish();

  Q_SIGNALS:
    void askingChanged();

  private:
    QCoro::Task<void> askThenRun(Action action);

    settings::profile::AIConsent& m_consent;
    Action m_parked;
    bool m_asking = false;
    bool m_agreed = false;
};

} // namespace tarvik::jobs::composer
