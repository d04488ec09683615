#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace tarvik::model {

// One operation in flight, shared by everyone who asks for it meanwhile: the first caller of share()
// starts it, later callers wait for the same outcome (its value, or its exception rethrown to each).
// Once it has ended, the next call starts a new one. GUI thread (or any single thread).
//
// The flight outlives its holder: a holder destroyed while the operation runs leaves the running
// coroutine and every waiter to end normally, with the outcome, and touches nothing of the holder.
template <class T> class SharedFlight {
    struct Flight;

  public:
    SharedFlight()
        : m_slot(std::make_shared<std::shared_ptr<Flight>>()) {}
    SharedFlight(const SharedFlight&) = delete;
    SharedFlight& operator=(const SharedFlight&) = delete;

    bool isRunning() const { return *m_slot != nullptr; }

    // Joins the running operation, or starts `start()` (a callable returning QCoro::Task<T>).
    template <class Start> QCoro::Task<T> share(Start start) {
        if (auto running = *m_slot)
            return join(std::move(running));
        auto flight = std::make_shared<Flight>();
        *m_slot = flight;
        return lead(std::weak_ptr<std::shared_ptr<Flight>>(m_slot), std::move(flight), start());
    }

  private:
    struct Flight {
        bool done = false;
        std::exception_ptr error;
        std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
        std::vector<std::coroutine_handle<>> waiters;

        T outcome() const {
            if (error)
                std::rethrow_exception(error);
            if constexpr (!std::is_void_v<T>)
                return *value;
        }
    };

    // Plain values only: GCC 12 destroys a braced temporary awaiter twice, which must do no harm.
    // The waiting frame keeps the flight alive.
    struct Awaiter {
        Flight* flight;
        bool await_ready() const noexcept { return flight->done; }
        void await_suspend(std::coroutine_handle<> handle) { flight->waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };

    // Free of `this`: either may resume after the holder has gone.
    static QCoro::Task<T> join(std::shared_ptr<Flight> flight) {
        Awaiter waiting{flight.get()};
        co_await waiting;
        co_return flight->outcome();
    }

    static QCoro::Task<T> lead(std::weak_ptr<std::shared_ptr<Flight>> slot, std::shared_ptr<Flight> flight,
                               QCoro::Task<T> operation) {
        try {
            if constexpr (std::is_void_v<T>)
                co_await operation;
            else
                flight->value.emplace(co_await operation);
        } catch (...) {
            flight->error = std::current_exception();
        }
        flight->done = true;
        if (const auto holder = slot.lock(); holder && *holder == flight)
            holder->reset();
        for (auto handle : std::exchange(flight->waiters, {}))
            handle.resume();
        co_return flight->outcome();
    }

    std::shared_ptr<std::shared_ptr<Flight>> m_slot; // the running flight, if any
};

} // namespace tarvik::model
