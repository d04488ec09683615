#pragma once

#include "api/APIError.h"

#include <QString>

namespace tarvik::services {

// The error of every authentication operation. Its description is the text the sign-in screen and
// the account pages show. Transport failures are not wrapped: operations pass api::TransferError on.
class AuthError final : public api::DescribedError {
  public:
    enum class Kind {
        serverError,
        invalidURL,
        invalidCallback,
        invalidResponse,
        unauthorized,
        keychainError,
        keychainRefused,   // the person turned down the keyring's prompt to unlock it
        keychainNotCreated // there was no keyring, and the person cancelled creating one
    };

    static AuthError serverError(QString message) { return AuthError(Kind::serverError, std::move(message)); }
    static AuthError invalidURL() { return AuthError(Kind::invalidURL, {}); }
    static AuthError invalidCallback() { return AuthError(Kind::invalidCallback, {}); }
    static AuthError invalidResponse() { return AuthError(Kind::invalidResponse, {}); }
    static AuthError unauthorized() { return AuthError(Kind::unauthorized, {}); }
    static AuthError keychainError() { return AuthError(Kind::keychainError, {}); }
    static AuthError keychainRefused() { return AuthError(Kind::keychainRefused, {}); }
    static AuthError keychainNotCreated() { return AuthError(Kind::keychainNotCreated, {}); }

    Kind kind() const { return m_kind; }
    // The text of a serverError (empty for the other kinds).
    const QString& message() const { return m_message; }
    QString errorDescription() const override;

    bool operator==(const AuthError& other) const {
        return m_kind == other.m_kind && m_message == other.m_message;
    }

  private:
    AuthError(Kind kind, QString message)
        : m_kind(kind)
        , m_message(std::move(message)) {}
    Kind m_kind;
    QString m_message;
};

} // namespace tarvik::services
