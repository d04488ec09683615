#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QQuickItem>
#include <gtest/gtest.h>

namespace tarvik::cells {
namespace {

using namespace Qt::Literals::StringLiterals;

// A menu with an action, a separator, a section and a submenu; `chosen` holds the last choice.
const QString kMenu = uR"(
import QtQuick
import QtQuick.Controls
import Tarvik.Cells
Item {
    property alias menu: menu
    property string chosen
    function entries(title) {
        return [
            { kind: "action", action: "open", title: title, icon: "" },
            { kind: "separator" },
            { kind: "section", title: "Layers", children: [{ kind: "action", action: "layer", title: "Base", icon: "" }] },
            { kind: "submenu", title: "Size", icon: "", children: [
                { kind: "action", action: "size", title: "Small", icon: "", value: 1 },
                { kind: "action", action: "size", title: "Large", icon: "", value: 2 }] }
        ]
    }
    WidgetMenuView {
        id: menu
        entries: parent.entries("Open")
        choose: function (action, value) { parent.chosen = action + ":" + value }
    }
}
)"_s;

QObject* menuOf(QQuickItem* root) {
    return root->property("menu").value<QObject*>();
}

int countOf(QObject* menu) {
    return menu->property("count").toInt();
}

QQuickItem* itemAt(QObject* menu, int index) {
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
    return item;
}

// The rows of the menu and of its submenus, and the submenus.
QList<QPointer<QObject>> builtObjects(QObject* menu) {
    QList<QPointer<QObject>> built;
    for (int i = 0; i < countOf(menu); ++i) {
        QQuickItem* item = itemAt(menu, i);
        built.append(item);
        if (auto* sub = item ? item->property("subMenu").value<QObject*>() : nullptr) {
            built.append(sub);
            for (int j = 0; j < countOf(sub); ++j)
                built.append(itemAt(sub, j));
        }
    }
    return built;
}

void collectGarbage(tarvik::testing::QmlHarness& qml) {
    qml.engine().collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The rows, submenus and press guard the menu makes are its own: a garbage collection while the
// menu lives, shown or not, takes none of them (a collected submenu left its row pointing at a
// freed menu, and the next rebuild read it; rows collected from a shown menu left it empty under
// the pointer), and a new list after one builds again and still chooses.
TEST(WidgetMenuView, KeepsWhatItBuiltThroughAGarbageCollection) {
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "closed");
        kit::testing::KitFixture kit;
        tarvik::testing::QmlHarness qml;
        QQuickItem* root = qml.create(kMenu);
        ASSERT_TRUE(root) << qml.errors().toStdString();
        QObject* menu = menuOf(root);
        ASSERT_TRUE(menu);
        qml.settle();
        if (shown) {
            QMetaObject::invokeMethod(menu, "open");
            qml.settle();
            ASSERT_TRUE(menu->property("visible").toBool());
        }
        const QList<QPointer<QObject>> built = builtObjects(menu);
        ASSERT_EQ(built.size(), 8); // action, separator, heading, Base, Size row, its menu, Small, Large

        const QPointer<QObject> guard = menu->property("pressGuard").value<QObject*>();
        ASSERT_TRUE(guard);
        collectGarbage(qml);
        for (int i = 0; i < built.size(); ++i)
            EXPECT_TRUE(built[i]) << "object " << i << " of the menu was collected";
        EXPECT_TRUE(guard) << "the menu's press guard was collected";

        QVariant next;
        QMetaObject::invokeMethod(root, "entries", Q_RETURN_ARG(QVariant, next),
                                  Q_ARG(QVariant, u"Open again"_s));
        menu->setProperty("entries", next);
        qml.settle();
        collectGarbage(qml);
        ASSERT_EQ(countOf(menu), 5);
        EXPECT_EQ(itemAt(menu, 0)->property("text").toString(), u"Open again"_s);
        QObject* sub = itemAt(menu, 4)->property("subMenu").value<QObject*>();
        ASSERT_TRUE(sub);
        ASSERT_EQ(countOf(sub), 2);
        QMetaObject::invokeMethod(itemAt(sub, 1), "triggered");
        EXPECT_EQ(root->property("chosen").toString(), u"size:2"_s);
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

// A new list of the same rows (a row's text changed) gives the rows their new entries where they
// stand, so an open menu keeps the row under the pointer; a list of other rows makes them anew.
TEST(WidgetMenuView, ANewListOfTheSameRowsUpdatesThemInPlace) {
    kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml;
    QQuickItem* root = qml.create(kMenu);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    QObject* menu = menuOf(root);
    ASSERT_TRUE(menu);
    qml.settle();
    const QPointer<QQuickItem> first = itemAt(menu, 0);
    const QPointer<QObject> sub = itemAt(menu, 4)->property("subMenu").value<QObject*>();
    ASSERT_TRUE(first && sub);

    QVariant next;
    QMetaObject::invokeMethod(root, "entries", Q_RETURN_ARG(QVariant, next), Q_ARG(QVariant, u"Reopen"_s));
    QVariantList list = next.toList();
    QVariantMap size = list[3].toMap();
    QVariantList sizes = size.value(u"children"_s).toList();
    QVariantMap large = sizes[1].toMap();
    large[u"title"_s] = u"Huge"_s;
    sizes[1] = large;
    size[u"children"_s] = sizes;
    list[3] = size;
    menu->setProperty("entries", list);
    qml.settle();
    ASSERT_EQ(itemAt(menu, 0), first.data()) << "the row was made anew";
    EXPECT_EQ(first->property("text").toString(), u"Reopen"_s);
    ASSERT_EQ(itemAt(menu, 4)->property("subMenu").value<QObject*>(), sub.data());
    EXPECT_EQ(itemAt(sub, 1)->property("text").toString(), u"Huge"_s);
    QMetaObject::invokeMethod(itemAt(sub, 1), "triggered");
    EXPECT_EQ(root->property("chosen").toString(), u"size:2"_s);

    list.removeAt(1); // the separator goes
    menu->setProperty("entries", list);
    qml.settle();
    EXPECT_EQ(countOf(menu), 4);
    EXPECT_EQ(itemAt(menu, 0)->property("text").toString(), u"Reopen"_s);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::cells
