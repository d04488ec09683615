/*
 * Draws a chart as one picture that equal charts share. ChartPlot collects the model's data and
 * its own colours and fonts into a ChartDrawing, and updatePaintNode passes that to m_shown along
 * with chartPicture, which looks it up in a cache. A new picture is painted by paintChart, which
 * puts the legend at the bottom and leaves the rest to paintPlot. The drawing is the cache's key,
 * so whatever changes the pixels has to be a field of it, be filled in by drawing() and be
 * compared by operator==.
 */
#include "widgets/chart/ChartPlot.h"

#include "widgets/chart/ChartViewModel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QTextLayout>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <map>

namespace tarvik::widgets {

// The step is the first of 1, 2, 2.5, 5 or 10 times a power of ten that is no smaller than the
// even division. For 0 to 100 and a count of 3, the division is 33.3 and the power 10, so 25 is
// too small and 50 is taken, giving 0, 50 and 100. An empty, reversed or non-finite range has no
// ticks.
std::vector<double> axisTicks(double lower, double upper, int count) {
    std::vector<double> ticks;
    if (!(upper > lower) || count < 1 || !std::isfinite(lower) || !std::isfinite(upper))
        return ticks;
    const double raw = (upper - lower) / count;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * magnitude >= raw) {
            step = m * magnitude;
            break;
        }
    // The small tolerance keeps a top tick that rounding has pushed just past the upper end, and
    // turns a tiny remainder or a negative zero into a plain 0 for the label.
    for (double v = std::ceil(lower / step) * step; v <= upper + step * 1e-9; v += step)
        ticks.push_back(std::abs(v) < step * 1e-9 ? 0.0 : v);
    return ticks;
}

std::vector<size_t> separatedLabels(const std::vector<std::pair<double, double>>& spans, double gap) {
    const auto apart = [&](size_t a, size_t b) { return spans[a].second + gap <= spans[b].first; };
    std::vector<size_t> kept;
    if (spans.empty())
        return kept;
    const size_t last = spans.size() - 1;
    // The last label is settled before the ones between, which give way to it. With a gap of 4,
    // the spans (0,10), (8,18), (20,30) and (28,38) keep only the first and the last: the second
    // runs into the first, and the third into the last.
    const bool lastFits = last == 0 || apart(0, last);
    kept.push_back(0);
    for (size_t i = 1; i < last; ++i)
        if (apart(kept.back(), i) && (!lastFits || apart(i, last)))
            kept.push_back(i);
    if (last > 0 && lastFits)
        kept.push_back(last);
    return kept;
}

ChartPlot::ChartPlot(QQuickItem* parent)
    : QQuickItem(parent) {
    // Without this flag the scene graph does not call updatePaintNode, and nothing would show.
    setFlag(ItemHasContents);
}

void ChartPlot::setModel(ChartViewModel* model) {
    if (model == m_model)
        return;
    // The old model is disconnected first; otherwise its changes would go on scheduling repaints
    // of this item. On the first call the connection is empty and this does nothing.
    disconnect(m_connection);
    m_model = model;
    if (model)
        m_connection = connect(model, &ChartViewModel::changed, this, [this] { update(); });
    update();
    Q_EMIT modelChanged();
}

void ChartPlot::setLabelColor(const QColor& c) {
    if (c == m_labelColor)
        return;
    m_labelColor = c;
    update();
    Q_EMIT labelColorChanged();
}

void ChartPlot::setGridColor(const QColor& c) {
    if (c == m_gridColor)
        return;
    m_gridColor = c;
    update();
    Q_EMIT gridColorChanged();
}

void ChartPlot::setFontFamily(const QString& family) {
    if (family == m_fontFamily)
        return;
    m_fontFamily = family;
    update();
    Q_EMIT fontFamilyChanged();
}

void ChartPlot::setLegendColor(const QColor& c) {
    if (c == m_legendColor)
        return;
    m_legendColor = c;
    update();
    Q_EMIT legendColorChanged();
}

void ChartPlot::setLegendPixelSize(int size) {
    if (size == m_legendPixelSize)
        return;
    m_legendPixelSize = size;
    update();
    Q_EMIT legendPixelSizeChanged();
}

namespace {

QString valueLabel(double v) {
    const double a = std::abs(v);
    // The thresholds look at the size without the sign, so -2500000 becomes -2.5M just as 2500000
    // becomes 2.5M. From 10000 up, three digits and a k are used: 12345 gives 12.3k.
    if (a >= 1e6)
        return QLocale().toString(v / 1e6, 'g', 3) + QLatin1Char('M');
    if (a >= 1e4)
        return QLocale().toString(v / 1e3, 'g', 3) + QLatin1Char('k');
    return QLocale().toString(v, 'g', 4);
}

QString dateLabel(double unixSeconds, double span) {
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(qint64(unixSeconds * 1000.0));
    // The span is in seconds. A chart covering one day (86400) labels local times; from exactly
    // two days (172800) on it labels dates.
    if (span < 2 * 86400)
        return QLocale().toString(t.toLocalTime(), QStringLiteral("HH:mm"));
    return QLocale().toString(t.toLocalTime(), QStringLiteral("MMM d"));
}

// A line of 2 points in the series colour with round caps and joins. The rasteriser's work grows
// with the bounding box of the shape it fills, so a polyline stroked as one path costs several times
// its segments stroked one by one; for an opaque colour the segments' round caps cover the joins
// exactly as round joins do. A translucent line is stroked whole, as overlapping caps would show.
void strokeLine(QPainter* p, const std::vector<QPointF>& points, const QColor& color) {
    const QPen pen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (color.alpha() == 255 && points.size() > 1) {
        p->setPen(pen);
        for (size_t i = 1; i < points.size(); ++i)
            p->drawLine(points[i - 1], points[i]);
        return;
    }
    QPainterPath line;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            line.moveTo(points[i]);
        else
            line.lineTo(points[i]);
    }
    p->strokePath(line, pen);
}

// A label laid out once: a scene's charts draw the same few value and date labels again and again,
// and drawing or measuring a text shapes it. Its glyphs draw the pixels QPainter::drawText draws.
struct LaidText {
    double width = 0; // as QFontMetricsF::horizontalAdvance measures it
    double ascent = 0;
    QList<QGlyphRun> runs;
};

// The laid-out labels by font and text, per thread (glyph runs hold fonts of the thread that made
// them; a hardware renderer paints on its window's render thread). The main thread's go with the
// application, before the fonts they hold.
thread_local QHash<QString, LaidText> t_laidTexts;
thread_local bool t_laidTextsTied = false;

LaidText laidText(const QFont& font, const QFontMetricsF& fm, const QString& text) {
    QHash<QString, LaidText>& laid = t_laidTexts;
    // The cleanup is registered only from the application's own thread, as the lambda clears the
    // cache of the thread it runs on. Resetting the flag there lets a later application object in
    // the same process register it again.
    if (!t_laidTextsTied && QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread()) {
        t_laidTextsTied = true;
        qAddPostRoutine([] {
            t_laidTexts.clear();
            t_laidTextsTied = false;
        });
    }
    // The line break keeps the font's key and the text apart, so that two different pairs do not
    // run together into the same key.
    const QString key = font.key() % u'\n' % text;
    if (const auto it = laid.constFind(key); it != laid.cend())
        return *it;
    LaidText t;
    t.width = fm.horizontalAdvance(text);
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // Only one line is created, so it has to be wide enough for the whole label; text that wrapped
    // would be missing from the glyph runs.
    line.setLineWidth(1e6);
    layout.endLayout();
    t.ascent = line.ascent();
    t.runs = layout.glyphRuns();
    // The cache is emptied as a whole once it holds 2048 labels. Callers get copies, so labels
    // they still hold, such as those paintPlot collects before drawing, outlive the clearing.
    if (laid.size() >= 2048)
        laid.clear();
    laid.insert(key, t);
    return t;
}

void drawText(QPainter* p, const QPointF& baseline, const LaidText& text) {
    // The glyph positions count from the top of the laid-out line, so the ascent is taken off to
    // make the text stand on the given baseline.
    for (const QGlyphRun& run : text.runs)
        p->drawGlyphRun(baseline - QPointF(0, text.ascent), run);
}

} // namespace

// The toolkit's antialiased thin lines cost several hundred instructions a pixel column; along a
// level line every column but the few at its ends is the same. So a short line with the same ends
// (the same fractions of a pixel) is drawn apart and its middle column repeated. Where the pixels
// would come out otherwise (a transform that does more than move by whole pixels, a thick pen, an
// opacity or another composition mode), drawLine draws it.
void drawLevelLine(QPainter* p, double x0, double x1, double y) {
    constexpr int pad = 3, rows = 2 * pad + 1, shortLength = 12;
    const QTransform t = p->transform();
    const double length = x1 - x0;
    const bool wholeMove =
        t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
    // The comparison is negated so that a length that is not a number also goes to drawLine. A
    // length of at least 16 means that 4 or more columns are left out below.
    if (!wholeMove || !(length >= shortLength + 4) || !std::isfinite(x0) || !std::isfinite(y) ||
        p->pen().widthF() > 1 || p->opacity() != 1 ||
        p->compositionMode() != QPainter::CompositionMode_SourceOver) {
        p->drawLine(QPointF(x0, y), QPointF(x1, y));
        return;
    }
    const double left = std::floor(x0), top = std::floor(y);
    // From x0 = 10.25 to x1 = 110.75 the length is 100.5 and cut is 88. The short line then runs
    // from 3.25 to 15.75 in an image 19 columns wide: both ends keep their fractions, because only
    // whole columns are taken out.
    const int cut = int(std::floor(length)) - shortLength; // whole columns left out of the middle
    const double shortX0 = pad + (x0 - left), shortY = pad + (y - top);
    const double shortX1 = shortX0 + (length - cut);
    const int shortWidth = int(std::ceil(shortX1)) + pad;
    QImage shortLine(shortWidth, rows, QImage::Format_ARGB32_Premultiplied);
    shortLine.fill(Qt::transparent);
    {
        QPainter s(&shortLine);
        s.setRenderHints(p->renderHints());
        s.setPen(p->pen());
        s.drawLine(QPointF(shortX0, shortY), QPointF(shortX1, shortY));
    }
    const int width = shortWidth + cut;
    const int middle = shortWidth / 2;
    QImage line(width, rows, QImage::Format_ARGB32_Premultiplied);
    for (int r = 0; r < rows; ++r) {
        const auto* from = reinterpret_cast<const QRgb*>(shortLine.constScanLine(r));
        auto* to = reinterpret_cast<QRgb*>(line.scanLine(r));
        // Columns left of the middle are copied as they are, the middle one is repeated, and the
        // rest are shifted by cut. In the example above, columns 0 to 8 are copied, 9 to 97 show
        // column 9, and 98 to 106 show columns 10 to 18.
        for (int c = 0; c < width; ++c)
            to[c] = from[c < middle ? c : (c - cut >= middle ? c - cut : middle)];
    }
    p->drawImage(QPointF(left - pad, top - pad), line);
}

namespace {

void paintLegend(QPainter* p, const QRectF& band, const ChartDrawing& d) {
    QFont font;
    if (!d.fontFamily.isEmpty())
        font.setFamily(d.fontFamily);
    font.setPixelSize(d.legendPixelSize);
    const QFontMetricsF fm(font);
    // Each entry: a 7-point dot, 4 points, the label; 10 points between entries. An entry that does
    // not fit after the first starts a line of its own, which the band's height leaves out.
    constexpr double dot = 7, dotGap = 4, entryGap = 10;
    const double rowHeight = std::max(dot, fm.height());
    p->save();
    p->setClipRect(band);
    p->setRenderHint(QPainter::Antialiasing, true);
    double x = band.left();
    bool first = true;
    for (const auto& entry : d.legend) {
        const LaidText label = laidText(font, fm, entry.label);
        const double width = dot + dotGap + label.width;
        // The loop stops instead of skipping, so a shorter entry further on does not move ahead of
        // one that had no room. In a band 100 wide with labels of 40, an entry takes 51; the
        // second would run from 61 to 112, so only the first is drawn. A first entry that is too
        // wide is cut by the clip.
        if (!first && x + width > band.right())
            break;
        first = false;
        p->setPen(Qt::NoPen);
        p->setBrush(entry.color);
        p->drawEllipse(QRectF(x, band.top() + (rowHeight - dot) / 2, dot, dot));
        p->setPen(d.legendColor);
        drawText(p, QPointF(x + dot + dotGap, band.top() + (rowHeight - fm.height()) / 2 + fm.ascent()),
                 label);
        x += width + entryGap;
    }
    p->restore();
}

// The order matters here: the ticks give the width of the value labels, that width fixes the plot
// rectangle, and yPos and xPos work from that rectangle. Grid and labels are drawn before the
// marks, so the marks lie on top, clipped to the plot.
void paintPlot(QPainter* p, const QRectF& area, const ChartDrawing& d) {
    const auto& series = d.series;
    const bool axes = d.axes;
    const auto domain = d.domain;
    const auto marks = d.marks;

    double xMin = 0, xMax = 0;
    bool anyPoint = false;
    std::vector<double> xs;
    for (const auto& s : series)
        for (const auto& pt : s.points) {
            // The first point sets both ends, so the starting zeros do not stretch the range back
            // to the epoch.
            xMin = anyPoint ? std::min(xMin, pt.x) : pt.x;
            xMax = anyPoint ? std::max(xMax, pt.x) : pt.x;
            anyPoint = true;
            xs.push_back(pt.x);
        }
    // The sorted, distinct x values serve twice: xPos searches them for a bar's slot, and the date
    // labels are picked from them.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    QFont font;
    if (!d.fontFamily.isEmpty())
        font.setFamily(d.fontFamily);
    font.setPixelSize(9);
    const QFontMetricsF fm(font);

    const std::vector<double> ticks = axes ? axisTicks(domain.lower, domain.upper) : std::vector<double>{};
    double labelWidth = 0;
    for (double t : ticks)
        labelWidth = std::max(labelWidth, laidText(font, fm, valueLabel(t)).width);
    QRectF plot = area;
    if (axes) {
        plot.setRight(plot.right() - (labelWidth > 0 ? labelWidth + 6 : 0));
        plot.setBottom(plot.bottom() - fm.height() - 2);
    }
    // Once the label strips are taken off, a very small item may have no plot left; then neither
    // grid nor marks are drawn.
    if (plot.width() <= 1 || plot.height() <= 1)
        return;

    const double span = domain.upper - domain.lower;
    // With a domain of 0 to 50, a bottom at 100 and a height of 80, the value 25 lands at 60. A
    // domain without any span puts all values on the middle line instead of dividing by zero.
    auto yPos = [&](double y) {
        if (!(span > 0))
            return plot.center().y();
        return plot.bottom() - (y - domain.lower) / span * plot.height();
    };
    // Bars sit in slots; lines and areas run edge to edge.
    const bool bars = marks == ChartViewModel::Marks::Bar;
    const double slots = double(std::max<size_t>(xs.size(), 1));
    const double slot = plot.width() / slots;
    // Bars are placed by rank, not by distance. For x values 10, 20 and 40 in a plot 90 wide, the
    // bar for 20 is centred at 45, in the second slot of 30, while a line's point for 20 lies at
    // 30. A single x value goes to the centre in both cases.
    auto xPos = [&](double x) {
        if (bars) {
            const auto it = std::lower_bound(xs.begin(), xs.end(), x);
            return plot.left() + (double(it - xs.begin()) + 0.5) * slot;
        }
        if (!(xMax > xMin))
            return plot.center().x();
        return plot.left() + (x - xMin) / (xMax - xMin) * plot.width();
    };

    // Grid and labels.
    if (axes) {
        p->setPen(QPen(d.gridColor, 0.5));
        // Nothing is drawn yet where the lines go; lines closer than a few pixels share pixels.
        bool apart = true;
        // drawLevelLine needs untouched pixels, so a single pair of ticks less than 4 apart sends
        // all the grid lines through drawLine.
        for (size_t i = 1; i < ticks.size(); ++i)
            apart = apart && std::abs(yPos(ticks[i]) - yPos(ticks[i - 1])) >= 4;
        for (double t : ticks) {
            const double y = yPos(t);
            if (apart)
                drawLevelLine(p, plot.left(), plot.right(), y);
            else
                p->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
        p->setPen(d.labelColor);
        // Top to bottom; in a low plot only the labels that clear each other are drawn (the grid
        // lines all stay).
        // A label centred on its line, moved inside the item where it would stand past an edge.
        const auto labelTop = [&](double t) {
            // std::clamp needs its upper bound to be no lower than its lower one. The inner max
            // ensures that when the item is lower than a label, which then sits at the top.
            return std::clamp(yPos(t) - fm.height() / 2, area.top(),
                              std::max(area.top(), area.bottom() - fm.height()));
        };
        std::vector<std::pair<double, double>> rows;
        for (auto t = ticks.rbegin(); t != ticks.rend(); ++t)
            rows.emplace_back(labelTop(*t), labelTop(*t) + fm.height());
        for (size_t i : separatedLabels(rows, 0)) {
            // The rows were built from the highest tick down, so the index is turned round: with
            // ticks 0, 50 and 100, row 0 is 100.
            const double t = ticks[ticks.size() - 1 - i];
            drawText(p, QPointF(plot.right() + 4, labelTop(t) + fm.ascent()),
                     laidText(font, fm, valueLabel(t)));
        }
        if (anyPoint) {
            const double xSpan = xMax - xMin;
            std::vector<double> at;
            // Up to three distinct x values are all labelled; beyond that the first, the middle
            // and the last are, so five values give those at 0, 2 and 4.
            if (xs.size() <= 3)
                at = xs;
            else
                at = {xs.front(), xs[xs.size() / 2], xs.back()};
            const double baseline = plot.bottom() + 2;
            struct Label {
                LaidText text;
                double left;
                double right;
            };
            std::vector<Label> labels;
            for (double x : at) {
                LaidText text = laidText(font, fm, dateLabel(x, xSpan));
                const double w = text.width;
                // A label is centred under its point but kept within the plot, so those at the
                // ends move inwards. separatedLabels has to see these final places, not the
                // centred ones.
                const double left =
                    std::clamp(xPos(x) - w / 2, plot.left(), std::max(plot.left(), plot.right() - w));
                labels.push_back({std::move(text), left, left + w});
            }
            std::vector<std::pair<double, double>> spans;
            for (const auto& l : labels)
                spans.emplace_back(l.left, l.right);
            for (size_t i : separatedLabels(spans))
                drawText(p, QPointF(labels[i].left, baseline + fm.ascent()), labels[i].text);
        }
    }

    p->save();
    p->setClipRect(plot);
    p->setRenderHint(QPainter::Antialiasing, true);
    if (bars) {
        // Standard stacking: bars of several series at one x stack, positives up, negatives down.
        std::map<double, double> up, down;
        const double width = std::max(1.0, slot * 0.6);
        for (const auto& s : series)
            for (const auto& pt : s.points) {
                // The base starts at 0 for a new x and moves with each bar. Values 3, -2 and 4 at
                // the same x give bars from 0 to 3, from 0 to -2 and from 3 to 7.
                double& base = pt.y >= 0 ? up[pt.x] : down[pt.x];
                const double y0 = yPos(base);
                const double y1 = yPos(base + pt.y);
                base += pt.y;
                const double cx = xPos(pt.x);
                p->fillRect(QRectF(QPointF(cx - width / 2, std::min(y0, y1)),
                                   QPointF(cx + width / 2, std::max(y0, y1))),
                            s.color);
            }
    } else if (marks == ChartViewModel::Marks::Area) {
        std::map<double, double> stacked;
        for (const auto& s : series) {
            if (s.points.empty())
                continue;
            QPainterPath fill;
            std::vector<QPointF> line;
            std::vector<QPointF> bottom;
            for (size_t i = 0; i < s.points.size(); ++i) {
                const auto& pt = s.points[i];
                const double base = stacked[pt.x];
                const QPointF top(xPos(pt.x), yPos(base + pt.y));
                bottom.emplace_back(xPos(pt.x), yPos(base));
                if (i == 0)
                    fill.moveTo(top);
                else
                    fill.lineTo(top);
                line.push_back(top);
            }
            // The lower edge is followed backwards so that the outline runs round the area; taken
            // forwards, it would cross itself.
            for (auto it = bottom.rbegin(); it != bottom.rend(); ++it)
                fill.lineTo(*it);
            fill.closeSubpath();
            // The stack is raised only after the whole series has been laid out, so two points of
            // one series at the same x rest on the same base. If series of 2 and 3 share an x, the
            // second area lies between 2 and 5.
            for (const auto& pt : s.points)
                stacked[pt.x] += pt.y;
            QColor under = s.color;
            under.setAlphaF(float(s.color.alphaF() * 0.3));
            p->fillPath(fill, under);
            strokeLine(p, line, s.color);
        }
    } else {
        // Lines are not stacked: a point stands at its own value, whatever the other series hold.
        for (const auto& s : series) {
            if (s.points.empty())
                continue;
            std::vector<QPointF> line;
            line.reserve(s.points.size());
            for (const auto& pt : s.points)
                line.emplace_back(xPos(pt.x), yPos(pt.y));
            strokeLine(p, line, s.color);
        }
    }
    p->restore();
}

} // namespace

// Equality decides whether two charts share a picture, so a field left out here would let one
// chart show another's look. Coordinates are compared exactly, and a drawing with a NaN coordinate
// does not even equal itself.
bool ChartDrawing::operator==(const ChartDrawing& o) const {
    const auto sameSeries = [](const ChartViewModel::Series& a, const ChartViewModel::Series& b) {
        return a.id == b.id && a.color == b.color &&
               std::equal(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(),
                          [](const auto& p, const auto& q) { return p.x == q.x && p.y == q.y; });
    };
    const auto sameEntry = [](const ChartViewModel::LegendEntry& a, const ChartViewModel::LegendEntry& b) {
        return a.label == b.label && a.color == b.color;
    };
    return size == o.size && pixels == o.pixels && marks == o.marks && axes == o.axes && domain == o.domain &&
           legendShown == o.legendShown && labelColor == o.labelColor && gridColor == o.gridColor &&
           legendColor == o.legendColor && fontFamily == o.fontFamily &&
           legendPixelSize == o.legendPixelSize && locale == o.locale &&
           std::equal(series.begin(), series.end(), o.series.begin(), o.series.end(), sameSeries) &&
           std::equal(legend.begin(), legend.end(), o.legend.begin(), o.legend.end(), sameEntry);
}

// Drawings that compare equal must hash alike, so only fields that operator== also compares may go
// in. Leaving some out is allowed: drawings that differ only in their legend entries get the same
// hash, and operator== tells them apart.
size_t qHash(const ChartDrawing& d, size_t seed) {
    const auto colour = [](const QColor& c) { return quint64(c.rgba64()); };
    seed =
        qHashMulti(seed, d.size.width(), d.size.height(), d.pixels.width(), d.pixels.height(), int(d.marks),
                   d.axes, d.domain.lower, d.domain.upper, d.legendShown, colour(d.labelColor),
                   colour(d.gridColor), colour(d.legendColor), d.fontFamily, d.legendPixelSize, d.locale);
    for (const auto& s : d.series) {
        seed = qHashMulti(seed, s.id, colour(s.color), s.points.size());
        for (const auto& pt : s.points)
            seed = qHashMulti(seed, pt.x, pt.y);
    }
    return seed;
}

void paintChart(QPainter* p, const ChartDrawing& d) {
    QRectF area(QPointF(0, 0), d.size);
    // In an item 100 high, the legend takes 88 to 100 and the plot 0 to 84, with the gap of 4
    // between them.
    if (d.legendShown) {
        paintLegend(p,
                    QRectF(area.left(), area.bottom() - ChartPlot::kLegendHeight, area.width(),
                           ChartPlot::kLegendHeight),
                    d);
        area.setBottom(area.bottom() - ChartPlot::kLegendHeight - ChartPlot::kLegendGap);
    }
    paintPlot(p, area, d);
}

QImage chartPicture(const ChartDrawing& drawing) {
    // One cache serves all the plots in the process. Painting is given only the drawing, not an
    // item or a model, which is why a picture made for one chart can be shown by another.
    static PictureCache<ChartDrawing> cache(16 * 1024 * 1024);
    return cache.picture(drawing, [](const ChartDrawing& d) {
        return paintedPicture(d.size, d.pixels, [&d](QPainter* p) { paintChart(p, d); });
    });
}

std::optional<ChartDrawing> ChartPlot::drawing() const {
    const QSize itemPixels(qRound(width()), qRound(height()));
    // A side that rounds to 0 counts as no size. The window is needed for its pixel ratio, so an
    // item outside a window has no drawing either.
    if (!m_model || m_model->empty() || itemPixels.isEmpty() || !window())
        return std::nullopt;
    ChartDrawing d;
    d.size = size();
    // An item of 200 by 100 at a ratio of 1.5 gets a picture of 300 by 150.
    d.pixels = itemPixels * window()->effectiveDevicePixelRatio();
    d.marks = m_model->marks();
    d.axes = m_model->axesVisible();
    d.domain = m_model->yDomain();
    d.series = m_model->series();
    d.legendShown = m_model->legendVisible();
    // A hidden legend's entries stay out of the drawing, so charts that differ only there still
    // share a picture.
    if (d.legendShown)
        d.legend = m_model->legend();
    d.labelColor = m_labelColor;
    d.gridColor = m_gridColor;
    d.legendColor = m_legendColor;
    d.fontFamily = m_fontFamily;
    d.legendPixelSize = m_legendPixelSize;
    // The labels are formatted with the default locale, so its name is part of the drawing; after
    // a change of locale the old picture no longer matches.
    d.locale = QLocale().name();
    return d;
}

QSGNode* ChartPlot::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    // Qt calls this while the main thread is blocked, so the model and the item's fields can be
    // read here even when rendering has a thread of its own.
    return m_shown.update(this, old, drawing(), &chartPicture);
}

void ChartPlot::itemChange(ItemChange change, const ItemChangeData& value) {
    // A new pixel ratio changes the picture's size without any property of the item changing, so
    // the repaint has to be requested here.
    if (change == ItemDevicePixelRatioHasChanged)
        update();
    QQuickItem::itemChange(change, value);
}

} // namespace tarvik::widgets
