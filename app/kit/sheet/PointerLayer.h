#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QPointerEvent;
class QWheelEvent;
class QQuickWindow;

namespace tarvik::kit {

// What is on top keeps the pointer. A layer (a sheet, a menu, a panel's page) that shows over the
// window takes the presses, releases, right buttons and wheels that fall inside its bounds, and
// nothing beneath it answers them: not the items under it, nor the tap and drag handlers there,
// which Qt Quick lets take a press even after an item above accepted it. A modal layer takes every
// such event inside the window until it closes; a non-modal one lets what falls outside it through.
// A press inside the layer that nothing in it takes (a disabled menu entry, a gap) ends at the
// layer. Popups shown above the layer (its menus, its submenus) count as the layer.
//
// A modal popup also takes the keyboard as it opens, as a popup with `focus: true` does: Escape
// reaches its close policy, and keys typed while it shows go to it, not to the field beneath. Once
// it closes, the item that had the keys before it opened has them again, unless something else has
// taken them by then.
//
//   Popup {                                      // the layer is the object it is declared in
//       modal: true
//       property PointerLayer pointerLayer: PointerLayer { modal: true }
//   }
//   Rectangle {                                  // a page laid over another one
//       property PointerLayer pointerLayer: PointerLayer {}
//   }
//
// Menus use MenuPressGuard, which is this with the menu's own rule for a press outside it. Sheets
// use KitSheet, which carries a modal layer.
//
// What each step works around, in Qt 6.4 (PointerLayerQtTest fails when the Qt in use stops
// behaving so for the last three, and the step may then go):
// - The layer watches the window's events (an event filter), not its own items': the pointer
//   handlers (TapHandler, DragHandler) of the items under a popup take a press as a passive grab
//   wherever the popup's own items leave it, and a handler beneath a sheet or a menu then answers
//   the click; the sink at the bottom of the layer's panel takes what nothing in it took.
// - The grabs of handlers outside the layer are taken back by emitting the device's grabChanged
//   (CancelGrabPassive, CancelGrabExclusive) before the event's removePassiveGrabber and
//   setExclusiveGrabber(nullptr): removing a grabber does not tell the handler, which stays
//   pressed (and starts a long press, or taps at the next release).
// - A pointer handler is known by its class name, "QQuickPointerHandler": the class is not in Qt's
//   public headers.
// - The window's popups are found through the overlay, the window's content child that inherits
//   "QQuickOverlay", and their panels as its children whose object parent inherits "QQuickPopup":
//   neither class is public, and a popup gives no public way to its panel.
// - Qt's overlay takes a wheel over the top modal popup when another modal popup lies beneath it
//   (its filter on the window finds the top popup blocked), so a sheet opened over a sheet did
//   not scroll: the layer hands such a wheel to the items under it itself.
// - A press outside a modal popup is taken here, its close policy applied here too: handed to the
//   window, Qt's overlay let it through to the items beneath (the menu bar opened its menu as the
//   sheet closed) once it held a popup as the mouse grabber from an earlier press, which it does
//   with a real mouse on X11 though not with synthesised events. The same press outside a popup
//   that is not modal in Qt's sense is taken too, as Qt would hand it on to what lies beneath.
class PointerLayer : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // A popup (anything with `visible` and `contentItem`) or an item; by default the object the
    // layer is declared in.
    Q_PROPERTY(QObject* target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool modal READ modal WRITE setModal NOTIFY modalChanged)
    // Off: the layer keeps nothing (a layer that shows without being in use).
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)

  public:
    explicit PointerLayer(QObject* parent = nullptr);
    ~PointerLayer() override;

    QObject* target() const { return m_target; }
    void setTarget(QObject* target);
    bool modal() const { return m_modal; }
    void setModal(bool modal);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Whether the layer shows and keeps the pointer.
    bool shows() const;
    // The item that draws the layer: a popup's panel in the window's overlay, or the item itself.
    QQuickItem* panel() const;
    // Whether `scenePoint` falls on the layer or on a popup shown above it.
    bool inside(QPointF scenePoint) const;

    void classBegin() override {}
    void componentComplete() override;

  Q_SIGNALS:
    void targetChanged();
    void modalChanged();
    void enabledChanged();

  protected:
    // What becomes of a press outside a modal layer.
    enum class Outside {
        take,    // it, its moves and its release reach nothing
        deliver, // the window has it, and no handler outside the layer answers it
        pass,    // it goes on as the window gives it
    };
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The default takes the press; a popup that is modal in Qt's own sense is first closed as its
    // close policy says for a press there.
    virtual Outside pressOutside(QPointF scenePoint);
    // Whether a press at `scenePoint`, outside the layer, goes on as the window gives it.
    virtual bool passes(QPointF /*scenePoint*/) const { return false; }
    // Before a press is looked at: a menu lays its rows out.
    virtual void beforePress() {}

  protected Q_SLOTS:
    // Watches the window while the layer shows or a press it took is still held.
    void follow();
    // Before a modal popup shows, and once it has closed.
    void noteKeysHolder();
    void giveKeysBack();

  private:
    void watch(QQuickWindow* window);
    void ensureSink();
    // Lets the window deliver `event` now, then takes from the handlers outside the layer the
    // press they were handed on the way.
    void deliverInside(QPointerEvent* event);
    void releaseOutsideHandlers(QPointerEvent* event) const;
    // Whether a modal popup shows beneath this layer's popup.
    bool modalPopupBeneath() const;
    // Hands a wheel on the layer's panel to the items under it, past Qt's overlay (see above);
    // false when the window is to deliver it.
    bool handOverWheel(QWheelEvent* wheel) const;
    bool within(const QQuickItem* item) const;
    // The popups shown above the panel in the overlay (the panel first); for an item, every
    // popup shown.
    QList<QQuickItem*> stack() const;
    bool targetIsQtModal() const;
    void closeAsPolicySays(QPointF scenePoint);
    // Makes a modal popup take the keyboard as it opens (see above).
    void takeKeys();

    QPointer<QObject> m_target;
    // Held as a plain object: the window is still compared with while it is being taken down,
    // when its Qt Quick part is already gone.
    QPointer<QObject> m_window;
    QPointer<QQuickItem> m_sink;
    QMetaObject::Connection m_visibleConnection;
    QMetaObject::Connection m_showConnection;
    QMetaObject::Connection m_closedConnection;
    QPointer<QQuickItem> m_keysHolder; // what had the keys as the popup opened
    bool m_modal = false;
    bool m_enabled = true;
    bool m_holding = false; // a press taken outside: its moves and release go nowhere
    bool m_complete = false;
};

} // namespace tarvik::kit
