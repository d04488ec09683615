/*
 * Drives the sign-in screen: it holds the typed form and the server choice, works out which page
 * to show, and passes the requests on to AuthService. Providers and the web login go through the
 * browser, after a pending web sign-in has been noted in the service; the e-mail form calls the
 * service directly. A successful registration shows the verification page and starts a repeating
 * check. The check tasks carry a generation number, and raising the shared counter makes the older
 * ones end. The success callback hangs on the account list growing, not on the result of a sign-in
 * task.
 */
#include "LoginViewModel.h"

#include "api/APIError.h"
#include "api/URLSafety.h"
#include "model/async/Launch.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"

#include <QLocale>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

namespace tarvik::services {

// Register mode starts on while kHasEverLoggedIn is unset or false; AuthService sets that flag
// when a sign-in completes. The account count taken here is the baseline from which
// onAccountsChanged tells an added account from a removed one.
LoginViewModel::LoginViewModel(AuthService& auth, ServerConfig& config, LoginEnvironment environment,
                               std::optional<QString> targetServer, std::function<void()> onAuthSuccess,
                               model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_auth(auth)
    , m_config(config)
    , m_environment(std::move(environment))
    , m_targetServer(std::move(targetServer))
    , m_onAuthSuccess(std::move(onAuthSuccess))
    , m_clock(clock)
    // The server the application is set to (the built-in one unless the person chose another), so
    // a configured server is offered again after signing out.
    , m_serverURL(config.activeServerURL().isEmpty() ? ServerConfig::defaultServerURL()
                                                     : config.activeServerURL())
    , m_isRegisterMode(!auth.tokens().appDefaults().flag(authkeys::kHasEverLoggedIn).value_or(false))
    , m_accountCount(config.accounts().size()) {
    // The service's loading flag feeds both busy() and canSubmit(), so both signals have to follow
    // it.
    connect(&m_auth, &AuthService::isLoadingChanged, this, [this] {
        Q_EMIT busyChanged();
        Q_EMIT formChanged();
    });
    connect(&m_config, &ServerConfig::accountsChanged, this, &LoginViewModel::onAccountsChanged);
    // The checks belong to the account that was just created: they end when it signs out or another
    // account becomes the active one, so they never run on for the rest of a session.
    connect(&m_auth, &AuthService::isAuthenticatedChanged, this, [this] {
        if (m_polling && !m_auth.isAuthenticated())
            endPolling();
    });
    connect(&m_config, &ServerConfig::activeAccountIdChanged, this, [this] {
        if (m_polling && m_config.activeAccountId() != m_pollAccount)
            endPolling();
    });
}

LoginViewModel::~LoginViewModel() = default;

// --- state -----------------------------------------------------------------------------------------

bool LoginViewModel::busy() const {
    // Wider than loading(): it also covers the moment in which openSignInURL hands an address to
    // the browser.
    return m_isAuthenticating || m_auth.isLoading();
}

bool LoginViewModel::loading() const {
    return m_auth.isLoading();
}

void LoginViewModel::setError(std::optional<QString> error) {
    // The same text again emits nothing; a repeated error is announced anew only if it was cleared
    // in between, as submitTask and openSignInURL do.
    if (m_error == error)
        return;
    m_error = std::move(error);
    Q_EMIT errorChanged();
}

void LoginViewModel::setAuthenticating(bool value) {
    if (m_isAuthenticating == value)
        return;
    m_isAuthenticating = value;
    Q_EMIT busyChanged();
}

void LoginViewModel::setServerURL(const QString& url) {
    if (m_serverURL == url)
        return;
    m_serverURL = url;
    Q_EMIT serverChanged();
    Q_EMIT contentChanged(); // the fallbacks of unset flags follow the typed address at once
}

bool LoginViewModel::isUnencryptedServer() const {
    // Trimmed because a space typed before the address would otherwise keep the scheme from being
    // recognised.
    const QUrl url(serverInUse().trimmed());
    return url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
}

bool LoginViewModel::isCustomServer() const {
    return serverInUse() != ServerConfig::defaultServerURL();
}

bool LoginViewModel::canResetServer() const {
    // Looks at the editable address alone, whereas isCustomServer asks serverInUse().
    return m_serverURL != ServerConfig::defaultServerURL();
}

QString LoginViewModel::region() const {
    // A function supplied by the environment takes precedence over the system locale;
    // preferredLanguages works the same way.
    if (m_environment.region)
        return m_environment.region();
    return QLocale::territoryToCode(QLocale::system().territory());
}

QStringList LoginViewModel::preferredLanguages() const {
    if (m_environment.preferredLanguages)
        return m_environment.preferredLanguages();
    return QLocale::system().uiLanguages();
}

SignInOptions LoginViewModel::options() const {
    // Worked out afresh on every call, so whatever changes one of these inputs must emit
    // contentChanged for the page and the provider list to follow.
    return signInOptions({m_serverConfig, m_googleEnabled, m_lineEnabled, isCustomServer(),
                          prefersLineFirst(region(), preferredLanguages())});
}

LoginViewModel::Content LoginViewModel::content() const {
    // The order matters: after registering from the e-mail form both flags are set, and the
    // verification page has to win. The form in turn wins over what the server configuration
    // suggests.
    if (m_showVerificationSent)
        return Content::verificationSent;
    if (m_showEmailAuth)
        return Content::emailForm;
    if (options().formOnly)
        return Content::formOnly;
    return Content::options;
}

QString LoginViewModel::page() const {
    switch (content()) {
    case Content::verificationSent:
        return QStringLiteral("verificationSent");
    case Content::emailForm:
        return QStringLiteral("emailForm");
    case Content::formOnly:
        return QStringLiteral("formOnly");
    case Content::options:
        break;
    }
    return QStringLiteral("options");
}

QStringList LoginViewModel::providers() const {
    QStringList keys;
    for (SignInProvider provider : options().providers)
        keys.append(providerKey(provider));
    return keys;
}

void LoginViewModel::setEmail(const QString& value) {
    if (m_email == value)
        return;
    m_email = value;
    Q_EMIT formChanged();
}

void LoginViewModel::setPassword(const QString& value) {
    if (m_password == value)
        return;
    m_password = value;
    Q_EMIT formChanged();
}

void LoginViewModel::setName(const QString& value) {
    if (m_name == value)
        return;
    m_name = value;
    Q_EMIT formChanged();
}

bool LoginViewModel::canSubmit() const {
    // The name is not required, not even in register mode; submitTask leaves an empty one out.
    return !m_auth.isLoading() && !m_email.isEmpty() && !m_password.isEmpty();
}

QString LoginViewModel::verificationMessage() const {
    // The address as typed is drawn as markdown: every character that could make markup of it (a
    // picture to load, a link, raw HTML) is escaped.
    QString address;
    for (const QChar c : m_email) {
        // The backslash is in the set itself, so a typed one cannot cancel the escape that follows
        // it. For example, "a_b*c" becomes "a\_b\*c".
        if (QStringView(u"\\`*_[]<>()!#|~&").contains(c))
            address += u'\\';
        address += c;
    }
    return QStringLiteral("We sent a verification link to **") + address +
           QStringLiteral("**. Please check your inbox and tap the link to verify your account.");
}

// --- configuration and server choice ---------------------------------------------------------------

void LoginViewModel::loadConfig() {
    model::launch(this, loadConfigTask(), QStringLiteral("sign-in configuration"));
}

QCoro::Task<void> LoginViewModel::loadConfigTask() {
    const QPointer<LoginViewModel> self(this);
    const std::optional<AppConfig> config = co_await m_auth.fetchSignInConfig(serverInUse());
    // A failed fetch keeps the earlier configuration and emits nothing.
    if (!self || !config)
        co_return;
    m_serverConfig = config;
    m_googleEnabled = config->googleSignIn;
    m_lineEnabled = config->lineSignIn.value_or(false);
    // Emitted after all three members are set, so a listener that calls options() sees one
    // consistent configuration.
    Q_EMIT contentChanged();
}

void LoginViewModel::openServerField() {
    if (m_showServerField)
        return;
    m_showServerField = true;
    Q_EMIT showServerFieldChanged();
}

void LoginViewModel::resetServer() {
    setServerURL(ServerConfig::defaultServerURL());
}

void LoginViewModel::serverDone() {
    if (m_showServerField) {
        m_showServerField = false;
        Q_EMIT showServerFieldChanged();
    }
    // Loaded even when the field was already closed, since the address may have changed through
    // resetServer.
    loadConfig();
}

void LoginViewModel::applyServerChoice() {
    const QString server = serverInUse();
    m_config.switchServer(server);
    m_config.setServerURL(server);
}

// --- provider sign-in ------------------------------------------------------------------------------

void LoginViewModel::openSignInURL(const QString& providerName, const QString& path, const QString& queryName,
                                   const QString& queryValue) {
    // Only a web address is ever handed to the browser.
    std::optional<QUrl> url = api::webURL(serverInUse() + path);
    // Checked before anything is changed, so an unusable address leaves the configured server and
    // a pending web sign-in as they were.
    if (!url) {
        setError(QStringLiteral("Failed to create %1 sign in URL").arg(providerName));
        return;
    }
    if (!queryName.isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(queryName, queryValue);
        url->setQuery(query);
    }
    // The configured server is switched before the browser opens, and the same serverInUse()
    // address goes to beginWebSignIn, which keeps it for the callback link.
    applyServerChoice();
    setAuthenticating(true);
    setError(std::nullopt);
    // Must come before the browser opens: handleCallback ignores a link while no web sign-in is
    // pending.
    m_auth.beginWebSignIn(serverInUse());
    // An environment without an openURL function counts as a failed opening and gives the same
    // message.
    const bool opened = m_environment.openURL && m_environment.openURL(*url);
    if (!opened)
        setError(QStringLiteral("Failed to open %1 sign in").arg(providerName));
    // The flag covers only the hand-over to the browser. The wait for the link is not shown as
    // busy, so the person can start again after closing the page.
    setAuthenticating(false);
}

// Expects the keys that continueWith compares below; an unknown one does nothing and sets no
// error.
void LoginViewModel::continueWith(const QString& provider) {
    const QString client = QStringLiteral("client");
    const QString ios = QStringLiteral("ios");
    if (provider == QStringLiteral("apple")) {
        // No native provider sheet exists here: the server's web route does the whole sign-in.
        openSignInURL(QStringLiteral("Apple"), QStringLiteral("/auth/apple/signin"),
                      QStringLiteral("returnTo"), QStringLiteral("tarvik://auth/apple-signin"));
    } else if (provider == QStringLiteral("tarvik")) {
        openSignInURL(QStringLiteral("Tarvik"), QStringLiteral("/auth/tarvik/signin"), client, ios);
    } else if (provider == QStringLiteral("line")) {
        openSignInURL(QStringLiteral("LINE"), QStringLiteral("/auth/line/signin"), client, ios);
    } else if (provider == QStringLiteral("google")) {
        openSignInURL(QStringLiteral("Google"), QStringLiteral("/auth/google/signin"), {}, {});
    } else if (provider == QStringLiteral("microsoft")) {
        openSignInURL(QStringLiteral("Microsoft"), QStringLiteral("/auth/microsoft/signin"), client, ios);
    } else if (provider == QStringLiteral("github")) {
        openSignInURL(QStringLiteral("GitHub"), QStringLiteral("/auth/github"), {}, {});
    }
}

void LoginViewModel::continueWithEmail() {
    // Under UI testing the built-in form is shown in place of the web login page, so no browser is
    // needed.
    if (m_environment.uiTesting) {
        m_showEmailAuth = true;
        Q_EMIT contentChanged();
        return;
    }
    openSignInURL(QStringLiteral("Email"), QStringLiteral("/login"), QStringLiteral("client"),
                  QStringLiteral("ios"));
}

// --- e-mail form -----------------------------------------------------------------------------------

void LoginViewModel::back() {
    if (m_showEmailAuth) {
        m_showEmailAuth = false;
        Q_EMIT contentChanged();
    }
    // The error is cleared even when the e-mail form was not open.
    setError(std::nullopt);
}

void LoginViewModel::toggleMode() {
    m_isRegisterMode = !m_isRegisterMode;
    Q_EMIT formChanged();
    setError(std::nullopt);
}

void LoginViewModel::submit() {
    model::launch(this, submitTask(), QStringLiteral("e-mail sign-in"));
}

QCoro::Task<void> LoginViewModel::submitTask() {
    setError(std::nullopt);
    const QPointer<LoginViewModel> self(this);
    // Copied before the wait because toggleMode can change the mode while the request runs, and
    // the outcome must be handled for the mode that was submitted.
    const bool registering = m_isRegisterMode;
    std::optional<QString> failure;
    // Arguments are made before the waits: GCC 12 mishandles temporaries of a conditional
    // expression inside a co_await.
    std::optional<QString> name;
    if (!m_name.isEmpty())
        name = m_name;
    // One copy serves the request, so editing the address during the wait does not affect it.
    const QString server = serverInUse();
    applyServerChoice();
    try {
        if (registering)
            co_await m_auth.registerAccount(m_email, m_password, name, server);
        else
            co_await m_auth.login(m_email, m_password, server);
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    // Checked before the failure is shown, because setError touches members of an object that may
    // be gone.
    if (!self)
        co_return;
    if (failure) {
        setError(failure);
        co_return;
    }
    // A plain login changes no page here; a registration moves on to the verification page.
    if (registering) {
        m_showVerificationSent = true;
        startPolling();
        Q_EMIT contentChanged();
    }
}

void LoginViewModel::forgotPassword() {
    const auto url = api::webURL(serverInUse() + QStringLiteral("/auth/forgot-password"));
    if (url && m_environment.openURL)
        m_environment.openURL(*url);
}

// --- verification ----------------------------------------------------------------------------------

void LoginViewModel::startPolling() {
    // Raising the counter retires an older loop without cancelling it. If a loop holds 5, stopping
    // makes the counter 6 and a restart 7; the old loop wakes, sees 7 and ends.
    const quint64 generation = ++m_pollGeneration;
    m_polling = true;
    // Remembered so that the constructor's handlers can end the checks when another account
    // becomes active. submitTask calls this after registration has stored the account.
    m_pollAccount = m_config.activeAccountId();
    model::launch(this, pollVerification(generation), QStringLiteral("verification check"));
}

void LoginViewModel::stopPolling() {
    ++m_pollGeneration;
    m_polling = false;
    m_pollAccount.reset();
}

void LoginViewModel::endPolling() {
    // stopPolling is silent; this variant also tells the page, for endings that come from a signal
    // or a finished check.
    stopPolling();
    Q_EMIT contentChanged();
}

QCoro::Task<void> LoginViewModel::pollVerification(quint64 generation) {
    const QPointer<LoginViewModel> self(this);
    while (true) {
        co_await m_clock.sleep(kVerificationInterval);
        // The object is tested first, since reading m_pollGeneration needs it alive. The first
        // check comes one full interval after the start.
        if (!self || m_pollGeneration != generation)
            co_return;
        // A check does not hold up the next firing.
        model::launch(this, checkVerification(generation), QStringLiteral("verification check"));
    }
}

// Slow answers can make several checks overlap. The first verified one ends the polling and raises
// the counter, so the others find a different generation and do nothing.
QCoro::Task<void> LoginViewModel::checkVerification(quint64 generation) {
    const QPointer<LoginViewModel> self(this);
    const bool verified = co_await m_auth.resumeSession();
    if (!self || !verified || m_pollGeneration != generation)
        co_return;
    endPolling();
}

void LoginViewModel::resendVerification() {
    model::launch(this, resendTask(), QStringLiteral("verification resend"));
}

QCoro::Task<void> LoginViewModel::resendTask() {
    const QPointer<LoginViewModel> self(this);
    std::optional<QString> failure;
    try {
        co_await m_auth.resendVerification();
    } catch (const std::exception& error) {
        failure = api::describeError(error);
    }
    // Success leaves the shown error untouched; only a failure replaces it.
    if (self && failure)
        setError(failure);
}

void LoginViewModel::backToSignIn() {
    // Both flags are cleared, since otherwise content() would fall back to the e-mail form that
    // was open underneath.
    m_showVerificationSent = false;
    m_showEmailAuth = false;
    stopPolling();
    Q_EMIT contentChanged();
}

// --- accounts --------------------------------------------------------------------------------------

void LoginViewModel::onAccountsChanged() {
    const std::size_t count = m_config.accounts().size();
    const bool added = count > m_accountCount;
    m_accountCount = count;
    // Going from 1 account to 2 calls back; going from 2 to 1 only lowers the baseline, so a later
    // addition is still noticed. Without a target server the callback is never made. It comes
    // last, after the new count is stored, so a change it causes is compared with the right
    // number.
    if (added && m_targetServer && m_onAuthSuccess)
        m_onAuthSuccess();
}

} // namespace tarvik::services
