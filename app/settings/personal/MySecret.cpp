/*
 * Fetches the names of the secrets a server keeps for one account, using the token stored for that
 * account. Each way to fail becomes its own APIError before the body is decoded.
 */
#include "settings/personal/MySecret.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/URLSafety.h"
#include "model/coding/Coding.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::personal {

std::vector<MySecret> MySecret::decode(const QByteArray& body) {
    return model::sharedJSONDecoder().decode<Response>(body).secrets;
}

QCoro::Task<std::vector<MySecret>> MySecret::load(api::APIService& api, services::AuthService& auth,
                                                  QString accountId) {
    // Read by account id, so the account asked about need not be the active one.
    const auto token = auth.tokens().readToken(services::authkeys::tokenKey(accountId));
    if (!token)
        throw api::APIError::unauthorized();
    const auto url =
        api::webURL(services::ServerConfig::serverURLOfAccount(accountId) + u"/api/me/secrets"_s);
    if (!url)
        throw api::APIError::invalidURL();
    const std::optional<api::HTTPReply> reply =
        co_await api.sendHTTP(api::APIService::makeServiceRequest(*url, token));
    // No reply object means there is no status to judge, which is kept apart from an error status.
    if (!reply)
        throw api::APIError::invalidResponse();
    if (reply->status == 401)
        throw api::APIError::unauthorized();
    // Only 200 passes: even a 204 is an error, as decode needs a body.
    if (reply->status != 200)
        throw api::APIError::serverError(u"GET /api/me/secrets \u2192 "_s + QString::number(reply->status));
    co_return decode(reply->body);
}

} // namespace tarvik::settings::personal
