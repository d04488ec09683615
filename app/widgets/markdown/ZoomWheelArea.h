#pragma once
// The wheel over the zoom sheet's picture: Ctrl+wheel zooms, a plain wheel scrolls the picture.
//
// Qt Quick's overlay drops every wheel event over a popup that is stacked on another modal popup
// (the lower one counts the upper one's contents as outside it), so a sheet opened from a detail
// sheet never saw its wheel. This area reads the wheel on the window before the overlay does: over
// its bounds, Ctrl+wheel is told as `zoomWheel` and any other wheel is handed to `scrollTarget`.
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QWheelEvent;

namespace tarvik::widgets {

class ZoomWheelArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* scrollTarget READ scrollTarget WRITE setScrollTarget NOTIFY scrollTargetChanged)

  public:
    explicit ZoomWheelArea(QQuickItem* parent = nullptr);
    ~ZoomWheelArea() override;

    QQuickItem* scrollTarget() const { return m_scrollTarget; }
    void setScrollTarget(QQuickItem* target);

  Q_SIGNALS:
    // Wheel notches turned with Ctrl held (one notch is 1; away from the user is positive).
    void zoomWheel(double notches);
    void scrollTargetChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

  private:
    bool handle(QWheelEvent& wheel);
    void watch(QQuickWindow* window);

    QPointer<QQuickItem> m_scrollTarget;
    QPointer<QQuickWindow> m_watched;
};

// A wheel event's turn in notches: its angle (1/8 degree, 120 a notch), or its pixels where a
// device reports only those.
double wheelNotches(QPoint angleDelta, QPoint pixelDelta);

} // namespace tarvik::widgets
