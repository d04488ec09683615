#pragma once

#include <QColor>
#include <QImage>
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

// One period of the lines, a tile to repeat from the region's top-left corner: `spacing` high and a
// whole number of steps (at least `minWidth` pixels) wide, the lines over `fill`. The lines depend
// only on x + y, so a whole spacing repeats them exactly. A null picture for a spacing that is not a
// whole positive number.
QImage stripeTile(double spacing, const QColor& color, const QColor& fill = Qt::transparent,
                  int minWidth = 256);

// Thin diagonal lines over the region it fills; it takes no input, so taps reach what lies below.
// Never painted as a picture of the whole region, so a section of thousands of cells costs what a
// screenful does. With the software renderer and a whole spacing the lines are filled straight into
// the window from one small tile, over only the pixels the window repaints; otherwise they are
// painted in a band over the part of the item in the window (with a window's height to spare each
// way). Nothing is painted while the item is not visible.
//
// The region can be filled under the lines in the same pass (`fill`), which costs one blend of the
// window's pixels instead of two for a fill drawn by an item below; the fill leaves out `fillMargin`
// rows at the top and the bottom (for rounded ends drawn by others).
class DiagonalStripesItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY changed)
    Q_PROPERTY(double lineOpacity READ lineOpacity WRITE setLineOpacity NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill WRITE setFill NOTIFY changed)
    Q_PROPERTY(double fillMargin READ fillMargin WRITE setFillMargin NOTIFY changed)

  public:
    explicit DiagonalStripesItem(QQuickItem* parent = nullptr);

    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    double lineOpacity() const { return m_lineOpacity; }
    void setLineOpacity(double opacity);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor fill() const { return m_fill; }
    void setFill(const QColor& fill);
    double fillMargin() const { return m_fillMargin; }
    void setFillMargin(double margin);

    // The rows of the item the fill covers (empty where there is no fill).
    QRectF fillRect() const;
    // The lines' colour with their opacity.
    QColor lineColor() const;

    // The part of the item the band is made for now (empty before the first frame, and while the
    // lines come from a tile).
    QRectF coveredRect() const { return m_covered; }
    // The size of the picture the lines are drawn from now: the band's or the tile's (empty before
    // the first frame).
    QSizeF pictureSize() const;

  Q_SIGNALS:
    void changed();

  protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

  private:
    // Whether the lines come from a tile in `window` (see the class) rather than from the band.
    bool tiledIn(const QQuickWindow* window) const;
    // Takes the way of drawing the window and the spacing call for, from the tile or the band.
    void chooseDrawing();
    // The lines or the fill look different: painted again.
    void repaint();
    // Follows the item's place in the window (scrolling moves it without telling it).
    void followWindow();
    void placeBand();
    QMetaObject::Connection m_frames;
    QRectF m_covered;
    StripeBand* m_band = nullptr; // a child item, owned through the item tree
    bool m_tiled = false;
    bool m_tileStale = true; // the tile's colour, opacity or spacing changed since it was made
    QSize m_tileSize;        // of the tile the node draws from (empty before its first frame)

    double m_spacing = 8;
    double m_lineOpacity = 0.1;
    QColor m_color = Qt::black;
    QColor m_fill = Qt::transparent;
    double m_fillMargin = 0;
};

} // namespace tarvik::kit
