#pragma once

// Starts a task and keeps what it ends with, so a test can look at a call while it is still
// running (a manual clock not yet advanced) and after. Header only.

#include "support/WaitUntil.h"

#include <QCoro/QCoroTask>

#include <chrono>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tarvik::testing {

template <class T> struct TaskProbe {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
};

namespace detail {
// Plain functions, not lambdas: the frames must not refer to a closure that is gone.
template <class T> QCoro::Task<void> fill(QCoro::Task<T> running, std::shared_ptr<TaskProbe<T>> into) {
    try {
        into->value.emplace(co_await std::move(running));
    } catch (...) {
        into->error = std::current_exception();
    }
    into->done = true;
}
inline QCoro::Task<bool> done(QCoro::Task<void> running) {
    co_await std::move(running);
    co_return true;
}
} // namespace detail

template <class T> std::shared_ptr<TaskProbe<T>> probe(QCoro::Task<T> task) {
    auto out = std::make_shared<TaskProbe<T>>();
    detail::fill<T>(std::move(task), out);
    return out;
}

inline std::shared_ptr<TaskProbe<bool>> probe(QCoro::Task<void> task) {
    return probe<bool>(detail::done(std::move(task)));
}

// Runs a task to its end, serving the event loop meanwhile (worker results come back through it);
// its exception comes out of the call.
template <class T>
T finish(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    auto p = probe<T>(std::move(task));
    waitUntil([&] { return p->done; }, timeout);
    if (p->error)
        std::rethrow_exception(p->error);
    if (!p->done)
        throw std::runtime_error("the task did not finish in time");
    return std::move(*p->value);
}

inline void finish(QCoro::Task<void> task, std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
    finish<bool>(detail::done(std::move(task)), timeout);
}

} // namespace tarvik::testing
