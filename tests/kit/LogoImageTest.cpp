/*
 * Checks the logo editing steps one at a time on small bitmaps whose right answer can be worked
 * out by hand, then the whole render from PNG bytes to PNG bytes. Bitmaps built from one colour
 * have single bytes changed to reach a threshold, and painted pictures are encoded to PNG for the
 * functions that take a file. Pixels are read back as four channel values, so an expectation can
 * name colour and alpha together. The tests share no state.
 */
#include "kit/logo/LogoImage.h"
#include "api/APITestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;
namespace L = LogoImage;

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A bitmap of one colour.
L::Bitmap filled(int w, int h, std::array<std::uint8_t, 4> rgba) {
    // Starts with no bytes; the loop adds four for each pixel, so the size always matches w * h *
    // 4.
    L::Bitmap b{w, h, {}};
    for (int i = 0; i < w * h; ++i)
        b.bytes.insert(b.bytes.end(), rgba.begin(), rgba.end());
    return b;
}

std::array<int, 4> at(const L::Bitmap& b, int x, int y) {
    // Rows lie one after another without padding, four bytes a pixel: in a bitmap 5 wide, (3, 2)
    // starts at byte (2 * 5 + 3) * 4 = 52.
    const auto* p = &b.bytes[(std::size_t(y) * b.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A logo: a white square with a coloured disc in the middle.
QImage logoOnWhite(QColor disc, QColor second = QColor()) {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    // Without a pen the shape covers exactly 48 x 30 pixels, columns 8 to 55 and rows 8 to 37,
    // which the render test's size relies on.
    p.drawRect(QRect(8, 8, 48, 30));
    // A default QColor is invalid, so leaving out the second colour draws one shape only. Rows 38
    // and 39 stay white between the two.
    if (second.isValid()) {
        p.setBrush(second);
        p.drawRect(QRect(8, 40, 48, 16));
    }
    return image;
}

TEST(LogoImage, PaddingAndSquare) {
    const auto logo = filled(200, 100, {10, 20, 30, 255});
    // The padding is a share of the longer side: 0.1 * 200 = 20 on every side, giving 240 x 140.
    const auto padded = L::pad(false, logo, 0.1);
    EXPECT_EQ(padded.width, 240);
    EXPECT_EQ(padded.height, 140);
    const auto squared = L::pad(true, logo, 0.1);
    EXPECT_EQ(squared.width, 240);
    EXPECT_EQ(squared.height, 240);
    // The 100 rows are centred in 240, so the logo starts at row (240 - 100) / 2 = 70 and at
    // column 20.
    EXPECT_EQ(at(squared, 120, 69)[3], 0); // above the logo: transparent
    EXPECT_EQ(at(squared, 120, 70), (std::array<int, 4>{10, 20, 30, 255}));
    EXPECT_EQ(at(squared, 19, 100)[3], 0);
    EXPECT_EQ(L::pad(false, logo, 0), logo);
}

TEST(LogoImage, Trimming) {
    const auto clear = filled(5, 4, {0, 0, 0, 0});
    // With nothing drawn there is no box to cut to, and the bitmap comes back whole instead of
    // empty.
    EXPECT_EQ(L::trimLogo(clear), clear);
    auto one = clear;
    // The alpha byte of pixel (3, 2), the only one drawn.
    one.bytes[(2 * 5 + 3) * 4 + 3] = 200;
    const auto trimmed = L::trimLogo(one);
    EXPECT_EQ(trimmed.width, 1);
    EXPECT_EQ(trimmed.height, 1);
    // alpha 8 does not count as drawing
    auto faint = clear;
    faint.bytes[3] = 8;
    EXPECT_EQ(L::trimLogo(faint), faint);
}

TEST(LogoImage, TintKeepsAlpha) {
    auto b = filled(2, 1, {10, 20, 30, 77});
    L::applyTint(u"#FFFFFF"_s, b);
    EXPECT_EQ(at(b, 1, 0), (std::array<int, 4>{255, 255, 255, 77}));
    // Text that is no colour tints black, it does not leave the old colour.
    L::applyTint(u"FF FF"_s, b);
    EXPECT_EQ(at(b, 0, 0), (std::array<int, 4>{0, 0, 0, 77}));
    L::applyTint(u"FFF"_s, b); // short forms are not expanded
    EXPECT_EQ(at(b, 0, 0), (std::array<int, 4>{0, 0x0F, 0xFF, 77}));
}

TEST(LogoImage, BackgroundDetectionAndRemoval) {
    auto b = filled(10, 10, {250, 250, 250, 255});
    b.bytes[(9 * 10 + 9) * 4] = 240; // a corner off by 10: still one background
    // All four corners have to be nearly opaque and close to each other in colour.
    ASSERT_TRUE(L::detectBackground(b));
    const std::size_t mid = (5 * 10 + 5) * 4;
    b.bytes[mid] = 200, b.bytes[mid + 1] = 250, b.bytes[mid + 2] = 250; // distance 50: ramp
    const std::size_t far = (5 * 10 + 6) * 4;
    b.bytes[far] = 0, b.bytes[far + 1] = 0, b.bytes[far + 2] = 255; // far: stays
    L::removeLogoBackground(b);
    EXPECT_EQ(at(b, 0, 0)[3], 0);
    // Alpha climbs from 0 at distance 28 to 255 at distance 56; 50 gives 22 * 255 / 28 = 200 in
    // whole numbers.
    EXPECT_EQ(at(b, 5, 5)[3], (50 - 28) * 255 / 28);
    EXPECT_EQ(at(b, 6, 5)[3], 255);

    auto transparentCorner = filled(4, 4, {255, 255, 255, 255});
    transparentCorner.bytes[3] = 249;
    EXPECT_FALSE(L::detectBackground(transparentCorner));
    auto differentCorners = filled(4, 4, {255, 255, 255, 255});
    differentCorners.bytes[(3 * 4 + 3) * 4] = 200; // distance 55
    EXPECT_FALSE(L::detectBackground(differentCorners));
    const auto before = differentCorners;
    // Without a detected background the removal leaves every byte as it was.
    L::removeLogoBackground(differentCorners);
    EXPECT_EQ(differentCorners, before);
}

TEST(LogoImage, RenderRefusesWhatIsNotAnImage) {
    EXPECT_FALSE(L::render(QByteArray(), {}));
    EXPECT_FALSE(L::render("not an image at all", {}));
}

TEST(LogoImage, RenderAppliesTheEditAndWritesPNG) {
    L::Edit edit;
    edit.removeBackground = true;
    edit.trim = true;
    edit.square = true;
    edit.padding = 0.1;
    auto outcome = api::test::finish(L::renderAsync(png(logoOnWhite(QColor(0x22, 0x88, 0xEE))), edit));
    ASSERT_TRUE(outcome->value && outcome->value->has_value());
    const QImage out = QImage::fromData(**outcome->value, "PNG");
    // The padding is 0.1 * 48 = 4.8, rounded to 5.
    ASSERT_FALSE(out.isNull());
    // the 48 x 30 drawing, squared to 48 and padded by 5 on each side
    EXPECT_EQ(out.size(), QSize(58, 58));
    EXPECT_EQ(qAlpha(out.pixel(0, 0)), 0);
    EXPECT_EQ(QColor(out.pixel(29, 29)).rgb() & 0xFFFFFF, 0x2288EEu);
}

TEST(LogoImage, Unblend) {
    const auto u = L::unblend({255, 255, 255}, {255, 128, 128});
    // The channel that moved furthest sets the alpha: green and blue fell by 127 of the 255 they
    // could fall from white, and pure red at that alpha gives the seen colour.
    EXPECT_NEAR(u.alpha, 127.0 / 255, 1e-9);
    EXPECT_EQ(u.color, (L::RGB{255, 0, 0}));
    const auto same = L::unblend({10, 20, 30}, {10, 20, 30});
    EXPECT_EQ(same.alpha, 0);
    EXPECT_EQ(same.color, (L::RGB{10, 20, 30}));
}

TEST(LogoImage, DominantColours) {
    // Neither the black shape nor the white ground counts as a colour.
    EXPECT_TRUE(L::dominantColors(png(logoOnWhite(Qt::black))).isEmpty());
    const QStringList two =
        L::dominantColors(png(logoOnWhite(QColor(0xE0, 0x20, 0x20), QColor(0x20, 0x40, 0xE0))));
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], u"#e02020"_s); // the larger area first
    EXPECT_EQ(two[1], u"#2040e0"_s);
    EXPECT_TRUE(L::dominantColors("junk").isEmpty());
}

TEST(LogoImage, SingleColour) {
    QImage clear(16, 16, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // A picture with nothing drawn has no colour, so it is not of a single one.
    EXPECT_FALSE(L::isSingleColor(png(clear)));
    EXPECT_TRUE(L::isSingleColor(png(logoOnWhite(QColor(0xE0, 0x20, 0x20)))));
    EXPECT_FALSE(L::isSingleColor(png(logoOnWhite(QColor(0xE0, 0x20, 0x20), QColor(0x20, 0x40, 0xE0)))));
}

} // namespace
} // namespace tarvik::kit
