/*
 * Turns the bytes of a picture into an RGBA bitmap, edits it and writes it back as PNG, and
 * answers two questions about its colours. Everything starts in decodeRGBA: render decodes at up
 * to 1600 pixels, the colour questions at 128 and 96, where a small copy is enough. The editing
 * steps hand one Bitmap along and depend on their order, which render fixes. Both colour questions
 * walk the pixels through forEachDrawingPixel, which leaves out a flat background. Nothing is
 * shared between calls, so the async forms simply run the plain functions on a worker.
 */
#include "LogoImage.h"

#include "PngCodec.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoro/QCoroFuture>
#include <QImage>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <map>

namespace tarvik::kit::LogoImage {

namespace {

double distance(int r1, int g1, int b1, int r2, int g2, int b2) {
    const double dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

double distance(RGB a, RGB b) {
    return distance(a.r, a.g, a.b, b.r, b.g, b.b);
}

int roundHalfAway(double v) {
    return int(std::round(v));
}

// The caller keeps x and y inside the bitmap; nothing is checked here. The row is widened to
// size_t before it is multiplied, so the offset is not computed in int.
const std::uint8_t* pixel(const Bitmap& b, int x, int y) {
    return &b.bytes[(std::size_t(y) * b.width + x) * 4];
}

} // namespace

// Two ways lead to the same straight-alpha sRGB result. decodeShrunk gives nothing for a picture
// that already fits or a format it does not take, and Qt's reader then handles it. A picture
// without a colour space is taken as sRGB on both.
std::optional<Bitmap> decodeRGBA(const QByteArray& data, int maxPixelSize) {
    if (data.isEmpty())
        return std::nullopt;
    // A large PNG is shrunk as it is read: Qt's reader would build the whole picture and scale it.
    if (auto shrunk = png::decodeShrunk(data, maxPixelSize)) {
        Bitmap out{shrunk->width, shrunk->height, std::move(shrunk->rgba)};
        const QColorSpace sRGB(QColorSpace::SRgb);
        if (shrunk->colourSpace.isValid() && shrunk->colourSpace != sRGB) {
            // This image borrows out.bytes without copying, so the vector must not be resized
            // while it is in use. The converted image has pixels of its own, which are copied back
            // row by row.
            QImage image(out.bytes.data(), out.width, out.height, out.width * 4, QImage::Format_RGBA8888);
            image.setColorSpace(shrunk->colourSpace);
            const QImage converted =
                image.convertedToColorSpace(sRGB).convertToFormat(QImage::Format_RGBA8888);
            for (int y = 0; y < out.height; ++y)
                std::copy_n(converted.constScanLine(y), std::size_t(out.width) * 4,
                            out.bytes.begin() + std::ptrdiff_t(y) * out.width * 4);
        }
        return out;
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The size is the one before orientation is applied. The limit is a square box, so a picture
    // that is turned afterwards still fits: 3200 x 1000 is read as 1600 x 500 either way up.
    if (size.isValid() && std::max(size.width(), size.height()) > maxPixelSize)
        reader.setScaledSize(size.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return std::nullopt;
    // Catches pictures whose size was not known before reading.
    if (std::max(image.width(), image.height()) > maxPixelSize)
        image = image.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    image = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    Bitmap out{image.width(), image.height(),
               std::vector<std::uint8_t>(std::size_t(image.width()) * image.height() * 4)};
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        std::copy(line, line + std::size_t(image.width()) * 4,
                  out.bytes.begin() + std::size_t(y) * image.width() * 4);
    }
    // Undo the premultiplication in integer arithmetic.
    for (std::size_t i = 0; i < out.bytes.size(); i += 4) {
        // Fully clear pixels would divide by zero, and opaque ones are already right. Otherwise a
        // stored 50 at alpha 128 becomes 50 * 255 / 128 = 99.
        const int a = out.bytes[i + 3];
        if (a == 0 || a == 255)
            continue;
        for (int c = 0; c < 3; ++c)
            out.bytes[i + c] = std::uint8_t(std::min(255, out.bytes[i + c] * 255 / a));
    }
    return out;
}

std::optional<RGB> detectBackground(const Bitmap& b) {
    if (b.width < 1 || b.height < 1)
        return std::nullopt;
    const std::uint8_t* corners[] = {pixel(b, 0, 0), pixel(b, b.width - 1, 0), pixel(b, 0, b.height - 1),
                                     pixel(b, b.width - 1, b.height - 1)};
    for (const auto* c : corners) {
        if (c[3] < 250)
            return std::nullopt;
    }
    const RGB first{corners[0][0], corners[0][1], corners[0][2]};
    for (const auto* c : corners) {
        if (distance(RGB{c[0], c[1], c[2]}, first) > 24)
            return std::nullopt;
    }
    return first;
}

// Clears by colour alone, wherever a pixel lies, so background enclosed by the drawing goes too.
// Below a distance of 28 a pixel becomes clear, from 56 it stays as it is, and between them alpha
// rises evenly to keep edges soft: at distance 42 an alpha of 255 becomes 14 * 255 / 28 = 127.
// Colours are not changed.
void removeLogoBackground(Bitmap& b) {
    const auto bg = detectBackground(b);
    if (!bg)
        return;
    for (std::size_t i = 0; i < b.bytes.size(); i += 4) {
        // Squared distances first: the root is only needed on the ramp.
        const int dr = b.bytes[i] - bg->r, dg = b.bytes[i + 1] - bg->g, db = b.bytes[i + 2] - bg->b;
        const int squared = dr * dr + dg * dg + db * db;
        if (squared < 28 * 28) {
            b.bytes[i + 3] = 0;
        } else if (squared < 56 * 56) {
            const double d = std::sqrt(double(squared));
            b.bytes[i + 3] = std::uint8_t(int((d - 28) * b.bytes[i + 3] / 28));
        }
    }
}

Bitmap trimLogo(const Bitmap& b) {
    // The bounds start inside out, so the first visible pixel sets all four; maxX still at -1
    // means none was found.
    int minX = b.width, minY = b.height, maxX = -1, maxY = -1;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            if (pixel(b, x, y)[3] > 8) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0 || b.height == 0)
        return b;
    Bitmap out{maxX - minX + 1, maxY - minY + 1, {}};
    out.bytes.resize(std::size_t(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* from = pixel(b, minX, minY + y);
        std::copy(from, from + std::size_t(out.width) * 4,
                  out.bytes.begin() + std::size_t(y) * out.width * 4);
    }
    return out;
}

// Replaces the colour of every pixel and leaves alpha alone, so the shape and its soft edges
// survive. "#1a73e8" gives 26, 115, 232; only the lowest 24 bits count.
void applyTint(const QString& hex, Bitmap& b) {
    QString digits = hex;
    digits.remove(u'#');
    bool ok = false;
    qlonglong value = digits.isEmpty() ? 0 : digits.toLongLong(&ok, 16);
    // Only a sign and hex digits read as a number; spaces or anything else mean black.
    for (qsizetype i = 0; ok && i < digits.size(); ++i) {
        const QChar c = digits[i];
        const bool sign = i == 0 && (c == u'+' || c == u'-');
        const bool hexDigit = c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
        if (!sign && !hexDigit)
            ok = false;
    }
    if (!ok)
        value = 0;
    const auto v = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < b.bytes.size(); i += 4) {
        b.bytes[i] = std::uint8_t((v >> 16) & 0xFF);
        b.bytes[i + 1] = std::uint8_t((v >> 8) & 0xFF);
        b.bytes[i + 2] = std::uint8_t(v & 0xFF);
    }
}

// Room is measured on the longer side and a negative fraction counts as none. A 100 x 40 bitmap
// with 0.1 gets 10 on each side, or, when squared, becomes 120 x 120 with the drawing at left 10,
// top 40. An odd remainder goes to the right or bottom.
Bitmap pad(bool square, const Bitmap& b, double fraction) {
    const int side = std::max(b.width, b.height);
    const int p = roundHalfAway(side * std::max(0.0, fraction));
    Bitmap out{2 * p + (square ? side : b.width), 2 * p + (square ? side : b.height), {}};
    if (out.width == b.width && out.height == b.height)
        return b;
    out.bytes.assign(std::size_t(out.width) * out.height * 4, 0);
    const int left = (out.width - b.width) / 2;
    const int top = (out.height - b.height) / 2;
    for (int y = 0; y < b.height; ++y) {
        const std::uint8_t* from = pixel(b, 0, y);
        std::copy(from, from + std::size_t(b.width) * 4,
                  out.bytes.begin() + (std::size_t(top + y) * out.width + left) * 4);
    }
    return out;
}

std::optional<QByteArray> encodePNG(const Bitmap& b) {
    // The encoder reads through a bare pointer, so the byte count must match the dimensions first.
    if (b.width < 1 || b.height < 1 || b.bytes.size() != std::size_t(b.width) * b.height * 4)
        return std::nullopt;
    return png::encodeRGBA(b.bytes.data(), b.width, b.height);
}

std::optional<QByteArray> render(const QByteArray& data, const Edit& edit) {
    auto bitmap = decodeRGBA(data, 1600);
    if (!bitmap)
        return std::nullopt;
    // The background goes first: finding it needs the original corners and colours, and trimming
    // needs the clear pixels it leaves. Padding comes last, or the trim would cut it off again; it
    // may take the result past 1600.
    if (edit.removeBackground)
        removeLogoBackground(*bitmap);
    if (edit.trim)
        *bitmap = trimLogo(*bitmap);
    if (edit.tint)
        applyTint(*edit.tint, *bitmap);
    return encodePNG(pad(edit.square, *bitmap, edit.padding));
}

// Each channel asks for the least alpha that keeps its foreground value within 0 to 255, and the
// largest of the three wins. Over white, the pixel (255, 128, 128) needs 127 / 255, about 0.5,
// which gives pure red.
Unblended unblend(RGB bg, RGB p) {
    const int B[] = {bg.r, bg.g, bg.b};
    const int P[] = {p.r, p.g, p.b};
    double alpha = 0;
    for (int c = 0; c < 3; ++c) {
        double a = 0;
        // A background below the pixel is below 255, so this divisor is never zero; the next
        // branch guards the other one.
        if (B[c] < P[c])
            a = double(P[c] - B[c]) / (255 - B[c]);
        else if (B[c] <= 0)
            a = 0;
        else
            a = double(B[c] - P[c]) / B[c];
        alpha = std::max(alpha, a);
    }
    if (alpha <= 0.01)
        return {bg, 0};
    int out[3];
    for (int c = 0; c < 3; ++c) {
        const double v = (P[c] - B[c]) / alpha + B[c];
        out[c] = v < 0 ? 0 : roundHalfAway(std::min(v, 255.0));
    }
    return {{out[0], out[1], out[2]}, alpha};
}

namespace {

// The plain count ranks a bucket, while the weighted sums give its average colour.
struct Bucket {
    int count = 0;
    double weight = 0, r = 0, g = 0, b = 0;
};

// Visits the drawing's pixels: their grouping colour and weight; the stored colour for sums.
template <class Visit> void forEachDrawingPixel(const Bitmap& b, Visit visit) {
    // With a flat background, opacity is worked out from the colour and the stored alpha is
    // ignored; without one, the stored alpha decides. The fourth power keeps blended edges from
    // tinting the average: a pixel at 0.6 weighs only about 0.13.
    const auto bg = detectBackground(b);
    for (std::size_t i = 0; i < b.bytes.size(); i += 4) {
        const RGB own{b.bytes[i], b.bytes[i + 1], b.bytes[i + 2]};
        const int a = b.bytes[i + 3];
        if (!bg) {
            if (a >= 160)
                visit(own, std::pow(a / 255.0, 4), own);
        } else {
            const Unblended u = unblend(*bg, own);
            if (u.alpha >= 0.6)
                visit(u.color, std::pow(u.alpha, 4), own);
        }
    }
}

} // namespace

QStringList dominantColors(const QByteArray& data) {
    const auto bitmap = decodeRGBA(data, 128);
    if (!bitmap)
        return {};
    int total = 0;
    std::map<int, Bucket> buckets;
    std::vector<int> order; // bucket keys in the order first seen, for a stable sort
    forEachDrawingPixel(*bitmap, [&](RGB c, double weight, RGB stored) {
        // Greys are counted before they are dropped, so the share tested below is of the whole
        // drawing.
        ++total;
        const int chroma = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
        if (chroma <= 35)
            return;
        // Four bits a channel: (200, 30, 40) falls in bucket 0xC12.
        const int key = ((c.r >> 4) << 8) | ((c.g >> 4) << 4) | (c.b >> 4);
        auto [it, inserted] = buckets.try_emplace(key);
        if (inserted)
            order.push_back(key);
        Bucket& bucket = it->second;
        ++bucket.count;
        bucket.weight += weight;
        bucket.r += weight * stored.r;
        bucket.g += weight * stored.g;
        bucket.b += weight * stored.b;
    });
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return buckets[a].count > buckets[b].count; });
    std::vector<RGB> taken;
    for (int key : order) {
        const Bucket& bucket = buckets[key];
        // Leaves out buckets with under 2% of the drawing: of 1000 pixels, at least 20 are needed.
        if (bucket.count * 50 < total || bucket.weight == 0)
            continue;
        const RGB colour{roundHalfAway(bucket.r / bucket.weight), roundHalfAway(bucket.g / bucket.weight),
                         roundHalfAway(bucket.b / bucket.weight)};
        // One shade can straddle several buckets, so a colour within 64 of one already taken is
        // passed over.
        if (std::all_of(taken.begin(), taken.end(), [&](RGB t) { return distance(t, colour) > 64; }))
            taken.push_back(colour);
        if (taken.size() == 4)
            break;
    }
    QStringList out;
    for (const RGB& c : taken)
        out << QString::asprintf("#%02x%02x%02x", c.r, c.g, c.b);
    return out;
}

// Compares unblended colours when there is a flat background, so soft edges count as the ink they
// came from. The first drawing pixel is the reference; a picture with none, or one that cannot be
// decoded, gives false.
bool isSingleColor(const QByteArray& data) {
    const auto bitmap = decodeRGBA(data, 96);
    if (!bitmap)
        return false;
    std::optional<RGB> reference;
    bool single = true;
    forEachDrawingPixel(*bitmap, [&](RGB c, double, RGB) {
        if (!reference)
            reference = c;
        else if (distance(*reference, c) > 70)
            single = false;
    });
    return reference && single;
}

// The futures are kept in locals: a temporary awaited inside `co_return` is destroyed twice by
// the compiler we build with.
QCoro::Task<std::optional<QByteArray>> renderAsync(QByteArray data, Edit edit) {
    auto future =
        QtConcurrent::run([data = std::move(data), edit = std::move(edit)] { return render(data, edit); });
    std::optional<QByteArray> result = co_await future;
    co_return result;
}

// The bytes are taken by value and moved into the worker's function, so they outlive the caller's
// own.
QCoro::Task<QStringList> dominantColorsAsync(QByteArray data) {
    auto future = QtConcurrent::run([data = std::move(data)] { return dominantColors(data); });
    QStringList result = co_await future;
    co_return result;
}

QCoro::Task<bool> isSingleColorAsync(QByteArray data) {
    auto future = QtConcurrent::run([data = std::move(data)] { return isSingleColor(data); });
    const bool result = co_await future;
    co_return result;
}

} // namespace tarvik::kit::LogoImage
