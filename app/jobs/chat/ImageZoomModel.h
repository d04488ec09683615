#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace tarvik::jobs {

// The zoom, pan and pull-to-dismiss of one image in the image viewer. Pinches scale between 0.8
// and 6 while they run and settle between 1 and 5; a zoomed image pans within its edges; at scale 1
// a mainly vertical drag beyond 150 points closes the viewer. QML animates the settled values.
class ImageZoomModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double scale READ scale NOTIFY changed)
    Q_PROPERTY(double offsetX READ offsetX NOTIFY changed)
    Q_PROPERTY(double offsetY READ offsetY NOTIFY changed)
    Q_PROPERTY(double dismissOffset READ dismissOffset NOTIFY changed)
    Q_PROPERTY(QSizeF imageSize READ imageSize WRITE setImageSize NOTIFY changed)
    Q_PROPERTY(QSizeF containerSize READ containerSize WRITE setContainerSize NOTIFY changed)

  public:
    static constexpr double dismissThreshold = 150;

    using QObject::QObject;

    double scale() const { return m_scale; }
    double offsetX() const { return m_offset.x(); }
    double offsetY() const { return m_offset.y(); }
    double dismissOffset() const { return m_dismissOffset; }
    QSizeF imageSize() const { return m_imageSize; }
    void setImageSize(QSizeF size);
    QSizeF containerSize() const { return m_containerSize; }
    void setContainerSize(QSizeF size);

    // A running pinch reports its magnification since it began.
    Q_INVOKABLE void pinchChanged(double magnification);
    Q_INVOKABLE void pinchEnded();
    // A drag reports its translation since it began.
    Q_INVOKABLE void dragChanged(double dx, double dy);
    // True when the drag closes the viewer.
    Q_INVOKABLE bool dragEnded();
    Q_INVOKABLE void toggleZoom();
    Q_INVOKABLE void reset();

  Q_SIGNALS:
    void changed();

  private:
    void clampOffset();
    double m_scale = 1.0;
    double m_lastScale = 1.0;
    QPointF m_offset;
    QPointF m_lastOffset;
    double m_dismissOffset = 0;
    QSizeF m_imageSize;
    QSizeF m_containerSize;
};

} // namespace tarvik::jobs
