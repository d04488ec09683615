#include "widgets/metric/Sparkline.h"
#include "support/qml/QmlHarness.h"
#include "widgets/fixtures/DrawnPixels.h"

#include <QPainter>
#include <QQuickPaintedItem>
#include <gtest/gtest.h>

#include <functional>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// The line painted by the toolkit's own painted item (its pixmap, fill and painter set-up), as the
// sparkline was drawn before it kept its pictures: what the sparkline must still show.
class PaintedSparkline : public QQuickPaintedItem {
  public:
    explicit PaintedSparkline(QQuickItem* parent)
        : QQuickPaintedItem(parent) {
        setAntialiasing(true);
    }
    void paint(QPainter* p) override { paintSparkline(p, {size(), {}, values, color}); }

    QList<double> values;
    QColor color;
};

const QList<double> kRising{31, 33, 32, 36, 40, 39, 44, 48};
const QColor kGreen(0x2f, 0xa8, 0x4f);

TEST(Sparkline, ShowsThePixelsOfThePaintedLineThroughEveryChange) {
    tarvik::testing::QmlHarness qml(QSize(260, 100));
    QQuickItem* root = qml.create(u"import QtQuick\nRectangle { color: '#f4f1ea' }"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    auto* line = new Sparkline(root);
    auto* painted = new PaintedSparkline(root);

    // Each step changes what one sparkline shows, as a metric tile handed another cell or resized
    // does; the last comes back to a drawing shown before.
    struct Step {
        const char* name;
        QList<double> values;
        QColor color;
        QSizeF size;
        bool draws;
    };
    const Step steps[] = {
        {"a rising line", kRising, kGreen, {200, 30}, true},
        {"a fractional width", kRising, kGreen, {187.5, 30}, true},
        {"negative values", {-5, 3, -12, 0, 7}, kGreen, {200, 30}, true},
        {"two values", {-1, -2}, kGreen, {200, 30}, true},
        {"flat", {4, 4, 4}, kGreen, {200, 30}, true},
        {"another colour", {4, 4, 4}, QColor(0xd0, 0x30, 0x30), {200, 30}, true},
        {"one value", {4}, kGreen, {200, 30}, false},
        {"no values", {}, kGreen, {200, 30}, false},
        {"no width", kRising, kGreen, {0, 30}, false},
        {"no height", kRising, kGreen, {200, 0}, false},
        {"the rising line again", kRising, kGreen, {200, 30}, true},
    };
    // The sparkline above, the painted line below, both half a pixel down.
    constexpr double top = 4.5, below = 50.5;
    for (const Step& step : steps) {
        line->setValues(step.values);
        line->setColor(step.color);
        painted->values = step.values;
        painted->color = step.color;
        const auto bands = fixtures::drawOneAboveTheOther(qml, line, painted, step.size, top, below);
        EXPECT_EQ(bands.shown, bands.painted) << step.name;
        EXPECT_EQ(fixtures::drawsOn(bands.shown, bands.background), step.draws) << step.name;
        EXPECT_EQ(line->drawing().has_value(), step.draws) << step.name;
        EXPECT_EQ(line->shownDrawing(), line->drawing()) << step.name;
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

// At other pixel ratios the picture has the item's rounded size times the ratio in pixels, and the
// pixels of the line painted on a canvas of that ratio.
TEST(Sparkline, PictureAtAPixelRatioIsTheLinePaintedAtThatRatio) {
    struct Case {
        QSizeF size;
        double ratio;
        QList<double> values;
    };
    const Case cases[] = {
        {{200, 30}, 2, kRising},
        {{187.5, 30}, 2, {-5, 3, -12, 0, 7}},
        {{200, 30}, 1.5, {4, 4}},
        {{120, 24}, 3, kRising},
    };
    for (const Case& c : cases) {
        const QSize pixels = QSize(qRound(c.size.width()), qRound(c.size.height())) * c.ratio;
        const SparklineDrawing drawing{c.size, pixels, c.values, kGreen};
        QImage expected(pixels, QImage::Format_ARGB32_Premultiplied);
        expected.setDevicePixelRatio(c.ratio);
        expected.fill(Qt::transparent);
        {
            QPainter p(&expected);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                             QPainter::SmoothPixmapTransform);
            paintSparkline(&p, drawing);
        }
        expected.setDevicePixelRatio(1);
        const QImage picture = sparklinePicture(drawing);
        EXPECT_EQ(picture.size(), pixels) << c.ratio;
        EXPECT_EQ(picture, expected) << c.size.width() << " at " << c.ratio;
    }
}

// Equal drawings share one picture; any change of the values, colour or size makes another.
TEST(Sparkline, EqualDrawingsShareOnePicture) {
    const SparklineDrawing drawing{{200, 30}, {200, 30}, kRising, kGreen};
    const QImage first = sparklinePicture(drawing);
    const SparklineDrawing copy{{200, 30}, {200, 30}, QList<double>(kRising.begin(), kRising.end()), kGreen};
    EXPECT_EQ(sparklinePicture(copy).cacheKey(), first.cacheKey());

    const std::pair<const char*, std::function<void(SparklineDrawing&)>> changes[] = {
        {"a value", [](SparklineDrawing& d) { d.values[3] = 37; }},
        {"one value more", [](SparklineDrawing& d) { d.values.append(50); }},
        {"colour", [](SparklineDrawing& d) { d.color = QColor(0xd0, 0x30, 0x30); }},
        {"width", [](SparklineDrawing& d) { d.size.setWidth(187.5); }},
        {"height and pixels", [](SparklineDrawing& d) { d.size.setHeight(40), d.pixels.setHeight(40); }},
        {"pixel ratio", [](SparklineDrawing& d) { d.pixels *= 2; }},
    };
    for (const auto& [name, change] : changes) {
        SparklineDrawing other = drawing;
        change(other);
        EXPECT_FALSE(other == drawing) << name;
        const QImage picture = sparklinePicture(other);
        EXPECT_NE(picture.cacheKey(), first.cacheKey()) << name;
        EXPECT_NE(picture, first) << name;
        EXPECT_EQ(sparklinePicture(other).cacheKey(), picture.cacheKey()) << name;
    }
}

} // namespace
} // namespace tarvik::widgets
