// The diagonal stripes over a region far taller than the window: what they make stays the size of
// the window, and nothing is made while they are hidden.

#include "KitFixture.h"
#include "kit/chrome/StripePattern.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(StripesItem, ATallRegionMakesLinesOnlyNearTheWindow) {
    tarvik::kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness qml(QSize(900, 640));
    QQuickItem* root = qml.create(uR"(
import QtQuick
import Tarvik.Kit
Flickable {
    contentHeight: 764004
    property alias stripes: stripes
    property alias hidden: hidden
    DiagonalStripes { id: stripes; width: 863; height: 764004; spacing: 16 }
    Item { visible: false; DiagonalStripes { id: hidden; width: 863; height: 764004 } }
})"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    qml.render();
    auto* stripes =
        qobject_cast<tarvik::kit::DiagonalStripesItem*>(root->property("stripes").value<QQuickItem*>());
    auto* hidden =
        qobject_cast<tarvik::kit::DiagonalStripesItem*>(root->property("hidden").value<QQuickItem*>());
    ASSERT_TRUE(stripes && hidden);
    EXPECT_GT(stripes->coveredRect().height(), 0);
    EXPECT_LE(stripes->coveredRect().height(), 3 * 640 + 1);
    EXPECT_TRUE(hidden->coveredRect().isEmpty());
    // Scrolled far down, the lines follow.
    root->setProperty("contentY", 400000);
    qml.render();
    EXPECT_TRUE(stripes->coveredRect().intersects(QRectF(0, 400000, 863, 640)));
    EXPECT_LE(stripes->coveredRect().height(), 3 * 640 + 1);
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}
