#pragma once

// The provider screens over real clients and the fake workspace server: the provider and scene cell
// routes, presigned uploads into a bucket, a token, a manual clock and the lines the screens log.
// Tests script odd answers with `server.route` or the routes' setters.

#include "api/APITestSupport.h"
#include "api/wire/ProviderRecords.h"
#include "model/core/Clock.h"
#include "model/workspace/TKScene.h"
#include "providers/ProviderServices.h"
#include "services/upload/UploadService.h"
#include "support/FakeServer.h"
#include "support/StorageBucket.h"
#include "support/TokenAuth.h"
#include "support/WaitUntil.h"
#include "support/routes/ProviderRoutes.h"
#include "support/routes/ServiceRoutes.h"

#include <boost/json.hpp>

#include <memory>
#include <vector>

namespace tarvik::providers::testing {

using tarvik::testing::FakeServer;
using tarvik::testing::Request;
using tarvik::testing::Response;
using tarvik::testing::waitUntil;
namespace json = boost::json;

inline QString q(const char* text) {
    return QString::fromUtf8(text);
}

struct ProviderStage {
    tarvik::testing::TokenAuth auth;
    tarvik::testing::StorageBucket bucket;
    FakeServer server;
    tarvik::testing::ServiceRoutes serviceRoutes{auth, bucket};
    tarvik::testing::ProviderRoutes routes{auth};
    api::test::FakeEnvironment env;
    model::ManualClock clock;
    std::unique_ptr<api::APIService> api;
    std::unique_ptr<services::UploadService> upload;
    std::vector<std::pair<QString, QString>> logged; // message, source

    ProviderStage() {
        server.start();
        auth.install(server);
        bucket.install(server);
        serviceRoutes.install(server);
        routes.install(server);
        env.serverURL = server.baseUrl().toString();
        env.token = QString::fromUtf8(auth.validToken());
        api = std::make_unique<api::APIService>(env, clock);
        upload = std::make_unique<services::UploadService>(*api);
    }
    ~ProviderStage() {
        upload.reset();
        api.reset();
        server.stop();
    }

    ProviderServices services() {
        ProviderServices s;
        s.api = api.get();
        s.upload = upload.get();
        s.clock = &clock;
        s.logError = [this](const QString& message, const QString& source) {
            logged.emplace_back(message, source);
        };
        return s;
    }

    // A scene "s1" of the world "w1".
    static model::TKScene scene() {
        model::TKScene s;
        s.id = q("s1");
        s.parentId = q("w1");
        s.rootSceneId = q("w1");
        s.name = q("Launch");
        return s;
    }

    // The last request to the pattern's query value.
    std::optional<QString> lastQuery(const QByteArray& method, const QString& pattern,
                                     const QString& name) const {
        const auto requests = server.requestsTo(method, pattern);
        if (requests.isEmpty())
            return std::nullopt;
        return requests.last().queryValue(name);
    }
    static json::object bodyOf(const Request& request) {
        return tarvik::testing::ProviderRoutes::bodyOf(request);
    }
};

// A provider record read from JSON, as the server sends it.
api::Provider providerFrom(const char* json);

} // namespace tarvik::providers::testing
