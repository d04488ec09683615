/*
 * Gives the profile tests two fake servers, stored accounts and the services that work over them.
 * A test first calls addAccount() for each account it wants, then start(), which builds the
 * configuration, API client and sign-in service over the stored data, and then passes services()
 * to the model or QML pages. The settings, tokens and clock come from AccountHome and are shared
 * by the services and the test, so a test can check a result in the same stores.
 */
#pragma once

// The profile tests' start: the settings files, an in-memory keychain, the API client and the
// sign-in service over two fake servers with the profile's routes, and the profile services.

#include "api/APIService.h"
#include "model/coding/Coding.h"
#include "model/core/Log.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/AuthService.h"
#include "settings/profile/AIConsent.h"
#include "settings/profile/ProfileServices.h"
#include "support/AccountHome.h"
#include "support/WaitUntil.h"
#include "support/routes/ProfileRoutes.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tarvik::settings::profile::testing {

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::FakeServer;
using tarvik::testing::ProfileRoutes;
using tarvik::testing::Request;
using tarvik::testing::Response;

// Runs the coroutine to its end and hands back its result, so a test body can stay an ordinary
// function.
template <class T> T run(QCoro::Task<T>&& task) {
    return tarvik::testing::runTask(std::move(task));
}

inline boost::json::object userJSON(const char* id, const char* username = "ada") {
    return boost::json::object{
        {"id", id}, {"username", username}, {"email", "ada@mail.example"}, {"name", "Ada"}};
}

// Names used here without a declaration, such as server, shared, tokens and clock, are inherited
// from AccountHome.
class ProfileTest : public ::testing::Test, protected tarvik::testing::AccountHome {
  protected:
    FakeServer other; // a second self-hosted server
    ProfileRoutes routes;
    ProfileRoutes otherRoutes;
    api::EnvironmentRelay relay;
    std::unique_ptr<api::APIService> api;
    std::unique_ptr<services::ServerConfig> config;
    std::unique_ptr<services::AuthService> auth;
    std::vector<QString> copied;
    std::vector<QUrl> opened;

    void SetUp() override {
        ASSERT_TRUE(server.start());
        ASSERT_TRUE(other.start());
        routes.install(server);
        otherRoutes.install(other);
        model::setLogSink(log);
    }
    void TearDown() override {
        // The service holds references to config and api, so it goes before them.
        auth.reset();
        model::setLogSink(nullptr);
    }

    QString url() const { return server.baseUrl().toString(); }
    QString otherURL() const { return other.baseUrl().toString(); }

    // An account on `serverURL` with its token in the keychain, its user cached and served.
    QString addAccount(const QString& serverURL, const char* userId, const QByteArray& token,
                       boost::json::object user) {
        services::ServerAccount account{serverURL, QString::fromUtf8(userId), u"Name"_s,
                                        QString::fromUtf8(userId) + u"@mail.example"_s, std::nullopt};
        // The list is read, extended and written back, so a second call keeps the first account.
        std::vector<services::ServerAccount> accounts = services::ServerConfig::storedAccounts(shared);
        accounts.push_back(account);
        shared.setData(services::ServerConfig::accountsKey, model::plainJSONEncoder().encode(accounts));
        secrets.put(services::authkeys::tokenKey(account.id()), token);
        // The user is serialised here because the route call below moves it away. Any address
        // other than url() is served by otherRoutes.
        tokens.saveCachedUser(model::plainJSONDecoder().decode<model::User>(
                                  QByteArray::fromStdString(boost::json::serialize(user))),
                              account.id());
        (serverURL == url() ? routes : otherRoutes).addUser(token, std::move(user));
        return account.id();
    }

    // Starts the services over what is stored, with `active` as the active account.
    void start(std::optional<QString> active = std::nullopt) {
        // Without `active` the stored key is left as it is, so a test can prepare it beforehand.
        if (active)
            shared.setText(services::ServerConfig::activeAccountKey, *active);
        config = std::make_unique<services::ServerConfig>(shared);
        if (active)
            config->setActiveAccount(*active);
        api = std::make_unique<api::APIService>(relay, clock);
        auth = std::make_unique<services::AuthService>(*config, tokens, *api, services::AuthHooks{}, clock);
        auth->setRunsStartupCheck(false);
        // The client needs an environment and the service needs the client. The relay breaks that
        // circle: the client is built over the empty relay, which gets the service afterwards.
        relay.setTarget(auth.get());
        run(auth->start());
    }

    // Call it after start(), since before that the service pointers are null. The result owns
    // nothing and its callbacks capture the fixture, so it must not be used after the test.
    ProfileServices services() {
        ProfileServices s;
        s.auth = auth.get();
        s.config = config.get();
        s.api = api.get();
        s.shared = &shared;
        s.clock = &clock;
        s.copyText = [this](const QString& text) { copied.push_back(text); };
        s.openURL = [this](const QUrl& u) { opened.push_back(u); };
        return s;
    }
};

} // namespace tarvik::settings::profile::testing
