/*
 * Shows the payment approval screen in a window, feeds it requests through a BrowserPayApproval
 * and answers them with mouse and keyboard. Each request is a task that stays open until the
 * screen gives its answer, so the tests wait for the screen to change before they act and for the
 * task before they read its value.
 */
#include "device/common/TaskProbe.h"
#include "kit/KitFixture.h"
#include "support/qml/QmlHarness.h"

#include "device/browser/BrowserPayApproval.h"

#include <QQuickItem>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using tarvik::testing::probe;

namespace tarvik::device {
namespace {

// The approval before a press that pays, in a real window: it names the control's words and the
// page's host, asks about each press in turn, and Approve, Decline or Escape is the answer.
class BrowserPaySheetTest : public ::testing::Test {
  protected:
    // A failed load ends here with the QML errors, and the test body is then not run.
    void SetUp() override {
        QQuickItem* root = qml.load(QUrl(u"qrc:/qt/qml/Tarvik/DeviceScreens/BrowserPayScreen.qml"_s),
                                    {{u"approval"_s, QVariant::fromValue(&approval)}});
        ASSERT_TRUE(root) << qml.errors().toStdString();
        qml.window().show();
        qml.render();
    }
    QQuickItem* find(const char* name) {
        return qml.root()->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    // False for a missing item as well as a hidden one, so it can be polled at any time.
    bool showing() {
        QQuickItem* words = find("browserPayWords");
        return words && words->isVisible();
    }
    // Needs the item to exist; call it after showing() has returned true.
    QString words() { return find("browserPayWords")->property("text").toString(); }
    void click(const char* name) {
        QQuickItem* item = find(name);
        ASSERT_TRUE(item && item->isVisible()) << name;
        // Clicks the middle of the item, turned into window coordinates.
        QTest::mouseClick(&qml.window(), Qt::LeftButton, {},
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

    kit::testing::KitFixture kit;
    // Declared before qml, so that it outlives the screen bound to it.
    BrowserPayApproval approval;
    tarvik::testing::QmlHarness qml{QSize(720, 480)};
};

TEST_F(BrowserPaySheetTest, EachPressIsAskedAboutInItsOwnWords) {
    auto first = probe(approval.request(u"Pay €84.00 now"_s, u"tickets.example.com"_s));
    // Requested while the first is still open, so it has to queue behind it.
    auto second = probe(approval.request(u"Place your order"_s, u"shop.example"_s));
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return showing(); }));
    EXPECT_EQ(words(), u"An agent wants to press “Pay €84.00 now” on tickets.example.com. This step may pay, "
                       u"order or book."_s);
    click("browserPayApprove");
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return first->done; }));
    EXPECT_TRUE(*first->value);
    // The second press's own question follows.
    ASSERT_TRUE(
        tarvik::testing::waitUntil([&] { return showing() && words().contains(u"Place your order"_s); }));
    click("browserPayDecline");
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return second->done; }));
    EXPECT_FALSE(*second->value);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return !showing(); }));

    // Nothing is remembered: the same words are asked about again, and Escape declines.
    auto third = probe(approval.request(u"Pay €84.00 now"_s, u"tickets.example.com"_s));
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return showing(); }));
    QTest::keyClick(&qml.window(), Qt::Key_Escape);
    ASSERT_TRUE(tarvik::testing::waitUntil([&] { return third->done; }));
    EXPECT_FALSE(*third->value);
    // The screen is destroyed before the warnings are read, so those from its teardown count too.
    qml.destroyRoot();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tarvik::device
