#include "AIConsentGate.h"

#include "model/async/Launch.h"

namespace tarvik::jobs::composer {

using namespace Qt::Literals::StringLiterals;

QString AIConsentGate::defaultsKey(const QString& userId) {
    return u"aiConsent.v1."_s + userId;
}

AIConsentGate::AIConsentGate(model::Settings& defaults, std::function<std::optional<QString>()> currentUserId,
                             IsGranted isGranted, QObject* parent)
    : QObject(parent)
    , m_defaults(&defaults)
    , m_currentUserId(std::move(currentUserId))
    , m_isGranted(std::move(isGranted)) {}

bool AIConsentGate::storedConsent() const {
    const auto user = m_currentUserId ? m_currentUserId() : std::nullopt;
    return user && m_defaults->flag(defaultsKey(*user)).value_or(false);
}

void AIConsentGate::pass(std::optional<bool> worldFlag, Action action) {
    if (worldFlag == false || storedConsent()) {
        action();
        return;
    }
    model::launch(this, askThenRun(std::move(action)), u"consent"_s);
}

QCoro::Task<void> AIConsentGate::askThenRun(Action action) {
    bool granted = false;
    if (m_isGranted) {
        auto check = m_isGranted();
        granted = co_await std::move(check);
    } else {
        granted = storedConsent();
    }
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
    if (const auto user = m_currentUserId ? m_currentUserId() : std::nullopt)
        m_defaults->setFlag(defaultsKey(*user), true);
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
