#include "TokenAuth.h"

#include "FakeServer.h"

#include <QRandomGenerator>

#include <boost/json/object.hpp>

namespace tarvik::testing {

TokenAuth::TokenAuth(boost::json::value user)
    : m_user(std::move(user)) {
    if (m_user.is_null()) {
        m_user = boost::json::object{{"id", "user-1"},
                                     {"username", "tester"},
                                     {"email", "tester@example.com"},
                                     {"name", "Test User"},
                                     {"emailVerified", true}};
    }
    std::lock_guard lock(m_mutex);
    m_initial = mint();
    m_valid.insert(m_initial);
}

QByteArray TokenAuth::mint() {
    ++m_counter;
    return "tok-" + QByteArray::number(m_counter) + "-" +
           QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

void TokenAuth::install(FakeServer& server) {
    server.route("POST", QStringLiteral("/auth/refresh"),
                 [this](const Request& r) { return handleRefresh(r); });
}

QByteArray TokenAuth::issue() {
    std::lock_guard lock(m_mutex);
    QByteArray token = mint();
    m_valid.insert(token);
    return token;
}

void TokenAuth::expire(const QByteArray& token) {
    std::lock_guard lock(m_mutex);
    if (m_valid.remove(token)) {
        m_expired.insert(token);
    }
}

void TokenAuth::expireAll() {
    std::lock_guard lock(m_mutex);
    m_expired.unite(m_valid);
    m_valid.clear();
}

void TokenAuth::revoke(const QByteArray& token) {
    std::lock_guard lock(m_mutex);
    m_valid.remove(token);
    m_expired.remove(token);
}

bool TokenAuth::isValid(const QByteArray& token) const {
    std::lock_guard lock(m_mutex);
    return m_valid.contains(token);
}

void TokenAuth::failNextRefresh(Response response) {
    std::lock_guard lock(m_mutex);
    m_nextRefreshFailure = std::move(response);
}

int TokenAuth::refreshCount() const {
    std::lock_guard lock(m_mutex);
    return m_refreshes;
}

bool TokenAuth::waitForRefreshes(int count, std::chrono::milliseconds timeout) const {
    return waitUntil([&] { return refreshCount() >= count; }, timeout);
}

void TokenAuth::setUser(boost::json::value user) {
    std::lock_guard lock(m_mutex);
    m_user = std::move(user);
}

boost::json::value TokenAuth::user() const {
    std::lock_guard lock(m_mutex);
    return m_user;
}

bool TokenAuth::accepts(const Request& request) const {
    const auto token = request.bearerToken();
    return token && isValid(*token);
}

std::function<Response(const Request&)>
TokenAuth::protect(std::function<Response(const Request&)> handler) const {
    return [this, handler = std::move(handler)](const Request& request) {
        if (!accepts(request)) {
            return Response::error(401, QStringLiteral("Unauthorized"));
        }
        return handler(request);
    };
}

Response TokenAuth::handleRefresh(const Request& request) {
    std::lock_guard lock(m_mutex);
    ++m_refreshes;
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
    m_expired.insert(*token);
    QByteArray fresh = mint();
    m_valid.insert(fresh);
    boost::json::object body;
    body["token"] = std::string_view(fresh.constData(), static_cast<size_t>(fresh.size()));
    body["user"] = m_user;
    return Response::json(200, body);
}

} // namespace tarvik::testing
