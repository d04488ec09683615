// The diagonal stripes over a region far taller than the window: what they are drawn from stays the
// size of the window (or of one tile) wherever it is, nothing is made while they are hidden, and a
// scrolled window and a fill drawn with the lines show what they would show drawn anew or apart.
// A whole spacing is drawn from a repeated tile by the software renderer the tests run, any other
// from a band painted over the window; the cases run both. A band starts a whole number of steps
// from the region's top, which for a spacing that is not whole can fall on a half pixel: those
// cases keep to places where it does not.

#include "KitFixture.h"
#include "Pictures.h"
#include "kit/chrome/StripePattern.h"
#include "support/qml/QmlHarness.h"

#include <QQuickItem>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;
using tarvik::kit::testing::largestDifference;

namespace {

const double kSpacings[] = {16, 12.5};

} // namespace

TEST(StripesItem, ATallRegionDrawsFromAPictureNoLargerThanTheWindows) {
    for (double spacing : kSpacings) {
        SCOPED_TRACE(spacing);
        tarvik::kit::testing::KitFixture kit;
        tarvik::testing::QmlHarness qml(QSize(900, 640));
        QQuickItem* root = qml.create(uR"(
import QtQuick
import Tarvik.Kit
Flickable {
    id: view
    required property real spacing
    contentHeight: 764004
    property alias stripes: stripes
    property alias hidden: hidden
    DiagonalStripes { id: stripes; width: 863; height: 764004; spacing: view.spacing }
    Item { visible: false; DiagonalStripes { id: hidden; width: 863; height: 764004; spacing: view.spacing } }
})"_s,
                                      {{u"spacing"_s, spacing}});
        ASSERT_TRUE(root) << qml.errors().toStdString();
        qml.render();
        auto* stripes =
            qobject_cast<tarvik::kit::DiagonalStripesItem*>(root->property("stripes").value<QQuickItem*>());
        auto* hidden =
            qobject_cast<tarvik::kit::DiagonalStripesItem*>(root->property("hidden").value<QQuickItem*>());
        ASSERT_TRUE(stripes && hidden);
        const QSizeF picture = stripes->pictureSize();
        EXPECT_GT(picture.height(), 0);
        EXPECT_LE(picture.height(), 3 * 640 + 1);
        EXPECT_LE(picture.width(), 863);
        EXPECT_TRUE(hidden->pictureSize().isEmpty());
        // Scrolled far down, to the bottom and back to the top, the lines come from a picture of the
        // same size (a band moved over the window, not painted again, or the same tile).
        for (double y : {400000.0, 764004.0 - 640, 0.0}) {
            root->setProperty("contentY", y);
            qml.render();
            if (!stripes->coveredRect().isEmpty()) {
                EXPECT_TRUE(stripes->coveredRect().contains(QRectF(0, y, 863, 640))) << "at " << y;
            }
            EXPECT_EQ(stripes->pictureSize(), picture) << "at " << y;
        }
        EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    }
}

namespace {

// A window on a tall striped region over a ground of its own, scrolled to `contentY` before its
// first frame; the region filled in one pass with the lines, or by a rectangle under them.
const QString kScrolledStripes = uR"(
import QtQuick
import Tarvik.Kit
Flickable {
    id: view
    required property real spacing
    required property bool filledApart
    contentHeight: 764004
    Rectangle { width: 900; height: 764004; color: "#30507a" }
    Rectangle {
        visible: view.filledApart
        y: 30; width: 863; height: 764004 - 60
        color: Qt.rgba(0.94, 0.92, 0.88, 0.55)
    }
    DiagonalStripes {
        width: 863; height: 764004; spacing: view.spacing; lineOpacity: 0.5; color: "white"
        fill: view.filledApart ? "transparent" : Qt.rgba(0.94, 0.92, 0.88, 0.55)
        fillMargin: 30
    }
})"_s;

QImage windowAt(double y, double spacing, bool filledApart) {
    tarvik::testing::QmlHarness opened(QSize(900, 640));
    QQuickItem* fresh =
        opened.create(kScrolledStripes, {{u"spacing"_s, spacing}, {u"filledApart"_s, filledApart}});
    if (!fresh)
        return {};
    fresh->setProperty("contentY", y);
    return opened.render();
}

} // namespace

// Scrolling moves the lines' band, or fills the window from the same tile: what the window shows
// after each scroll is what a window opened at that place shows.
TEST(StripesItem, AScrolledWindowShowsTheLinesAWindowOpenedThereShows) {
    for (double spacing : kSpacings) {
        SCOPED_TRACE(spacing);
        tarvik::kit::testing::KitFixture kit;
        tarvik::testing::QmlHarness scrolled(QSize(900, 640));
        QQuickItem* root =
            scrolled.create(kScrolledStripes, {{u"spacing"_s, spacing}, {u"filledApart"_s, false}});
        ASSERT_TRUE(root) << scrolled.errors().toStdString();
        scrolled.render();
        // Within the band, past it by a little, by a long way, back up, to a half pixel, to the top.
        for (double y : {300.0, 1000.0, 1650.0, 2290.0, 400000.0, 399000.0, 398555.5, 37.0, 0.0}) {
            if (spacing != std::floor(spacing) && y != std::floor(y))
                continue;
            root->setProperty("contentY", y);
            const QImage shown = scrolled.render();
            EXPECT_EQ(shown, windowAt(y, spacing, false)) << "at " << y;
        }
        EXPECT_TRUE(scrolled.warnings().isEmpty()) << scrolled.warnings().join(u'\n').toStdString();
    }
}

// The fill drawn with the lines shows what a fill drawn under them shows (to a rounding of one
// step of a channel), and leaves its margins at the region's top and bottom to what lies below.
TEST(StripesItem, AFillDrawnWithTheLinesShowsWhatAFillUnderThemShows) {
    tarvik::kit::testing::KitFixture kit;
    struct Case {
        double spacing;
        double y;
    };
    // The top with its margin, the middle, a half pixel, the bottom with its margin.
    for (const Case& c : {Case{16, 0}, Case{16, 10}, Case{16, 400000}, Case{16, 398555.5},
                          Case{16, 764004 - 640}, Case{12.5, 0}, Case{12.5, 10}, Case{12.5, 400000}}) {
        const double spacing = c.spacing, y = c.y;
        {
            const QImage together = windowAt(y, spacing, false);
            const QImage apart = windowAt(y, spacing, true);
            ASSERT_FALSE(together.isNull());
            ASSERT_EQ(together.size(), apart.size());
            EXPECT_LE(largestDifference(together, apart), 1) << "spacing " << spacing << " at " << y;
        }
    }
}
