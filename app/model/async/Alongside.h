#pragma once

#include <QRunnable>
#include <QThreadPool>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace tarvik::model {

// Work that a worker hands to another thread of `pool` (the global pool when null) while it does
// something else, and whose result it takes when it needs it. When no thread of the pool has started
// the work by then (all of them busy), the worker takes it back and does it itself: it never waits
// for a thread that may only come free after it. An exception thrown by the work is rethrown by take().
// Going without take() (the worker's own work failed) drops work not yet started and waits for work
// already started, so that the work may read what its caller owns for as long as the Alongside lives.
//
//     Alongside<QByteArray> digest([&body] { return QCryptographicHash::hash(body, Sha1); });
//     Decoded decoded = decode(body);
//     decoded.digest = digest.take();
template <class Result> class Alongside {
  public:
    template <class Work>
    explicit Alongside(Work work, QThreadPool* pool = nullptr)
        : m_pool(pool ? pool : QThreadPool::globalInstance())
        , m_task(std::make_unique<Task<Work>>(m_state, std::move(work))) {
        // The task stays this object's: the pool runs it, or gives it back untouched.
        m_task->setAutoDelete(false);
        m_pool->start(m_task.get());
    }
    ~Alongside() {
        if (!m_finished && !m_pool->tryTake(m_task.get()))
            awaitTask();
    }
    Alongside(const Alongside&) = delete;
    Alongside& operator=(const Alongside&) = delete;

    // The work's result, once it is done: by the thread that started it, or by this one.
    Result take() {
        finish();
        if (m_state.failure)
            std::rethrow_exception(m_state.failure);
        return std::move(*m_state.value);
    }

  private:
    // What the task leaves, written by the thread that runs it, and read once `done` is set.
    struct State {
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::optional<Result> value;
        std::exception_ptr failure;
    };

    template <class Work> class Task final : public QRunnable {
      public:
        Task(State& state, Work work)
            : m_state(state)
            , m_work(std::move(work)) {}
        void run() override {
            try {
                m_state.value.emplace(m_work());
            } catch (...) {
                m_state.failure = std::current_exception();
            }
            // Told under the lock, and nothing touched after it: the waiter may end this object as soon
            // as it has the lock again.
            std::lock_guard lock(m_state.mutex);
            m_state.done = true;
            m_state.finished.notify_one();
        }

      private:
        State& m_state;
        Work m_work;
    };

    void finish() {
        if (m_finished)
            return;
        m_finished = true;
        if (m_pool->tryTake(m_task.get()))
            m_task->run();
        else
            awaitTask();
    }
    void awaitTask() {
        std::unique_lock lock(m_state.mutex);
        m_state.finished.wait(lock, [this] { return m_state.done; });
    }

    State m_state;
    QThreadPool* m_pool;
    std::unique_ptr<QRunnable> m_task;
    bool m_finished = false;
};

} // namespace tarvik::model
