/*
 * Turns the sheet's answer into the single step the screen takes next, as a pure function without
 * shared state. A failure is handled first; a credential is passed on only when it is of the Apple
 * kind and carries an identity token.
 */
#include "services/auth/AppleSignInResult.h"

namespace tarvik::services {

AppleSignInStep appleSignInStep(const AppleAuthorizationResult& result,
                                const std::optional<QString>& rawNonce) {
    AppleSignInStep step;
    if (const auto* failure = std::get_if<AppleAuthorizationFailure>(&result)) {
        // A cancel leaves the step at its default kind, nothing, so closing the sheet shows no
        // error.
        if (failure->code != appleSignInCanceledCode) {
            step.kind = AppleSignInStep::Kind::showError;
            step.error = failure->description;
        }
        return step;
    }
    const auto& credential = std::get<AppleAuthorizationCredential>(result);
    if (!credential.isAppleIDCredential || !credential.identityToken) {
        step.kind = AppleSignInStep::Kind::showError;
        step.error = QStringLiteral("Failed to get Apple credential");
        return step;
    }
    step.kind = AppleSignInStep::Kind::signIn;
    step.identityToken = *credential.identityToken;
    step.fullName = credential.fullName;
    step.email = credential.email;
    step.rawNonce = rawNonce;
    return step;
}

} // namespace tarvik::services
