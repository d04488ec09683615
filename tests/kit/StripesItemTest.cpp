// The diagonal stripes over a region far taller than the window: what they make stays the size of
// the window wherever it is, and nothing is made while they are hidden.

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
    // Scrolled far down, to the bottom and back to the top, the lines follow in a band of the same
    // size (moved, not painted again).
    const QSizeF band = stripes->coveredRect().size();
    for (double y : {400000.0, 764004.0 - 640, 0.0}) {
        root->setProperty("contentY", y);
        qml.render();
        EXPECT_TRUE(stripes->coveredRect().contains(QRectF(0, y, 863, 640))) << "at " << y;
        EXPECT_EQ(stripes->coveredRect().size(), band) << "at " << y;
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

namespace {

// A window on a tall striped region, scrolled to `contentY` before its first frame.
const QString kScrolledStripes = uR"(
import QtQuick
import Tarvik.Kit
Flickable {
    contentHeight: 764004
    DiagonalStripes { width: 863; height: 764004; spacing: 16; lineOpacity: 1; color: "white" }
})"_s;

} // namespace

// Scrolling moves the lines' band instead of painting it again where it can: what the window shows
// after each scroll is what a window opened at that place shows.
TEST(StripesItem, AScrolledWindowShowsTheLinesAWindowOpenedThereShows) {
    tarvik::kit::testing::KitFixture kit;
    tarvik::testing::QmlHarness scrolled(QSize(900, 640));
    QQuickItem* root = scrolled.create(kScrolledStripes);
    ASSERT_TRUE(root) << scrolled.errors().toStdString();
    scrolled.render();
    // Within the band, past it by a little, by a long way, back up, to a half pixel, to the top.
    for (double y : {300.0, 1000.0, 1650.0, 2290.0, 400000.0, 399000.0, 398555.5, 37.0, 0.0}) {
        root->setProperty("contentY", y);
        const QImage shown = scrolled.render();
        tarvik::testing::QmlHarness opened(QSize(900, 640));
        QQuickItem* fresh = opened.create(kScrolledStripes);
        ASSERT_TRUE(fresh) << opened.errors().toStdString();
        fresh->setProperty("contentY", y);
        const QImage expected = opened.render();
        EXPECT_EQ(shown, expected) << "at " << y;
    }
    EXPECT_TRUE(scrolled.warnings().isEmpty()) << scrolled.warnings().join(u'\n').toStdString();
}
