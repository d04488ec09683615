#include "StripePattern.h"

#include <QPainter>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace tarvik::kit {

std::vector<double> stripeStarts(double width, double height, double spacing) {
    std::vector<double> starts;
    if (!(spacing > 0) || !(width > 0) || !(height >= 0))
        return starts;
    for (double x = -height; x < width; x += spacing)
        starts.push_back(x);
    return starts;
}

std::vector<QLineF> stripeSegments(double width, double height, const QRectF& part, double spacing) {
    std::vector<QLineF> segments;
    if (!(spacing > 0) || !(width > 0) || !(height >= 0) || part.isEmpty())
        return segments;
    const QRectF r = part.intersected(QRectF(0, 0, width, height));
    if (r.isEmpty())
        return segments;
    // Line X + Y = c crosses r for c in [left + top, right + bottom].
    const double firstC = std::max(0.0, std::ceil((r.left() + r.top()) / spacing) * spacing);
    const double lastC = std::min(r.right() + r.bottom(), width + height - 1e-9);
    for (double c = firstC; c <= lastC; c += spacing) {
        const double x0 = std::max(r.left(), c - r.bottom());
        const double x1 = std::min(r.right(), c - r.top());
        if (x1 > x0)
            segments.emplace_back(x0, c - x0, x1, c - x1);
    }
    return segments;
}

QRectF stripeBand(const QRectF& bounds, const QRectF& shown, double windowHeight, double spacing) {
    if (!(spacing > 0)) // no lines to draw
        return shown.adjusted(0, -windowHeight, 0, windowHeight).intersected(bounds);
    const double spare = std::max(windowHeight, 2 * spacing);
    const double wanted = windowHeight + 2 * spare;
    if (bounds.height() <= wanted)
        return QRectF(shown.x(), bounds.top(), shown.width(), bounds.height());
    // A band a whole number of steps shorter than the region, at most `wanted` high, so that every
    // place it can take (whole steps from the top, down to the bottom edge) shows the same picture.
    const double height = bounds.height() - std::ceil((bounds.height() - wanted) / spacing) * spacing;
    const double lowest = bounds.height() - height;
    const double top = std::clamp(std::floor((shown.top() - spare) / spacing) * spacing, 0.0, lowest);
    return QRectF(shown.x(), bounds.top() + top, shown.width(), height);
}

StripeBand::StripeBand(DiagonalStripesItem* stripes)
    : QQuickPaintedItem(stripes)
    , m_stripes(stripes) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void StripeBand::paint(QPainter* painter) {
    const QRectF part(x(), y(), width(), height()); // in the stripes' own coordinates
    QColor c = m_stripes->color();
    c.setAlphaF(float(c.alphaF() * m_stripes->lineOpacity()));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipRect(QRectF(0, 0, width(), height()));
    painter->setPen(QPen(c, 1));
    painter->translate(-part.topLeft());
    for (const QLineF& line :
         stripeSegments(m_stripes->width(), m_stripes->height(), part, m_stripes->spacing()))
        painter->drawLine(line);
}

DiagonalStripesItem::DiagonalStripesItem(QQuickItem* parent)
    : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void DiagonalStripesItem::placeBand() {
    // The lines depend only on x + y, so a band of the same size moved down or up by whole steps of
    // the spacing (whole pixels too) shows the picture it already has: it is moved, not painted again.
    bool samePicture = false;
    if (m_band && m_band->size() == m_covered.size() && m_band->x() == m_covered.x() && m_spacing > 0) {
        const double moved = m_covered.y() - m_band->y();
        const double steps = moved / m_spacing;
        samePicture = moved == std::round(moved) && steps == std::round(steps);
    }
    if (!m_band)
        m_band = new StripeBand(this);
    m_band->setPosition(m_covered.topLeft());
    m_band->setSize(m_covered.size());
    if (!samePicture)
        m_band->update();
}

void DiagonalStripesItem::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange) {
        disconnect(m_frames);
        if (value.window)
            m_frames = connect(value.window, &QQuickWindow::afterAnimating, this, [this] { followWindow(); });
    }
    if (change == ItemSceneChange || change == ItemVisibleHasChanged)
        followWindow();
    QQuickItem::itemChange(change, value);
}

void DiagonalStripesItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    m_covered = {};
    followWindow();
}

void DiagonalStripesItem::followWindow() {
    QQuickWindow* w = window();
    if (!w || !isVisible() || width() <= 0 || height() <= 0)
        return;
    const QRectF bounds(0, 0, width(), height());
    const QRectF shown = mapRectFromScene(QRectF(QPointF(0, 0), w->size())).intersected(bounds);
    if (shown.isEmpty() || m_covered.contains(shown))
        return;
    m_covered = stripeBand(bounds, shown, w->height(), m_spacing);
    placeBand();
}

void DiagonalStripesItem::setSpacing(double spacing) {
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    Q_EMIT changed();
    if (m_band)
        m_band->update();
}

void DiagonalStripesItem::setLineOpacity(double opacity) {
    if (opacity == m_lineOpacity)
        return;
    m_lineOpacity = opacity;
    Q_EMIT changed();
    if (m_band)
        m_band->update();
}

void DiagonalStripesItem::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT changed();
    if (m_band)
        m_band->update();
}

} // namespace tarvik::kit
