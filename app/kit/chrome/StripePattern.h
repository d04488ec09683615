#pragma once

#include <QColor>
#include <QLineF>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tarvik::kit {

// Where the lines of the diagonal stripes start on the bottom edge of a W x H region: from -H in
// steps of `spacing` while below W. Each line rises at 45 degrees to (x + H, 0). A spacing that is
// not positive draws no lines.
std::vector<double> stripeStarts(double width, double height, double spacing);

// The same lines, as the segments that cross `part` of a region whose bottom-left corner is the
// origin's line: the lines X + Y = k * spacing (k = 0, 1, ...) below width + height, each clipped to
// `part` (which lies inside the region). Nothing for a spacing that is not positive.
std::vector<QLineF> stripeSegments(double width, double height, const QRectF& part, double spacing);

// The part of a region (`bounds`, its top at 0) the stripes are painted over while `shown` of it is
// in a window `windowHeight` high: `shown` with a window's height to spare above and below, in a
// band that keeps its height wherever it lies and starts a whole number of steps of `spacing` from
// the region's top, so that a band moved by a scroll shows the picture it has. It stays inside the
// region (a region no taller than the band is covered whole).
QRectF stripeBand(const QRectF& bounds, const QRectF& shown, double windowHeight, double spacing);

class DiagonalStripesItem;

// The painted band of the stripes: a picture of the part of the region it covers only.
class StripeBand : public QQuickPaintedItem {
    Q_OBJECT
  public:
    explicit StripeBand(DiagonalStripesItem* stripes);
    void paint(QPainter* painter) override;

  private:
    DiagonalStripesItem* m_stripes;
};

// Thin diagonal lines over the region it fills; it takes no input, so taps reach what lies below.
// The lines are painted only over the part of the item in the window (with a window's height to
// spare each way), never as a picture of the whole region: a section of thousands of cells costs
// what a screenful does. Nothing is painted while the item is not visible.
class DiagonalStripesItem : public QQuickItem {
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

    // The part of the item the lines are made for now (empty before the first frame).
    QRectF coveredRect() const { return m_covered; }

  Q_SIGNALS:
    void changed();

  protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

  private:
    // Follows the item's place in the window (scrolling moves it without telling it).
    void followWindow();
    void placeBand();
    QMetaObject::Connection m_frames;
    QRectF m_covered;
    StripeBand* m_band = nullptr; // a child item, owned through the item tree

    double m_spacing = 8;
    double m_lineOpacity = 0.1;
    QColor m_color = Qt::black;
};

} // namespace tarvik::kit
