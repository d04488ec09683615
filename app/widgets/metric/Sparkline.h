#pragma once

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// A small smoothed line over values plotted left to right by position, with a faint area under it;
// the y range follows the values.
class Sparkline : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<double> values READ values WRITE setValues NOTIFY valuesChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

  public:
    explicit Sparkline(QQuickItem* parent = nullptr);

    QList<double> values() const { return m_values; }
    void setValues(const QList<double>& values);
    QColor color() const { return m_color; }
    void setColor(const QColor& c);

    void paint(QPainter* painter) override;

  Q_SIGNALS:
    void valuesChanged();
    void colorChanged();

  private:
    QList<double> m_values;
    QColor m_color;
};

// A cardinal spline of tension 0.5 through the points, as cubic segments.
QPainterPath smoothPath(const QList<QPointF>& points);

} // namespace tarvik::widgets
