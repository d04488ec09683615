/*
 * Types into a QML window and reads the text its fields end up with, to show who holds the keys as
 * popups with a PointerLayer open and close. The fixture loads one scene and gives the keys to the
 * window's field, and each test then mixes opening, typing and Escape. Key clicks go to the window
 * and not to an item, so the focus at that moment decides where a letter lands. A letter typed
 * under a modal sheet shows by its absence from the field's text.
 */
#include "KitFixture.h"

#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;

// A field beneath a modal sheet with nothing in it to type into, a non-modal panel, a second field
// that a sheet's action may hand the keys to, and a sheet with a field of its own that opens another
// sheet over it.
constexpr char kFixture[] = R"(
import QtQuick
import QtQuick.Controls
import Tarvik.Kit
Item {
    id: root
    width: 400; height: 300
    property alias field: field
    property alias other: other
    property alias sheet: sheet
    property alias panel: panel
    property alias outer: outer
    property alias inner: inner
    property alias outerField: outerField
    TextField { id: field; objectName: "field"; width: 200; focus: true }
    TextField { id: other; objectName: "other"; y: 60; width: 200 }
    Popup {
        id: sheet
        parent: Overlay.overlay
        modal: true
        property PointerLayer pointerLayer: PointerLayer { modal: true }
        closePolicy: Popup.CloseOnEscape
        width: 200; height: 100
        property bool focusOtherOnClose: false
        onClosed: if (focusOtherOnClose) other.forceActiveFocus()
    }
    Popup {
        id: outer
        parent: Overlay.overlay
        modal: true
        property PointerLayer pointerLayer: PointerLayer { modal: true }
        closePolicy: Popup.CloseOnEscape
        width: 300; height: 200
        TextField { id: outerField; width: 200; focus: true }
    }
    Popup {
        id: inner
        parent: Overlay.overlay
        modal: true
        property PointerLayer pointerLayer: PointerLayer { modal: true }
        closePolicy: Popup.CloseOnEscape
        width: 200; height: 100
    }
    Popup {
        id: panel
        parent: Overlay.overlay
        property PointerLayer pointerLayer: PointerLayer {}
        closePolicy: Popup.CloseOnEscape
        x: 220; width: 150; height: 100
    }
}
)";

class PointerLayerKeys : public ::testing::Test {
  protected:
    // The window is asked to become active before the field takes the focus, since an item has
    // active focus only in an active window. The last check makes that a precondition: if it
    // fails, the test body does not run, so a later missing letter cannot come from a bad start.
    void SetUp() override {
        root = qml.create(QString::fromLatin1(kFixture));
        ASSERT_TRUE(root) << qml.errors().toStdString();
        qml.window().requestActivate();
        field()->forceActiveFocus();
        qml.settle();
        ASSERT_TRUE(field()->hasActiveFocus());
    }
    // These getters read the root's property aliases on each call, so every name here needs a
    // matching alias in the QML text. A misspelt one gives a null pointer and no compile error.
    QQuickItem* field() const { return root->property("field").value<QQuickItem*>(); }
    QQuickItem* other() const { return root->property("other").value<QQuickItem*>(); }
    QObject* sheet() const { return root->property("sheet").value<QObject*>(); }
    QObject* panel() const { return root->property("panel").value<QObject*>(); }
    QObject* outer() const { return root->property("outer").value<QObject*>(); }
    QObject* inner() const { return root->property("inner").value<QObject*>(); }
    QQuickItem* outerField() const { return root->property("outerField").value<QQuickItem*>(); }
    // The call goes by name through the meta-object, as the test knows the popup only as a
    // QObject. The wait leaves time for the popup to open and the focus to move before the next
    // key.
    void open(QObject* popup) {
        QMetaObject::invokeMethod(popup, "open");
        qml.settle(std::chrono::milliseconds(300));
    }
    // A Popup stays visible until its exit transition ends, so this turns false only once the
    // popup has gone, which is why escape() waits before it is asked.
    bool opened(QObject* popup) const { return popup->property("visible").toBool(); }
    void type(const char* text) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(&qml.window(), *c);
        qml.settle();
    }
    void escape() {
        QTest::keyClick(&qml.window(), Qt::Key_Escape);
        qml.settle(std::chrono::milliseconds(300));
    }

    // Members are built in this order and destroyed in reverse, so the kit is there before the
    // harness loads any QML and outlives it. The root is a plain pointer that the fixture never
    // deletes.
    testing::KitFixture kit;
    tarvik::testing::QmlHarness qml{QSize(400, 300)};
    QQuickItem* root = nullptr;
};

TEST_F(PointerLayerKeys, AModalSheetTakesTheKeysAndGivesThemBackAsItCloses) {
    // The field holds "ab" before the sheet opens, "cd" is typed under the sheet and must vanish,
    // and "ef" comes after it closes, so the end text is "abef".
    type("ab");
    open(sheet());
    ASSERT_TRUE(opened(sheet()));
    type("cd");
    EXPECT_EQ(field()->property("text").toString(), u"ab"_s) << "keys went past the sheet";
    escape();
    EXPECT_FALSE(opened(sheet())) << "Escape did not close the sheet";
    type("ef");
    EXPECT_EQ(field()->property("text").toString(), u"abef"_s) << "the field did not get the keys back";
}

TEST_F(PointerLayerKeys, AnItemThatTookTheKeysAsTheSheetClosedKeepsThem) {
    // The sheet's onClosed handler now moves the focus to the other field. Giving the keys back to
    // the earlier holder must not undo that, so "x" lands in the other field and the first stays
    // empty.
    sheet()->setProperty("focusOtherOnClose", true);
    open(sheet());
    escape();
    ASSERT_FALSE(opened(sheet()));
    type("x");
    EXPECT_EQ(other()->property("text").toString(), u"x"_s);
    EXPECT_EQ(field()->property("text").toString(), QString());
}

// Escape closes the sheet on top only; the keys go back to the sheet's field beneath it, then, with
// that sheet closed too, to the window's field.
TEST_F(PointerLayerKeys, StackedSheetsCloseOneAtATime) {
    // The "b" typed under the inner sheet must reach no field: the outer field goes from "a" to
    // "ac", and the window's field ends with "d" alone.
    open(outer());
    type("a");
    EXPECT_EQ(outerField()->property("text").toString(), u"a"_s);
    open(inner());
    type("b");
    escape();
    EXPECT_FALSE(opened(inner()));
    EXPECT_TRUE(opened(outer())) << "one Escape closed both sheets";
    type("c");
    EXPECT_EQ(outerField()->property("text").toString(), u"ac"_s);
    escape();
    EXPECT_FALSE(opened(outer()));
    type("d");
    EXPECT_EQ(field()->property("text").toString(), u"d"_s);
}

TEST_F(PointerLayerKeys, ANonModalPanelLeavesTheKeysWhereTheyAre) {
    // The panel's layer is not modal, so opening it must leave the focus in the field, and both
    // letters arrive there while the panel is showing.
    open(panel());
    ASSERT_TRUE(opened(panel()));
    type("ab");
    EXPECT_EQ(field()->property("text").toString(), u"ab"_s);
}

} // namespace
} // namespace tarvik::kit
