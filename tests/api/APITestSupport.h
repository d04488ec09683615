#pragma once

#include "api/APIEnvironment.h"
#include "api/APIService.h"
#include "model/core/Clock.h"
#include "model/core/Log.h"
#include "support/CapturedLog.h"
#include "support/FakeServer.h"
#include "support/TokenAuth.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace tarvik::api::test {

using namespace std::chrono_literals;
using testing::FakeServer;
using testing::Request;
using testing::Response;
using testing::TokenAuth;

struct LaterDeleter {
    void operator()(QObject* object) const { object->deleteLater(); }
};

// The server address and token of an account, with a renewal that asks the fake server's
// "/auth/refresh" the way the authentication service does.
class FakeEnvironment final : public APIEnvironment {
  public:
    QString serverURL;
    std::optional<QString> token;
    int renewals = 0;

    QString currentServerURL() const override { return serverURL; }
    std::optional<QString> currentToken() const override { return token; }

    QCoro::Task<bool> renewSignIn() override {
        ++renewals;
        QNetworkRequest request(QUrl(serverURL + QStringLiteral("/auth/refresh")));
        if (token)
            request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // The coroutine resumes inside the reply's finished signal: delete it from the event loop.
        std::unique_ptr<QNetworkReply, LaterDeleter> reply(m_network.post(request, QByteArrayLiteral("{}")));
        co_await reply.get();
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            co_return false;
        const auto fresh =
            QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("token")).toString();
        if (fresh.isEmpty())
            co_return false;
        token = fresh;
        co_return true;
    }

  private:
    QNetworkAccessManager m_network;
};

// Captures every log entry while it is installed.
using LogCapture = testing::CapturedLog;

// The outcome of a task started in a test: its value or its exception, once done.
template <class T> struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;

    // Rethrows the task's exception as E and returns it; fails the test when there was none.
    template <class E> std::optional<E> errorAs() const {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E& e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }
};

template <class T> using OutcomeOf = Outcome<std::conditional_t<std::is_void_v<T>, std::monostate, T>>;

template <class T> std::shared_ptr<OutcomeOf<T>> start(QCoro::Task<T> task) {
    auto outcome = std::make_shared<OutcomeOf<T>>();
    [](QCoro::Task<T> t, std::shared_ptr<OutcomeOf<T>> out) -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(t);
                out->value = std::monostate{};
            } else {
                out->value = co_await std::move(t);
            }
        } catch (...) {
            out->error = std::current_exception();
        }
        out->done = true;
    }(std::move(task), outcome);
    return outcome;
}

template <class O> bool waitFor(const std::shared_ptr<O>& outcome) {
    return testing::waitUntil([&] { return outcome->done; }, 10s);
}

// Starts the task and waits (running the event loop) until it is done.
template <class T> std::shared_ptr<OutcomeOf<T>> finish(QCoro::Task<T> task) {
    auto outcome = start(std::move(task));
    EXPECT_TRUE(waitFor(outcome)) << "the task did not finish";
    return outcome;
}

// A fake server, an environment pointing at it with a valid token, a manual clock and the service.
class APIServiceFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        auth.install(server);
        env.serverURL = server.baseUrl().toString();
        env.token = QString::fromUtf8(auth.validToken());
        logs = std::make_shared<LogCapture>();
        model::setLogSink(logs);
        service = std::make_unique<APIService>(env, clock);
    }
    void TearDown() override {
        clock.advance(1h); // lets every watchdog still asleep end
        service.reset();
        model::setLogSink(nullptr);
        server.stop();
    }

    QUrl url(const QString& pathAndQuery) const { return server.url(pathAndQuery); }

    TokenAuth auth;
    FakeServer server;
    FakeEnvironment env;
    model::ManualClock clock;
    std::shared_ptr<LogCapture> logs;
    std::unique_ptr<APIService> service;
};

} // namespace tarvik::api::test
