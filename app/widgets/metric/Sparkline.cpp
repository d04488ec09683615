#include "widgets/metric/Sparkline.h"

#include <QPainter>

#include <algorithm>

namespace tarvik::widgets {

QPainterPath smoothPath(const QList<QPointF>& points) {
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.front());
    const qsizetype n = points.size();
    // Tangent at i: (1 - tension) * (next - previous) / 2, the ends using themselves.
    auto tangent = [&](qsizetype i) {
        const QPointF prev = points[std::max<qsizetype>(i - 1, 0)];
        const QPointF next = points[std::min<qsizetype>(i + 1, n - 1)];
        return (next - prev) * 0.25;
    };
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF c1 = points[i] + tangent(i) / 3.0;
        const QPointF c2 = points[i + 1] - tangent(i + 1) / 3.0;
        path.cubicTo(c1, c2, points[i + 1]);
    }
    return path;
}

Sparkline::Sparkline(QQuickItem* parent)
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void Sparkline::setValues(const QList<double>& values) {
    if (values == m_values)
        return;
    m_values = values;
    update();
    Q_EMIT valuesChanged();
}

void Sparkline::setColor(const QColor& c) {
    if (c == m_color)
        return;
    m_color = c;
    update();
    Q_EMIT colorChanged();
}

void Sparkline::paint(QPainter* p) {
    if (m_values.size() < 2)
        return;
    const auto [lo, hi] = std::minmax_element(m_values.begin(), m_values.end());
    const double low = *lo, high = *hi;
    const QRectF r = boundingRect().adjusted(1, 1, -1, -1);
    QList<QPointF> points;
    points.reserve(m_values.size());
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        const double x = r.left() + r.width() * double(i) / double(m_values.size() - 1);
        const double y =
            high > low ? r.bottom() - (m_values[i] - low) / (high - low) * r.height() : r.center().y();
        points.push_back({x, y});
    }
    const QPainterPath line = smoothPath(points);
    QPainterPath area = line;
    area.lineTo(points.back().x(), r.bottom());
    area.lineTo(points.front().x(), r.bottom());
    area.closeSubpath();
    p->setRenderHint(QPainter::Antialiasing, true);
    QColor fill = m_color;
    fill.setAlphaF(0.1f);
    p->fillPath(area, fill);
    QColor stroke = m_color;
    stroke.setAlphaF(0.8f);
    p->strokePath(line, QPen(stroke, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace tarvik::widgets
