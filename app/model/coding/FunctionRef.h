#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace tarvik::model {

// A callable passed down without a copy and without an allocation: the caller's callable outlives the
// call it is passed to.
template <class Signature> class FunctionRef;
template <class R, class... Args> class FunctionRef<R(Args...)> {
  public:
    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, FunctionRef> && std::invocable<F&, Args...>)
        FunctionRef(F&& f) // NOLINT: converts implicitly, as a function parameter
        : m_callable(const_cast<void*>(static_cast<const void*>(std::addressof(f))))
        , m_call([](void* callable, Args... args) -> R {
            return (*static_cast<std::remove_reference_t<F>*>(callable))(std::forward<Args>(args)...);
        }) {}
    R operator()(Args... args) const { return m_call(m_callable, std::forward<Args>(args)...); }

  private:
    void* m_callable;
    R (*m_call)(void*, Args...);
};

} // namespace tarvik::model
