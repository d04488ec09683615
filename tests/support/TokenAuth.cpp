/*
 * Keeps bearer tokens in two sets, valid and expired, and moves them between these as tests and
 * refresh requests ask. Protected handlers look only at the valid set, while refresh() takes a
 * token from either one and swaps it for a new one. A token issued for a named account is also
 * mapped to that account, and refresh() passes the mapping on to the new token. The state sits
 * behind one mutex and is shared with the installed route and the protected handlers.
 */
#include "TokenAuth.h"

#include "FakeServer.h"

#include <QRandomGenerator>

#include <boost/json/object.hpp>

#include <map>

namespace tarvik::testing {

struct TokenAuth::State {
    mutable std::mutex m_mutex;
    boost::json::value m_user;
    QSet<QByteArray> m_valid;
    QSet<QByteArray> m_expired;
    std::map<QByteArray, QString> m_accountOf;      // tokens of accounts other than the default
    std::map<QString, boost::json::value> m_userOf; // those accounts' users
    QByteArray m_initial;
    std::optional<Response> m_nextRefreshFailure;
    int m_refreshes = 0;
    int m_counter = 0;

    // Does not lock: callers hold m_mutex, except the constructor, whose state nobody else can see
    // yet. The counter keeps tokens distinct even if a random number repeats; the first one starts
    // with "tok-1-".
    QByteArray mint() {
        ++m_counter;
        return "tok-" + QByteArray::number(m_counter) + "-" +
               QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    }
    // Takes the mutex, which is not recursive, so refresh() looks in the sets directly while it
    // holds the lock.
    bool isValid(const QByteArray& token) const {
        std::lock_guard lock(m_mutex);
        return m_valid.contains(token);
    }
    bool accepts(const Request& request) const {
        const auto token = request.bearerToken();
        return token && isValid(*token);
    }
    Response refresh(const Request& request);
};

TokenAuth::TokenAuth(boost::json::value user)
    : d(std::make_shared<State>()) {
    // The default argument is a null value and ends up here; an object passed in, even an empty
    // one, is kept as it is.
    if (user.is_null()) {
        user = boost::json::object{{"id", "user-1"},
                                   {"username", "tester"},
                                   {"email", "tester@example.com"},
                                   {"name", "Test User"},
                                   {"emailVerified", true}};
    }
    d->m_user = std::move(user);
    d->m_initial = d->mint();
    d->m_valid.insert(d->m_initial);
}

QByteArray TokenAuth::validToken() const {
    std::lock_guard lock(d->m_mutex);
    // Stays the constructor's token even after that one was expired, revoked or refreshed.
    return d->m_initial;
}

void TokenAuth::install(FakeServer& server) {
    server.route("POST", QStringLiteral("/auth/refresh"),
                 [state = d](const Request& r) { return state->refresh(r); });
}

QByteArray TokenAuth::issue() {
    std::lock_guard lock(d->m_mutex);
    QByteArray token = d->mint();
    d->m_valid.insert(token);
    return token;
}

QByteArray TokenAuth::issue(const QString& account, boost::json::value user) {
    std::lock_guard lock(d->m_mutex);
    QByteArray token = d->mint();
    d->m_valid.insert(token);
    // An empty account name makes this a token of the default account, and `user` is then dropped.
    if (!account.isEmpty()) {
        d->m_accountOf[token] = account;
        d->m_userOf[account] = std::move(user);
    }
    return token;
}

QString TokenAuth::accountOf(const QByteArray& token) const {
    std::lock_guard lock(d->m_mutex);
    const auto it = d->m_accountOf.find(token);
    return it == d->m_accountOf.end() ? QString() : it->second;
}

QString TokenAuth::accountOf(const Request& request) const {
    const auto token = request.bearerToken();
    return token ? accountOf(*token) : QString();
}

boost::json::value TokenAuth::userOf(const Request& request) const {
    const auto token = request.bearerToken();
    std::lock_guard lock(d->m_mutex);
    // Validity is not checked here: a missing or unknown token yields the default user, so this
    // does not replace accepts().
    if (token) {
        if (const auto it = d->m_accountOf.find(*token); it != d->m_accountOf.end())
            return d->m_userOf[it->second];
    }
    return d->m_user;
}

void TokenAuth::revokeAccount(const QString& account) {
    std::lock_guard lock(d->m_mutex);
    for (auto it = d->m_accountOf.begin(); it != d->m_accountOf.end();) {
        if (it->second != account) {
            ++it;
            continue;
        }
        // The key lives in the map node, so both sets are updated before erase() destroys it and
        // returns the next position.
        d->m_valid.remove(it->first);
        d->m_expired.remove(it->first);
        it = d->m_accountOf.erase(it);
    }
    d->m_userOf.erase(account);
}

void TokenAuth::expire(const QByteArray& token) {
    std::lock_guard lock(d->m_mutex);
    // Only a token that was valid moves over, so expiring a revoked or unknown one does not make
    // it refreshable.
    if (d->m_valid.remove(token)) {
        d->m_expired.insert(token);
    }
}

void TokenAuth::expireAll() {
    std::lock_guard lock(d->m_mutex);
    // Copy first, then clear; the other order would lose the tokens and leave nothing to refresh.
    d->m_expired.unite(d->m_valid);
    d->m_valid.clear();
}

void TokenAuth::revoke(const QByteArray& token) {
    std::lock_guard lock(d->m_mutex);
    d->m_valid.remove(token);
    d->m_expired.remove(token);
}

bool TokenAuth::isValid(const QByteArray& token) const {
    return d->isValid(token);
}

void TokenAuth::failNextRefresh(Response response) {
    std::lock_guard lock(d->m_mutex);
    d->m_nextRefreshFailure = std::move(response);
}

int TokenAuth::refreshCount() const {
    std::lock_guard lock(d->m_mutex);
    return d->m_refreshes;
}

bool TokenAuth::waitForRefreshes(int count, std::chrono::milliseconds timeout) const {
    return waitUntil([&] { return refreshCount() >= count; }, timeout);
}

void TokenAuth::setUser(boost::json::value user) {
    std::lock_guard lock(d->m_mutex);
    d->m_user = std::move(user);
}

boost::json::value TokenAuth::user() const {
    std::lock_guard lock(d->m_mutex);
    return d->m_user;
}

bool TokenAuth::accepts(const Request& request) const {
    return d->accepts(request);
}

std::function<Response(const Request&)>
TokenAuth::protect(std::function<Response(const Request&)> handler) const {
    // Holds the state by shared pointer, so the wrapped handler works after this object is gone.
    // accepts() has released the lock by the time `handler` runs, so the handler may call
    // TokenAuth itself.
    return [state = d, handler = std::move(handler)](const Request& request) {
        if (!state->accepts(request)) {
            return Response::error(401, QStringLiteral("Unauthorized"));
        }
        return handler(request);
    };
}

Response TokenAuth::handleRefresh(const Request& request) {
    return d->refresh(request);
}

Response TokenAuth::State::refresh(const Request& request) {
    std::lock_guard lock(m_mutex);
    // Counted before the outcome is known, so refused and planned failures show up in
    // refreshCount() too.
    ++m_refreshes;
    // A planned failure leaves the sets alone, so the client can retry with the token it holds.
    if (m_nextRefreshFailure) {
        Response failure = std::move(*m_nextRefreshFailure);
        m_nextRefreshFailure.reset();
        return failure;
    }
    const auto token = request.bearerToken();
    if (!token || !(m_valid.contains(*token) || m_expired.contains(*token))) {
        return Response::error(401, QStringLiteral("Unauthorized"));
    }
    m_valid.remove(*token);
    // The used token stays refreshable, so repeating the request with it mints another new token.
    m_expired.insert(*token);
    QByteArray fresh = mint();
    m_valid.insert(fresh);
    boost::json::value user = m_user;
    if (const auto account = m_accountOf.find(*token); account != m_accountOf.end()) {
        // Without this entry the new token would count as the default account's. Inserting into a
        // std::map leaves the `account` iterator valid.
        m_accountOf[fresh] = account->second;
        user = m_userOf[account->second];
    }
    boost::json::object body;
    body["token"] = std::string_view(fresh.constData(), static_cast<size_t>(fresh.size()));
    body["user"] = std::move(user);
    return Response::json(200, body);
}

} // namespace tarvik::testing
