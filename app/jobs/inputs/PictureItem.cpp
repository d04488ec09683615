/*
 * Keeps an image and paints it centred and cropped to cover the item; setImage stores it and asks
 * for a repaint, and paint works out the scaling anew.
 */
#include "PictureItem.h"

#include <QPainter>

namespace tarvik::jobs::inputs {

PictureItem::PictureItem(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void PictureItem::setImage(const QImage& image) {
    m_image = image;
    Q_EMIT imageChanged();
    update();
}

void PictureItem::paint(QPainter* painter) {
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF target(width(), height());
    QSizeF source = m_image.size().toSizeF();
    // A 400 × 200 image in a 100 × 100 item scales to 200 × 100 and starts at x = -50.
    source.scale(target, Qt::KeepAspectRatioByExpanding);
    const QRectF drawn((target.width() - source.width()) / 2, (target.height() - source.height()) / 2,
                       source.width(), source.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipRect(QRectF(QPointF(0, 0), target));
    painter->drawImage(drawn, m_image);
}

} // namespace tarvik::jobs::inputs
