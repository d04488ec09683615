#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QQuickWindow;

namespace tarvik::kit {

// Makes a press outside an open menu only close it, as a desktop menu does: the press, the moves
// and the release that follow it reach nothing under the menu. A menu alone lets the press go on
// to the tile or card beneath, whose tap handlers take it even past a modal popup. Presses on the
// menu and on the popups shown above it (its submenus) go on as usual; a press that comes before
// the menu was first laid out finds its rows in place.
//
//   Menu {
//       id: menu
//       property MenuPressGuard pressGuard: MenuPressGuard { menu: menu }
//   }
class MenuPressGuard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The Menu (any popup with `visible`, `contentItem` and `close()`).
    Q_PROPERTY(QObject* menu READ menu WRITE setMenu NOTIFY menuChanged)
    // An item over which a press goes on as the window gives it, the menu still open: the menu
    // bar, whose titles close, open and switch its menus themselves.
    Q_PROPERTY(QQuickItem* passThrough READ passThrough WRITE setPassThrough NOTIFY passThroughChanged)

  public:
    explicit MenuPressGuard(QObject* parent = nullptr);
    ~MenuPressGuard() override;

    QObject* menu() const { return m_menu; }
    void setMenu(QObject* menu);
    QQuickItem* passThrough() const;
    void setPassThrough(QQuickItem* item);

  Q_SIGNALS:
    void menuChanged();
    void passThroughChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private Q_SLOTS:
    // Watches the menu's window while the menu shows or a press it took is still held.
    void follow();

  private:
    void watch(QQuickWindow* window);
    bool menuShows() const;
    // Whether `scenePoint` lies on neither the menu nor a popup above it.
    bool outside(QPointF scenePoint) const;
    // The start of a press or touch outside the shown menu: closes the menu.
    bool takePress(QPointF scenePoint);

    QPointer<QObject> m_menu;
    QPointer<QObject> m_passThrough; // a QQuickItem, held as an object as the window is
    // Held as a plain object: the window is still compared with while it is being taken down,
    // when its Qt Quick part is already gone.
    QPointer<QObject> m_window;
    QMetaObject::Connection m_visibleConnection;
    bool m_holding = false; // a press outside is held: its moves and release go nowhere
};

} // namespace tarvik::kit
