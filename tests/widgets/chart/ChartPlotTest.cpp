/*
 * Renders charts and compares the images pixel by pixel. A payload built from JSON text goes into
 * a ChartViewModel, the plot turns that into a drawing, and a second item paints the same drawing
 * through QPainter as the reference. A difference therefore points at how the plot puts its
 * drawing on screen, not at the chart's layout. Level lines are checked the same way against
 * QPainter::drawLine, and the last test compares with an image taken before the plot existed.
 */
#include "widgets/chart/ChartPlot.h"
#include "support/qml/QmlHarness.h"
#include "widgets/chart/ChartViewModel.h"
#include "widgets/fixtures/DrawnPixels.h"

#include <QPainter>
#include <QQuickPaintedItem>
#include <gtest/gtest.h>

#include <functional>

namespace tarvik::widgets {
namespace {

using namespace Qt::Literals::StringLiterals;

// The chart painted by the toolkit's own painted item (its image, fill and painter set-up), as the
// plot was drawn before it kept its pictures: what the plot must still show.
class PaintedChart : public QQuickPaintedItem {
  public:
    explicit PaintedChart(ChartPlot* plot, QQuickItem* parent)
        : QQuickPaintedItem(parent)
        , m_plot(plot) {
        // The reference must smooth its edges: QQuickPaintedItem takes its painter's antialiasing
        // hint from this property, and without it slanted lines and fractional edges would differ
        // from the plot.
        setAntialiasing(true);
    }
    void paint(QPainter* p) override {
        if (const auto drawing = m_plot->drawing())
            paintChart(p, *drawing);
    }

  private:
    ChartPlot* m_plot;
};

// The series text is the inside of the JSON array, objects joined by commas and without the
// brackets, so an empty text gives a chart with no series.
WidgetPayload chart(const char* type, const char* series) {
    return WidgetPayload::fromJson(QByteArray(QByteArray("{\"type\":\"chart\",\"chartType\":\"") + type +
                                              "\",\"series\":[" + series + "]}"));
}

// The x values lie 86400 apart, one day in seconds, and the -9 puts a negative value beside a
// positive one at the same x.
const char* kTwoBars = R"({"label":"Web","color":"4285F4","dataPoints":[{"x":1740787200,"y":12},)"
                       R"({"x":1740873600,"y":18},{"x":1740960000,"y":-9},{"x":1741046400,"y":22}]},)"
                       R"({"label":"Mobile","color":"34A853","dataPoints":[{"x":1740787200,"y":6},)"
                       R"({"x":1740873600,"y":8},{"x":1740960000,"y":11},{"x":1741046400,"y":7}]})";
// A translucent series over an opaque one.
const char* kAreas = R"({"label":"p50","color":"804285F4","dataPoints":[{"x":0,"y":3},{"x":3600,"y":5},)"
                     R"({"x":7200,"y":4}]},{"label":"p99","color":"EA4335","dataPoints":[{"x":0,"y":8},)"
                     R"({"x":3600,"y":13},{"x":7200,"y":9}]})";
const char* kOneLine =
    R"({"label":"A","dataPoints":[{"x":0,"y":10},{"x":86400,"y":20},{"x":172800,"y":15}]})";
// More legend entries than a narrow chart has room for.
const char* kManyLines =
    R"({"label":"api-gateway","color":"4285F4","dataPoints":[{"x":0,"y":1},{"x":60,"y":4}]},)"
    R"({"label":"billing","color":"34A853","dataPoints":[{"x":0,"y":2},{"x":60,"y":3}]},)"
    R"({"label":"search-indexer","color":"F5A524","dataPoints":[{"x":0,"y":5},{"x":60,"y":1}]},)"
    R"({"label":"notifications","color":"EA4335","dataPoints":[{"x":0,"y":3},{"x":60,"y":2}]})";

TEST(ChartPlot, ShowsThePixelsOfThePaintedChartThroughEveryHandover) {
    // Tall enough for both bands: the tallest step is 160, so the plot ends at 170.5 and the
    // reference, starting at 200.5, ends at 360.5.
    tarvik::testing::QmlHarness qml(QSize(560, 420));
    QQuickItem* root = qml.create(u"import QtQuick\nRectangle { color: '#f4f1ea' }"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    ChartViewModel vm;
    auto* plot = new ChartPlot(root);
    plot->setModel(&vm);
    plot->setLabelColor(QColor(0x8a, 0x8a, 0x8e));
    plot->setGridColor(QColor(0, 0, 0, 40));
    plot->setLegendColor(QColor(0x55, 0x55, 0x5a));
    auto* painted = new PaintedChart(plot, root);

    // Each step changes what one chart item shows, as a tile handed another cell or resized does;
    // the last ones come back to drawings shown before.
    struct Step {
        const char* name;
        std::function<void()> apply;
        QSizeF size;
    };
    // The parameters are captured by value because the returned function runs after this call has
    // ended; the model, which lives as long as the test, is captured by reference.
    const auto payload = [&](const char* type, const char* series, int size) {
        return [&vm, type, series, size] {
            vm.setPayload(chart(type, series));
            vm.setSize(size);
        };
    };
    const int medium = int(model::WidgetSize::medium);
    // Steps build on one another: an empty function changes the size alone, and the grid colour
    // and legend size set late in the list still hold when the bars return.
    const Step steps[] = {
        {"stacked bars", payload("bar", kTwoBars, medium), {520, 160}},
        {"a fractional width", [] {}, {496.5, 160}},
        {"translucent areas", payload("area", kAreas, medium), {300, 120}},
        {"one line, no legend", payload("line", kOneLine, medium), {300, 120}},
        {"small: no axes", payload("line", kOneLine, int(model::WidgetSize::small)), {250, 80}},
        {"a legend cut short", payload("line", kManyLines, medium), {200, 160}},
        {"another grid colour", [&] { plot->setGridColor(QColor(0xd0, 0x30, 0x30)); }, {200, 160}},
        {"another legend size", [&] { plot->setLegendPixelSize(13); }, {200, 160}},
        {"the bars again", payload("bar", kTwoBars, medium), {520, 160}},
        {"a squeezed height", [] {}, {520, 64}},
    };
    // The plot above, the painted chart below, both half a pixel down.
    constexpr double top = 10.5, below = 200.5;
    for (const Step& step : steps) {
        step.apply();
        const auto bands = fixtures::drawOneAboveTheOther(qml, plot, painted, step.size, top, below);
        // Two blank bands would be equal as well, so the next check compares the shown band with
        // the background.
        EXPECT_EQ(bands.shown, bands.painted) << step.name;
        EXPECT_TRUE(fixtures::drawsOn(bands.shown, bands.background)) << step.name;
    }
    EXPECT_TRUE(qml.warnings().isEmpty()) << qml.warnings().join(u'\n').toStdString();
}

TEST(ChartPlot, LevelLinesHaveThePixelsOfDrawnLines) {
    struct Case {
        double x0, length, y, width;
        QColor color;
        QPointF move; // the painter's
    };
    // A move by whole pixels, {3, 2}, keeps the line's place within its pixels; {0.5, 0.25} shifts
    // it, so that y 20.3 becomes 20.55.
    const Case cases[] = {
        {12, 458.5, 20.3, 0.5, QColor(0, 0, 0, 40), {}},
        {0.3, 100.2, 3.77, 0.5, QColor(10, 20, 30, 204), {}},
        {7.8, 33.33, 5.5, 0.5, QColor(0xd0, 0x30, 0x30), {3, 2}},
        {0.5, 200.3, 9.0, 1, QColor(0x42, 0x85, 0xf4, 128), {}},
        {2.25, 16.1, 4.1, 0.5, QColor(0, 0, 0, 255), {}},
        // Drawn by drawLine: too short to cut, a fractional move.
        {4, 9, 6.6, 0.5, QColor(0, 0, 0, 40), {}},
        {12, 300, 20.3, 0.5, QColor(0, 0, 0, 40), {0.5, 0.25}},
    };
    for (const Case& c : cases) {
        QImage drawn(520, 40, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        QImage level = drawn;
        // Both images get the same hints, move and pen, and the image's address picks the call, so
        // the call is the one difference. The painter ends with each round, before the images are
        // compared.
        for (QImage* image : {&drawn, &level}) {
            QPainter p(image);
            p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            p.translate(c.move);
            p.setPen(QPen(c.color, c.width));
            if (image == &drawn)
                p.drawLine(QPointF(c.x0, c.y), QPointF(c.x0 + c.length, c.y));
            else
                drawLevelLine(&p, c.x0, c.x0 + c.length, c.y);
        }
        EXPECT_EQ(level, drawn) << c.x0 << " + " << c.length << " at " << c.y;
    }
}

TEST(ChartPlot, DrawsNothingWithoutSeriesOrSize) {
    tarvik::testing::QmlHarness qml(QSize(300, 200));
    QQuickItem* root = qml.create(u"import QtQuick\nRectangle { color: 'white' }"_s);
    ASSERT_TRUE(root) << qml.errors().toStdString();
    // Taken before the plot exists, this is the background each case must come back to.
    const QImage blank = qml.render();
    ChartViewModel vm;
    auto* plot = new ChartPlot(root);
    plot->setModel(&vm);
    plot->setPosition(QPointF(10, 10));
    plot->setSize(QSizeF(200, 120));
    vm.setPayload(chart("bar", kTwoBars));
    // Without proof that the bars show here, the blank comparisons below would also pass for a
    // plot that never drew.
    ASSERT_NE(qml.render(), blank);
    // What one case takes away the next puts back, so one thing is absent at a time: the bars
    // return before the width drops to 0, and the width returns to 200 before the model goes.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"no series", [&] { vm.setPayload(chart("bar", "")); }},
        {"no width",
         [&] {
             vm.setPayload(chart("bar", kTwoBars));
             plot->setWidth(0);
         }},
        {"no model",
         [&] {
             plot->setWidth(200);
             plot->setModel(nullptr);
         }},
    };
    for (const auto& [name, apply] : cases) {
        apply();
        EXPECT_EQ(qml.render(), blank) << name;
        EXPECT_FALSE(plot->drawing()) << name;
    }
}

} // namespace
} // namespace tarvik::widgets
