/*
 * Registers the development server's sign-in, account and profile routes. Two kinds of account
 * exist: the seeded user, whose tokens carry no account name, and the accounts in Registry, whose
 * tokens are issued under their user id. The "/auth/me" handlers first check the bearer token with
 * TokenAuth, then look up its account; when no registry entry is found, they serve the seeded
 * user. The Registry lives in memory, is shared among the handlers and has its own mutex, separate
 * from the one inside TokenAuth.
 */
#include "DevRoutes.h"
#include "DevServer.h"

#include "support/RoutePattern.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <boost/json.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace tarvik::devserver {

using tarvik::testing::Request;
using tarvik::testing::Response;
namespace json = boost::json;

// Has the same "token" and "user" fields as TokenAuth's refresh answer, so a client can read both
// alike.
Response authAnswer(int status, const QByteArray& token, const json::object& user) {
    json::object body;
    body["token"] = token.toStdString();
    body["user"] = user;
    return Response::json(status, body);
}

// Splits the raw text before decoding, so an encoded "&" or "=" inside a value survives. A field
// without "=" gets an empty value, and of repeated names the last one wins.
QMap<QString, QString> formFields(const QByteArray& body) {
    QMap<QString, QString> fields;
    for (const QByteArray& item : body.split('&')) {
        if (item.isEmpty()) {
            continue;
        }
        // Only the first "=" separates: "a=b=c" gives the name "a" and the value "b=c".
        const qsizetype eq = item.indexOf('=');
        QByteArray name = eq < 0 ? item : item.left(eq);
        QByteArray value = eq < 0 ? QByteArray() : item.mid(eq + 1);
        // Must come before percent-decoding, or a real plus sign sent as "%2B" would become a
        // space too: "a+b%2Bc" decodes to "a b+c".
        name.replace('+', ' ');
        value.replace('+', ' ');
        fields.insert(tarvik::testing::percentDecode(name), tarvik::testing::percentDecode(value));
    }
    return fields;
}

namespace {

const QByteArray kLoginPage = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>Sign in</title></head>
<body><h1>Sign in to the development server</h1>
<form method="post" action="/login">
<label>Email <input name="email" type="email"></label>
<label>Password <input name="password" type="password"></label>
<button type="submit">Sign in</button>
</form></body></html>
)";

// Accounts made through "/auth/register" during this run, next to the seeded one. Their tokens are
// the server's own (TokenAuth), issued for the account's user id, so that a refreshed token stays
// theirs.
// The second person `scripts/run` names; the seeded password signs them in.
constexpr const char* kSecondEmail = "grace@tarvik.test";

// The mutex guards the other members. It is not recursive, so code that already holds it calls
// byId(), never userOf(), which locks by itself.
struct Registry {
    struct Account {
        QString password;
        json::object user;
    };
    std::mutex mutex;
    std::map<QString, Account> byEmail; // lower-cased e-mail address
    int nextId = 1;
    // What PATCH "/auth/me" changed of the seeded user; a DELETE of it ends its tokens' sign-in.
    json::object seedChanges;
    // TokenAuth still accepts these tokens; GET "/auth/me" looks here to refuse them.
    std::set<QByteArray> deletedTokens;

    // The account with this user id; the caller holds the lock.
    std::map<QString, Account>::iterator byId(const QString& id) {
        // accountOf() gives an empty id for the seeded user, who must not match an entry here.
        if (id.isEmpty())
            return byEmail.end();
        // The map is keyed by address, so finding an id means walking through the entries.
        return std::find_if(byEmail.begin(), byEmail.end(),
                            [&](const auto& entry) { return text(entry.second.user, "id") == id; });
    }
    std::optional<json::object> userOf(const QString& accountId) {
        const std::lock_guard lock(mutex);
        const auto it = byId(accountId);
        if (it == byEmail.end())
            return std::nullopt;
        // A copy, which the caller can use after the lock is released.
        return it->second.user;
    }
};

// Files the token under the user's id, the value that accountOf() later returns and byId()
// searches for.
QByteArray issueFor(tarvik::testing::TokenAuth& auth, const json::object& user) {
    return auth.issue(text(user, "id"), user);
}

QByteArray bearerOf(const Request& r) {
    return r.bearerToken().value_or(QByteArray());
}

// The callback link of a finished web sign-in.
QByteArray callbackLink(const QString& base, const QByteArray& token) {
    QUrlQuery query;
    // setQuery() below replaces a query the base may already have, so the link keeps its path and
    // carries only the token.
    query.addQueryItem(QStringLiteral("token"), QString::fromLatin1(token));
    QUrl callback(base);
    callback.setQuery(query);
    return callback.toEncoded();
}

Response redirectTo(const QByteArray& location) {
    Response redirect = Response::empty(302);
    redirect.withHeader("Location", location);
    return redirect;
}

} // namespace

void installAuthRoutes(DevServer& dev) {
    auto& server = dev.server();
    auto& auth = dev.auth();
    const SeedState& seed = dev.seed();
    // Adds "POST /auth/refresh", which serves the tokens of both kinds of account.
    auth.install(server);
    // The handlers hold copies of this pointer, so the registry outlives this function. `dev`,
    // `auth` and `seed` are captured by reference and must stay alive as long as the routes can
    // run.
    auto registry = std::make_shared<Registry>();
    // A second person with the seeded password, for trying the profile's second account: she signed
    // up with GitHub and has an API key.
    registry->byEmail[QString::fromLatin1(kSecondEmail)] = Registry::Account{
        seed.password(),
        json::object{{"id", "u-grace"},
                     {"username", "grace"},
                     {"email", kSecondEmail},
                     {"name", "Grace Hopper"},
                     {"email_verified", true},
                     {"github_id", "1001"},
                     {"auth_type", "github"},
                     {"api_key", "tvk_dev_5f2c9a71e4b04d38a6c1"},
                     {"linked_github_accounts",
                      json::array{json::object{{"id", "gh-1001"},
                                               {"display_name", "Grace Hopper"},
                                               {"username", "grace"},
                                               {"created_at", "2026-09-03T10:00:00.000Z"}}}}}};

    // Letter case is ignored in the address but counts in the password. Only the seeded user is
    // compared; registry accounts are looked up separately.
    auto credentialsMatch = [&seed](const QString& email, const QString& password) {
        return email.compare(seed.email(), Qt::CaseInsensitive) == 0 && password == seed.password();
    };

    server.route("POST", QStringLiteral("/auth/register"), [&dev, &auth, &seed, registry](const Request& r) {
        json::error_code ec;
        const json::value body = json::parse(r.body.toStdString(), ec);
        if (ec || !body.is_object())
            return Response::error(400, QStringLiteral("Invalid request body"));
        // The address is trimmed before it is checked and stored, while the password is kept
        // exactly as sent.
        const QString email = text(body.as_object(), "email").trimmed();
        const QString password = text(body.as_object(), "password");
        const QString name = text(body.as_object(), "name");
        if (email.isEmpty() || !email.contains(QLatin1Char('@')) || password.isEmpty())
            return Response::error(400, QStringLiteral("Email and password are required"));
        if (password.size() < 8)
            return Response::error(400, QStringLiteral("Password must be at least 8 characters"));
        // Lower-casing makes addresses that differ only in case the same account, so the second
        // registration gets 409.
        const QString key = email.toLower();
        // Held from the duplicate check to the insertion, so two simultaneous registrations of one
        // address cannot both pass. It also protects nextId.
        const std::lock_guard lock(registry->mutex);
        if (key == seed.email().toLower() || registry->byEmail.count(key))
            return Response::error(409, QStringLiteral("An account with this email already exists"));
        json::object user;
        // Ids count up from "user-registered-1" and are not reused after a deletion, because
        // nextId only grows.
        user["id"] = QStringLiteral("user-registered-%1").arg(registry->nextId++).toStdString();
        // The part before "@" serves as the first handle; PATCH "/auth/me" can change it later.
        user["username"] = email.section(QLatin1Char('@'), 0, 0).toStdString();
        user["email"] = email.toStdString();
        if (!name.isEmpty())
            user["name"] = name.toStdString();
        user["email_verified"] = false;
        registry->byEmail[key] = Registry::Account{password, user};
        // A new account starts with nothing of the seed's.
        dev.addOwnWorkspace(text(user, "id"));
        // The registry lock is still held while TokenAuth takes its own. That order cannot
        // deadlock, as TokenAuth never takes the registry's mutex.
        return authAnswer(201, issueFor(auth, user), user);
    });

    server.route("POST", QStringLiteral("/auth/login"),
                 [&auth, &seed, credentialsMatch, registry](const Request& r) {
                     json::error_code ec;
                     const json::value body = json::parse(r.body.toStdString(), ec);
                     if (ec || !body.is_object()) {
                         return Response::error(400, QStringLiteral("Invalid request body"));
                     }
                     const QString email = text(body.as_object(), "email");
                     const QString password = text(body.as_object(), "password");
                     // The seeded user is tried first and gets a token without an account name,
                     // which later handlers take as the sign of that user.
                     if (credentialsMatch(email, password))
                         return authAnswer(200, auth.issue(), seed.user());
                     const std::lock_guard lock(registry->mutex);
                     // Normalised the same way as the key at registration, or an address typed in
                     // other case would not be found.
                     const auto it = registry->byEmail.find(email.trimmed().toLower());
                     if (it == registry->byEmail.end() || it->second.password != password)
                         return Response::error(401, QStringLiteral("Invalid email or password"));
                     return authAnswer(200, issueFor(auth, it->second.user), it->second.user);
                 });

    server.route("GET", QStringLiteral("/auth/me"), [&auth, &seed, registry](const Request& r) {
        if (!auth.accepts(r)) {
            return Response::error(401, QStringLiteral("Unauthorized"));
        }
        // userOf() has released the registry's mutex when it returns, so locking it again below
        // does not block.
        if (auto user = registry->userOf(auth.accountOf(r)))
            return Response::json(*user);
        const std::lock_guard lock(registry->mutex);
        // Only tokens of the seeded user get here, so a token that deleted that user is refused
        // although TokenAuth accepts it.
        if (registry->deletedTokens.count(bearerOf(r)))
            return Response::error(401, QStringLiteral("Unauthorized"));
        // The changes are laid over a copy: after a PATCH of "language", the answer has the new
        // value while the seed keeps its own.
        json::object user = seed.user();
        for (const auto& field : registry->seedChanges)
            user[field.key()] = field.value();
        return Response::json(user);
    });

    // The profile's changes: handle, reading language, writing rules. A handle is lower-case
    // letters, digits, "-" and "_".
    server.route("PATCH", QStringLiteral("/auth/me"), [&auth, registry](const Request& r) {
        if (!auth.accepts(r))
            return Response::error(401, QStringLiteral("Unauthorized"));
        json::error_code ec;
        const json::value body = json::parse(r.body.toStdString(), ec);
        if (ec || !body.is_object())
            return Response::error(400, QStringLiteral("Invalid request body"));
        // Collected first and applied after the loop, so a refused handle leaves the other fields
        // of the same request unchanged too.
        json::object changes;
        for (const auto& field : body.as_object()) {
            if (field.key() == "username") {
                const QString handle = text(body.as_object(), "username");
                static const QRegularExpression valid(QStringLiteral("^[a-z0-9_-]{2,30}$"));
                // Two to thirty characters are needed: "a" gets 400, "ann-1" passes, and "Ann"
                // fails on its capital letter.
                if (!valid.match(handle).hasMatch())
                    return Response::error(400, QStringLiteral("That handle is not available"));
            } else if (field.key() != "language" && field.key() != "rules") {
                // Other fields are skipped without an error, so a body holding only "email" is
                // answered with ok and changes nothing.
                continue;
            }
            changes[field.key()] = field.value();
        }
        const std::lock_guard lock(registry->mutex);
        const auto it = registry->byId(auth.accountOf(r));
        // Refers straight into the registry, so the lock must be held until the loop below has
        // written its fields.
        json::object& target = it != registry->byEmail.end() ? it->second.user : registry->seedChanges;
        for (const auto& field : changes)
            target[field.key()] = field.value();
        return Response::json(json::object{{"ok", true}});
    });

    server.route("DELETE", QStringLiteral("/auth/me"), [&auth, registry](const Request& r) {
        if (!auth.accepts(r))
            return Response::error(401, QStringLiteral("Unauthorized"));
        const std::lock_guard lock(registry->mutex);
        const QString account = auth.accountOf(r);
        const auto it = registry->byId(account);
        // A registered account disappears together with all its tokens, expired ones included. For
        // the seeded user only the token of this call is noted, so signing in again gives a
        // working one.
        if (it != registry->byEmail.end()) {
            registry->byEmail.erase(it);
            auth.revokeAccount(account);
        } else {
            registry->deletedTokens.insert(bearerOf(r));
        }
        return Response::empty(204);
    });

    // No mail leaves the development server: the verification link is printed instead.
    server.route("POST", QStringLiteral("/auth/resend-verification"), [&auth, registry](const Request& r) {
        if (!auth.accepts(r))
            return Response::error(401, QStringLiteral("Unauthorized"));
        // The seeded user has no registry entry, so nothing is printed for that account, but the
        // answer is the same.
        if (auto user = registry->userOf(auth.accountOf(r))) {
            // at() needs the field to exist. Both places that add accounts set "email" as a
            // string, and PATCH cannot change it.
            const QString email = QString::fromStdString(std::string(user->at("email").as_string()));
            std::fprintf(stderr, "tarvik-devserver: verify %s at /auth/verify?email=%s\n", qPrintable(email),
                         QUrl::toPercentEncoding(email).constData());
        }
        return Response::json(json::object{{"message", "Verification email sent"}});
    });

    // Takes no bearer token, since the printed link carries only the address. The seeded address
    // is not in the registry and gets the 404; opening a link twice just sets the flag again.
    server.route("GET", QStringLiteral("/auth/verify"), [registry](const Request& r) {
        const QString email = r.queryValue(QStringLiteral("email")).value_or(QString());
        const std::lock_guard lock(registry->mutex);
        const auto it = registry->byEmail.find(email.toLower());
        if (it == registry->byEmail.end())
            return Response::html(404, "<!doctype html><p>No such account.</p>");
        it->second.user["email_verified"] = true;
        return Response::html(200, "<!doctype html><p>Your email address is verified.</p>");
    });

    // The answer is built once, here, and not anew for each request.
    server.respond("GET", QStringLiteral("/api/config"), Response::json(seed.config()));

    // Web sign-in: the browser page posts the form and is sent on to the application's callback link.
    server.respond("GET", QStringLiteral("/login"), Response::html(200, kLoginPage));
    server.route("POST", QStringLiteral("/login"), [&auth, credentialsMatch](const Request& r) {
        const QMap<QString, QString> fields = formFields(r.body);
        // Checks the seeded user only; registry accounts sign in through "/auth/login". A field
        // missing from the form reads as an empty string.
        if (!credentialsMatch(fields.value(QStringLiteral("email")),
                              fields.value(QStringLiteral("password")))) {
            return Response::html(
                401, "<!doctype html><p>Wrong email or password. <a href=\"/login\">Try again</a></p>");
        }
        return redirectTo(callbackLink(QStringLiteral("tarvik://auth/callback"), auth.issue()));
    });

    // Provider sign-in: the development server has no providers, so each route ends at once on the
    // callback link, signed in as the seeded user. The Apple route returns where it is asked to,
    // as long as that is one of the application's own sign-in links.
    for (const char* path : {"/auth/tarvik/signin", "/auth/line/signin", "/auth/google/signin",
                             "/auth/microsoft/signin", "/auth/github"}) {
        // The handler does not capture `path`, so it does not depend on the loop variable after
        // the route is added.
        server.route("GET", QString::fromLatin1(path), [&auth](const Request&) {
            return redirectTo(callbackLink(QStringLiteral("tarvik://auth/callback"), auth.issue()));
        });
    }
    server.route("GET", QStringLiteral("/auth/apple/signin"), [&auth](const Request& r) {
        QString back = r.queryValue(QStringLiteral("returnTo")).value_or(QString());
        if (!back.startsWith(QStringLiteral("tarvik://auth/")))
            back = QStringLiteral("tarvik://auth/callback");
        return redirectTo(callbackLink(back, auth.issue()));
    });
}

} // namespace tarvik::devserver
