#pragma once

#include "api/APIEnvironment.h"
#include "api/APIRequest.h"
#include "model/async/SharedFlight.h"
#include "model/core/Clock.h"
#include "model/workspace/User.h"
#include "services/auth/AuthError.h"
#include "services/auth/AuthRecords.h"
#include "services/auth/ShareCaches.h"
#include "services/auth/SignInOptions.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <boost/json/fwd.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tarvik::api {
class APIService;
} // namespace tarvik::api

namespace tarvik::services {

class ServerConfig;
class TokenStore;

// The name parts of a provider credential.
struct AppleNameParts {
    std::optional<QString> givenName;
    std::optional<QString> familyName;
};

// 32 random bytes of the system's secure generator as 64 lower-case hex digits.
QString randomNonce();
// SHA-256 of "<host of serverAddress, lower-cased>|<raw nonce>" as 64 lower-case hex digits; the
// whole address, lower-cased, stands in for a host it does not have.
QString hashedNonce(const QString& rawNonce, const QString& serverAddress);
// How long a web sign-in started here waits for its callback link.
inline constexpr std::chrono::minutes kWebSignInLifetime{15};

// What sign-out and the user fetch reach in parts of the application above this library. Each may
// be left empty; sign-out then skips that step.
struct AuthHooks {
    // Empties the data store (scene states, world lists, pending work) and starts a new revision.
    std::function<void()> clearStore;
    // Removes every file of the disk cache.
    std::function<QCoro::Task<void>()> clearDiskCache;
    // Loads the worlds of the now active account again, from the server.
    std::function<QCoro::Task<void>()> reloadWorlds;
    // Drops the navigation routes waiting to be shown.
    std::function<void()> clearPendingRoutes;
    // Drops what the window holds for the account that signed out, at every sign-out, beside the
    // store.
    std::function<void()> clearWindowState;
    // The page translation language of the fetched user (nothing clears the stored default).
    std::function<void(const std::optional<QString>&)> setDefaultLanguage;
};

// The signed-in state of the application: the user of the active account, whether any account is
// signed in and whether a sign-in request runs. One instance for the run, on the main thread, which
// also gives the API client its server address, token and sign-in renewal.
//
// Accounts: an account id is "<account url>|<user id>", the account url being empty for the
// built-in default server and the server address otherwise. Tokens live in the TokenStore under
// authkeys::tokenKey(account id), cached users under authkeys::userKey(account id).
//
// Requests of this class carry only "Content-Type" and, where a token is used, "Authorization", use
// a 60 s time-out and get no automatic renewal.
class AuthService final : public QObject, public api::APIEnvironment {
    Q_OBJECT
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY isAuthenticatedChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasCurrentUser READ hasCurrentUser NOTIFY currentUserChanged)

  public:
    // Creation touches neither the keychain nor the network; start() does the rest. `transport`
    // sends the requests (the application's API client, whose environment this object usually is).
    AuthService(ServerConfig& config, TokenStore& tokens, api::APIService& transport, AuthHooks hooks = {},
                model::Clock& clock = model::Clock::system(), QObject* parent = nullptr);
    ~AuthService() override;

    // Start-up, awaited before the first window shows: runs the migrations, reads the token of
    // every stored account on a worker (the keychain may take seconds, the GUI thread never waits
    // on it) and restores the sign-in of the previous run from those tokens and the cached users.
    // From then on the token memo is kept filled: after it is emptied (the application became
    // active) it is read again on a worker.
    QCoro::Task<void> start();

    // The instance the application installed (nullptr before).
    static AuthService* shared();
    static void setShared(AuthService* service);

    void setHooks(AuthHooks hooks) { m_hooks = std::move(hooks); }
    const AuthHooks& hooks() const { return m_hooks; }
    ServerConfig& config() const { return m_config; }
    TokenStore& tokens() const { return m_tokens; }

    // --- observable state -----------------------------------------------------------------------
    const std::optional<model::User>& currentUser() const { return m_currentUser; }
    bool hasCurrentUser() const { return m_currentUser.has_value(); }
    bool isAuthenticated() const { return m_isAuthenticated; }
    bool isLoading() const { return m_isLoading; }
    // Each stores the value and signals only when it changed.
    void setCurrentUser(const std::optional<model::User>& user);
    void setIsAuthenticated(bool value);
    void setIsLoading(bool value);

    // --- token lookups --------------------------------------------------------------------------
    // The token of the active account, else of the current server.
    std::optional<QString> activeToken() const;

    // --- migrations (run by creation) -----------------------------------------------------------
    // The single-server sign-in of older versions. No earlier version of this program kept one, so
    // this only marks the move as done.
    void migrateLegacySignIn();

    // --- sign-in --------------------------------------------------------------------------------
    // The sign-in requests go to `server` (the current server when none). Success stores the token
    // and the cached user, adds or replaces the account, makes it (and so its server) the active
    // one and signs in; a failure changes nothing but `isLoading`.
    //
    // POST "/auth/register" (success is 201 only). An empty name is not sent.
    QCoro::Task<void> registerAccount(QString email, QString password,
                                      std::optional<QString> name = std::nullopt,
                                      std::optional<QString> server = std::nullopt);
    // POST "/auth/login" (success is 200 only).
    QCoro::Task<void> login(QString email, QString password, std::optional<QString> server = std::nullopt);
    // POST "/auth/apple" with the identity token of the provider's credential (200 or 201).
    QCoro::Task<void> signInWithApple(QByteArray identityToken, std::optional<AppleNameParts> fullName,
                                      std::optional<QString> email, std::optional<QString> rawNonce,
                                      std::optional<QString> server = std::nullopt);
    // Fetches the active account's user again; true once its e-mail address is verified. Never throws.
    QCoro::Task<bool> resumeSession();

    // Web sign-in. begin() remembers that this program sent the person to `server`'s sign-in pages
    // (the current server when none); only then, for 15 minutes and once, does a callback link
    // count. handleCallback() takes the link of the scheme handler: an error link fails with the
    // server's message, a token link completes the sign-in on the pending server. A link while no
    // web sign-in of ours is pending is ignored (logged without the link).
    void beginWebSignIn(std::optional<QString> server = std::nullopt);
    bool hasPendingWebSignIn() const;
    // Forgets the pending web sign-in: its callback link no longer counts.
    void cancelWebSignIn() { m_pendingWebSignIn.reset(); }
    QCoro::Task<void> handleCallback(QUrl url);
    // Stores the token, fetches the user and adds the account on `server` (the current server when
    // none), making it the active one.
    QCoro::Task<void> completeSignIn(QString token, std::optional<QString> server = std::nullopt);

    // The start-up check of the restored sign-in, run once by start(). Signs the active account out
    // only when its server says the sign-in is no longer valid (and renewal is refused too);
    // offline, time-outs and other failures keep the account and its token. Never throws.
    QCoro::Task<void> validateStoredSignIn();
    // Whether start() launches the check (tests of other behaviour turn it off).
    void setRunsStartupCheck(bool value) { m_runsStartupCheck = value; }

    // GET "/api/config" of `server`, without a token, read whatever the status: nothing when it
    // cannot be fetched or does not read as a configuration.
    QCoro::Task<std::optional<AppConfig>> fetchSignInConfig(QString server);

    // --- server calls ---------------------------------------------------------------------------
    // GET "/auth/me" on `serverAddress` (the current server when none) with `token`. 401 and 404 are
    // unauthorized; an undecodable user is serverError "Failed to parse user data".
    QCoro::Task<model::User> fetchMe(QString token, std::optional<QString> serverAddress = std::nullopt);
    // POST "/auth/resend-verification" on the current server, with the active token when there is one.
    QCoro::Task<void> resendVerification();
    // Exchanges the active account's token for a new one (POST "/auth/refresh"). Concurrent calls
    // for the same account share one request and its outcome.
    QCoro::Task<void> refreshToken();

    // --- profile --------------------------------------------------------------------------------
    QCoro::Task<model::User> fetchUserForAccount(QString accountId);
    // PATCH "/auth/me" of the account with `fields`, then fetches the user again.
    QCoro::Task<model::User> patchMe(boost::json::object fields, QString accountId);
    QCoro::Task<std::optional<QString>> updateRules(QString rules, QString accountId);
    QCoro::Task<QString> updateUsername(QString handle, QString accountId);
    // DELETE "/auth/me" of the active account; signs it out on 200 or 204.
    QCoro::Task<void> deleteAccount();

    // --- sign-out (never fails, never waits) ----------------------------------------------------
    void signOut(const QString& accountId);
    void signOutAll();

    // --- share program --------------------------------------------------------------------------
    void updateShareCache(const std::vector<ShareOrgCache>& worlds,
                          const std::vector<ShareSceneCache>& scenes);

    // --- api::APIEnvironment --------------------------------------------------------------------
    QString currentServerURL() const override;
    std::optional<QString> currentToken() const override;
    QCoro::Task<bool> renewSignIn() override;

  public Q_SLOTS:
    // Other programs may have changed keychain items meanwhile: the next read of every token asks
    // the keychain again.
    void applicationBecameActive();

  Q_SIGNALS:
    void currentUserChanged();
    void isAuthenticatedChanged();
    void isLoadingChanged();

  private Q_SLOTS:
    void onApplicationStateChanged(Qt::ApplicationState state);

  private:
    void watchApplicationState();
    void restoreSignIn();
    // The shared end of the three sign-in requests.
    QCoro::Task<void> postSignIn(QString server, QString path, QByteArray body, QList<int> successStatuses);
    QCoro::Task<void> adoptSignIn(AuthResponse answer, QString server);
    // Reads the token of every stored account (and of the current server) into the memo, on a worker.
    QCoro::Task<void> fillTokenMemo();
    QCoro::Task<void> refreshAccount(QString accountId);
    // The first steps of the profile calls: the account's token, or unauthorized.
    std::optional<QString> accountToken(const QString& accountId) const;
    // The last steps: cache the user and show it when the account is the active one.
    model::User adoptFetchedUser(const model::User& user, const QString& accountId);
    // `base` + `path` as an http(s) URL, or invalidURL.
    static QUrl requestURL(const QString& base, const QString& path);
    api::APIRequest makeRequest(const QUrl& url, const QByteArray& method,
                                const std::optional<QString>& token, bool jsonContent) const;
    // Sends on the transport; an answer that is not HTTP is invalidResponse, transport failures pass.
    QCoro::Task<api::HTTPReply> send(api::APIRequest request);

    // Sign-out steps.
    void unregisterPushToken(const QString& accountId);
    // The account's token, cached user and, unless an account outside `leaving` uses its server, its
    // server's share targets. Its composer drafts stay.
    void forgetAccountData(const QString& accountId, const QSet<QString>& leaving);
    void clearNavigationState();
    void startDiskCacheClearing();

    ServerConfig& m_config;
    TokenStore& m_tokens;
    AuthHooks m_hooks;
    api::APIService* m_transport;
    model::Clock& m_clock;

    std::optional<model::User> m_currentUser;
    bool m_isAuthenticated = false;
    bool m_isLoading = false;

    std::map<QString, std::unique_ptr<model::SharedFlight<void>>> m_refreshes; // by account id

    struct PendingWebSignIn {
        QString server;
        model::Clock::Duration startedAt;
    };
    std::optional<PendingWebSignIn> m_pendingWebSignIn;
    bool m_runsStartupCheck = true;
};

} // namespace tarvik::services
