#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace tarvik::kit {

// A menu holds only the entries it offers. An entry whose `offered` is false (SymbolMenuItem,
// KitMenuSeparator) is taken out of the menu's rows, so the keyboard cannot reach it, it takes no
// height and no click, and it goes back to its place when it is offered again. A separator shows
// only between two shown entries: one before it with no shown separator in between, one after it.
// Entries the menu is given later (an Instantiator's, another's insertItem) keep the place they were
// given among the others.
//
//   Menu {
//       id: menu
//       property MenuOffers offers: MenuOffers { menu: menu }
//       SymbolMenuItem { text: "Schedule this"; offered: job.isDone }
//   }
//
// What is held out stays alive (its bindings go on), outside the window's items, until the menu
// or its maker destroys it.
class MenuOffers : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The Menu (a QQuickMenu: count, itemAt, insertItem, takeItem, moveItem).
    Q_PROPERTY(QObject* menu READ menu WRITE setMenu NOTIFY menuChanged)

  public:
    explicit MenuOffers(QObject* parent = nullptr);

    QObject* menu() const { return m_menu; }
    void setMenu(QObject* menu);

    // Whether `entry` is offered: its `offered` property, true for an entry without one.
    static bool offered(const QObject* entry);
    static bool isSeparator(const QObject* entry);

    void classBegin() override {}
    void componentComplete() override;

  public Q_SLOTS:
    // Brings the menu's rows in line with what is offered now.
    void sync();

  Q_SIGNALS:
    void menuChanged();

  private Q_SLOTS:
    void syncSoon();

  private:
    QList<QQuickItem*> rows() const;
    void follow(QQuickItem* entry);

    QPointer<QObject> m_menu;
    // Every entry, shown or held out, in the menu's order.
    QList<QPointer<QQuickItem>> m_order;
    // The entries held out now.
    QList<QPointer<QQuickItem>> m_held;
    bool m_syncing = false;
    bool m_pending = false;
};

} // namespace tarvik::kit
