#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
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
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    (pool ? pool : QThreadPool::globalInstance())->start([promise, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                promise->addResult(work());
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    if constexpr (std::is_void_v<Result>) {
        co_await future;
        future.waitForFinished(); // rethrows what the work threw
    } else {
        co_return co_await future;
    }
}

} // namespace tarvik::model
