#include "services/images/ImageData.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace tarvik::services;

namespace {

// A picture with detail everywhere, so the JPEG quality shows in its size.
QImage noisyPicture(QImage::Format format = QImage::Format_ARGB32) {
    QImage image(64, 48, format);
    quint32 seed = 7;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, qRgba(int(seed >> 24), int(seed >> 16) & 0xff, x * 4, 128 + y));
        }
    }
    return image;
}

QImage decoded(const QByteArray& bytes, const char* format) {
    return QImage::fromData(bytes, format);
}

} // namespace

TEST(ImageDataTest, EmptyImagesGiveNothing) {
    EXPECT_FALSE(nsImagePNGData(QImage()));
    EXPECT_FALSE(nsImageJPEGData(QImage(), 0.8));
    EXPECT_FALSE(nsImagePNGData(QImage(0, 5, QImage::Format_ARGB32)));
}

TEST(ImageDataTest, PNGKeepsEveryPixelAndItsAlpha) {
    const QImage picture = noisyPicture();
    const auto png = nsImagePNGData(picture);
    ASSERT_TRUE(png);
    EXPECT_TRUE(png->startsWith("\x89PNG"));
    EXPECT_EQ(decoded(*png, "PNG").convertToFormat(QImage::Format_ARGB32), picture);
}

TEST(ImageDataTest, JPEGFollowsTheCompressionFactor) {
    const QImage picture = noisyPicture(QImage::Format_RGB32);
    const auto low = nsImageJPEGData(picture, 0.1);
    const auto high = nsImageJPEGData(picture, 0.95);
    ASSERT_TRUE(low && high);
    EXPECT_TRUE(low->startsWith("\xff\xd8"));
    EXPECT_LT(low->size(), high->size());
    EXPECT_EQ(decoded(*high, "JPEG").size(), picture.size());
    // Factors outside 0...1 are taken as the nearer end.
    EXPECT_EQ(nsImageJPEGData(picture, -3.0), nsImageJPEGData(picture, 0.0));
    EXPECT_EQ(nsImageJPEGData(picture, 7.0), nsImageJPEGData(picture, 1.0));
}
