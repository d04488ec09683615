#include "Config.h"

#include <gtest/gtest.h>

namespace {

TEST(DaemonConfig, ParsesUnsignedSixteenBit) {
    struct Case {
        const char* text;
        std::optional<std::uint16_t> expected;
    };
    const Case cases[] = {
        {"3000", 3000}, {"+80", 80}, {"007", 7}, {"65535", 65535}, {"65536", std::nullopt},
        {"", std::nullopt}, {"+", std::nullopt}, {"-1", std::nullopt}, {" 1", std::nullopt},
        {"1 ", std::nullopt}, {"1e3", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarvikd::parse_u16(c.text), c.expected) << c.text;
}

} // namespace
