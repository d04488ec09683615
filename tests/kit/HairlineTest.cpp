// A divider line draws exactly the pixels of a one-point rectangle of its colour, wherever it
// stands and over whatever lies under it.

#include "KitFixture.h"
#include "support/qml/QmlHarness.h"

#include <QImage>
#include <QQuickItem>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One line to draw and the QML it lies on. The item in `under` is placed before the line in the
// scene, so it is painted first.
struct LineCase {
    const char* name;
    const char* under; // what the line is drawn over
    double x;
    double y;
    double width;
    const char* color;
};

// A card with a line across it, drawn by `line` ("Hairline" or a one-point "Rectangle").
QImage drawn(const LineCase& c, const QString& line) {
    tarvik::testing::QmlHarness qml(QSize(120, 40));
    // A Rectangle has no height unless given one and would draw nothing; Hairline is left to its
    // own thickness.
    const QString extra = line == u"Rectangle"_s ? u"; height: 1"_s : QString();
    QQuickItem* root = qml.create(uR"(
import QtQuick
import Tarvik.Kit
Item {
    %1
    %2 { x: %3; y: %4; width: %5; color: "%6"%7 }
})"_s.arg(QString::fromUtf8(c.under), line)
                                      .arg(c.x)
                                      .arg(c.y)
                                      .arg(c.width)
                                      .arg(QString::fromUtf8(c.color), extra));
    // A function that returns a value can't use the ASSERT macros, so a scene that fails to load
    // is noted here and handed back as a null image.
    EXPECT_TRUE(root) << qml.errors().toStdString();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    return root ? qml.render() : QImage();
}

} // namespace

TEST(Hairline, DrawsTheSamePixelsAsAOnePointRectangle) {
    tarvik::kit::testing::KitFixture kit;
    // The lines at y 0 and y 39 touch the first and last rows of the 40-point window. The
    // translucent colour, with alpha 0x80, would show a line blended differently from the
    // rectangle.
    const LineCase cases[] = {
        {"across a card", "Rectangle { width: 120; height: 40; color: '#F2EEE5' }", 0, 20, 120, "#DBD5C8"},
        {"inset, at the top edge", "Rectangle { width: 120; height: 40; color: '#1E1C16' }", 16, 0, 88,
         "#302D27"},
        {"at the bottom edge", "Rectangle { width: 120; height: 40; color: 'white' }", 0, 39, 120, "black"},
        {"over a rounded card", "Rectangle { width: 120; height: 40; radius: 12; color: '#F2EEE5' }", 0, 30,
         120, "#DBD5C8"},
        {"over stripes", "DiagonalStripes { width: 120; height: 40; spacing: 6; lineOpacity: 1 }", 4, 13, 100,
         "#DBD5C8"},
        {"two points long", "Rectangle { width: 120; height: 40; color: 'white' }", 50, 10, 2, "red"},
        {"translucent", "Rectangle { width: 120; height: 40; color: 'white' }", 0, 10, 120, "#80DBD5C8"},
    };
    for (const LineCase& c : cases) {
        const QImage line = drawn(c, u"Hairline"_s);
        const QImage rectangle = drawn(c, u"Rectangle"_s);
        // Two null images compare equal, so without this check a scene that failed both times
        // would pass the comparison. The comparison itself is exact, with no tolerance.
        ASSERT_FALSE(line.isNull()) << c.name;
        EXPECT_EQ(line, rectangle) << c.name;
    }
}
