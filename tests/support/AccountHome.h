#pragma once

// What the tests of signed-in code start from: the two settings files in a temporary home, an
// in-memory keychain with the token store over them, a manual clock, the fake workspace server and a
// captured log; and the helper that runs a task to its end on a nested event loop. Header only, for
// test targets that link the services.

#include "CapturedLog.h"
#include "FakeServer.h"

#include "model/core/Clock.h"
#include "model/core/Settings.h"
#include "services/auth/TokenStore.h"
#include "services/secrets/MemorySecretStore.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTemporaryDir>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace tarvik::testing {

// Runs a task to its end on a nested event loop, so the main thread keeps serving timers and replies
// meanwhile; the task's exception comes out of the call.
template <class T> T runTask(QCoro::Task<T>&& task) {
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    auto body = [&]() -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result = true;
            } else {
                result = co_await std::move(task);
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = body();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

struct AccountHome {
    QTemporaryDir home;
    model::Settings shared{home.path(), model::Settings::Kind::shared};
    model::Settings app{home.path(), model::Settings::Kind::app};
    services::MemorySecretStore secrets;
    services::TokenStore tokens{secrets, shared, app};
    model::ManualClock clock;
    FakeServer server;
    std::shared_ptr<CapturedLog> log = std::make_shared<CapturedLog>();
};

} // namespace tarvik::testing
