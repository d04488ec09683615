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

} // namespace
} // namespace tarvik::kit
