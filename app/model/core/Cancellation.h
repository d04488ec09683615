#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace tarvik::model {

// A shared flag that cancels a piece of work. Coroutines cannot be stopped from outside: they look
// at the token after every suspension and drop their result when it is set. Work that waits on
// something that can be stopped (a network reply) subscribes instead and is told at once, on the
// thread that cancels. Copies share one flag. Any thread.
class CancellationToken {
    struct State;

  public:
    // While it lives, cancelling the token calls its callback (once). Ending it (before the work it
    // guards goes away) waits for a callback running on another thread and unregisters it.
    class Subscription {
      public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept
            : m_state(std::move(other.m_state))
            , m_id(other.m_id) {}
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { reset(); }
        void reset();

      private:
        friend class CancellationToken;
        Subscription(std::shared_ptr<State> state, std::uint64_t id)
            : m_state(std::move(state))
            , m_id(id) {}
        std::shared_ptr<State> m_state;
        std::uint64_t m_id = 0;
    };

    CancellationToken()
        : m_state(std::make_shared<State>()) {}
    // Sets the flag and calls every subscribed callback, on this thread.
    void cancel() const;
    bool isCancelled() const { return m_state->cancelled.load(); }
    // Calls `onCancel` when the token is cancelled; at once when it already is.
    [[nodiscard]] Subscription subscribe(std::function<void()> onCancel) const;

  private:
    struct State {
        std::atomic<bool> cancelled{false};
        std::recursive_mutex lock; // held while callbacks run, so that a Subscription ends after them
        std::uint64_t nextId = 0;
        std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
    };
    std::shared_ptr<State> m_state;
};

inline CancellationToken::Subscription&
CancellationToken::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        reset();
        m_state = std::move(other.m_state);
        m_id = other.m_id;
    }
    return *this;
}

inline void CancellationToken::Subscription::reset() {
    if (!m_state)
        return;
    {
        std::lock_guard guard(m_state->lock);
        std::erase_if(m_state->callbacks, [this](const auto& entry) { return entry.first == m_id; });
    }
    m_state.reset();
}

inline void CancellationToken::cancel() const {
    std::lock_guard guard(m_state->lock);
    if (m_state->cancelled.exchange(true))
        return;
    const auto callbacks = std::exchange(m_state->callbacks, {});
    for (const auto& [id, callback] : callbacks)
        callback();
}

inline CancellationToken::Subscription CancellationToken::subscribe(std::function<void()> onCancel) const {
    std::unique_lock guard(m_state->lock);
    if (m_state->cancelled.load()) {
        guard.unlock();
        onCancel();
        return {};
    }
    const std::uint64_t id = ++m_state->nextId;
    m_state->callbacks.emplace_back(id, std::move(onCancel));
    return Subscription(m_state, id);
}

// Marks each new piece of work; a result counts only while its generation is still the current one,
// so a stale task cannot overwrite a newer answer.
class Generation {
  public:
    using Value = std::uint64_t;
    Value next() { return ++m_current; }
    Value current() const { return m_current; }
    bool isCurrent(Value g) const { return g == m_current; }

  private:
    Value m_current = 0;
};

} // namespace tarvik::model
