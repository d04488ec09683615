#pragma once

#include "kit/sheet/PointerLayer.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvik::kit {

// An open menu keeps the pointer (PointerLayer, modal): a press outside it only closes it, as a
// desktop menu does, and the press, the moves and the release that follow it reach nothing under
// the menu; a press on the menu reaches only the menu, so a disabled entry takes its click and
// does nothing. Presses on the menu and on the popups shown above it (its submenus) go on as
// usual; a press that comes before the menu was first laid out finds its rows in place.
//
//   Menu {
//       id: menu
//       property MenuPressGuard pressGuard: MenuPressGuard { menu: menu }
//   }
class MenuPressGuard : public PointerLayer {
    Q_OBJECT
    QML_ELEMENT
    // The Menu (any popup with `visible`, `contentItem` and `close()`).
    Q_PROPERTY(QObject* menu READ menu WRITE setMenu NOTIFY menuChanged)
    // An item over which a press goes on as the window gives it, the menu still open: the menu
    // bar, whose titles close, open and switch its menus themselves.
    Q_PROPERTY(QQuickItem* passThrough READ passThrough WRITE setPassThrough NOTIFY passThroughChanged)

  public:
    explicit MenuPressGuard(QObject* parent = nullptr);

    QObject* menu() const { return target(); }
    void setMenu(QObject* menu);
    QQuickItem* passThrough() const;
    void setPassThrough(QQuickItem* item);
    // The menu is only ever the one named: a guard whose menu comes later guards nothing meanwhile.
    void componentComplete() override {}

  Q_SIGNALS:
    void menuChanged();
    void passThroughChanged();

  protected:
    Outside pressOutside(QPointF scenePoint) override;
    bool passes(QPointF scenePoint) const override;
    void beforePress() override;

  private:
    QPointer<QObject> m_passThrough; // a QQuickItem, held as an object as the window is
};

} // namespace tarvik::kit
