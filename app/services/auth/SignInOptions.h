#pragma once

#include "model/coding/Record.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tarvik::services {

// The sign-in switches a server publishes at "/api/config". An unset optional flag is not false:
// what it means depends on whether the server is the built-in one (see signInOptions).
struct AppConfig {
    bool googleSignIn = false;
    std::optional<bool> lineSignIn;
    std::optional<bool> tarvikSignIn;
    std::optional<bool> appleSignIn;
    std::optional<bool> microsoftSignIn;
    std::optional<bool> githubSignIn;
    std::optional<bool> emailSignIn;
    std::optional<bool> passwordSignIn;

    TK_RECORD(AppConfig, TK_FIELD(googleSignIn, required), TK_FIELD(lineSignIn, optional),
              TK_FIELD(tarvikSignIn, optional), TK_FIELD(appleSignIn, optional),
              TK_FIELD(microsoftSignIn, optional), TK_FIELD(githubSignIn, optional),
              TK_FIELD(emailSignIn, optional), TK_FIELD(passwordSignIn, optional))
};

// One sign-in button of the list.
enum class SignInProvider { apple, tarvik, line, google, microsoft, github };

// What the sign-in screen offers for a configuration.
struct SignInOptions {
    // The provider buttons, in the order shown.
    std::vector<SignInProvider> providers;
    // The "or" line under the providers.
    bool divider = false;
    // "Continue with Email" (the server's own e-mail page) closes the list.
    bool emailButton = false;
    // The e-mail and password form closes the list.
    bool inlineForm = false;
    // Nothing is offered but the e-mail and password form, in place of the whole list.
    bool formOnly = false;

    bool operator==(const SignInOptions&) const = default;
};

struct SignInInputs {
    std::optional<AppConfig> config; // the last configuration that loaded
    bool googleEnabled = false;      // from that configuration's googleSignIn
    bool lineEnabled = false;        // true only when its lineSignIn is true
    bool customServer = false;       // the server in use is not the built-in one (text comparison)
    bool lineFirst = false;          // prefersLineFirst()
};

SignInOptions signInOptions(const SignInInputs& in);

// LINE is offered right after the first providers in Thailand, or to people whose first
// preferred language is Thai.
bool prefersLineFirst(const QString& region, const QStringList& preferredLanguages);

// "apple", "tarvik", ... as the screen names the buttons.
QString providerKey(SignInProvider provider);

} // namespace tarvik::services
