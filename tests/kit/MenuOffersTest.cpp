#include "KitFixture.h"

#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;

// A menu whose middle entries come and go, separators between its groups and an entry its maker
// appends later, as a list row's actions are.
constexpr char kFixture[] = R"(
import QtQuick
import QtQuick.Controls
import Tarvik.Kit
Item {
    id: root
    width: 400; height: 400
    property alias menu: menu
    property bool showA: true
    property bool showB: true
    property bool showC: true
    property bool showD: true
    property var actions: ["E"]
    property string picked
    KitMenu {
        id: menu
        SymbolMenuItem { text: "A"; offered: root.showA; onTriggered: root.picked += text }
        SymbolMenuItem { text: "B"; offered: root.showB; onTriggered: root.picked += text }
        KitMenuSeparator {}
        SymbolMenuItem { text: "C"; offered: root.showC; onTriggered: root.picked += text }
        KitMenuSeparator {}
        SymbolMenuItem { text: "D"; offered: root.showD; onTriggered: root.picked += text }
        Instantiator {
            model: root.actions
            delegate: SymbolMenuItem {
                required property string modelData
                text: modelData
                onTriggered: root.picked += text
            }
            onObjectAdded: (index, object) => menu.insertItem(menu.count, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
)";

class MenuOffersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = qml.create(QString::fromLatin1(kFixture));
        ASSERT_TRUE(root) << qml.errors().toStdString();
        qml.window().requestActivate();
        qml.settle();
    }
    QObject* menu() const { return root->property("menu").value<QObject*>(); }
    QQuickItem* row(int index) const {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(menu(), "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        return item;
    }
    // The menu's rows as one text: each entry's letter, "-" for a separator.
    QString rows() const {
        QString shown;
        for (int i = 0; i < menu()->property("count").toInt(); ++i) {
            QQuickItem* r = row(i);
            shown += r->inherits("QQuickMenuSeparator") ? u"-"_s : r->property("text").toString();
        }
        return shown;
    }
    void set(const char* name, const QVariant& value) {
        root->setProperty(name, value);
        qml.settle();
    }
    void open() {
        QMetaObject::invokeMethod(menu(), "open");
        qml.settle(std::chrono::milliseconds(300));
        ASSERT_TRUE(menu()->property("opened").toBool());
    }
    void key(Qt::Key key) {
        QTest::keyClick(&qml.window(), key);
        qml.settle();
    }

    testing::KitFixture kit;
    tarvik::testing::QmlHarness qml{QSize(400, 400)};
    QQuickItem* root = nullptr;
};

// Which entries are offered, and the rows the menu holds: no entry not offered, and a separator
// only between two shown entries.
TEST_F(MenuOffersTest, TheMenuHoldsOnlyWhatItOffers) {
    struct Case {
        bool a, b, c, d;
        QList<QString> actions;
        QString rows;
    };
    const Case cases[] = {
        {true, true, true, true, {u"E"_s}, u"AB-C-DE"_s},
        {true, false, true, true, {u"E"_s}, u"A-C-DE"_s},
        {true, true, false, true, {u"E"_s}, u"AB-DE"_s}, // two separators in a row: one
        {false, false, true, true, {u"E"_s}, u"C-DE"_s}, // none before the first entry
        {true, true, false, false, {}, u"AB"_s},         // none after the last one
        {false, false, false, false, {u"E"_s, u"F"_s}, u"EF"_s},
        {true, false, false, true, {u"E"_s}, u"A-DE"_s},
        {true, true, true, true, {u"E"_s}, u"AB-C-DE"_s}, // every entry back in its place
    };
    for (const Case& c : cases) {
        set("showA", c.a);
        set("showB", c.b);
        set("showC", c.c);
        set("showD", c.d);
        set("actions", QVariant::fromValue(c.actions));
        EXPECT_EQ(rows(), c.rows) << c.a << c.b << c.c << c.d;
    }
}

// Down from the first entry to the last reaches only entries that are drawn, and Return picks the
// entry it reached.
TEST_F(MenuOffersTest, TheKeyboardReachesOnlyTheEntriesShown) {
    set("showB", false);
    set("showC", false);
    open();
    QStringList reached;
    for (int i = 0; i < 8; ++i) {
        key(Qt::Key_Down);
        const int current = menu()->property("currentIndex").toInt();
        QQuickItem* entry = current >= 0 ? row(current) : nullptr;
        ASSERT_TRUE(entry);
        const QString text = entry->property("text").toString();
        if (reached.isEmpty() || reached.last() != text)
            reached << text;
        EXPECT_TRUE(entry->isVisible() && entry->height() > 0 && entry->window() == &qml.window())
            << text.toStdString();
        const QRectF onMenu = entry->mapRectToScene(QRectF(0, 0, entry->width(), entry->height()));
        auto* panel = menu()->property("contentItem").value<QQuickItem*>();
        EXPECT_TRUE(panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height())).contains(onMenu))
            << text.toStdString();
    }
    EXPECT_EQ(reached, (QStringList{u"A"_s, u"D"_s, u"E"_s}));
    key(Qt::Key_Return);
    EXPECT_EQ(root->property("picked").toString(), u"E"_s);
}

// An entry offered while the menu shows comes in at its place and is reached by the keyboard.
TEST_F(MenuOffersTest, AnEntryOfferedAgainIsReachedInItsPlace) {
    set("showB", false);
    open();
    set("showB", true);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(root->property("picked").toString(), u"B"_s);
}

// An entry held out of the menu takes no click where it lay.
TEST_F(MenuOffersTest, WhereAnEntryWasHeldOutNothingTakesAClick) {
    set("showA", false);
    open();
    QQuickItem* first = row(0);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->property("text").toString(), u"B"_s);
    const QPointF centre = first->mapToScene(QPointF(first->width() / 2, first->height() / 2));
    QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, centre.toPoint());
    qml.settle();
    EXPECT_EQ(root->property("picked").toString(), u"B"_s);
}

} // namespace
} // namespace tarvik::kit
