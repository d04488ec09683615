#pragma once

// Shared set-up of the authentication tests: the two settings files in a temporary folder, an
// in-memory keychain, the token store over them, and a fake workspace server with the routes of
// the authentication calls.

#include "api/APIService.h"
#include "model/coding/CodingJSON.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "model/core/Settings.h"
#include "services/ServerConfig.h"
#include "services/auth/AuthKeys.h"
#include "services/auth/AuthService.h"
#include "services/auth/TokenStore.h"
#include "services/secrets/MemorySecretStore.h"
#include "support/AccountHome.h"
#include "support/CapturedLog.h"
#include "support/FakeServer.h"
#include "support/TokenAuth.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <mutex>
#include <ostream>
#include <type_traits>
#include <vector>

namespace tarvik::services::testing {

using tarvik::testing::FakeServer;
using tarvik::testing::Request;
using tarvik::testing::Response;

inline QString q(const char* text) {
    return QString::fromUtf8(text);
}

using tarvik::testing::CapturedLog;

// Runs a task to its end on a nested event loop; its exception comes out of the call.
template <class T> T run(QCoro::Task<T>&& task) {
    return tarvik::testing::runTask(std::move(task));
}

inline boost::json::value userJSON(const char* id, const char* username = "ada") {
    return boost::json::object{
        {"id", id},         {"username", username},        {"email", "ada@mail.example"}, {"name", "Ada"},
        {"language", "de"}, {"api_key", "secret-api-key"}, {"email_verified", true}};
}

inline model::User user(const char* id, const char* username = "ada") {
    model::User u;
    u.id = q(id);
    u.username = q(username);
    u.name = q("Name of ") + q(id);
    return u;
}

class AuthTest : public ::testing::Test, protected tarvik::testing::AccountHome {
  protected:
    api::EnvironmentRelay relay; // the API client's environment: the service once made
    std::unique_ptr<api::APIService> transport;
    std::unique_ptr<ServerConfig> config;
    std::unique_ptr<AuthService> auth;

    // Hook calls.
    int storeClears = 0;
    int cacheClears = 0;
    int reloads = 0;
    int routeClears = 0;
    int windowClears = 0;
    std::vector<std::optional<QString>> languages;

    void SetUp() override {
        ASSERT_TRUE(server.start());
        model::setLogSink(log);
    }
    void TearDown() override { model::setLogSink(nullptr); }

    QString serverURL() const { return server.baseUrl().toString(); }
    QString idOn(const QString& url, const char* userId) const { return url + QLatin1Char('|') + q(userId); }
    // An account id on the fake server.
    QString idOf(const char* userId) const { return idOn(serverURL(), userId); }

    ServerAccount accountOn(const QString& url, const char* userId) const {
        return ServerAccount{url, q(userId), q("Name"), q(userId) + q("@mail.example"), std::nullopt};
    }
    void storeAccounts(const std::vector<ServerAccount>& accounts,
                       std::optional<QString> active = std::nullopt) {
        shared.setData(ServerConfig::accountsKey, model::plainJSONEncoder().encode(accounts));
        if (active)
            shared.setText(ServerConfig::activeAccountKey, *active);
    }
    void storeToken(const QString& accountId, const char* token) {
        secrets.put(authkeys::tokenKey(accountId), QByteArray(token));
    }

    // Runs `task` and gives the AuthError it ends with.
    template <class T> std::optional<AuthError> authErrorOf(QCoro::Task<T>&& task) {
        try {
            run(std::move(task));
        } catch (const AuthError& error) {
            return error;
        }
        return std::nullopt;
    }

    AuthHooks hooks() {
        AuthHooks h;
        h.clearStore = [this] { ++storeClears; };
        h.clearDiskCache = [this]() -> QCoro::Task<void> {
            ++cacheClears;
            co_return;
        };
        h.reloadWorlds = [this]() -> QCoro::Task<void> {
            ++reloads;
            co_return;
        };
        h.clearPendingRoutes = [this] { ++routeClears; };
        h.clearWindowState = [this] { ++windowClears; };
        h.setDefaultLanguage = [this](const std::optional<QString>& language) {
            languages.push_back(language);
        };
        return h;
    }

    // Makes the configuration over what is stored now, then the service, and starts it. The
    // start-up check of the restored sign-in runs only when asked for: it sends requests of its own.
    AuthService& start(bool startupCheck = false) {
        auth.reset();
        config = std::make_unique<ServerConfig>(shared);
        transport = std::make_unique<api::APIService>(relay);
        auth = std::make_unique<AuthService>(*config, tokens, *transport, hooks(), clock);
        auth->setRunsStartupCheck(startupCheck);
        relay.setTarget(auth.get());
        run(auth->start());
        return *auth;
    }
};

} // namespace tarvik::services::testing
