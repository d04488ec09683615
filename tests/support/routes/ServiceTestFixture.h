#pragma once

// A fake workspace server with the service routes, an environment pointing at it with a valid token,
// a manual clock, a log capture and the API client the service clients send through.

#include "api/APITestSupport.h"
#include "support/StorageBucket.h"
#include "support/routes/ServiceRoutes.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvik::services::test {

using namespace std::chrono_literals;
using api::test::FakeEnvironment;
using api::test::finish;
using api::test::LogCapture;
using api::test::start;
using api::test::waitFor;
using tarvik::testing::FakeServer;
using tarvik::testing::Request;
using tarvik::testing::Response;
using tarvik::testing::ServiceRoutes;
using tarvik::testing::StorageBucket;
using tarvik::testing::TokenAuth;

class ServiceFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        auth.install(server);
        bucket.install(server);
        routes.install(server);
        env.serverURL = server.baseUrl().toString();
        env.token = QString::fromUtf8(auth.validToken());
        logs = std::make_shared<LogCapture>();
        model::setLogSink(logs);
        api = std::make_unique<api::APIService>(env, clock);
    }
    void TearDown() override {
        clock.advance(1h);
        api.reset();
        model::setLogSink(nullptr);
        server.stop();
    }

    QString token() const { return *env.token; }

    // The request's body as JSON (an empty object when it is not JSON).
    static boost::json::object bodyOf(const Request& request) {
        boost::json::error_code ec;
        const auto v = boost::json::parse(request.body.toStdString(), ec);
        return !ec && v.is_object() ? v.as_object() : boost::json::object();
    }

    TokenAuth auth;
    StorageBucket bucket;
    FakeServer server;
    ServiceRoutes routes{auth, bucket};
    FakeEnvironment env;
    model::ManualClock clock;
    std::shared_ptr<LogCapture> logs;
    std::unique_ptr<api::APIService> api;
};

} // namespace tarvik::services::test
