#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tarvik::kit {

// Where the lines of the diagonal stripes start on the bottom edge of a W x H region: from -H in
// steps of `spacing` while below W. Each line rises at 45 degrees to (x + H, 0). A spacing that is
// not positive draws no lines.
std::vector<double> stripeStarts(double width, double height, double spacing);

// Thin diagonal lines over the region it fills; it takes no input, so taps reach what lies below.
class DiagonalStripesItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY changed)
    Q_PROPERTY(double lineOpacity READ lineOpacity WRITE setLineOpacity NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

  public:
    explicit DiagonalStripesItem(QQuickItem* parent = nullptr);

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    double lineOpacity() const { return m_lineOpacity; }
    void setLineOpacity(double opacity);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

  Q_SIGNALS:
    void changed();

  private:
    double m_spacing = 8;
    double m_lineOpacity = 0.1;
    QColor m_color = Qt::black;
};

} // namespace tarvik::kit
