/*
 * Answers whether the signed-in user has agreed, from a per-account settings flag when that is set
 * and from the server otherwise. isGranted() and record() share send() for the request, and
 * remember() writes the flag that cached() reads. The key is worked out at each use from whoever
 * is signed in, so it is not carried across a request.
 */
#include "settings/profile/AIConsent.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/URLSafety.h"
#include "model/coding/Coding.h"
#include "model/coding/Record.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/AuthService.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::profile {

namespace {

// The server's answer to both consent requests.
struct ConsentStatus {
    bool current = false;
    TK_RECORD(ConsentStatus, TK_FIELD(current, required))
};

constexpr std::chrono::seconds kConsentTimeout{10};

} // namespace

QString aiConsentDefaultsKey(const QString& accountId) {
    return u"aiConsent.v1."_s + services::ServerConfig::serverKey(accountId);
}

AIConsent::AIConsent(api::APIService& api, services::AuthService& auth, model::Settings& appDefaults,
                     QObject* parent)
    : QObject(parent)
    , m_api(api)
    , m_auth(auth)
    , m_defaults(appDefaults) {}

// The configured active account id comes first; without one, the id is built from the current
// server address and the user's id.
std::optional<QString> AIConsent::signedInAccountId() const {
    const auto& user = m_auth.currentUser();
    if (!user)
        return std::nullopt;
    if (const auto active = m_auth.config().activeAccountId())
        return *active;
    return services::authkeys::accountId(m_auth.currentServerURL(), user->id);
}

std::optional<QString> AIConsent::cacheKey() const {
    if (const auto account = signedInAccountId())
        return aiConsentDefaultsKey(*account);
    return std::nullopt;
}

// No signed-in user, a missing flag and a false flag all read as false, which sends isGranted() on
// to the server.
bool AIConsent::cached() const {
    const auto key = cacheKey();
    return key && m_defaults.flag(*key).value_or(false);
}

void AIConsent::remember() {
    if (const auto key = cacheKey())
        m_defaults.setFlag(*key, true);
}

// No member is used after the await, so the object may go away while the request runs.
QCoro::Task<bool> AIConsent::send(QByteArray method) {
    const auto url = api::webURL(m_auth.currentServerURL() + u"/api/me/ai-consent"_s);
    if (!url)
        throw api::APIError::invalidURL();
    api::APIRequest request = api::APIService::makeServiceRequest(*url, m_auth.currentToken());
    request.method = method;
    request.timeout = kConsentTimeout;
    request.deadline = kConsentTimeout;
    request.kind = api::ReplyKind::small;
    const api::HTTPReply reply = co_await m_api.send(std::move(request));
    if (reply.status < 200 || reply.status > 299)
        throw api::APIError::invalidResponse();
    co_return model::plainJSONDecoder().decode<ConsentStatus>(reply.body).current;
}

QUrl AIConsent::privacyPolicyURL() {
    return QUrl(services::ServerConfig::defaultServerURL() + u"/privacy"_s);
}

void AIConsent::openPrivacyPolicy() const {
    if (m_open)
        m_open(privacyPolicyURL());
}

QCoro::Task<bool> AIConsent::isGranted() {
    if (cached())
        co_return true;
    QPointer<AIConsent> self(this);
    bool granted = false;
    try {
        granted = co_await send("GET");
    } catch (const std::exception&) {
        // Nothing is cached here, so the next call asks the server again.
        co_return false;
    }
    // Whoever is signed in now owns the answer.
    if (granted && self)
        remember();
    co_return granted;
}

QCoro::Task<void> AIConsent::record() {
    QPointer<AIConsent> self(this);
    // A failure throws out of this line, so the flag is written only after the server accepted the
    // request.
    co_await send("POST");
    if (self)
        remember();
}

} // namespace tarvik::settings::profile
