#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QUrl>

#include <functional>
#include <optional>

namespace tarvik::api {
class APIService;
}
namespace tarvik::model {
class Settings;
}
namespace tarvik::services {
class AuthService;
}

namespace tarvik::settings::profile {

// The cache key of one account's answer: "aiConsent.v1." followed by the account's 12-hex key, so
// two accounts with the same user id on two servers keep two answers.
QString aiConsentDefaultsKey(const QString& accountId);

// Whether the signed-in user agreed that jobs may send their words to outside AI services: first
// from the flag cached in the application's settings, else from the server ("/api/me/ai-consent").
// Only true is ever cached; signing out leaves the flag. Main thread.
class AIConsent : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the program")
  public:
    AIConsent(api::APIService& api, services::AuthService& auth, model::Settings& appDefaults,
              QObject* parent = nullptr);

    // The account of the signed-in user (none signed in: nothing).
    std::optional<QString> signedInAccountId() const;
    // aiConsentDefaultsKey of that account.
    std::optional<QString> cacheKey() const;
    // The cached answer of the signed-in user, without a request.
    bool cached() const;
    // Cached true answers at once; otherwise asks the server. Every failure reads as false.
    QCoro::Task<bool> isGranted();
    // POSTs the agreement; on success caches it for the user signed in by then. Throws the
    // request's error.
    QCoro::Task<void> record();
    // The request behind both: "GET" or "POST" with only the bearer header and 10 s in all; a
    // status outside 2xx or a body without a boolean "current" fails.
    QCoro::Task<bool> send(QByteArray method);

    // "/privacy" on the built-in server, whichever server is active.
    static QUrl privacyPolicyURL();
    // Opens the privacy page through the program's opener (none set: nothing opens).
    void setOpener(std::function<void(const QUrl&)> open) { m_open = std::move(open); }
    Q_INVOKABLE void openPrivacyPolicy() const;

  private:
    void remember();

    api::APIService& m_api;
    services::AuthService& m_auth;
    model::Settings& m_defaults;
    std::function<void(const QUrl&)> m_open;
};

} // namespace tarvik::settings::profile
