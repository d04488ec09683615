#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace tarvik::model {

// Runs `work` on `pool` (the global pool when null) and comes back to the awaiting thread with its
// result; an exception thrown by `work` is rethrown to the awaiter. `work` is moved to the worker
// and must own what it reads: the awaiting side may be gone by the time it runs.
//
// Name the work before awaiting: GCC 12 destroys a closure built inside a co_await expression twice,
// which frees what it captured twice.
//
//     auto decode = [bytes] { return decodeScene(bytes); };
//     const Scene scene = co_await onWorker(nullptr, std::move(decode));
template <class Work, class Result = std::invoke_result_t<Work&>>
QCoro::Task<Result> onWorker(QThreadPool* pool, Work work) {
    // The result is handed back by moving it out of its slot: a future's result() is a copy, and
    // for a large result (a decoded scene) that copy would be made on the awaiting thread.
    struct Slot {
        std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> value{};
        std::exception_ptr failure;
    };
    auto slot = std::make_shared<Slot>();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    (pool ? pool : QThreadPool::globalInstance())->start([promise, slot, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                slot->value.emplace(work());
        } catch (...) {
            slot->failure = std::current_exception();
        }
        promise->finish();
    });
    co_await future;
    if (slot->failure)
        std::rethrow_exception(slot->failure);
    if constexpr (!std::is_void_v<Result>)
        co_return std::move(*slot->value);
}

} // namespace tarvik::model
