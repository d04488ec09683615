/*
 * Keeps the signed-in state, restores it at start-up and renews its token. Requests take one path:
 * requestURL() checks the address, makeRequest() sets the headers, send() awaits the transport,
 * and the caller turns the status into a result or an AuthError. The object can be destroyed while
 * a coroutine waits, so code that uses members after a wait tests a QPointer first. A token
 * renewal stays tied to the account id it began with, whichever account is active when the answer
 * arrives.
 */
#include "AuthService.h"

#include "api/APIService.h"
#include "api/URLSafety.h"
#include "model/async/Launch.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/TokenStore.h"

#include <QCoreApplication>
#include <QPointer>

namespace tarvik::services {

namespace {

// Not owned: setShared() only stores the pointer, and nothing here deletes the instance.
AuthService* g_shared = nullptr;

void logLine(model::LogLevel level, const QString& text) {
    model::log({level, QStringLiteral("[AuthService] ") + text, QStringLiteral("AuthService"), {}, {}});
}

} // namespace

AuthService::AuthService(ServerConfig& config, TokenStore& tokens, api::APIService& transport,
                         AuthHooks hooks, model::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_config(config)
    , m_tokens(tokens)
    , m_hooks(std::move(hooks))
    , m_transport(&transport)
    , m_clock(clock) {
    watchApplicationState();
}

// The order matters: both migrations run before the token keys are read, and the memo is filled
// before restoreSignIn() looks tokens up. The sign-in check is launched, not awaited, so a slow
// server does not hold up the start.
QCoro::Task<void> AuthService::start() {
    migrateLegacySignIn();
    m_tokens.migrateAccountTokenKeys();
    const QPointer<AuthService> self(this);
    co_await fillTokenMemo();
    if (!self)
        co_return;
    restoreSignIn();
    if (m_runsStartupCheck)
        model::launch(this, validateStoredSignIn(), QStringLiteral("start-up sign-in check"));
}

QCoro::Task<void> AuthService::fillTokenMemo() {
    QStringList keys;
    if (const auto active = m_config.activeAccountId())
        keys.append(authkeys::tokenKey(*active));
    for (const ServerAccount& account : ServerConfig::storedAccounts(m_tokens.sharedDefaults()))
        keys.append(authkeys::tokenKey(account.id()));
    keys.append(authkeys::tokenKey(ServerConfig::currentServerURL(m_tokens.sharedDefaults())));
    // The active account is usually among the stored ones too. With A active, A and B stored and S
    // as current server, the list A, A, B, S shrinks to A, B, S.
    keys.removeDuplicates();
    co_await m_tokens.prefetch(std::move(keys));
}

AuthService::~AuthService() {
    // Only the installed instance clears the pointer; destroying another one leaves it in place.
    if (g_shared == this)
        g_shared = nullptr;
}

AuthService* AuthService::shared() {
    return g_shared;
}
void AuthService::setShared(AuthService* service) {
    g_shared = service;
}

// --- observable state --------------------------------------------------------------------------

void AuthService::setCurrentUser(const std::optional<model::User>& user) {
    // Compared before the assignment and signalled after it, so a slot reading the property sees
    // the new value. The whole user is compared: a changed user signals even though hasCurrentUser
    // stays true.
    const bool changed = m_currentUser != user;
    m_currentUser = user;
    if (changed)
        Q_EMIT currentUserChanged();
}

void AuthService::setIsAuthenticated(bool value) {
    const bool changed = m_isAuthenticated != value;
    m_isAuthenticated = value;
    if (changed)
        Q_EMIT isAuthenticatedChanged();
}

void AuthService::setIsLoading(bool value) {
    const bool changed = m_isLoading != value;
    m_isLoading = value;
    if (changed)
        Q_EMIT isLoadingChanged();
}

// --- creation ----------------------------------------------------------------------------------

void AuthService::watchApplicationState() {
    // The application object of a windowed program reports when it becomes active; the core library
    // has no such signal, so it is looked up by name and a core-only program simply never resets.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->metaObject()->indexOfSignal("applicationStateChanged(Qt::ApplicationState)") < 0)
        return;
    // Connected by signature text, which is resolved at run time: renaming the slot or changing
    // its parameter breaks this without a compile error.
    QObject::connect(app, SIGNAL(applicationStateChanged(Qt::ApplicationState)), this,
                     SLOT(onApplicationStateChanged(Qt::ApplicationState)));
}

void AuthService::onApplicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive)
        applicationBecameActive();
}

void AuthService::applicationBecameActive() {
    // Emptied before the refill, so that the fill asks the keychain again instead of finding the
    // old entries. The fill runs on its own because a slot cannot await it.
    m_tokens.resetMemo();
    model::launch(this, fillTokenMemo(), QStringLiteral("token memo"));
}

void AuthService::migrateLegacySignIn() {
    model::Settings& app = m_tokens.appDefaults();
    // A flag that was never set counts as not done.
    if (app.flag(authkeys::kLegacyMigrated).value_or(false))
        return;
    app.setFlag(authkeys::kLegacyMigrated, true);
}

// The first pass wants the active account with both a token and a cached user. Otherwise the first
// stored account with a token wins, in stored order, even without a cached user: if A is active
// without a token and B has one, B becomes active. When no account has a token, the state stays
// signed out and the active account is left alone.
void AuthService::restoreSignIn() {
    if (const auto active = m_config.activeAccountId()) {
        if (m_tokens.readToken(authkeys::tokenKey(*active))) {
            if (auto user = m_tokens.loadCachedUser(*active)) {
                setCurrentUser(user);
                setIsAuthenticated(true);
                return;
            }
        }
    }
    // The active account (if any) is not skipped: it can be chosen again, now without a user.
    for (const ServerAccount& account : ServerConfig::storedAccounts(m_tokens.sharedDefaults())) {
        const QString id = account.id();
        if (!m_tokens.readToken(authkeys::tokenKey(id)))
            continue;
        setIsAuthenticated(true);
        setCurrentUser(m_tokens.loadCachedUser(id));
        // Stored as the choice, since refreshToken() takes its account from the configuration.
        m_config.setActiveAccount(id);
        return;
    }
}

// --- tokens --------------------------------------------------------------------------------------

std::optional<QString> AuthService::activeToken() const {
    return m_tokens.activeToken(m_config);
}

QString AuthService::currentServerURL() const {
    return ServerConfig::currentServerURL(m_tokens.sharedDefaults());
}

std::optional<QString> AuthService::currentToken() const {
    return m_tokens.currentToken();
}

// Reduces the outcome of refreshToken() to yes or no for the API client; the reason for a failure
// goes to the log. No member is used after the wait.
QCoro::Task<bool> AuthService::renewSignIn() {
    try {
        co_await refreshToken();
        co_return true;
    } catch (const std::exception& error) {
        logLine(model::LogLevel::warn, QStringLiteral("token refresh failed: ") + api::describeError(error));
        co_return false;
    }
}

QCoro::Task<void> AuthService::refreshToken() {
    const auto active = m_config.activeAccountId();
    if (!active)
        throw AuthError::unauthorized();
    const QString accountId = *active;
    // One flight per account id, made on first use: calls for the same account join, while those
    // for two accounts run independently.
    auto& flight = m_refreshes[accountId];
    if (!flight)
        flight = std::make_unique<model::SharedFlight<void>>();
    // Every caller for this account meanwhile shares the one request; nothing of this object is
    // touched after the wait, which may outlast it.
    // (The closure is named: GCC 12 destroys one built inside a co_await expression twice.)
    auto refresh = [this, accountId] { return refreshAccount(accountId); };
    co_await flight->share(refresh);
}

// Takes the id by value because the coroutine needs it after the wait, when a caller's string
// might be gone.
QCoro::Task<void> AuthService::refreshAccount(QString accountId) {
    const QString key = authkeys::tokenKey(accountId);
    const auto token = m_tokens.readToken(key);
    if (!token)
        throw AuthError::unauthorized();
    // The address comes from the account id, not from the current server, so the token goes to the
    // server it belongs to even after a switch.
    const QUrl url = requestURL(ServerConfig::serverURLOfAccount(accountId), QStringLiteral("/auth/refresh"));
    const QPointer<AuthService> self(this);
    const api::HTTPReply reply = co_await send(makeRequest(url, QByteArrayLiteral("POST"), token, true));
    if (!self) // signed-in state went with this object: nothing is left to update
        throw AuthError::unauthorized();
    // Kept apart from other failures so that callers can tell an ended sign-in from a server
    // fault.
    if (reply.status == 401)
        throw AuthError::unauthorized();
    // A 503 with an empty body gives "Status code: 503"; a body with an "error" text gives that
    // text instead.
    if (reply.status != 200)
        throw AuthError::serverError(
            refusalText(reply.body).value_or(QStringLiteral("Status code: %1").arg(reply.status)));

    // An answer that does not decode throws here, before anything is stored.
    const auto answer = model::sharedJSONDecoder().decode<AuthResponse>(reply.body);
    // The account may have been signed out while the request ran: its answer must not bring the
    // token or the user back.
    if (!m_config.account(accountId))
        throw AuthError::unauthorized();
    m_tokens.saveToken(answer.token, key); // a keychain failure ends here: nothing else changes
    m_tokens.saveCachedUser(answer.user, accountId);
    // Another account became the active one meanwhile: its user stays the current one.
    if (m_config.activeAccountId() != accountId)
        co_return;
    setCurrentUser(answer.user);
    setIsAuthenticated(true);
}

// --- requests ------------------------------------------------------------------------------------

QUrl AuthService::requestURL(const QString& base, const QString& path) {
    // Base and path are joined as plain text, so the path must bring its leading slash. A bad
    // address throws before any request is sent.
    const auto url = api::webURL(base + path);
    if (!url)
        throw AuthError::invalidURL();
    return *url;
}

api::APIRequest AuthService::makeRequest(const QUrl& url, const QByteArray& method,
                                         const std::optional<QString>& token, bool jsonContent) const {
    api::APIRequest request = api::APIService::makeServiceRequest(url, token);
    request.method = method;
    // The renewal and resend requests set this header too, although they have no body.
    if (jsonContent)
        request.setHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
    return request;
}

// After the wait only the local reply is used, so this may resume when the service is already
// gone.
QCoro::Task<api::HTTPReply> AuthService::send(api::APIRequest request) {
    std::optional<api::HTTPReply> reply = co_await m_transport->sendHTTP(std::move(request));
    if (!reply)
        throw AuthError::invalidResponse();
    co_return std::move(*reply);
}

QCoro::Task<model::User> AuthService::fetchMe(QString token, std::optional<QString> serverAddress) {
    // Without an address the token goes to the current server, so a caller holding a token of
    // another server must name that server.
    const QString base = serverAddress ? *serverAddress : currentServerURL();
    const QUrl url = requestURL(base, QStringLiteral("/auth/me"));
    const QPointer<AuthService> self(this);
    const api::HTTPReply reply = co_await send(makeRequest(url, QByteArrayLiteral("GET"), token, false));
    if (!self) // the start-up check may outlast the service: nothing of it is touched
        throw AuthError::invalidResponse();
    if (reply.status == 401 || reply.status == 404)
        throw AuthError::unauthorized();
    if (reply.status != 200)
        throw AuthError::serverError(
            refusalText(reply.body).value_or(QStringLiteral("Server error: %1").arg(reply.status)));

    model::User user;
    // Only decoding failures are converted: the log gets the decoder's detail and the body size,
    // the caller a short fixed text.
    try {
        user = model::sharedJSONDecoder().decode<model::User>(reply.body);
    } catch (const model::DecodingError& error) {
        model::log({model::LogLevel::error,
                    QStringLiteral("Failed to decode user: %1, response data length: %2 bytes")
                        .arg(QString::fromUtf8(error.what()))
                        .arg(reply.body.size()),
                    QStringLiteral("AuthService"),
                    {},
                    {}});
        throw AuthError::serverError(QStringLiteral("Failed to parse user data"));
    }
    // Reached only with a decoded user, whichever server it came from. The hook is optional, and
    // calling an empty std::function would throw.
    if (m_hooks.setDefaultLanguage)
        m_hooks.setDefaultLanguage(user.language);
    co_return user;
}

QCoro::Task<void> AuthService::resendVerification() {
    const QUrl url = requestURL(currentServerURL(), QStringLiteral("/auth/resend-verification"));
    // The active token is read before the wait, and afterwards only the reply is used, so no check
    // for a destroyed service is needed.
    const api::HTTPReply reply =
        co_await send(makeRequest(url, QByteArrayLiteral("POST"), activeToken(), true));
    if (reply.status != 200)
        throw AuthError::serverError(
            refusalText(reply.body).value_or(QStringLiteral("Failed to resend verification email")));
}

// --- share program -------------------------------------------------------------------------------

void AuthService::updateShareCache(const std::vector<ShareOrgCache>& worlds,
                                   const std::vector<ShareSceneCache>& scenes) {
    // Goes to the shared settings, with the service's own clock as the time source.
    sharecache::update(m_tokens.sharedDefaults(), worlds, scenes, m_clock);
}

} // namespace tarvik::services
