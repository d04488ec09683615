/*
 * Maps each kind of authentication error to the text a person reads; serverError alone brings its
 * own, the others have fixed wording.
 */
#include "AuthError.h"

namespace tarvik::services {

QString AuthError::errorDescription() const {
    switch (m_kind) {
    case Kind::serverError:
        return m_message; // shown as the server (or the operation) worded it, also when empty
    case Kind::invalidURL:
        return QStringLiteral("Invalid URL");
    case Kind::invalidCallback:
        return QStringLiteral("Invalid OAuth callback");
    case Kind::invalidResponse:
        return QStringLiteral("Invalid response from server");
    case Kind::unauthorized:
        return QStringLiteral("Session expired. Please sign in again.");
    case Kind::keychainError:
        return QStringLiteral("Failed to save credentials");
    case Kind::keychainRefused:
        return QStringLiteral("Sign-in not saved: the keyring stayed locked");
    case Kind::keychainNotCreated:
        return QStringLiteral("Sign-in not saved: no keyring was created");
    }
    // The switch has no default label, so compilers that warn about unhandled enumerators can
    // point out a new kind; this return covers values outside the enum.
    return {};
}

} // namespace tarvik::services
