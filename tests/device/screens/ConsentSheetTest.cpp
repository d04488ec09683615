/*
 * Answers the Bluetooth consent sheet through real window events and follows that answer to the
 * waiting request, the settings and the sheet itself. Each test starts a request through probe,
 * whose result carries done and value, and loads the screen with the access as a property. A click
 * or key then has to finish the request. The tests load the screen both after the request and
 * before it, so the sheet must open in either order.
 */
#include "device/common/TaskProbe.h"
#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include "device/ble/BLEAccess.h"
#include "model/core/Settings.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::probe;

namespace tarvik::device {
namespace {

// The consent sheet in a real window: it opens while the access asks, and the person's click or
// key is the answer.
class ConsentSheetTest : public ::testing::Test {
  protected:
    QQuickItem* show() {
        QQuickItem* root = qml.load(QUrl(u"qrc:/qt/qml/Tarvik/DeviceScreens/ConsentScreen.qml"_s),
                                    {{u"access"_s, QVariant::fromValue(&access)}});
        EXPECT_TRUE(root) << qml.errors().toStdString();
        qml.window().show();
        qml.render();
        qml.settle(std::chrono::milliseconds(400));
        return root;
    }
    QQuickItem* button(const char* name) {
        return qml.root() ? qml.root()->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
    }
    // mouseClick takes window coordinates, so the centre is mapped out of the item's own: a 100 by
    // 40 button is hit at its local (50, 20). A failed ASSERT here leaves only this helper, so
    // callers check done afterwards.
    void click(QQuickItem* item) {
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isVisible());
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(&qml.window(), Qt::LeftButton, {}, centre.toPoint());
    }

    kit::testing::KitFixture kit;
    QTemporaryDir home;
    model::Settings settings{home.path(), model::Settings::Kind::app};
    BLEAccess access{&settings};
    // Declared last and so destroyed first, while the access and settings its screen uses still
    // exist.
    tarvik::testing::QmlHarness qml{QSize(720, 480)};
};

TEST_F(ConsentSheetTest, AllowIsKept) {
    auto asked = probe(access.request());
    ASSERT_TRUE(show());
    QQuickItem* allow = button("bluetoothAllow");
    ASSERT_TRUE(allow);
    EXPECT_TRUE(allow->isVisible());
    click(allow);
    ASSERT_TRUE(asked->done);
    EXPECT_TRUE(*asked->value);
    EXPECT_EQ(settings.flag(BLEAccess::settingsKey), true);
    qml.settle(std::chrono::milliseconds(400));
    // The button may be gone or merely hidden; both count as closed.
    EXPECT_FALSE(button("bluetoothAllow") && button("bluetoothAllow")->isVisible());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST_F(ConsentSheetTest, DontAllowAndEscapeRefuse) {
    auto clicked = probe(access.request());
    ASSERT_TRUE(show());
    click(button("bluetoothDeny"));
    ASSERT_TRUE(clicked->done);
    EXPECT_FALSE(*clicked->value);
    EXPECT_FALSE(settings.flag(BLEAccess::settingsKey));

    // The first access already has its answer, so Escape needs a fresh one. show() binds the
    // fixture's access, hence the separate load.
    BLEAccess other(&settings);
    qml.destroyRoot();
    QQuickItem* root = qml.load(QUrl(u"qrc:/qt/qml/Tarvik/DeviceScreens/ConsentScreen.qml"_s),
                                {{u"access"_s, QVariant::fromValue(&other)}});
    ASSERT_TRUE(root);
    auto escaped = probe(other.request());
    qml.render();
    qml.settle(std::chrono::milliseconds(400));
    QTest::keyClick(&qml.window(), Qt::Key_Escape);
    qml.settle(std::chrono::milliseconds(100));
    ASSERT_TRUE(escaped->done);
    EXPECT_FALSE(*escaped->value);
    // other is a local and dies before the fixture's harness, so its screen has to go first.
    qml.destroyRoot();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::device
