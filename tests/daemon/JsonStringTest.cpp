#include "common/JsonString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The release results and the crash report both print through this writer, so its escapes are
// what both outputs promise.
TEST(JsonString, EscapesQuotesBackslashesAndControlCharactersOnly) {
    const struct {
        std::string text, json;
    } cases[] = {
        {"", "\"\""},
        {"plain / text", "\"plain / text\""},
        {"\"\\", "\"\\\"\\\\\""},
        {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
        {std::string("\0\x01\x1b\x1f", 4), "\"\\u0000\\u0001\\u001b\\u001f\""},
        {"\x7f \xC3\xA9 \xE2\x82\xAC", "\"\x7f \xC3\xA9 \xE2\x82\xAC\""}, // DEL and non-ASCII as they are
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarvikd::json_string(c.text), c.json) << c.json;
}

TEST(JsonString, AppendsAfterWhatIsThere) {
    std::string out = "{\"k\":";
    tarvikd::append_json_string(out, "v\n");
    EXPECT_EQ(out, "{\"k\":\"v\\n\"");
}

} // namespace
