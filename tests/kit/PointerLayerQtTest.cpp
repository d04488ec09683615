// The Qt behaviours PointerLayer works around (see its header), checked on the Qt in use: when one
// of these fails, Qt has changed and the layer's step for it is to be looked at again.

#include "KitFixture.h"

#include "support/qml/QmlHarness.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopedValueRollback>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace tarvik::kit {
namespace {

using namespace Qt::Literals::StringLiterals;

// A tap handler on a card, and a popup.
constexpr char kFixture[] = R"(
import QtQuick
import QtQuick.Controls
Item {
    id: root
    width: 400; height: 300
    property alias tap: tap
    property alias popup: popup
    Rectangle {
        width: 400; height: 300
        TapHandler { id: tap }
    }
    Popup { id: popup; parent: Overlay.overlay; width: 100; height: 100 }
}
)";

// Takes the passive grabs of a press after the window delivered it, without telling their holders.
class GrabTaker : public QObject {
  public:
    explicit GrabTaker(QQuickWindow* window)
        : m_window(window) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window || m_delivering || event->type() != QEvent::MouseButtonPress)
            return false;
        auto* press = static_cast<QPointerEvent*>(event);
        {
            const QScopedValueRollback<bool> delivering(m_delivering, true);
            QCoreApplication::sendEvent(m_window, event);
        }
        QEventPoint& point = press->point(0);
        for (const QPointer<QObject>& grabber : press->passiveGrabbers(point))
            press->removePassiveGrabber(point, grabber);
        return true;
    }

  private:
    QQuickWindow* m_window;
    bool m_delivering = false;
};

class PointerLayerQt : public ::testing::Test {
  protected:
    void SetUp() override {
        root = qml.create(QString::fromLatin1(kFixture));
        ASSERT_TRUE(root) << qml.errors().toStdString();
        qml.settle();
    }
    QObject* tap() const { return root->property("tap").value<QObject*>(); }
    int taps() const { return tap()->property("tapCount").toInt(); }

    testing::KitFixture kit;
    tarvik::testing::QmlHarness qml{QSize(400, 300)};
    QQuickItem* root = nullptr;
};

// A passive grab removed from the press leaves its handler pressed, and it taps at the release:
// Qt does not tell it, so the layer emits the cancel itself.
TEST_F(PointerLayerQt, RemovingAPassiveGrabDoesNotTellTheHandler) {
    GrabTaker taker(&qml.window());
    QTest::mousePress(&qml.window(), Qt::LeftButton, {}, QPoint(100, 150));
    qml.settle();
    EXPECT_TRUE(tap()->property("pressed").toBool()) << "Qt now tells a handler its grab was taken";
    // Still pressed, it is handed the release as the window delivers it, and taps.
    QTest::mouseRelease(&qml.window(), Qt::LeftButton, {}, QPoint(100, 150));
    qml.settle();
    EXPECT_EQ(taps(), 1);
}

// The classes the layer knows by name: the overlay, a popup's panel in it, a pointer handler.
TEST_F(PointerLayerQt, TheClassesTheLayerNamesAreTheOnesQtMakes) {
    EXPECT_TRUE(tap()->inherits("QQuickPointerHandler"));
    QObject* popup = root->property("popup").value<QObject*>();
    QMetaObject::invokeMethod(popup, "open");
    qml.settle(std::chrono::milliseconds(300));
    QQuickItem* overlay = nullptr;
    for (QQuickItem* child : qml.window().contentItem()->childItems())
        if (child->inherits("QQuickOverlay"))
            overlay = child;
    ASSERT_TRUE(overlay) << "no QQuickOverlay among the window's content children";
    bool found = false;
    for (QQuickItem* panel : overlay->childItems())
        found = found || (panel->parent() && panel->parent() == popup && popup->inherits("QQuickPopup"));
    EXPECT_TRUE(found) << "the popup's panel is not the overlay's child owned by the QQuickPopup";
}

// Two modal popups, the upper one with a list taller than itself: Qt's overlay takes a wheel over
// the upper one, which does not scroll, so the layer hands such a wheel on itself.
TEST(PointerLayerQtWheel, TheOverlayTakesAWheelOverAModalPopupAboveAnother) {
    testing::KitFixture kit;
    tarvik::testing::QmlHarness qml{QSize(400, 300)};
    QQuickItem* root = qml.create(uR"(
import QtQuick
import QtQuick.Controls
Item {
    width: 400; height: 300
    property alias lower: lower
    property alias upper: upper
    property alias list: list
    Popup { id: lower; parent: Overlay.overlay; modal: true; width: 380; height: 280 }
    Popup {
        id: upper; parent: Overlay.overlay; modal: true; x: 50; y: 50; width: 200; height: 150
        contentItem: Flickable {
            id: list
            contentHeight: 1000
            Rectangle { width: 200; height: 1000; color: "grey" }
        }
    }
}
)"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    QMetaObject::invokeMethod(root->property("lower").value<QObject*>(), "open");
    qml.settle(std::chrono::milliseconds(300));
    QMetaObject::invokeMethod(root->property("upper").value<QObject*>(), "open");
    qml.settle(std::chrono::milliseconds(300));
    auto* list = root->property("list").value<QQuickItem*>();
    ASSERT_TRUE(list);
    const QPointF at = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    for (int turn = 0; turn < 3; ++turn) {
        QWheelEvent wheel(at, qml.window().mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        wheel.setTimestamp(ulong(1000 + turn * 100));
        QCoreApplication::sendEvent(&qml.window(), &wheel);
        qml.settle();
    }
    EXPECT_EQ(list->property("contentY").toDouble(), 0) << "Qt now lets the wheel through to the upper popup";
}

} // namespace
} // namespace tarvik::kit
