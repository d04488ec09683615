#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tarvikd::release {

// The outcome of a release step: a value, or one error text that callers pass on (at most with a
// prefix of their own).
template <class T> class Result {
  public:
    Result(T value)
        : value_(std::move(value)) {}
    static Result failure(std::string text) {
        Result r;
        r.error_ = std::move(text);
        return r;
    }
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    const std::string& error() const { return error_; }

  private:
    Result() = default;
    std::optional<T> value_;
    std::string error_;
};

struct Done {};

// A failure of any Result type; converts to every Result<T>.
struct Failure {
    std::string text;
    template <class T> operator Result<T>() const { return Result<T>::failure(text); }
};

inline Failure fail(std::string text) {
    return Failure{std::move(text)};
}

} // namespace tarvikd::release
