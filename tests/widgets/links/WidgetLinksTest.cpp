/*
 * Checks which link texts WidgetLinks agrees to open, from a table of accepted and refused
 * examples.
 */
#include "widgets/links/WidgetLinks.h"

#include <gtest/gtest.h>

namespace {

using tarvik::widgets::WidgetLinks;

struct LinkCase {
    const char* link;
    bool openable;
};

TEST(WidgetLinks, OnlyWebPagesAndMailAddressesOpen) {
    // The scheme matches in any case and outer spaces are ignored, but a bare scheme with no host
    // or address after it is refused.
    const LinkCase cases[] = {
        {"https://example.com/a?b=1", true},
        {"HTTP://example.com", true},
        {"  https://example.com  ", true},
        {"mailto:someone@example.com", true},
        {"https://", false},
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"tarvik://scene/1", false},
        {"ftp://example.com/x", false},
        {"", false},
        {"not a link", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WidgetLinks::openable(QString::fromUtf8(c.link)), c.openable) << c.link;
}

} // namespace
