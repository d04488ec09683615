// A drop shadow is one picture per look and size, shared by every shadow of that look: it shows the
// pixels of its stacked layers painted one by one, and in a window the pixels the layers drew as
// separate rounded rectangles.

#include "KitFixture.h"
#include "Pictures.h"
#include "kit/chrome/ShadowImages.h"
#include "support/qml/QmlHarness.h"

#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QtMath>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;
using tarvik::kit::ShadowImages;
using tarvik::kit::ShadowLook;
using tarvik::kit::ShadowShape;
using tarvik::kit::testing::largestDifference;

namespace {

struct LookCase {
    const char* name;
    ShadowLook look;
    QSizeF size;
};

// The looks the screens use (icon tiles, person photos, toasts, sheets, the update pill) and shapes
// at the edges: fractional sizes and offsets, a radius past half the shape, no blur, no radius, a
// shape narrower than its corners, fractional and double pixel ratios.
const LookCase kLooks[] = {
    {"icon tile", {10.29, 7, 3, QColor::fromRgbF(0, 0, 0, 0.35f), 1}, {46, 46}},
    {"icon tile at 2x", {10.29, 7, 3, QColor::fromRgbF(0, 0, 0, 0.35f), 2}, {46, 46}},
    {"paper tile at 1.5x", {10.29, 6, 3, QColor::fromRgbF(0, 0, 0, 0.3f), 1.5}, {46, 46}},
    {"person photo", {23, 7, 3, QColor::fromRgbF(0, 0, 0, 0.35f), 1}, {46, 46}},
    {"toast", {12, 16, 4, QColor::fromRgbF(0, 0, 0, 0.12f), 1}, {868, 70}},
    {"sheet at 2x", {20, 40, 18, QColor::fromRgbF(0, 0, 0, 0.5f), 2}, {520, 380}},
    {"pill", {17.5, 14, 6, QColor::fromRgbF(0, 0, 0, 0.35f), 1}, {143.5, 35}},
    {"fractional shape", {12, 12, 4.3, QColor::fromRgbF(0.2f, 0.1f, 0.6f, 0.18f), 1}, {100.7, 60.2}},
    {"radius past half", {40, 12, 4, QColor::fromRgbF(0, 0, 0, 0.18f), 1}, {60, 30}},
    {"no blur", {12, 0, 4, QColor::fromRgbF(0, 0, 0, 0.5f), 1}, {80, 40}},
    {"square corners", {0, 10, 2, QColor::fromRgbF(0, 0, 0, 0.4f), 1}, {80, 40}},
    {"narrower than its corners", {12, 12, 4, QColor::fromRgbF(0, 0, 0, 0.18f), 1}, {14, 90}},
};

// The layers painted one by one onto a canvas with room around the shape, in device pixels: the
// shape's top-left corner at `at`.
QImage paintedLayers(const LookCase& c, QPoint at, QSize canvas) {
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(at);
    painter.scale(c.look.devicePixelRatio, c.look.devicePixelRatio);
    tarvik::kit::paintShadowLayers(&painter, c.look, c.size);
    return image;
}

} // namespace

// The picture, put where it says it lies, is the layers painted one by one, pixel for pixel: nothing
// of them falls outside it, and the parts it repeats are the parts the layers paint alike.
TEST(Shadow, PictureIsTheLayersPaintedOneByOne) {
    for (const LookCase& c : kLooks) {
        const tarvik::kit::ShadowPicture picture = tarvik::kit::makeShadowPicture(c.look, c.size);
        ASSERT_FALSE(picture.image.isNull()) << c.name;
        EXPECT_EQ(picture.image.devicePixelRatio(), c.look.devicePixelRatio) << c.name;
        const QPoint at(200, 200);
        const double r = c.look.devicePixelRatio;
        const QSize canvas(int(c.size.width() * r) + 400, int(c.size.height() * r) + 400);
        const QImage expected = paintedLayers(c, at, canvas);
        QImage placed(canvas, QImage::Format_ARGB32_Premultiplied);
        placed.fill(Qt::transparent);
        {
            QImage unscaled = picture.image;
            unscaled.setDevicePixelRatio(1);
            QPainter painter(&placed);
            painter.drawImage(at + picture.origin, unscaled);
        }
        EXPECT_EQ(largestDifference(placed, expected, QImage::Format_ARGB32_Premultiplied), 0) << c.name;
    }
}

TEST(Shadow, NothingToDrawMakesNoPicture) {
    const ShadowLook clear{12, 12, 4, QColor(Qt::transparent), 1};
    EXPECT_TRUE(ShadowImages::picture({clear, {40, 40}}).image.isNull());
    EXPECT_TRUE(ShadowImages::picture({ShadowLook{}, {0, 40}}).image.isNull());
    EXPECT_TRUE(ShadowImages::picture({ShadowLook{}, {40, -1}}).image.isNull());
}

// One picture for each look and size, shared by every shadow that asks for it; any field of the look,
// or the size, makes another.
TEST(Shadow, SameLookSharesOnePictureAndAnyChangeMakesAnother) {
    ShadowImages::clear();
    const ShadowShape tile{{10.29, 7, 3, QColor::fromRgbF(0, 0, 0, 0.35f), 1}, {46, 46}};
    const QImage first = ShadowImages::picture(tile).image;
    EXPECT_EQ(ShadowImages::picture(tile).image.cacheKey(), first.cacheKey());
    EXPECT_EQ(ShadowImages::kept(), 1u);

    struct Change {
        const char* name;
        void (*apply)(ShadowShape&);
    };
    const Change changes[] = {
        {"corner radius", [](ShadowShape& s) { s.look.cornerRadius = 23; }},
        {"blur", [](ShadowShape& s) { s.look.blur = 6; }},
        {"offset", [](ShadowShape& s) { s.look.offsetY = 3.5; }},
        {"colour", [](ShadowShape& s) { s.look.color = QColor::fromRgbF(0, 0, 0, 0.3f); }},
        {"hue", [](ShadowShape& s) { s.look.color = QColor::fromRgbF(0.5f, 0, 0, 0.35f); }},
        {"pixel ratio", [](ShadowShape& s) { s.look.devicePixelRatio = 2; }},
        {"width", [](ShadowShape& s) { s.size.setWidth(47); }},
        {"height", [](ShadowShape& s) { s.size.setHeight(45.5); }},
    };
    for (const Change& change : changes) {
        ShadowShape other = tile;
        change.apply(other);
        const tarvik::kit::ShadowPicture picture = ShadowImages::picture(other);
        EXPECT_NE(picture.image.cacheKey(), first.cacheKey()) << change.name;
        EXPECT_NE(picture.image, first) << change.name;
        EXPECT_EQ(ShadowImages::picture(other).image.cacheKey(), picture.image.cacheKey()) << change.name;
    }
    EXPECT_EQ(ShadowImages::picture(tile).image.cacheKey(), first.cacheKey());
}

// The picture covers the shape and the blur's reach around it at the pixel ratio asked for, moved
// down by the offset.
TEST(Shadow, PictureCoversTheShapeAndTheBlurAtItsPixelRatio) {
    for (double ratio : {1.0, 1.5, 2.0}) {
        const ShadowLook look{10, 10, 5, QColor::fromRgbF(0, 0, 0, 0.3f), ratio};
        const tarvik::kit::ShadowPicture p = ShadowImages::picture({look, {60, 40}});
        const QRectF covered(QPointF(p.origin) / ratio, QSizeF(p.image.size()) / ratio);
        EXPECT_TRUE(covered.contains(QRectF(-4.5, 5 - 4.5, 60 + 9, 40 + 9))) << ratio;
        // no more than a pixel or two of room around it
        EXPECT_LE(covered.width(), 69 + 4 / ratio) << ratio;
        EXPECT_LE(covered.height(), 49 + 4 / ratio) << ratio;
    }
}

// Shadows of sizes that keep changing (a sheet while its window is resized) do not pile up: the most
// recent stay, shared.
TEST(Shadow, OnlyTheMostRecentPicturesAreKept) {
    ShadowImages::clear();
    const ShadowLook look{20, 40, 18, QColor::fromRgbF(0, 0, 0, 0.5f), 2};
    for (int width = 300; width < 500; ++width)
        ShadowImages::picture({look, QSizeF(width, 400)});
    EXPECT_LT(ShadowImages::kept(), 200u);
    const QImage last = ShadowImages::picture({look, QSizeF(499, 400)}).image;
    EXPECT_EQ(ShadowImages::picture({look, QSizeF(499, 400)}).image.cacheKey(), last.cacheKey());
    ShadowImages::clear();
}

namespace {

// The shadow as it was drawn before: ten rounded rectangles stacked under the shape.
const QString kLayeredShadow = uR"(
component LayeredShadow: Item {
    id: root
    property real cornerRadius
    property real blur
    property real offsetY
    property color color
    Repeater {
        model: 10
        delegate: Rectangle {
            required property int index
            readonly property real spread: root.blur * ((index + 0.5) / 10 - 0.5)
            x: -spread
            y: root.offsetY - spread
            width: Math.max(0, root.width + 2 * spread)
            height: Math.max(0, root.height + 2 * spread)
            radius: Math.max(0, root.cornerRadius + spread)
            color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.color.a * 0.16)
        }
    }
})"_s;

// A window with the shadow of `c` drawn by `shadow` under a shape at (x, y), over a light card.
QImage drawnInWindow(const LookCase& c, const QString& shadow, double x, double y) {
    tarvik::testing::QmlHarness qml(QSize(int(c.size.width()) + 120, int(c.size.height()) + 120));
    QQuickItem* root = qml.create(uR"(
import QtQuick
import Tarvik.Kit
Rectangle {
    color: "#F2EEE5"
    %1
    %2 {
        x: %3; y: %4; width: %5; height: %6
        cornerRadius: %7; blur: %8; offsetY: %9; color: "%10"
    }
})"_s.arg(kLayeredShadow, shadow)
                                      .arg(x)
                                      .arg(y)
                                      .arg(c.size.width())
                                      .arg(c.size.height())
                                      .arg(c.look.cornerRadius)
                                      .arg(c.look.blur)
                                      .arg(c.look.offsetY)
                                      .arg(c.look.color.name(QColor::HexArgb)));
    EXPECT_TRUE(root) << qml.errors().toStdString();
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
    return root ? qml.render() : QImage();
}

} // namespace

// In a window, the shadow shows what the stacked rounded rectangles showed. Where every layer lies on
// whole pixels (spreads and radii in whole points), the same pixels up to the rounding of ten blends;
// elsewhere the software renderer drew each layer out to whole pixels, which the picture does not
// (it draws the layers where they are, as a hardware renderer did), a difference of at most two
// layers' alpha at a pixel of an edge.
TEST(Shadow, WindowShowsWhatTheStackedRectanglesShowed) {
    tarvik::kit::testing::KitFixture kit;
    const LookCase wholePixels[] = {
        {"banner", {12, 20, 4, QColor::fromRgbF(0, 0, 0, 0.18f), 1}, {300, 48}},
        {"sheet", {20, 40, 18, QColor::fromRgbF(0, 0, 0, 0.5f), 1}, {200, 160}},
        {"tinted", {14, 20, 2, QColor::fromRgbF(0.1f, 0.3f, 0.9f, 0.6f), 1}, {64, 64}},
        {"circle", {40, 20, 6, QColor::fromRgbF(0, 0, 0, 0.4f), 1}, {60, 30}},
    };
    for (const LookCase& c : wholePixels) {
        const QImage layered = drawnInWindow(c, u"LayeredShadow"_s, 60, 60);
        const QImage shadow = drawnInWindow(c, u"KitShadow"_s, 60, 60);
        ASSERT_EQ(layered.size(), shadow.size()) << c.name;
        EXPECT_LE(largestDifference(layered, shadow, QImage::Format_ARGB32_Premultiplied), 5) << c.name;
    }
    for (const LookCase& c : kLooks) {
        if (c.look.devicePixelRatio != 1)
            continue; // the offscreen window draws at one pixel per point
        const int twoLayers = qCeil(2 * 255 * 0.16 * c.look.color.alphaF()) + 1;
        for (const QPointF at : {QPointF(60, 60), QPointF(60.5, 59.25)}) {
            const QImage layered = drawnInWindow(c, u"LayeredShadow"_s, at.x(), at.y());
            const QImage shadow = drawnInWindow(c, u"KitShadow"_s, at.x(), at.y());
            ASSERT_EQ(layered.size(), shadow.size()) << c.name;
            EXPECT_LE(largestDifference(layered, shadow, QImage::Format_ARGB32_Premultiplied), twoLayers)
                << c.name << " at " << at.x() << "," << at.y();
        }
    }
}

// A window of many shadows of one look and size makes one picture for them all; a shadow of another
// size makes its own, and one that turns clear draws nothing.
TEST(Shadow, ShadowsOfOneLookInAWindowShareOnePicture) {
    tarvik::kit::testing::KitFixture kit;
    ShadowImages::clear();
    tarvik::testing::QmlHarness qml(QSize(400, 300));
    QQuickItem* root = qml.create(uR"(
import QtQuick
import Tarvik.Kit
Rectangle {
    color: "#F2EEE5"
    property alias odd: odd
    Grid {
        x: 10; y: 10; columns: 6; spacing: 16
        Repeater {
            model: 18
            KitShadow { width: 46; height: 46; cornerRadius: 10.29; blur: 7; offsetY: 3; color: "#59000000" }
        }
    }
    KitShadow { id: odd; x: 10; y: 240; width: 120; height: 40 }
})"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    const QImage before = qml.render();
    EXPECT_EQ(ShadowImages::kept(), 2u);
    // every tile's shadow is drawn: the same pixels under each (with the row above's edge at the top)
    const QImage second = before.copy(62, 62, 62, 62);
    EXPECT_EQ(before.copy(62 * 5, 62 * 2, 62, 62), second);
    EXPECT_NE(second.pixel(30, 30), QColor(0xF2, 0xEE, 0xE5).rgb());
    auto* odd = root->property("odd").value<QQuickItem*>();
    odd->setProperty("color", QColor(Qt::transparent));
    const QImage cleared = qml.render();
    EXPECT_EQ(cleared.pixel(60, 284), QColor(0xF2, 0xEE, 0xE5).rgb());
    EXPECT_NE(before.pixel(60, 284), cleared.pixel(60, 284));
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// A shadow that is hidden (under a toast or banner waiting to show) makes no picture; once shown it
// makes it and draws, as one shown from the start.
TEST(Shadow, AHiddenShadowMakesItsPictureOnceShown) {
    tarvik::kit::testing::KitFixture kit;
    ShadowImages::clear();
    tarvik::testing::QmlHarness qml(QSize(200, 120));
    QQuickItem* root = qml.create(uR"(
import QtQuick
import Tarvik.Kit
Rectangle {
    color: "#F2EEE5"
    property alias slot: slot
    Item {
        id: slot
        visible: false
        KitShadow { x: 20; y: 20; width: 120; height: 40; blur: 12; offsetY: 4 }
    }
})"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    const QImage hidden = qml.render();
    EXPECT_EQ(ShadowImages::kept(), 0u);
    EXPECT_EQ(hidden.pixel(80, 64), QColor(0xF2, 0xEE, 0xE5).rgb());
    root->property("slot").value<QQuickItem*>()->setVisible(true);
    const QImage shown = qml.render();
    EXPECT_EQ(ShadowImages::kept(), 1u);
    // under the shape's bottom edge, where the shadow reaches past it
    EXPECT_NE(shown.pixel(80, 64), QColor(0xF2, 0xEE, 0xE5).rgb());
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}
