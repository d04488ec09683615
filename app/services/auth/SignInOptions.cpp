/*
 * Turns a server's sign-in switches into the buttons and form the screen shows. Optional flags
 * left unset first get a fallback; the resolved flags then decide between a form on its own and a
 * list of providers closed by an e-mail button or a form. No state is kept, so the result depends
 * on the arguments alone.
 */
#include "SignInOptions.h"

namespace tarvik::services {

namespace {

// A flag of the configuration when the server set it, else the built-in server's answer.
bool flagOr(const std::optional<AppConfig>& config, std::optional<bool> AppConfig::*flag, bool fallback) {
    if (config && (*config).*flag)
        return *((*config).*flag);
    return fallback;
}

} // namespace

SignInOptions signInOptions(const SignInInputs& in) {
    const bool builtIn = !in.customServer;
    // With no config and google and line off, the built-in server gets apple, microsoft, github, a
    // divider and the e-mail button, while a custom server resolves to no option and takes the
    // formOnly branch.
    const bool apple = flagOr(in.config, &AppConfig::appleSignIn, builtIn);
    const bool tarvik = flagOr(in.config, &AppConfig::tarvikSignIn, false);
    const bool google = in.googleEnabled;
    const bool line = in.lineEnabled;
    const bool microsoft = flagOr(in.config, &AppConfig::microsoftSignIn, builtIn);
    const bool github = flagOr(in.config, &AppConfig::githubSignIn, builtIn);
    const bool anyProvider = apple || tarvik || google || line || microsoft || github;
    const bool emailButton = flagOr(in.config, &AppConfig::emailSignIn, builtIn);
    const bool passwordForm = !emailButton && flagOr(in.config, &AppConfig::passwordSignIn, true);

    SignInOptions out;
    if (!anyProvider && !emailButton) {
        out.formOnly = true;
        return out;
    }
    auto add = [&out](bool shown, SignInProvider provider) {
        if (shown)
            out.providers.push_back(provider);
    };
    add(apple, SignInProvider::apple);
    add(tarvik, SignInProvider::tarvik);
    // line has two possible places; the opposite lineFirst tests let at most one of the two calls
    // add it.
    add(line && in.lineFirst, SignInProvider::line);
    add(google, SignInProvider::google);
    add(microsoft, SignInProvider::microsoft);
    add(github, SignInProvider::github);
    add(line && !in.lineFirst, SignInProvider::line);
    out.divider = anyProvider && (emailButton || passwordForm);
    out.emailButton = emailButton;
    out.inlineForm = !emailButton && passwordForm;
    return out;
}

bool prefersLineFirst(const QString& region, const QStringList& preferredLanguages) {
    if (region == QStringLiteral("TH"))
        return true;
    // Only the first language counts, by prefix: "th-TH" matches, the list "en", "th" does not.
    // The isEmpty test comes first because front() needs an element.
    return !preferredLanguages.isEmpty() && preferredLanguages.front().startsWith(QStringLiteral("th"));
}

QString providerKey(SignInProvider provider) {
    switch (provider) {
    case SignInProvider::apple:
        return QStringLiteral("apple");
    case SignInProvider::tarvik:
        return QStringLiteral("tarvik");
    case SignInProvider::line:
        return QStringLiteral("line");
    case SignInProvider::google:
        return QStringLiteral("google");
    case SignInProvider::microsoft:
        return QStringLiteral("microsoft");
    case SignInProvider::github:
        return QStringLiteral("github");
    }
    return {};
}

} // namespace tarvik::services
