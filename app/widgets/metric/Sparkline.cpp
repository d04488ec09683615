/*
 * Turns a list of values into a smoothed line picture and shows it in a Qt Quick item. Values come
 * from setValues() or, while a metric is set, from that metric's change signal, and both ways end
 * in takeValues(), which asks for a repaint. On the repaint drawing() gathers all the picture
 * depends on, and sparklinePicture() finds it in the cache or has paintSparkline() make it.
 */
#include "widgets/metric/Sparkline.h"

#include <QPainter>
#include <QQuickWindow>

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
    // Each Bézier control point lies a third of the tangent away from its end. With x at 0, 12 and
    // 24 the first tangent is 3 and the middle one 6, so the first segment's controls are at x 1
    // and 10. Neighbouring segments share the tangent at their common point, so the curve has no
    // corner there.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF c1 = points[i] + tangent(i) / 3.0;
        const QPointF c2 = points[i + 1] - tangent(i + 1) / 3.0;
        path.cubicTo(c1, c2, points[i + 1]);
    }
    return path;
}

Sparkline::Sparkline(QQuickItem* parent)
    : QQuickItem(parent) {
    setFlag(ItemHasContents);
}

void Sparkline::setValues(const QList<double>& values) {
    // A destroyed metric reads as null here, so written values count again after it is gone.
    if (!m_metric)
        takeValues(values);
}

void Sparkline::setMetric(MetricViewModel* metric) {
    if (metric == m_metric)
        return;
    // The old connection goes first, or the former metric would keep overwriting the values.
    disconnect(m_metricFollow);
    m_metric = metric;
    // Clearing the metric leaves its last values on show until others are written.
    if (metric) {
        m_metricFollow = connect(metric, &WidgetViewModel::changed, this, [this] {
            if (m_metric)
                takeValues(m_metric->sparkline());
        });
        takeValues(metric->sparkline());
    }
    Q_EMIT metricChanged();
}

void Sparkline::takeValues(const QList<double>& values) {
    // The metric's signal also fires for changes that leave the sparkline alone; equal values stop
    // here without a repaint.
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

size_t qHash(const SparklineDrawing& d, size_t seed) {
    seed = qHashMulti(seed, d.size.width(), d.size.height(), d.pixels.width(), d.pixels.height(),
                      quint64(d.color.rgba64()));
    return qHashRange(d.values.begin(), d.values.end(), seed);
}

void paintSparkline(QPainter* p, const SparklineDrawing& d) {
    const QList<double>& values = d.values;
    if (values.size() < 2)
        return;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    const double low = *lo, high = *hi;
    // The inset keeps half of the 1.5-wide stroke inside the picture at the outermost points.
    const QRectF r = QRectF(QPointF(0, 0), d.size).adjusted(1, 1, -1, -1);
    QList<QPointF> points;
    points.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        // The size check above keeps this divisor at 1 or more. For values 10, 20, 15 in an item
        // 22 high, y comes out as 21, 1 and 11, since y grows downwards; equal values run along
        // the middle instead of dividing by zero.
        const double x = r.left() + r.width() * double(i) / double(values.size() - 1);
        const double y =
            high > low ? r.bottom() - (values[i] - low) / (high - low) * r.height() : r.center().y();
        points.push_back({x, y});
    }
    const QPainterPath line = smoothPath(points);
    // The area is a copy, so its sides and bottom edge are filled but not stroked.
    QPainterPath area = line;
    area.lineTo(points.back().x(), r.bottom());
    area.lineTo(points.front().x(), r.bottom());
    area.closeSubpath();
    p->setRenderHint(QPainter::Antialiasing, true);
    QColor fill = d.color;
    fill.setAlphaF(0.1f);
    p->fillPath(area, fill);
    QColor stroke = d.color;
    stroke.setAlphaF(0.8f);
    p->strokePath(line, QPen(stroke, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

QImage sparklinePicture(const SparklineDrawing& drawing) {
    static PictureCache<SparklineDrawing> cache(4 * 1024 * 1024);
    return cache.picture(drawing, [](const SparklineDrawing& d) {
        return paintedPicture(d.size, d.pixels, [&d](QPainter* p) { paintSparkline(p, d); });
    });
}

std::optional<SparklineDrawing> Sparkline::drawing() const {
    const QSize itemPixels(qRound(width()), qRound(height()));
    // Without a window there is no pixel ratio to size the picture by.
    if (m_values.size() < 2 || itemPixels.isEmpty() || !window())
        return std::nullopt;
    return SparklineDrawing{size(), itemPixels * window()->effectiveDevicePixelRatio(), m_values, m_color};
}

QSGNode* Sparkline::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    return m_shown.update(this, old, drawing(), &sparklinePicture);
}

void Sparkline::itemChange(ItemChange change, const ItemChangeData& value) {
    // A new ratio changes the picture's pixel size without any property changing, so the repaint
    // has to be asked for here.
    if (change == ItemDevicePixelRatioHasChanged)
        update();
    QQuickItem::itemChange(change, value);
}

} // namespace tarvik::widgets
