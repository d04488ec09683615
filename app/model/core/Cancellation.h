#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace tarvik::model {

// A shared flag that a task checks between its steps. Coroutines cannot be stopped from outside;
// they look at the token after every suspension and drop their result when it is set.
class CancellationToken {
  public:
    CancellationToken()
        : m_flag(std::make_shared<std::atomic<bool>>(false)) {}
    void cancel() const { m_flag->store(true); }
    bool isCancelled() const { return m_flag->load(); }

  private:
    std::shared_ptr<std::atomic<bool>> m_flag;
};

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
