#include "widgets/chart/ChartPlot.h"

#include "widgets/chart/ChartViewModel.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>

namespace tarvik::widgets {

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
    : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void ChartPlot::setModel(ChartViewModel* model) {
    if (model == m_model)
        return;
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
    if (a >= 1e6)
        return QLocale().toString(v / 1e6, 'g', 3) + QLatin1Char('M');
    if (a >= 1e4)
        return QLocale().toString(v / 1e3, 'g', 3) + QLatin1Char('k');
    return QLocale().toString(v, 'g', 4);
}

QString dateLabel(double unixSeconds, double span) {
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(qint64(unixSeconds * 1000.0));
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

} // namespace

void ChartPlot::paint(QPainter* p) {
    if (!m_model || m_model->empty())
        return;
    QRectF area = boundingRect();
    if (m_model->legendVisible()) {
        paintLegend(p, QRectF(area.left(), area.bottom() - kLegendHeight, area.width(), kLegendHeight));
        area.setBottom(area.bottom() - kLegendHeight - kLegendGap);
    }
    paintPlot(p, area);
}

void ChartPlot::paintLegend(QPainter* p, const QRectF& band) {
    QFont font;
    if (!m_fontFamily.isEmpty())
        font.setFamily(m_fontFamily);
    font.setPixelSize(m_legendPixelSize);
    const QFontMetricsF fm(font);
    // Each entry: a 7-point dot, 4 points, the label; 10 points between entries. An entry that does
    // not fit after the first starts a line of its own, which the band's height leaves out.
    constexpr double dot = 7, dotGap = 4, entryGap = 10;
    const double rowHeight = std::max(dot, fm.height());
    p->save();
    p->setClipRect(band);
    p->setFont(font);
    p->setRenderHint(QPainter::Antialiasing, true);
    double x = band.left();
    bool first = true;
    for (const auto& entry : m_model->legend()) {
        const double width = dot + dotGap + fm.horizontalAdvance(entry.label);
        if (!first && x + width > band.right())
            break;
        first = false;
        p->setPen(Qt::NoPen);
        p->setBrush(entry.color);
        p->drawEllipse(QRectF(x, band.top() + (rowHeight - dot) / 2, dot, dot));
        p->setPen(m_legendColor);
        p->drawText(QPointF(x + dot + dotGap, band.top() + (rowHeight - fm.height()) / 2 + fm.ascent()),
                    entry.label);
        x += width + entryGap;
    }
    p->restore();
}

void ChartPlot::paintPlot(QPainter* p, const QRectF& area) {
    const auto& series = m_model->series();
    const bool axes = m_model->axesVisible();
    const auto domain = m_model->yDomain();
    const auto marks = m_model->marks();

    double xMin = 0, xMax = 0;
    bool anyPoint = false;
    std::vector<double> xs;
    for (const auto& s : series)
        for (const auto& pt : s.points) {
            xMin = anyPoint ? std::min(xMin, pt.x) : pt.x;
            xMax = anyPoint ? std::max(xMax, pt.x) : pt.x;
            anyPoint = true;
            xs.push_back(pt.x);
        }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

    QFont font;
    if (!m_fontFamily.isEmpty())
        font.setFamily(m_fontFamily);
    font.setPixelSize(9);
    p->setFont(font);
    const QFontMetricsF fm(font);

    const std::vector<double> ticks = axes ? axisTicks(domain.lower, domain.upper) : std::vector<double>{};
    double labelWidth = 0;
    for (double t : ticks)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(valueLabel(t)));
    QRectF plot = area;
    if (axes) {
        plot.setRight(plot.right() - (labelWidth > 0 ? labelWidth + 6 : 0));
        plot.setBottom(plot.bottom() - fm.height() - 2);
    }
    if (plot.width() <= 1 || plot.height() <= 1)
        return;

    const double span = domain.upper - domain.lower;
    auto yPos = [&](double y) {
        if (!(span > 0))
            return plot.center().y();
        return plot.bottom() - (y - domain.lower) / span * plot.height();
    };
    // Bars sit in slots; lines and areas run edge to edge.
    const bool bars = marks == ChartViewModel::Marks::Bar;
    const double slots = double(std::max<size_t>(xs.size(), 1));
    const double slot = plot.width() / slots;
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
        p->setPen(QPen(m_gridColor, 0.5));
        for (double t : ticks) {
            const double y = yPos(t);
            p->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
        p->setPen(m_labelColor);
        // Top to bottom; in a low plot only the labels that clear each other are drawn (the grid
        // lines all stay).
        // A label centred on its line, moved inside the item where it would stand past an edge.
        const auto labelTop = [&](double t) {
            return std::clamp(yPos(t) - fm.height() / 2, area.top(),
                              std::max(area.top(), area.bottom() - fm.height()));
        };
        std::vector<std::pair<double, double>> rows;
        for (auto t = ticks.rbegin(); t != ticks.rend(); ++t)
            rows.emplace_back(labelTop(*t), labelTop(*t) + fm.height());
        for (size_t i : separatedLabels(rows, 0)) {
            const double t = ticks[ticks.size() - 1 - i];
            p->drawText(QPointF(plot.right() + 4, labelTop(t) + fm.ascent()), valueLabel(t));
        }
        if (anyPoint) {
            const double xSpan = xMax - xMin;
            std::vector<double> at;
            if (xs.size() <= 3)
                at = xs;
            else
                at = {xs.front(), xs[xs.size() / 2], xs.back()};
            const double baseline = plot.bottom() + 2;
            struct Label {
                QString text;
                double left;
                double right;
            };
            std::vector<Label> labels;
            for (double x : at) {
                QString text = dateLabel(x, xSpan);
                const double w = fm.horizontalAdvance(text);
                const double left =
                    std::clamp(xPos(x) - w / 2, plot.left(), std::max(plot.left(), plot.right() - w));
                labels.push_back({std::move(text), left, left + w});
            }
            std::vector<std::pair<double, double>> spans;
            for (const auto& l : labels)
                spans.emplace_back(l.left, l.right);
            for (size_t i : separatedLabels(spans))
                p->drawText(QPointF(labels[i].left, baseline + fm.ascent()), labels[i].text);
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
            for (auto it = bottom.rbegin(); it != bottom.rend(); ++it)
                fill.lineTo(*it);
            fill.closeSubpath();
            for (const auto& pt : s.points)
                stacked[pt.x] += pt.y;
            QColor under = s.color;
            under.setAlphaF(float(s.color.alphaF() * 0.3));
            p->fillPath(fill, under);
            strokeLine(p, line, s.color);
        }
    } else {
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

} // namespace tarvik::widgets
