#pragma once

#include "widgets/common/SharedPicture.h"
#include "widgets/metric/MetricViewModel.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::widgets {

// Everything a sparkline's picture is made from. Two sparklines with equal drawings have the same
// pixels.
struct SparklineDrawing {
    QSizeF size;  // the item's size, in logical pixels
    QSize pixels; // the picture's, in device pixels
    QList<double> values;
    QColor color;

    bool operator==(const SparklineDrawing& other) const = default;
};
size_t qHash(const SparklineDrawing& drawing, size_t seed = 0);

// Paints a drawing in the item's coordinates (0, 0 to its size); nothing for fewer than 2 values.
void paintSparkline(QPainter* painter, const SparklineDrawing& drawing);

// The picture of a drawing, shared by sparklines of the same drawing from a cache of the latest ones.
QImage sparklinePicture(const SparklineDrawing& drawing);

// A small smoothed line over values plotted left to right by position, with a faint area under it;
// the y range follows the values. The item shows its drawing's picture as one image, made once per
// drawing. Given a `metric`, the values are taken from it in C++ as it changes (a written `values`
// is ignored): a metric view handed another cell then makes no script copy of the list.
class Sparkline : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(tarvik::widgets::MetricViewModel* metric READ metric WRITE setMetric NOTIFY metricChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

  public:
    explicit Sparkline(QQuickItem* parent = nullptr);

    QList<double> values() const { return m_values; }
    void setValues(const QList<double>& values);
    MetricViewModel* metric() const { return m_metric; }
    void setMetric(MetricViewModel* metric);
    QColor color() const { return m_color; }
    void setColor(const QColor& c);

    // What the item draws now; none while it draws nothing (fewer than 2 values, no size).
    std::optional<SparklineDrawing> drawing() const;
    // The drawing of the picture the item gave the scene graph last (read between frames).
    const std::optional<SparklineDrawing>& shownDrawing() const { return m_shown.drawing(); }

  protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

  Q_SIGNALS:
    void valuesChanged();
    void colorChanged();
    void metricChanged();

  private:
    void takeValues(const QList<double>& values);

    QPointer<MetricViewModel> m_metric;
    QMetaObject::Connection m_metricFollow;
    QList<double> m_values;
    QColor m_color;
    ShownPicture<SparklineDrawing> m_shown;
};

// A cardinal spline of tension 0.5 through the points, as cubic segments.
QPainterPath smoothPath(const QList<QPointF>& points);

} // namespace tarvik::widgets
