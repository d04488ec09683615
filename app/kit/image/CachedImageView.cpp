/*
 * Loads a picture for a QML item and paints it scaled, centred and clipped. A new URL or the
 * completed component leads to start(), which settles the view at once for an empty URL, an absent
 * cache or a cache hit, and otherwise hands the load to loadInto. Each start takes a new
 * generation number, and a running load may touch the view only while its own number is still
 * current. State changes pass through setState, which keeps image, phase and loaded in step.
 */
#include "CachedImageView.h"

#include "kit/KitServices.h"
#include "kit/image/ImageCache.h"
#include "model/core/Clock.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <chrono>

namespace tarvik::kit {

namespace {

// A free coroutine: it holds the view weakly and drops its result when the view is gone or has
// moved on to another URL.
QCoro::Task<void> loadInto(QPointer<CachedImageView> view, ImageCache* cache, QUrl url,
                           model::Generation::Value generation,
                           std::function<bool(model::Generation::Value)> isCurrent,
                           std::function<void(const ImageLoadResult&)> apply, std::function<void()> reveal) {
    // The parameters are taken by value, so the URL and callbacks live in the coroutine's frame
    // while it is suspended, after start() has returned.
    const ImageLoadResult result = co_await cache->load(url);
    if (!view || !isCurrent(generation))
        co_return;
    apply(result);
    if (!result.ok())
        co_return;
    // One frame at opacity 0 first, so the fade-in starts from a laid-out image.
    co_await model::Clock::system().sleep(std::chrono::milliseconds(16));
    // Checked again because the URL may have changed, or the view been destroyed, during the wait.
    if (view && isCurrent(generation))
        reveal();
}

} // namespace

CachedImageView::CachedImageView(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

ImageCache* CachedImageView::cache() const {
    if (m_cache)
        return m_cache;
    return KitServices::isInstalled() ? &KitServices::installed().images() : nullptr;
}

void CachedImageView::setUrl(const QUrl& url) {
    if (url == m_url)
        return;
    m_url = url;
    Q_EMIT urlChanged();
    // While QML is still creating the item the URL is only stored; componentComplete then starts a
    // single load with the other initial properties already set.
    if (isComponentComplete())
        start();
}

void CachedImageView::setFillMode(FillMode mode) {
    if (mode == m_fillMode)
        return;
    m_fillMode = mode;
    Q_EMIT fillModeChanged();
    update();
}

void CachedImageView::componentComplete() {
    QQuickPaintedItem::componentComplete();
    start();
}

void CachedImageView::start() {
    // Taken before any early return, so that clearing the URL also makes a load still running for
    // the old one stale.
    const auto generation = m_generation.next();
    if (m_url.isEmpty()) {
        setState(Phase::Empty, {}, true);
        return;
    }
    ImageCache* images = cache();
    if (!images) {
        setState(Phase::Failure, {}, true);
        return;
    }
    if (auto hit = images->lookup(m_url)) {
        setState(Phase::Success, *hit, true);
        return;
    }
    // Clears the previous picture, so it is not shown under the new URL while the load runs.
    setState(Phase::Empty, {}, false);
    QPointer<CachedImageView> self(this);
    loadInto(
        self, images, m_url, generation, [self](auto g) { return self && self->m_generation.isCurrent(g); },
        [self](const ImageLoadResult& r) {
            if (r.ok())
                self->setState(Phase::Success, r.image, false);
            else
                self->setState(Phase::Failure, {}, true);
        },
        [self] { self->setLoaded(true); });
}

void CachedImageView::setState(Phase phase, const QImage& image, bool loaded) {
    m_image = image;
    // Success is signalled even when the phase stays the same, because imageSize shares this
    // signal and a second picture may have another size.
    if (phase != m_phase || phase == Phase::Success) {
        m_phase = phase;
        Q_EMIT phaseChanged();
    }
    setLoaded(loaded);
    update();
}

void CachedImageView::setLoaded(bool loaded) {
    if (loaded == m_loaded)
        return;
    m_loaded = loaded;
    Q_EMIT loadedChanged();
}

void CachedImageView::setCornerRadius(double radius) {
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    Q_EMIT cornerRadiusChanged();
    update();
}

void CachedImageView::paint(QPainter* painter) {
    if (m_phase != Phase::Success || m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF box(width(), height());
    QSizeF drawn =
        QSizeF(m_image.size())
            .scaled(box, m_fillMode == FillMode::Fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    // Centres the scaled picture. A 200x100 image in a 100x100 box is drawn with Fill at 200x100
    // from x = -50, and with Fit at 100x50 from y = 25.
    const QRectF target((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2, drawn.width(),
                        drawn.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), box), m_cornerRadius, m_cornerRadius);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setClipPath(clip);
    } else {
        // Fill can reach past the item's edges, so the overhang is cut off even without rounded
        // corners.
        painter->setClipRect(QRectF(QPointF(0, 0), box));
    }
    painter->drawImage(target, m_image);
}

} // namespace tarvik::kit
