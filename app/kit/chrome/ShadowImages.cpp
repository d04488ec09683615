/*
 * Builds each shadow from one stack of layers and shares the finished images across threads. A
 * request goes through `picture`, which looks in the locked cache and on a miss calls
 * `makeShadowPicture`; that sizes an image in device pixels, has `paintShadowLayers` draw into it
 * and copies the repeating parts. Sizing and painting both take their geometry from
 * `forEachLayer`, so a change to the spread there must be matched by the reach used for the
 * image's bounds.
 */
#include "ShadowImages.h"

#include <QHash>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace tarvik::kit {

namespace {

constexpr int kLayers = 10;
// Overlapping layers compound rather than add: a colour at alpha 0.18 gives layers of 0.0288, and
// where all ten overlap the result is about 1 - (1 - 0.0288)^10 = 0.25.
constexpr double kLayerAlpha = 1.6 / kLayers;
// Pictures kept for shadows no longer asked for: enough for every look and size a window shows.
constexpr std::size_t kKeptPictures = 64;
// Large pictures meet this limit before the count: at 1600 by 1000 pixels each takes 6.4 million
// bytes, so the fourth passes it.
constexpr qsizetype kKeptBytes = 24 * 1024 * 1024;

// One layer: its rectangle and its corner radius (a radius no larger than half its shorter side).
struct Layer {
    QRectF rect;
    double radius;
};

template <typename F> void forEachLayer(const ShadowLook& look, QSizeF size, F&& f) {
    for (int i = 0; i < kLayers; ++i) {
        // Samples the middle of each tenth of the blur: a blur of 12 gives spreads from -5.4 to
        // 5.4 in steps of 1.2. A negative spread can use up a small shape, and that layer is then
        // skipped.
        const double spread = look.blur * ((i + 0.5) / kLayers - 0.5);
        const double w = std::max(0.0, size.width() + 2 * spread);
        const double h = std::max(0.0, size.height() + 2 * spread);
        if (!(w > 0) || !(h > 0))
            continue;
        const double radius = std::min(std::max(0.0, look.cornerRadius + spread), std::min(w, h) / 2);
        f(Layer{QRectF(-spread, look.offsetY - spread, w, h), radius});
    }
}

bool visible(const ShadowLook& look, QSizeF size) {
    return look.color.alpha() > 0 && size.width() > 0 && size.height() > 0 && look.devicePixelRatio > 0;
}

struct Kept {
    ShadowPicture picture;
    quint64 lastUse = 0;
};

struct Cache {
    std::mutex mutex;
    QHash<ShadowShape, Kept> pictures;
    // Serves as the clock for `lastUse`: it goes up at a hit or an insertion, so a larger value
    // means more recently used.
    quint64 uses = 0;
    qsizetype bytes = 0;
};

Cache& cache() {
    static Cache c;
    return c;
}

} // namespace

size_t qHash(const ShadowShape& s, size_t seed) {
    return qHashMulti(seed, s.look.cornerRadius, s.look.blur, s.look.offsetY, s.look.color.rgba64(),
                      s.look.devicePixelRatio, s.size.width(), s.size.height());
}

// Colours are compared by their RGBA value, since QColor's own comparison also tells apart equal
// colours held in different colour models.
bool ShadowLook::operator==(const ShadowLook& other) const {
    return cornerRadius == other.cornerRadius && blur == other.blur && offsetY == other.offsetY &&
           color.rgba64() == other.color.rgba64() && devicePixelRatio == other.devicePixelRatio;
}

void paintShadowLayers(QPainter* painter, const ShadowLook& look, QSizeF size) {
    if (look.color.alpha() == 0)
        return;
    QColor layerColor = look.color;
    layerColor.setAlphaF(float(look.color.alphaF() * kLayerAlpha));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(layerColor);
    forEachLayer(look, size, [painter](const Layer& layer) {
        painter->drawRoundedRect(layer.rect, layer.radius, layer.radius);
    });
}

ShadowPicture makeShadowPicture(const ShadowLook& look, QSizeF size) {
    if (!visible(look, size))
        return {};
    const double ratio = look.devicePixelRatio;
    const double reach = 0.45 * std::abs(look.blur); // how far the largest layer spreads
    // The bounds are rounded outwards with a pixel to spare, so no antialiased edge is cut off.
    // The default look under a 100 by 50 shape at ratio 1 reaches 5.4, giving left -7, top -3,
    // right 107 and bottom 61: an image of 114 by 64.
    const int left = int(std::floor(-reach * ratio)) - 1;
    const int top = int(std::floor((look.offsetY - reach) * ratio)) - 1;
    const int right = int(std::ceil((size.width() + reach) * ratio)) + 1;
    const int bottom = int(std::ceil((look.offsetY + size.height() + reach) * ratio)) + 1;
    QImage image(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    // Every layer's edges are straight from `straight` past each corner of the shape on: there a
    // top or bottom edge's pixels change only from row to row, a side's only from column to column.
    double straight = 0;
    forEachLayer(look, size, [&](const Layer& layer) {
        straight = std::max(straight, layer.rect.left() + layer.radius);
    });
    // The columns and rows (of the image) wholly inside the straight parts.
    const int x0 = int(std::ceil(straight * ratio)) - left;
    const int x1 = int(std::floor((size.width() - straight) * ratio)) - left;
    const int y0 = int(std::ceil((look.offsetY + straight) * ratio)) - top;
    const int y1 = int(std::floor((look.offsetY + size.height() - straight) * ratio)) - top;
    // Without at least one column and one row to copy into, the whole image is painted unclipped.
    const bool repeats = x1 - x0 > 1 && y1 - y0 > 1;
    {
        QPainter painter(&image);
        if (repeats) {
            // the corners, and the first column and row of the straight parts
            QRegion painted;
            painted += QRect(0, 0, x0 + 1, y0 + 1);
            painted += QRect(x1, 0, image.width() - x1, y0 + 1);
            painted += QRect(0, y1, x0 + 1, image.height() - y1);
            painted += QRect(x1, y1, image.width() - x1, image.height() - y1);
            painted += QRect(x0, 0, 1, image.height());
            painted += QRect(0, y0, image.width(), 1);
            // Set before the transform below, so the region is taken in image pixels.
            painter.setClipRegion(painted);
        }
        painter.translate(-left, -top);
        painter.scale(ratio, ratio);
        paintShadowLayers(&painter, look, size);
    }
    if (repeats) {
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(line + x0 + 1, line + x1, line[x0]);
        }
        for (int y = y0 + 1; y < y1; ++y)
            std::memcpy(image.scanLine(y), image.constScanLine(y0), size_t(image.bytesPerLine()));
    }
    // Set after painting, because a QPainter opened on an image with a ratio applies it by itself,
    // on top of the `scale` above.
    image.setDevicePixelRatio(ratio);
    return {image, QPoint(left, top)};
}

ShadowPicture ShadowImages::picture(const ShadowShape& key) {
    if (!visible(key.look, key.size))
        return {};
    Cache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.pictures.find(key); it != c.pictures.end()) {
            it->lastUse = ++c.uses;
            return it->picture;
        }
    }
    ShadowPicture made =
        makeShadowPicture(key.look, key.size); // outside the lock: other shadows may be drawn
    std::lock_guard lock(c.mutex);
    // The picture already there is handed out and this one dropped, so `bytes` counts each entry
    // once.
    if (auto it = c.pictures.find(key); it != c.pictures.end()) // made meanwhile on another thread
        return it->picture;
    c.bytes += made.image.sizeInBytes();
    c.pictures.insert(key, Kept{made, ++c.uses});
    // The newest entry has the highest `lastUse` and the loop stops at one, so the picture just
    // made stays even if it alone exceeds the byte limit. Callers holding an evicted picture keep
    // its pixels, as QImage shares them by reference count.
    while (c.pictures.size() > 1 &&
           (std::size_t(c.pictures.size()) > kKeptPictures || c.bytes > kKeptBytes)) {
        auto oldest = std::min_element(c.pictures.begin(), c.pictures.end(),
                                       [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; });
        c.bytes -= oldest->picture.image.sizeInBytes();
        c.pictures.erase(oldest);
    }
    return made;
}

std::size_t ShadowImages::kept() {
    std::lock_guard lock(cache().mutex);
    return std::size_t(cache().pictures.size());
}

// A picture being made on another thread during this call is still inserted afterwards.
void ShadowImages::clear() {
    std::lock_guard lock(cache().mutex);
    cache().pictures.clear();
    cache().bytes = 0;
}

} // namespace tarvik::kit
