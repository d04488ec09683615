#pragma once

#include "services/auth/AuthService.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

namespace tarvik::services {

// What the platform's Apple sign-in sheet answered: an error, or the credential it handed over.
struct AppleAuthorizationFailure {
    long code = 0;       // the platform's error code
    QString description; // its localized description
};
struct AppleAuthorizationCredential {
    bool isAppleIDCredential = false; // the sheet may hand over other kinds (a saved password)
    std::optional<QByteArray> identityToken;
    std::optional<AppleNameParts> fullName;
    std::optional<QString> email;
};
using AppleAuthorizationResult = std::variant<AppleAuthorizationFailure, AppleAuthorizationCredential>;

// The sheet's error code when the person closed it.
inline constexpr long appleSignInCanceledCode = 1001;

// What the sign-in screen does with the sheet's answer: nothing (the person cancelled), show an
// error, or sign in with the credential and the raw nonce of the request.
struct AppleSignInStep {
    enum class Kind { nothing, showError, signIn };
    Kind kind = Kind::nothing;
    QString error;
    QByteArray identityToken; // raw bytes, as the sheet gave them
    std::optional<AppleNameParts> fullName;
    std::optional<QString> email;
    std::optional<QString> rawNonce;
};

AppleSignInStep appleSignInStep(const AppleAuthorizationResult& result,
                                const std::optional<QString>& rawNonce);

} // namespace tarvik::services
