/*
 * Pins down how hex text becomes a colour and how colours are adapted to the light and dark
 * appearances. Parsing is checked by a table of texts and components; the adapting functions are
 * then checked for a brightness cap, for a contrast of at least 3 and for what happens to opacity.
 * The expected tints depend on the two palette backgrounds, whose values the last test fixes, so
 * changing a background moves the tint numbers too.
 */
#include "kit/colour/HexColor.h"
#include "kit/colour/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;

struct HexCase {
    const char* text;
    int r, g, b, a; // 0...255
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HexCase. It makes a failing case show its text.
void PrintTo(const HexCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class HexParsing : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexParsing, ReadsComponents) {
    const auto& c = GetParam();
    const auto parsed = colorFromHex(QString::fromUtf8(c.text));
    EXPECT_DOUBLE_EQ(parsed.red, c.r / 255.0) << c.text;
    EXPECT_DOUBLE_EQ(parsed.green, c.g / 255.0) << c.text;
    EXPECT_DOUBLE_EQ(parsed.blue, c.b / 255.0) << c.text;
    EXPECT_DOUBLE_EQ(parsed.alpha, c.a / 255.0) << c.text;
}

// Three digits are doubled, so "#abc" gives 0xAA, 0xBB, 0xCC. In "12G456" only 12 is read, but the
// length of six still means RRGGBB: the value is 0x000012, and 0x12 lands in blue.
INSTANTIATE_TEST_SUITE_P(
    Table, HexParsing,
    ::testing::Values(HexCase{"#FFF", 255, 255, 255, 255}, HexCase{"FFF", 255, 255, 255, 255},
                      HexCase{"  #fff  ", 255, 255, 255, 255}, HexCase{"#3fb950", 0x3F, 0xB9, 0x50, 255},
                      HexCase{"3FB950", 0x3F, 0xB9, 0x50, 255}, HexCase{"#abc", 0xAA, 0xBB, 0xCC, 255},
                      // eight digits are AARRGGBB: an opaque dark blue, not a half-transparent red
                      HexCase{"#FF000080", 0, 0, 0x80, 255}, HexCase{"80FF0000", 255, 0, 0, 0x80},
                      // four digits and other lengths: the near-transparent fallback
                      HexCase{"#FFFF", 1, 1, 0, 1}, HexCase{"12345", 1, 1, 0, 1}, HexCase{"", 1, 1, 0, 1},
                      HexCase{"#", 1, 1, 0, 1},
                      // the "0x" prefix stays and counts: eight characters, read as 123456
                      HexCase{"0x123456", 0x12, 0x34, 0x56, 0},
                      // reading stops at the first non-hex digit, the length still counts all
                      HexCase{"12G456", 0, 0, 0x12, 255}, HexCase{"zzzzzz", 0, 0, 0, 255}));

// The light variant is held to a brightness of 0.35, so white becomes a dark grey while black,
// already below the cap, stays. Opacity survives only in the dark variant: 0x80 gives 128/255
// there and 1 in the light one.
TEST(DynamicColor, LightVariantIsCappedAtBrightnessAndOpaque) {
    const auto white = dynamicColor(u"FFFFFF");
    EXPECT_EQ(white.dark, QColor(255, 255, 255));
    EXPECT_NEAR(white.light.redF(), 0.35, 0.002);
    EXPECT_NEAR(white.light.greenF(), 0.35, 0.002);
    const auto black = dynamicColor(u"000000");
    EXPECT_EQ(black.light, QColor(0, 0, 0));
    EXPECT_EQ(black.dark, QColor(0, 0, 0));
    const auto half = dynamicColor(u"80FFFFFF");
    EXPECT_NEAR(half.dark.alphaF(), 128 / 255.0, 0.002);
    EXPECT_EQ(half.light.alphaF(), 1.0);
}

TEST(DynamicColor, PairKeepsEachAlpha) {
    // The first text is the light colour, the second the dark one. Unlike dynamicColor, the light
    // side keeps its 0x80 opacity.
    const auto pair = dynamicColorPair(u"80112233", u"445566");
    EXPECT_NEAR(pair.light.alphaF(), 128 / 255.0, 0.002);
    EXPECT_EQ(pair.dark, QColor(0x44, 0x55, 0x66));
}

TEST(ContrastingTint, ReachesThreeAgainstBothBackgrounds) {
    // The light background has a luminance of about 0.786, so a grey at contrast 3 has (0.786 +
    // 0.05) / 3 - 0.05, about 0.229, which is a component of about 0.515. The red fallback matches
    // no expected result, so using it by mistake would show.
    const auto white = contrastingTint(u"FFFFFF"_s, LightDark::fixed(Qt::red));
    EXPECT_NEAR(white.light.redF(), 0.51513671875, 0.0005);
    EXPECT_EQ(white.dark, QColor(255, 255, 255));

    const auto black = contrastingTint(u"000000"_s, LightDark::fixed(Qt::red));
    EXPECT_EQ(black.light, QColor(0, 0, 0));
    // The dark background's luminance is about 0.0075; 3 * 0.0575 - 0.05 gives about 0.123, a
    // component near 98 of 255.
    EXPECT_NEAR(black.dark.redF() * 255, 98, 1.0);

    // This blue has a contrast of about 4.7 on the light background and 3.1 on the dark one, so
    // neither side is changed.
    const auto blue = contrastingTint(u"315FC5"_s, LightDark::fixed(Qt::red));
    EXPECT_EQ(blue.light, QColor(0x31, 0x5F, 0xC5));
    EXPECT_EQ(blue.dark, QColor(0x31, 0x5F, 0xC5));
}

// A brand colour drawn as a foreground: as given in the light appearance; in the dark one, lifted
// toward white to the minimum contrast of 3 on the dark background when it falls short of it, else
// as given, opacity included.
TEST(BrandTint, LiftsColoursShortOfTheMinimumContrastOnlyInTheDarkAppearance) {
    const auto luminance = [](const QColor& c) { return relativeLuminance(c.redF(), c.greenF(), c.blueF()); };
    const double background = luminance(palette::background().dark);
    struct Case {
        const char* hex;
        bool lifted;
    };
    for (const Case& c :
         {Case{"000000", true}, Case{"24292F", true}, Case{"1DB954", false}, Case{"0A66C2", false},
          Case{"F76B15", false}, Case{"80F76B15", false}, Case{"FFFFFF", false}}) {
        SCOPED_TRACE(c.hex);
        const QString hex = QString::fromLatin1(c.hex);
        const LightDark tint = brandTint(hex);
        EXPECT_EQ(tint.light, hexColor(hex));
        const double l = luminance(tint.dark);
        // The lighter of the two goes on top, so the ratio is at least 1 whichever way round they
        // are. Black starts at about 1.15 and has to be lifted.
        const double ratio = (std::max(l, background) + 0.05) / (std::min(l, background) + 0.05);
        EXPECT_GE(ratio, 3.0) << tint.dark.name().toStdString();
        if (c.lifted)
            EXPECT_NEAR(ratio, 3.0, 0.02) << "lifted further than it needs";
        else
            EXPECT_EQ(tint.dark, hexColor(hex));
    }
}

TEST(ContrastingTint, AbsentOrEmptyHexGivesTheFallback) {
    const LightDark fallback = palette::textSecondary();
    EXPECT_EQ(contrastingTint(std::nullopt, fallback), fallback);
    EXPECT_EQ(contrastingTint(QString(), fallback), fallback);
}

TEST(RelativeLuminance, Extremes) {
    EXPECT_DOUBLE_EQ(relativeLuminance(0, 0, 0), 0);
    EXPECT_NEAR(relativeLuminance(1, 1, 1), 1, 1e-12);
}

TEST(Palette, Values) {
    EXPECT_EQ(palette::background().light, QColor(0xEA, 0xE5, 0xDA));
    EXPECT_EQ(palette::background().dark, QColor(0x17, 0x15, 0x0F));
    EXPECT_EQ(palette::textPrimary().dark, QColor(0xEC, 0xE8, 0xDF));
    EXPECT_EQ(palette::border().light, QColor(0xDB, 0xD5, 0xC8));
    EXPECT_EQ(palette::accentBlueAdaptive().dark, QColor(0x7B, 0x9C, 0xF0));
    EXPECT_EQ(palette::accentBlue().light, palette::accentBlue().dark);
    EXPECT_EQ(palette::failure().dark, QColor(0xC4, 0x77, 0x6E));
    // Stops the test here on a wrong size, before index 6 could reach past the end.
    ASSERT_EQ(palette::avatarColors().size(), 7u);
    EXPECT_EQ(palette::avatarColors()[0], QColor(0xF0, 0xA5, 0x00));
    EXPECT_EQ(palette::avatarColors()[6], QColor(0x00, 0xBC, 0xD4));
}

} // namespace
} // namespace tarvik::kit
