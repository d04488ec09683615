#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <atomic>
#include <optional>

namespace tarvik::api {

// What the API client needs of the server configuration and of authentication, which live above it.
// The server address and the token are read at the moment each request is built, so an account or
// server switch takes effect with the next request. Reads may come from any thread.
class APIEnvironment {
  public:
    virtual ~APIEnvironment() = default;

    // The active server address as text ("https://host" or "https://host/base"), as configured.
    virtual QString currentServerURL() const = 0;
    // The bearer token of the active account, or nothing when none is stored.
    virtual std::optional<QString> currentToken() const = 0;
    // Renews the active account's token on the main thread. True when currentToken() now gives a
    // renewed token; false (or an exception) when the sign-in cannot be renewed.
    virtual QCoro::Task<bool> renewSignIn() = 0;
};

// Passes every call on to an environment set later: the API client is built before the object that
// answers for it (authentication, which itself sends through the client). Before a target is set
// there is no server, no token and no renewal. Set the target once, before the first request.
class EnvironmentRelay final : public APIEnvironment {
  public:
    void setTarget(APIEnvironment* target) { m_target.store(target); }

    QString currentServerURL() const override {
        const APIEnvironment* target = m_target.load();
        return target ? target->currentServerURL() : QString();
    }
    std::optional<QString> currentToken() const override {
        const APIEnvironment* target = m_target.load();
        return target ? target->currentToken() : std::nullopt;
    }
    QCoro::Task<bool> renewSignIn() override {
        APIEnvironment* target = m_target.load();
        if (!target)
            return notRenewed();
        return target->renewSignIn();
    }

  private:
    static QCoro::Task<bool> notRenewed() { co_return false; }
    std::atomic<APIEnvironment*> m_target{nullptr};
};

} // namespace tarvik::api
