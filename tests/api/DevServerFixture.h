#pragma once

#include "APITestSupport.h"

#include "DevServer.h"

namespace tarvik::api::test {

// The seeded development server in-process, an environment signed in to it, a manual clock, a
// captured log and the service.
class DevServerFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dev = std::make_unique<devserver::DevServer>(
            devserver::SeedState::load(QString::fromUtf8(TARVIK_DEVSERVER_DEFAULT_SEED)));
        ASSERT_TRUE(dev->start());
        env.serverURL = dev->server().baseUrl().toString();
        env.token = QString::fromUtf8(dev->auth().validToken());
        logs = std::make_shared<LogCapture>();
        model::setLogSink(logs);
        service = std::make_unique<APIService>(env, clock);
    }
    void TearDown() override {
        clock.advance(std::chrono::hours(1));
        service.reset();
        model::setLogSink(nullptr);
    }

    std::unique_ptr<devserver::DevServer> dev;
    FakeEnvironment env;
    model::ManualClock clock;
    std::shared_ptr<LogCapture> logs;
    std::unique_ptr<APIService> service;
};

} // namespace tarvik::api::test
