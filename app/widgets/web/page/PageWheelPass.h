#pragma once
// A wheel over a cell's web page that the page cannot use goes on to what lies around the cell.
//
// A web view takes every wheel event over it, whether its page can scroll or not, so a page in a
// scrolling scene stopped the scene under the pointer. Set on a view, this watches the wheel events
// that reach the view's items: where the page can scroll that way the page has the event as
// before; where it cannot (a wheel up while it stands at its top, down at its bottom, or a page that
// does not scroll), the view lets the event go, and the window hands it on to the items beneath, as
// though the page were not there. A mostly sideways wheel always stays with the page. Where the page
// stands is read from the view (its scroll position and contents size, in the page's zoomed pixels),
// as the browser cells' swipe layer reads its edges.
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QWheelEvent;

namespace tarvik::widgets::web {

class PageWheelPass : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

  public:
    explicit PageWheelPass(QObject* parent = nullptr);

    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);

    // Where a page stands, in its own pixels.
    struct Page {
        double scrollY = 0;
        double contentHeight = 0;
        double viewportHeight = 0;
    };
    // Whether the page scrolls for a wheel turned by `angleDelta` (or `pixelDelta`, for a device that
    // reports only those): positive y is away from the user, which scrolls up.
    static bool pageScrolls(QPoint angleDelta, QPoint pixelDelta, const Page& page);

  Q_SIGNALS:
    void viewChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void watchItems();
    Page pageOf() const;

    QPointer<QQuickItem> m_view;
    QList<QPointer<QQuickItem>> m_watched;
};

} // namespace tarvik::widgets::web
