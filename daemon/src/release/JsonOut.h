#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace tarvikd::release {

class JsonValue;

// A result object: members sorted by key (byte order), so it always prints sorted.
using JsonObject = std::map<std::string, JsonValue>;

// The values a release result holds: null, booleans, unsigned integers, strings and objects.
class JsonValue {
  public:
    JsonValue() = default; // null
    JsonValue(std::nullptr_t) {}
    JsonValue(bool b)
        : v_(b) {}
    JsonValue(std::uint64_t n)
        : v_(n) {}
    JsonValue(const char* s)
        : v_(std::string(s)) {}
    JsonValue(std::string s)
        : v_(std::move(s)) {}
    JsonValue(JsonObject o)
        : v_(std::make_shared<JsonObject>(std::move(o))) {}

    // Compact JSON text, standard escaping; invalid UTF-8 in strings becomes U+FFFD.
    std::string dump() const;
    void dump_to(std::string& out) const;

  private:
    std::variant<std::monostate, bool, std::uint64_t, std::string, std::shared_ptr<JsonObject>> v_;
};

} // namespace tarvikd::release
