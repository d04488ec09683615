/*
 * Turns a typed address or the cloud choice into a sign-in screen, and puts the earlier account or
 * server back when the user cancels. A typed address passes through connectToServer and
 * validateServer, while the cloud choice goes straight to openSignIn, which builds the login
 * model. A generation counter, raised by reset and cancel, tells a check still waiting for its
 * reply that it is stale. Without services the address check fails and no login model is built.
 */
#include "settings/profile/AddServerModel.h"

#include "api/APIError.h"
#include "api/APIService.h"
#include "api/URLSafety.h"
#include "model/async/Launch.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthService.h"
#include "services/auth/LoginViewModel.h"
#include "services/auth/TokenStore.h"
#include "settings/profile/ProfilePages.h"
#include "store/DataStore.h"

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace tarvik::settings::profile {

AddServerModel::AddServerModel(QObject* parent)
    : QObject(parent) {
    // Copied once, at construction: services installed later do not reach this object.
    m_services = ProfilePages::instance().services();
}

AddServerModel::AddServerModel(const ProfileServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services) {}

AddServerModel::~AddServerModel() = default;

QString AddServerModel::normalizedURL(const QString& typed) {
    QString text = typed.trimmed();
    while (text.endsWith(u'/'))
        text.chop(1);
    if (text.contains(u"://"_s))
        return text;
    return u"https://"_s + text;
}

void AddServerModel::setServerURL(const QString& text) {
    if (text == m_serverURL)
        return;
    m_serverURL = text;
    Q_EMIT changed();
}

bool AddServerModel::canConnect() const {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // all_of is true for an empty text, so an empty field blocks connecting too.
    const bool onlyBlanks = std::all_of(m_serverURL.begin(), m_serverURL.end(), blank);
    return !onlyBlanks && !m_validating;
}

QObject* AddServerModel::login() const {
    return m_login.get();
}

void AddServerModel::reset() {
    ++m_generation;
    m_serverURL.clear();
    m_validationError.reset();
    m_validating = false;
    m_showLogin = false;
    m_targetURL.reset();
    m_login.reset();
    Q_EMIT changed();
}

void AddServerModel::connectToServer() {
    if (!canConnect())
        return;
    model::launch(this, validateServer(), u"server check"_s);
}

QCoro::Task<void> AddServerModel::validateServer() {
    QPointer<AddServerModel> self(this);
    const quint64 generation = m_generation;
    m_validating = true;
    m_validationError.reset();
    Q_EMIT changed();
    const QString address = normalizedURL(m_serverURL);
    const auto url = api::webURL(address + u"/api/config"_s);
    if (!url || !m_services) {
        m_validationError = tr("Invalid URL format.");
        m_validating = false;
        Q_EMIT changed();
        co_return;
    }
    // A plain GET: no token, none of the client's headers, no retry.
    api::APIRequest request = api::APIService::makeServiceRequest(*url, std::nullopt);
    request.timeout = kCheckTimeout;
    request.kind = api::ReplyKind::small;
    api::APIService* api = m_services->api;
    std::optional<api::HTTPReply> answer;
    std::optional<QString> unreachable;
    try {
        answer = co_await api->sendHTTP(std::move(request));
    } catch (const std::exception& error) {
        // Only noted in a local: this object may have gone during the wait, so no member is
        // touched before the test below.
        unreachable = api::describeError(error);
    }
    // self is tested first because reading m_generation needs a live object. After a reset or
    // cancel the counter differs, and the late reply is dropped without a signal.
    if (!self || generation != m_generation)
        co_return;
    if (unreachable) {
        m_validationError = tr("Could not reach server: ") + *unreachable;
        m_validating = false;
        Q_EMIT changed();
        co_return;
    }
    // Another status, such as 404, sets this message but does not stop the flow: the sign-in
    // screen opens all the same.
    if (!answer || answer->status != 200)
        m_validationError = tr("Server responded but may not be a Tarvik instance.");
    m_validating = false;
    openSignIn(address);
}

void AddServerModel::chooseCloud() {
    openSignIn(services::ServerConfig::defaultServerURL());
}

void AddServerModel::openSignIn(const QString& target) {
    m_targetURL = target;
    if (m_services) {
        // Taken before the login model exists, because the sign-in can change what is active;
        // cancel restores from these two values.
        m_previousAccountId = m_services->config->activeAccountId();
        m_previousServerURL = m_services->config->activeServerURL();
        if (m_services->makeLogin) {
            QPointer<AddServerModel> self(this);
            m_login = m_services->makeLogin(target, [self] {
                if (self)
                    self->finishSignIn();
            });
        }
    }
    m_showLogin = true;
    Q_EMIT changed();
}

void AddServerModel::finishSignIn() {
    if (m_services && m_services->store) {
        store::DataStore* store = m_services->store;
        model::launch(store, store->loadOrganizations(false), u"reload worlds"_s);
    }
    Q_EMIT closeRequested();
}

void AddServerModel::cancel() {
    if (m_showLogin && m_services) {
        // The sign-in screen may have made the target server active before opening the browser.
        m_services->auth->cancelWebSignIn();
        auto* config = m_services->config;
        // The earlier account comes back only while it is still known, together with its cached
        // user. Otherwise just the server address is put back, if it changed.
        if (m_previousAccountId && config->account(*m_previousAccountId)) {
            if (config->activeAccountId() != m_previousAccountId) {
                config->setActiveAccount(*m_previousAccountId);
                m_services->auth->setCurrentUser(
                    m_services->auth->tokens().loadCachedUser(*m_previousAccountId));
            }
        } else if (config->activeServerURL() != m_previousServerURL) {
            config->switchServer(m_previousServerURL);
        }
    }
    ++m_generation;
    Q_EMIT closeRequested();
}

} // namespace tarvik::settings::profile
