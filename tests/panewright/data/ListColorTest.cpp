#include "panewright/data/ListColor.h"

#include <gtest/gtest.h>

using namespace panewright;

TEST(ListColor, ReadsHexByLength) {
    struct Case {
        const char* text;
        ListRgba color;
    };
    const Case cases[] = {
        {"#FFF", {255, 255, 255, 255}},
        {"#3FB950", {0x3F, 0xB9, 0x50, 255}},
        {"  3fb950 ", {0x3F, 0xB9, 0x50, 255}},
        {"803FB950", {0x3F, 0xB9, 0x50, 128}},
        {"green", {1, 1, 0, 1}},    // five characters
        {"red", {0, 0, 0, 255}},    // no hex digit at its start
        {"zzzzzzzz", {0, 0, 0, 0}}, // eight characters, no digit: transparent black
        {"", {1, 1, 0, 1}},
        {"#12", {1, 1, 0, 1}},
        {"0x3FB950", {0x3F, 0xB9, 0x50, 0}}, // eight characters counted with the prefix
        {"#A-B", {0, 0, 0xA * 17, 255}},     // inner characters stay and stop the reading
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(colorFromHex(QString::fromUtf8(c.text)), c.color);
    }
}
