#include "AIConsentGate.h"

#include "model/async/Launch.h"

#include <QPointer>

namespace tarvik::jobs::composer {

using namespace Qt::Literals::StringLiterals;

AIConsentGate::AIConsentGate(settings::profile::AIConsent& consent, QObject* parent)
    : QObject(parent)
    , m_consent(consent) {}

void AIConsentGate::pass(std::optional<bool> worldFlag, Action action) {
    if (worldFlag == false || m_consent.cached()) {
        action();
        return;
    }
    model::launch(this, askThenRun(std::move(action)), u"consent"_s);
}

QCoro::Task<void> AIConsentGate::askThenRun(Action action) {
    QPointer<AIConsentGate> self(this);
    const bool granted = co_await m_consent.isGranted();
    if (!self)
        co_return;
    if (granted) {
        action();
        co_return;
    }
    m_parked = std::move(action);
    if (!m_asking) {
        m_asking = true;
        Q_EMIT askingChanged();
    }
}

void AIConsentGate::agree() {
    if (m_asking)
        m_agreed = true;
}

void AIConsentGate::finish() {
    Action action = m_agreed ? std::move(m_parked) : Action{};
    m_parked = {};
    m_agreed = false;
    if (m_asking) {
        m_asking = false;
        Q_EMIT askingChanged();
    }
    if (action)
        action();
}

} // namespace tarvik::jobs::composer
