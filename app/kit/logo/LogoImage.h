#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// Pure functions on raw bitmaps that clean a logo before it is uploaded (flat background removed,
// trimmed, recoloured, padded, squared, PNG), suggest accent colours from it and tell whether it is
// drawn in one colour. Each works on its own copy and may run on any thread; render and the
// colour questions also come as tasks that run on a worker.
namespace tarvik::kit::LogoImage {

// Pixels row by row from the top, each red, green, blue, alpha (not premultiplied), sRGB.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes; // width * height * 4
    friend bool operator==(const Bitmap&, const Bitmap&) = default;
};

struct RGB {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const RGB&, const RGB&) = default;
};

struct Edit {
    bool removeBackground = false;
    bool trim = false;
    double padding = 0; // room on every side, as a fraction of the longer side
    bool square = false;
    std::optional<QString> tint; // RRGGBB, with or without "#"
    friend bool operator==(const Edit&, const Edit&) = default;
};

// Decodes (orientation applied) and shrinks so the longer side is at most maxPixelSize.
std::optional<Bitmap> decodeRGBA(const QByteArray& data, int maxPixelSize);
// A flat background: all four corners opaque (alpha 250 or more) and within 24 of the top-left's colour.
std::optional<RGB> detectBackground(const Bitmap& bitmap);
void removeLogoBackground(Bitmap& bitmap);
// Crops to the pixels with alpha above 8; unchanged when there are none.
Bitmap trimLogo(const Bitmap& bitmap);
void applyTint(const QString& hex, Bitmap& bitmap);
Bitmap pad(bool square, const Bitmap& bitmap, double fraction);
std::optional<QByteArray> encodePNG(const Bitmap& bitmap);
std::optional<QByteArray> render(const QByteArray& data, const Edit& edit);

struct Unblended {
    RGB color;
    double alpha;
};
// The least transparent foreground that, composited over the background, gives the pixel.
Unblended unblend(RGB background, RGB pixel);
// At most four "#rrggbb" suggestions, the most common saturated colours first.
QStringList dominantColors(const QByteArray& data);
bool isSingleColor(const QByteArray& data);

QCoro::Task<std::optional<QByteArray>> renderAsync(QByteArray data, Edit edit);
QCoro::Task<QStringList> dominantColorsAsync(QByteArray data);
QCoro::Task<bool> isSingleColorAsync(QByteArray data);

} // namespace tarvik::kit::LogoImage
