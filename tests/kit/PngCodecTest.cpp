// The logo pictures' own PNG reader (shrinking while it reads) and writer, against files built here
// byte by byte and against Qt's reader.
#include "kit/logo/PngCodec.h"
#include "kit/logo/LogoImage.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace tarvik::kit {
namespace {

// CRC-32 as PNG chunks carry it, bit by bit (independent of the reader's own).
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray chunk(const char* type, const QByteArray& body) {
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(body.size()), out.data());
    const QByteArray typed = QByteArray(type, 4) + body;
    out += typed;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(crc32(typed), crc.data());
    return out + crc;
}

QByteArray zlib(const QByteArray& raw) {
    return qCompress(raw).mid(4); // Qt puts the length in front of the zlib stream
}

struct PngShape {
    int width = 0, height = 0;
    int colourType = 6; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    int depth = 8;
    int interlace = 0;
    QByteArray before; // chunks between IHDR and IDAT
};

PngShape shapeOf(int width, int height, int colourType = 6) {
    PngShape shape;
    shape.width = width;
    shape.height = height;
    shape.colourType = colourType;
    return shape;
}

int channelsOf(int colourType) {
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

// Rows of samples, each filtered with `filter` (0 none ... 4 Paeth), as the filter step writes them.
QByteArray filtered(const std::vector<quint8>& samples, const PngShape& shape, int filter) {
    const int bpp = channelsOf(shape.colourType) * shape.depth / 8;
    const int stride = shape.width * bpp;
    QByteArray out;
    for (int y = 0; y < shape.height; ++y) {
        out += char(filter);
        for (int i = 0; i < stride; ++i) {
            const int here = samples[std::size_t(y * stride + i)];
            const int left = i >= bpp ? samples[std::size_t(y * stride + i - bpp)] : 0;
            const int up = y > 0 ? samples[std::size_t((y - 1) * stride + i)] : 0;
            const int upLeft = y > 0 && i >= bpp ? samples[std::size_t((y - 1) * stride + i - bpp)] : 0;
            int predicted = 0;
            if (filter == 1)
                predicted = left;
            else if (filter == 2)
                predicted = up;
            else if (filter == 3)
                predicted = (left + up) / 2;
            else if (filter == 4) {
                const int p = left + up - upLeft;
                const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
                predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
            }
            out += char(quint8(here - predicted));
        }
    }
    return out;
}

QByteArray pngFile(const PngShape& shape, const QByteArray& rows) {
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(shape.width), header.data());
    qToBigEndian<quint32>(quint32(shape.height), header.data() + 4);
    header[8] = char(shape.depth);
    header[9] = char(shape.colourType);
    header[12] = char(shape.interlace);
    const QByteArray stream = zlib(rows);
    // The pixels in two IDAT chunks, as writers split them.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + shape.before +
           chunk("IDAT", stream.left(stream.size() / 2)) + chunk("IDAT", stream.mid(stream.size() / 2)) +
           chunk("IEND", {});
}

std::array<int, 4> at(const png::Shrunk& s, int x, int y) {
    const auto* p = &s.rgba[(std::size_t(y) * s.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A 6 × 4 RGBA picture of distinct values, shrunk to 3 × 2: each pixel the 2 × 2 block's average,
// the colours weighted by alpha.
TEST(PngCodec, EveryRowFilterIsUndoneAndBlocksAreAveraged) {
    const PngShape shape = shapeOf(6, 4);
    std::vector<quint8> samples;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            samples.insert(samples.end(), {quint8(x * 40 + y), quint8(250 - x * 30 - y * 7),
                                           quint8((x * y * 23) % 256), quint8(x == 0 && y == 0 ? 0 : 255)});
    for (int filter = 0; filter <= 4; ++filter) {
        const auto shrunk = png::decodeShrunk(pngFile(shape, filtered(samples, shape, filter)), 3);
        ASSERT_TRUE(shrunk) << "filter " << filter;
        ASSERT_EQ(shrunk->width, 3);
        ASSERT_EQ(shrunk->height, 2);
        for (int oy = 0; oy < 2; ++oy) {
            for (int ox = 0; ox < 3; ++ox) {
                std::array<int, 4> sum{};
                for (int y = oy * 2; y < oy * 2 + 2; ++y) {
                    for (int x = ox * 2; x < ox * 2 + 2; ++x) {
                        const quint8* p = &samples[std::size_t((y * 6 + x) * 4)];
                        for (int c = 0; c < 3; ++c)
                            sum[std::size_t(c)] += p[c] * p[3];
                        sum[3] += p[3];
                    }
                }
                const std::array<int, 4> expected{(sum[0] + sum[3] / 2) / sum[3],
                                                  (sum[1] + sum[3] / 2) / sum[3],
                                                  (sum[2] + sum[3] / 2) / sum[3], (sum[3] + 2) / 4};
                EXPECT_EQ(at(*shrunk, ox, oy), expected) << "filter " << filter << " at " << ox << "," << oy;
            }
        }
        EXPECT_FALSE(shrunk->colourSpace.isValid());
    }
}

// A picture Qt wrote (its writer picks a filter for every row), shrunk by three: the same as Qt's
// own reader shrinking it, give or take rounding. Tall enough that the rows pass through the
// reader's ring of buffers several times.
TEST(PngCodec, AQtWrittenPictureShrinksAsQtShrinksIt) {
    QImage image(600, 600, QImage::Format_RGB32);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x)
            image.setPixel(x, y, qRgb(x * 255 / 599, y * 255 / 599, ((x / 30 + y / 30) % 2) ? 230 : 20));
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    const auto shrunk = png::decodeShrunk(file, 200);
    ASSERT_TRUE(shrunk);
    ASSERT_EQ(shrunk->width, 200);
    ASSERT_EQ(shrunk->height, 200);
    const QImage byQt = image.scaled(200, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGBA8888);
    int worst = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            for (int c = 0; c < 4; ++c)
                worst = std::max(
                    worst, std::abs(at(*shrunk, x, y)[std::size_t(c)] - byQt.constScanLine(y)[x * 4 + c]));
    EXPECT_LE(worst, 2);
}

// Every 8-bit colour type reads as RGBA; a block of clear pixels stays clear black.
TEST(PngCodec, ColourTypesReadAsRGBA) {
    struct Case {
        const char* what;
        int colourType;
        std::vector<quint8> pixel; // the samples of every pixel of a 4 × 2 picture
        QByteArray before;
        std::array<int, 4> expected;
    };
    const QByteArray palette = chunk("PLTE", QByteArray("\x10\x20\x30\xa0\xb0\xc0", 6));
    const QByteArray alphas = chunk("tRNS", QByteArray("\x00", 1));
    const Case cases[] = {
        {"grey", 0, {0x7f}, {}, {0x7f, 0x7f, 0x7f, 255}},
        {"RGB", 2, {1, 2, 3}, {}, {1, 2, 3, 255}},
        {"palette", 3, {1}, palette, {0xa0, 0xb0, 0xc0, 255}},
        {"palette entry made clear", 3, {0}, palette + alphas, {0, 0, 0, 0}},
        {"grey and alpha", 4, {0x40, 0x80}, {}, {0x40, 0x40, 0x40, 0x80}},
        {"RGBA", 6, {9, 8, 7, 6}, {}, {9, 8, 7, 6}},
    };
    for (const auto& c : cases) {
        PngShape shape = shapeOf(4, 2, c.colourType);
        shape.before = c.before;
        std::vector<quint8> samples;
        for (int i = 0; i < 8; ++i)
            samples.insert(samples.end(), c.pixel.begin(), c.pixel.end());
        const auto shrunk = png::decodeShrunk(pngFile(shape, filtered(samples, shape, 1)), 2);
        ASSERT_TRUE(shrunk) << c.what;
        EXPECT_EQ(shrunk->width, 2) << c.what;
        EXPECT_EQ(shrunk->height, 1) << c.what;
        EXPECT_EQ(at(*shrunk, 1, 0), c.expected) << c.what;
    }
}

// What this reader leaves to Qt's: the caller then reads the file as before.
TEST(PngCodec, FilesItDoesNotTakeAreLeftToQt) {
    const PngShape rgba = shapeOf(8, 8);
    const std::vector<quint8> samples(8 * 8 * 4, 200);
    const QByteArray good = pngFile(rgba, filtered(samples, rgba, 0));
    ASSERT_TRUE(png::decodeShrunk(good, 4));

    QByteArray damaged = good;
    damaged[damaged.indexOf("IDAT") + 6] = char(damaged[damaged.indexOf("IDAT") + 6] ^ 0x55);
    PngShape interlaced = rgba;
    interlaced.interlace = 1;
    PngShape sixteen = rgba;
    sixteen.depth = 16;
    const QByteArray sixteenBits =
        pngFile(sixteen, filtered(std::vector<quint8>(8 * 8 * 8, 200), sixteen, 0));
    PngShape keyed = shapeOf(8, 8, 2);
    keyed.before = chunk("tRNS", QByteArray(6, '\0'));
    const QByteArray shortRows = pngFile(rgba, filtered(samples, rgba, 0).left(8 * 33 - 10));
    QByteArray badFilter = filtered(samples, rgba, 0);
    badFilter[0] = 7;

    struct Case {
        const char* what;
        QByteArray file;
        int maxSide;
    } const cases[] = {
        {"small enough already", good, 8},
        {"not a PNG", QByteArray("GIF89a") + good.mid(6), 4},
        {"a damaged chunk", damaged, 4},
        {"interlaced", pngFile(interlaced, filtered(samples, rgba, 0)), 4},
        {"16 bits a channel", sixteenBits, 4},
        {"a colour key", pngFile(keyed, filtered(std::vector<quint8>(8 * 8 * 3, 9), keyed, 0)), 4},
        {"rows missing", shortRows, 4},
        {"an unknown filter", pngFile(rgba, badFilter), 4},
        {"no end", good.left(good.size() - 12), 4},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(png::decodeShrunk(c.file, c.maxSide)) << c.what;

    // Such a logo is still read, by Qt.
    const auto fromQt = LogoImage::decodeRGBA(sixteenBits, 4);
    ASSERT_TRUE(fromQt);
    EXPECT_EQ(fromQt->width, 4);
    EXPECT_EQ(fromQt->height, 4);
    EXPECT_EQ(fromQt->bytes[0], 200);
}

// A flat picture compresses to almost nothing while its rows are many and long: what the reader
// holds while it shrinks stays within its bound (16 MiB, and a quarter of the whole picture or
// 1 MiB), and
// one whose single output row would need more is left to Qt's reader.
TEST(PngCodec, TheRowsHeldWhileShrinkingAreBounded) {
    struct Case {
        const char* what;
        int width, height, maxSide;
        bool shrinks;
    } const cases[] = {
        {"square, shrunk far", 4096, 4096, 32, true},
        {"tall and narrow", 512, 32768, 256, true},
        {"small", 512, 512, 4, true},
        // 250 source rows of 70,000 samples make the one output row: 17.5 MB.
        {"one output row past the bound", 70000, 250, 280, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PngShape grey = shapeOf(c.width, c.height, 0);
        QByteArray rows(qsizetype(c.height) * (c.width + 1), char(0)); // filter 0, samples 0
        for (qsizetype y = 0; y < c.height; ++y)
            rows[y * (c.width + 1) + 1] = char(90); // each row's first sample, so not all flat
        const QByteArray file = pngFile(grey, rows);
        EXPECT_LT(file.size(), 1 << 20);
        const auto shrunk = png::decodeShrunk(file, c.maxSide);
        ASSERT_EQ(bool(shrunk), c.shrinks);
        if (!shrunk)
            continue;
        const std::size_t picture = std::size_t(c.width) * std::size_t(c.height) * 4;
        EXPECT_LE(shrunk->heldBytes, std::size_t(16) << 20);
        EXPECT_LE(shrunk->heldBytes, std::max(picture / 4, std::size_t(1) << 20) + (std::size_t(64) << 10));
        EXPECT_EQ(std::max(shrunk->width, shrunk->height), c.maxSide);
        // The right column of pixels averages plain zeros.
        EXPECT_EQ(at(*shrunk, shrunk->width - 1, shrunk->height - 1), (std::array<int, 4>{0, 0, 0, 255}));
    }
}

// A file's own colour space is turned into sRGB as Qt's reader would: its gamma, or its profile.
TEST(PngCodec, ColourSpacesAreConvertedToSRGB) {
    PngShape shape = shapeOf(8, 8, 2);
    std::vector<quint8> samples;
    for (int i = 0; i < 8 * 8; ++i)
        samples.insert(samples.end(), {0x80, 0x40, 0x20});
    QByteArray gamma(4, '\0');
    qToBigEndian<quint32>(100000, gamma.data()); // linear
    const QByteArray profile = QColorSpace(QColorSpace::DisplayP3).iccProfile();
    ASSERT_FALSE(profile.isEmpty());
    struct Case {
        const char* what;
        QByteArray before;
        bool changesColour;
    } const cases[] = {
        {"gamma 1", chunk("gAMA", gamma), true},
        {"an ICC profile", chunk("iCCP", QByteArray("P3\0\0", 4) + zlib(profile)), true},
        {"the sRGB chunk", chunk("sRGB", QByteArray(1, '\0')), false},
    };
    for (const auto& c : cases) {
        shape.before = c.before;
        const QByteArray file = pngFile(shape, filtered(samples, shape, 2));
        // The same file read whole by Qt (small enough to need no shrinking) and shrunk here.
        const auto whole = LogoImage::decodeRGBA(file, 8);
        const auto shrunk = LogoImage::decodeRGBA(file, 4);
        ASSERT_TRUE(whole && shrunk) << c.what;
        ASSERT_TRUE(png::decodeShrunk(file, 4)) << c.what;
        const bool changed = whole->bytes[0] != 0x80 || whole->bytes[1] != 0x40 || whole->bytes[2] != 0x20;
        EXPECT_EQ(changed, c.changesColour) << c.what;
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_NEAR(shrunk->bytes[std::size_t(ch)], whole->bytes[std::size_t(ch)], 2)
                << c.what << " channel " << ch;
    }
}

TEST(PngCodec, WrittenPicturesReadBackExactly) {
    const int w = 37, h = 23;
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            rgba.insert(rgba.end(), {std::uint8_t(x * 7), std::uint8_t(y * 11),
                                     std::uint8_t((x + y) % 2 ? 255 : 0), std::uint8_t(x < 5 ? 0 : x * 6)});
    const auto file = png::encodeRGBA(rgba.data(), w, h);
    ASSERT_TRUE(file);
    QImage read = QImage::fromData(*file, "PNG");
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.colorSpace(), QColorSpace(QColorSpace::SRgb));
    read = read.convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(read.size(), QSize(w, h));
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* want = &rgba[std::size_t(y * w + x) * 4];
            const uchar* got = read.constScanLine(y) + x * 4;
            for (int c = 0; c < 4; ++c)
                differing += got[c] != want[c];
        }
    EXPECT_EQ(differing, 0);
    EXPECT_FALSE(png::encodeRGBA(rgba.data(), 0, h));
}

} // namespace
} // namespace tarvik::kit
