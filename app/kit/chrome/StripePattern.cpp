#include "StripePattern.h"

#include <QPainter>
#include <QPainterPath>

namespace tarvik::kit {

std::vector<double> stripeStarts(double width, double height, double spacing) {
    std::vector<double> starts;
    if (!(spacing > 0) || !(width > 0) || !(height >= 0))
        return starts;
    for (double x = -height; x < width; x += spacing)
        starts.push_back(x);
    return starts;
}

DiagonalStripesItem::DiagonalStripesItem(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void DiagonalStripesItem::setSpacing(double spacing) {
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    Q_EMIT changed();
    update();
}

void DiagonalStripesItem::setLineOpacity(double opacity) {
    if (opacity == m_lineOpacity)
        return;
    m_lineOpacity = opacity;
    Q_EMIT changed();
    update();
}

void DiagonalStripesItem::setColor(const QColor& color) {
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT changed();
    update();
}

void DiagonalStripesItem::paint(QPainter* painter) {
    const double w = width();
    const double h = height();
    QPainterPath path;
    for (double x : stripeStarts(w, h, m_spacing)) {
        path.moveTo(x, h);
        path.lineTo(x + h, 0);
    }
    QColor c = m_color;
    c.setAlphaF(float(c.alphaF() * m_lineOpacity));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipRect(QRectF(0, 0, w, h));
    painter->setPen(QPen(c, 1));
    painter->drawPath(path);
}

} // namespace tarvik::kit
