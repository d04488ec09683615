/*
 * Serves a signed-in user's account, consent, permissions, secrets and handoff calls from memory,
 * so that a test can script the answers and read back what the requests changed. The setters and
 * the route handlers meet in one shared State: install() hands each handler a pointer to it, so a
 * setter called after install() still changes later answers. Account, permissions, secrets and
 * handoff requests first have their bearer token looked up among the users; the two consent routes
 * skip that lookup. A PATCH or DELETE on the account shows up in user().
 */
#pragma once

// The profile's endpoints of a workspace server, with state: one signed-in user per token.
// Header-only: include it next to "support/FakeServer.h".
//
//   FakeServer server; ProfileRoutes routes; routes.addUser("tok", userJSON); routes.install(server);
//
// A request without a known bearer token gets 401 {"error": "Unauthorized"}.
//
//   GET    /auth/me             the token's user
//   PATCH  /auth/me             merges the body's fields into the user; a "username" in
//                               refusedHandles() gets 400 {"error": "That handle is taken"};
//                               200 {"ok": true}
//   DELETE /auth/me             setDeleteStatus() (default 204); on 2xx the token is forgotten
//   GET    /api/me/ai-consent   {"current": <agreed>}, or setConsentBody() when set
//   POST   /api/me/ai-consent   agreed becomes true; {"current": true}, or setConsentBody()
//   GET    /auth/permissions    setPermissions() (default: none, all granted), status
//                               setPermissionsStatus()
//   GET    /api/me/secrets      setSecrets() (default {"secrets": []}), status setSecretsStatus()
//   POST   /auth/handoff        {"token": "hand-<n>"}

#include "support/FakeServer.h"

#include <QString>

#include <boost/json.hpp>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace tarvik::testing {

class ProfileRoutes {
  public:
    // A second call with the same token replaces the whole user, fields merged in by PATCH
    // included.
    void addUser(const QByteArray& token, boost::json::object user) {
        std::lock_guard lock(d->mutex);
        d->users[token] = std::move(user);
    }
    // Hands out a copy taken under the lock, so it does not follow later PATCHes; nullopt for a
    // token never added or one whose account was deleted.
    std::optional<boost::json::object> user(const QByteArray& token) const {
        std::lock_guard lock(d->mutex);
        const auto it = d->users.find(token);
        return it == d->users.end() ? std::nullopt : std::optional(it->second);
    }
    void refuseHandle(const QString& handle) {
        std::lock_guard lock(d->mutex);
        d->refused.insert(handle.toStdString());
    }
    void setDeleteStatus(int status) { d->deleteStatus = status; }
    bool agreed() const { return d->agreed; }
    void setAgreed(bool value) { d->agreed = value; }
    // The raw body both consent calls answer with (none: the agreed flag).
    void setConsentBody(std::optional<QByteArray> body) {
        std::lock_guard lock(d->mutex);
        d->consentBody = std::move(body);
    }
    void setConsentStatus(int status) { d->consentStatus = status; }
    // Body and status change under one lock, so a handler cannot pair a new body with an old
    // status. Leaving the status out puts it back to 200, even if an earlier call set 403.
    void setPermissions(boost::json::value body, int status = 200) {
        std::lock_guard lock(d->mutex);
        d->permissions = std::move(body);
        d->permissionsStatus = status;
    }
    // The bytes go out unparsed, so a test can also serve a body that is not valid JSON.
    void setSecrets(QByteArray body, int status = 200) {
        std::lock_guard lock(d->mutex);
        d->secrets = std::move(body);
        d->secretsStatus = status;
    }

    void install(FakeServer& server) {
        auto s = d;
        // Gives the token back only while a user is stored under it, so a deleted account gets 401
        // from then on. It takes and releases the mutex itself; std::mutex is not recursive, so
        // handlers must call it before taking their own lock.
        auto known = [s](const Request& r) -> std::optional<QByteArray> {
            const auto token = r.bearerToken();
            std::lock_guard lock(s->mutex);
            if (!token || !s->users.count(*token))
                return std::nullopt;
            return *token;
        };
        server.route("GET", QStringLiteral("/auth/me"), [s, known](const Request& r) {
            const auto token = known(r);
            if (!token)
                return Response::error(401, QStringLiteral("Unauthorized"));
            std::lock_guard lock(s->mutex);
            return Response::json(s->users.at(*token));
        });
        server.route("PATCH", QStringLiteral("/auth/me"), [s, known](const Request& r) {
            const auto token = known(r);
            if (!token)
                return Response::error(401, QStringLiteral("Unauthorized"));
            // With an error code, parse reports malformed or empty input instead of throwing, and
            // the request ends in a 400.
            boost::json::error_code ec;
            const boost::json::value body = boost::json::parse(r.body.toStdString(), ec);
            if (ec || !body.is_object())
                return Response::error(400, QStringLiteral("Invalid request body"));
            std::lock_guard lock(s->mutex);
            // Checked before the merge, so a refused handle leaves the other fields of the same
            // request unapplied too.
            if (const auto* handle = body.as_object().if_contains("username");
                handle && handle->is_string() && s->refused.count(std::string(handle->as_string())))
                return Response::error(400, QStringLiteral("That handle is taken"));
            // The merge is shallow: {"username": "b"} over {"name": "A", "username": "a"} keeps
            // the name, while a nested object is replaced whole and a null is stored as null.
            for (const auto& field : body.as_object())
                s->users.at(*token)[field.key()] = field.value();
            return Response::json(boost::json::object{{"ok", true}});
        });
        server.route("DELETE", QStringLiteral("/auth/me"), [s, known](const Request& r) {
            const auto token = known(r);
            if (!token)
                return Response::error(401, QStringLiteral("Unauthorized"));
            // Read once, so the range check and the answer use the same status even if a test
            // changes it meanwhile. With 409, say, the user stays and the token keeps working;
            // with 200 the user goes and the body is {}.
            const int status = s->deleteStatus;
            if (status >= 200 && status < 300) {
                std::lock_guard lock(s->mutex);
                s->users.erase(*token);
                return status == 204 ? Response::empty(204) : Response::json(status, boost::json::object{});
            }
            return Response::error(status, QStringLiteral("Deleting is not allowed right now"));
        });
        // Builds both consent handlers. A POST sets the flag before the answer is chosen, so
        // agreed() turns true even when a scripted body or an error status is sent back.
        auto consent = [s](bool post) {
            return [s, post](const Request&) {
                if (post)
                    s->agreed = true;
                std::lock_guard lock(s->mutex);
                // An empty byte array still counts as a body set; only nullopt falls back to the
                // flag.
                if (s->consentBody)
                    return Response::bytes(s->consentStatus, *s->consentBody, "application/json");
                return Response::json(s->consentStatus, boost::json::object{{"current", s->agreed.load()}});
            };
        };
        server.route("GET", QStringLiteral("/api/me/ai-consent"), consent(false));
        server.route("POST", QStringLiteral("/api/me/ai-consent"), consent(true));
        server.route("GET", QStringLiteral("/auth/permissions"), [s, known](const Request& r) {
            if (!known(r))
                return Response::error(401, QStringLiteral("Unauthorized"));
            std::lock_guard lock(s->mutex);
            return Response::json(s->permissionsStatus, s->permissions);
        });
        server.route("GET", QStringLiteral("/api/me/secrets"), [s, known](const Request& r) {
            if (!known(r))
                return Response::error(401, QStringLiteral("Unauthorized"));
            std::lock_guard lock(s->mutex);
            return Response::bytes(s->secretsStatus, s->secrets, "application/json");
        });
        server.route("POST", QStringLiteral("/auth/handoff"), [s, known](const Request& r) {
            if (!known(r))
                return Response::error(401, QStringLiteral("Unauthorized"));
            // The counter is shared by all users and incremented first, so the first token is
            // "hand-1".
            const int n = ++s->handoffs;
            return Response::json(boost::json::object{{"token", "hand-" + std::to_string(n)}});
        });
    }

  private:
    // The atomics are read and written without the mutex; everything else here needs it held.
    struct State {
        std::mutex mutex;
        std::map<QByteArray, boost::json::object> users;
        std::set<std::string> refused;
        std::atomic_int deleteStatus{204};
        std::atomic_bool agreed{false};
        std::atomic_int consentStatus{200};
        std::optional<QByteArray> consentBody;
        boost::json::value permissions = boost::json::parse(
            R"({"permissions": [], "allRequiredGranted": true, "reauthUrl": "https://github.example/reauth"})");
        int permissionsStatus = 200;
        QByteArray secrets = QByteArrayLiteral(R"({"secrets": []})");
        int secretsStatus = 200;
        std::atomic_int handoffs{0};
    };
    // Shared ownership keeps the state alive for installed handlers after this object is gone; a
    // copy of the object works on the same state.
    std::shared_ptr<State> d = std::make_shared<State>();
};

} // namespace tarvik::testing
