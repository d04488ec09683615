// Signing in: the e-mail and provider requests, the web sign-in's callback link, the verification
// poll and the start-up check of the restored sign-in. No log line here holds a link, a password or
// a token.

#include "AuthService.h"

#include "api/APIService.h"
#include "api/URLSafety.h"
#include "model/async/Launch.h"
#include "model/core/Log.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/TokenStore.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QUrlQuery>

#include <boost/json.hpp>

#include <algorithm>
#include <array>

namespace tarvik::services {

namespace {

void logLine(model::LogLevel level, const QString& text) {
    model::log({level, QStringLiteral("[AuthService] ") + text, QStringLiteral("AuthService"), {}, {}});
}

QByteArray jsonBody(const boost::json::object& body) {
    return QByteArray::fromStdString(boost::json::serialize(body));
}

void put(boost::json::object& body, std::string_view key, const QString& value) {
    body[key] = value.toStdString();
}

// The account record of a user signed in on `server`.
ServerAccount accountOf(const model::User& user, const QString& server, std::optional<QString> label) {
    ServerAccount account;
    account.url = authkeys::accountURL(server);
    account.userId = user.id;
    // The first value present wins: name, then e-mail, then username. Presence is what counts, so
    // a name that is set but empty is still used.
    account.userName = user.name ? *user.name : user.email ? *user.email : user.username;
    account.userEmail = user.email.value_or(QString());
    account.label = std::move(label);
    return account;
}

// The first query item called `name`: absent when there is none, empty when it has no value.
std::optional<QString> firstItem(const QUrl& url, const QString& name) {
    const QUrlQuery query(url);
    // FullyDecoded turns percent escapes into characters, so "%20" arrives as a space and
    // isLinkToken judges the decoded text.
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

// A token becomes a request header: only visible ASCII, no spaces, no line breaks.
bool isLinkToken(const QString& token) {
    // all_of is true for an empty range, so emptiness needs its own test.
    if (token.isEmpty())
        return false;
    return std::all_of(token.begin(), token.end(),
                       [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

// Sorts a kept exception by rethrowing it, so the pointer must not be null. Other AuthError kinds
// and foreign exceptions give false, which makes validateStoredSignIn keep the account.
bool isUnauthorized(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const AuthError& e) {
        return e.kind() == AuthError::Kind::unauthorized;
    } catch (...) {
        return false;
    }
}

} // namespace

// --- nonces --------------------------------------------------------------------------------------

QString randomNonce() {
    // Eight 32-bit words from the system generator make 32 bytes, so the nonce is 64 hex digits
    // long.
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof(words));
    return QString::fromLatin1(bytes.toHex());
}

// Ties the nonce to one server by hashing "host|nonce" with SHA-256. Scheme, port and path do not
// enter: an address with host LOCALHOST and port 8443 contributes just "localhost|".
QString hashedNonce(const QString& rawNonce, const QString& serverAddress) {
    const QUrl url(serverAddress, QUrl::StrictMode);
    QString host = url.isValid() ? url.host() : QString();
    // A bare "localhost" without a scheme parses as a path and has no host, so the whole text
    // stands in for it.
    if (host.isEmpty())
        host = serverAddress;
    const QByteArray text = (host.toLower() + QLatin1Char('|') + rawNonce).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex());
}

// --- e-mail and provider requests ------------------------------------------------------------------

QCoro::Task<void> AuthService::registerAccount(QString email, QString password, std::optional<QString> name,
                                               std::optional<QString> server) {
    boost::json::object body;
    put(body, "email", email);
    put(body, "password", password);
    // An empty name is left out of the body just like an absent one.
    if (name && !name->isEmpty())
        put(body, "name", *name);
    QList<int> success;
    success << 201;
    co_await postSignIn(server.value_or(currentServerURL()), QStringLiteral("/auth/register"), jsonBody(body),
                        std::move(success));
}

QCoro::Task<void> AuthService::login(QString email, QString password, std::optional<QString> server) {
    boost::json::object body;
    put(body, "email", email);
    put(body, "password", password);
    QList<int> success;
    success << 200;
    co_await postSignIn(server.value_or(currentServerURL()), QStringLiteral("/auth/login"), jsonBody(body),
                        std::move(success));
}

QCoro::Task<void> AuthService::signInWithApple(QByteArray identityToken,
                                               std::optional<AppleNameParts> fullName,
                                               std::optional<QString> email, std::optional<QString> rawNonce,
                                               std::optional<QString> server) {
    // Stateless makes a multi-byte sequence cut off at the end count as an error instead of being
    // held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString tokenText = utf8.decode(identityToken);
    if (utf8.hasError()) {
        setIsLoading(false);
        throw AuthError::serverError(QStringLiteral("Invalid Apple identity token"));
    }
    boost::json::object body;
    put(body, "identityToken", tokenText);
    if (rawNonce)
        put(body, "nonce", *rawNonce);
    if (email)
        put(body, "email", *email);
    // The object is sent only if it has at least one part: a given name alone yields a fullName
    // with just givenName, and two absent parts leave fullName out altogether.
    if (fullName && (fullName->givenName || fullName->familyName)) {
        boost::json::object parts;
        if (fullName->givenName)
            put(parts, "givenName", *fullName->givenName);
        if (fullName->familyName)
            put(parts, "familyName", *fullName->familyName);
        body["fullName"] = std::move(parts);
    }
    QList<int> success;
    // Both statuses are accepted here, while login takes only 200 and registerAccount only 201.
    success << 200 << 201;
    co_await postSignIn(server.value_or(currentServerURL()), QStringLiteral("/auth/apple"), jsonBody(body),
                        std::move(success));
}

// Shared by registerAccount, login and signInWithApple: it sends the body, decodes the answer and
// hands it to adoptSignIn. The loading flag raised here is still up at that hand-over; adoptSignIn
// lowers it when it finishes or when saving the token fails.
QCoro::Task<void> AuthService::postSignIn(QString server, QString path, QByteArray body,
                                          QList<int> successStatuses) {
    setIsLoading(true);
    // The service can be destroyed while the coroutine waits. The guarded pointer then becomes
    // null, and members may be touched only after checking it.
    const QPointer<AuthService> self(this);
    AuthResponse answer;
    try {
        api::APIRequest request = makeRequest(requestURL(server, path), QByteArrayLiteral("POST"), {}, true);
        request.body = std::move(body);
        const api::HTTPReply reply = co_await send(std::move(request));
        if (!successStatuses.contains(reply.status))
            throw AuthError::serverError(
                refusalText(reply.body).value_or(QStringLiteral("Status code: %1").arg(reply.status)));
        answer = model::sharedJSONDecoder().decode<AuthResponse>(reply.body);
    } catch (...) {
        if (self)
            setIsLoading(false);
        throw;
    }
    if (!self)
        co_return;
    co_await adoptSignIn(std::move(answer), std::move(server));
}

QCoro::Task<void> AuthService::adoptSignIn(AuthResponse answer, QString server) {
    // These sign-ins carry no label; completeSignIn is where one may be set.
    const ServerAccount account = accountOf(answer.user, server, std::nullopt);
    const QString id = account.id();
    const QPointer<AuthService> self(this);
    try {
        // The first sign-in on a desktop may have to create or unlock the keyring: its prompt is
        // answered before the sign-in goes on.
        co_await m_tokens.saveSignInToken(answer.token, authkeys::tokenKey(id));
    } catch (...) {
        if (self)
            setIsLoading(false);
        throw;
    }
    if (!self)
        co_return;
    // Nothing is recorded until the token is stored, so a failed or refused keyring write leaves
    // no account entry without its token.
    m_tokens.saveCachedUser(answer.user, id);
    m_config.upsertAccount(account);
    m_tokens.appDefaults().setFlag(authkeys::kHasEverLoggedIn, true);
    setCurrentUser(answer.user);
    // The user is set before the flag, so a listener to the flag already finds the new user in
    // place.
    setIsAuthenticated(true);
    setIsLoading(false);
}

// Asks the server whether the active account's e-mail address is verified; LoginViewModel calls it
// repeatedly while it waits for that. A missing account, a missing token or a failed fetch gives
// false and signs nobody out, so a later call can try again.
QCoro::Task<bool> AuthService::resumeSession() {
    const auto active = m_config.activeAccountId();
    if (!active)
        co_return false;
    const QString id = *active;
    const auto token = m_tokens.readToken(authkeys::tokenKey(id));
    if (!token)
        co_return false;
    const QPointer<AuthService> self(this);
    std::optional<model::User> user;
    try {
        user = co_await fetchMe(*token, ServerConfig::serverURLOfAccount(id));
    } catch (const std::exception&) {
        co_return false;
    }
    if (!self || !m_config.account(id)) // signed out meanwhile: nothing is written back
        co_return false;
    m_tokens.saveCachedUser(*user, id);
    if (m_config.activeAccountId() == id)
        setCurrentUser(user);
    // An answer without the field counts as not verified.
    co_return user->emailVerified.value_or(false);
}

QCoro::Task<std::optional<AppConfig>> AuthService::fetchSignInConfig(QString server) {
    const auto url = api::webURL(server + QStringLiteral("/api/config"));
    if (!url)
        co_return std::nullopt;
    api::APIRequest request = makeRequest(*url, QByteArrayLiteral("GET"), {}, false);
    try {
        const api::HTTPReply reply = co_await send(std::move(request));
        // A body that does not decode ends in the handler below, like a network error. The caller
        // gets nullopt, and LoginViewModel then keeps the flags it had.
        co_return std::optional<AppConfig>(model::sharedJSONDecoder().decode<AppConfig>(reply.body));
    } catch (const std::exception& error) {
        logLine(model::LogLevel::info,
                QStringLiteral("no sign-in configuration: ") + api::describeError(error));
        co_return std::nullopt;
    }
}

// --- web sign-in -----------------------------------------------------------------------------------

void AuthService::beginWebSignIn(std::optional<QString> server) {
    // Starting again replaces the earlier attempt with its server and start time, so at most one
    // is pending.
    m_pendingWebSignIn = PendingWebSignIn{server.value_or(currentServerURL()), m_clock.monotonicNow()};
}

bool AuthService::hasPendingWebSignIn() const {
    if (!m_pendingWebSignIn)
        return false;
    // Monotonic time does not follow changes to the wall clock. An age equal to kWebSignInLifetime
    // has already expired, and a negative age is refused.
    const auto age = m_clock.monotonicNow() - m_pendingWebSignIn->startedAt;
    return age >= model::Clock::Duration::zero() && age < kWebSignInLifetime;
}

QCoro::Task<void> AuthService::handleCallback(QUrl url) {
    // This test comes before the pending attempt is used up, so a malformed link leaves the
    // attempt available.
    if (!url.isValid())
        throw AuthError::invalidCallback();
    // A link must never sign a person into an account they did not ask for: only a web sign-in
    // this program started, recently, and only its first link.
    if (!hasPendingWebSignIn()) {
        m_pendingWebSignIn.reset();
        logLine(model::LogLevel::warn, QStringLiteral("ignored a sign-in link: no web sign-in is pending"));
        co_return;
    }
    const QString server = m_pendingWebSignIn->server;
    // The attempt is used up before the link's content is examined, so an error link or one with
    // an unusable token ends it too. The server is copied out first because the reset destroys it.
    m_pendingWebSignIn.reset();

    const QString path = url.path();
    // The path alone decides that this is an error link; the query only supplies the text, and an
    // absent or empty message gets the fixed one.
    if (path.contains(QStringLiteral("error"))) {
        QString message = firstItem(url, QStringLiteral("message")).value_or(QString());
        if (message.isEmpty())
            message = QStringLiteral("Authentication failed");
        throw AuthError::serverError(message);
    }
    const auto token = firstItem(url, QStringLiteral("token"));
    if (!token || !isLinkToken(*token))
        throw AuthError::invalidCallback();
    co_await completeSignIn(*token, server);
}

// The account's id comes from a record built from the user, who is unknown until fetchMe answers.
// The token is therefore stored first under a key made from the server address and moved to the
// account's own key afterwards.
QCoro::Task<void> AuthService::completeSignIn(QString token, std::optional<QString> server) {
    setIsLoading(true);
    const QString address = server.value_or(currentServerURL());
    const QString serverKey = authkeys::tokenKey(address);
    const QPointer<AuthService> self(this);
    model::User user;
    try {
        co_await m_tokens.saveSignInToken(token, serverKey);
        if (!self)
            co_return;
        user = co_await fetchMe(token, address);
        if (!self)
            co_return;
    } catch (...) {
        // A token the server did not confirm is not kept anywhere.
        if (self) {
            m_tokens.deleteToken(serverKey);
            setIsLoading(false);
        }
        throw;
    }
    std::optional<QString> label;
    if (!authkeys::accountURL(address).isEmpty())
        label = QStringLiteral("Self-hosted");
    const ServerAccount account = accountOf(user, address, label);
    const QString id = account.id();
    try {
        m_tokens.saveToken(token, authkeys::tokenKey(id));
    } catch (...) {
        setIsLoading(false);
        throw;
    }
    m_tokens.saveCachedUser(user, id);
    // The copy under the server key goes only after the one under the account key is written, so
    // the token stays stored throughout the move.
    m_tokens.deleteToken(serverKey);
    m_config.upsertAccount(account);
    m_tokens.appDefaults().setFlag(authkeys::kHasEverLoggedIn, true);
    setCurrentUser(user);
    setIsAuthenticated(true);
    setIsLoading(false);
}

// --- start-up check ------------------------------------------------------------------------------

QCoro::Task<void> AuthService::validateStoredSignIn() {
    const auto active = m_config.activeAccountId();
    if (!active)
        co_return;
    const QString id = *active;
    const auto token = m_tokens.readToken(authkeys::tokenKey(id));
    if (!token)
        co_return;

    const QPointer<AuthService> self(this);
    std::optional<model::User> user;
    std::exception_ptr failure;
    try {
        user = co_await fetchMe(*token, ServerConfig::serverURLOfAccount(id));
    } catch (...) {
        // C++ does not allow co_await inside a catch handler, so the failure is kept and the
        // renewal runs further down.
        failure = std::current_exception();
    }
    if (!self)
        co_return;

    if (user) {
        // Looking the account up again matters because the person may act during the wait; writing
        // now would bring back data that signing out had removed.
        if (!m_config.account(id))
            co_return; // signed out while the check ran: nothing is written back
        m_tokens.saveCachedUser(*user, id);
        if (m_config.activeAccountId() == id) {
            setCurrentUser(user);
            setIsAuthenticated(true);
        }
        if (auto stored = m_config.account(id)) {
            const ServerAccount fresh = accountOf(*user, ServerConfig::serverURLOfAccount(id), stored->label);
            // Only the name and e-mail are copied into the stored record; its other fields keep
            // their values.
            stored->userName = fresh.userName;
            stored->userEmail = fresh.userEmail;
            m_config.updateAccount(*stored);
        }
        co_return;
    }
    // No user means the handler above ran, so failure is set and may be rethrown by
    // isUnauthorized.
    if (!isUnauthorized(failure)) {
        // Offline, a time-out or a server fault says nothing about the sign-in: it stays.
        logLine(model::LogLevel::info,
                QStringLiteral("sign-in kept, the check failed: ") + api::describeError(failure));
        co_return;
    }
    if (m_config.activeAccountId() != id)
        co_return; // another account was chosen meanwhile; renewal would be for that one

    std::exception_ptr refreshFailure;
    try {
        co_await refreshToken();
    } catch (...) {
        refreshFailure = std::current_exception();
    }
    // A successful renewal is enough: the user is not fetched a second time.
    if (!self || !refreshFailure)
        co_return;
    if (!isUnauthorized(refreshFailure)) {
        logLine(model::LogLevel::info,
                QStringLiteral("sign-in kept, renewal failed: ") + api::describeError(refreshFailure));
        co_return;
    }
    logLine(model::LogLevel::info, QStringLiteral("the server refused the stored sign-in: signing out"));
    // The account may have gone during the renewal. Calling signOut then would still clear the
    // store and make the first remaining account active.
    if (m_config.account(id))
        signOut(id);
}

} // namespace tarvik::services
