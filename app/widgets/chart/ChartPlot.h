#pragma once

#include "widgets/chart/ChartViewModel.h"
#include "widgets/common/SharedPicture.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace tarvik::widgets {

// Everything a chart's picture is made from: the plot's marks and the look they are drawn in, at one
// size. Two charts with equal drawings have the same pixels.
struct ChartDrawing {
    QSizeF size;  // the item's size, in logical pixels
    QSize pixels; // the picture's, in device pixels
    ChartViewModel::Marks marks = ChartViewModel::Marks::Line;
    bool axes = false;
    model::ChartYDomain domain;
    std::vector<ChartViewModel::Series> series;
    std::vector<ChartViewModel::LegendEntry> legend; // empty when the legend does not show
    bool legendShown = false;
    QColor labelColor;
    QColor gridColor;
    QColor legendColor;
    QString fontFamily;
    int legendPixelSize = 10;
    QString locale; // the labels' numbers and dates

    bool operator==(const ChartDrawing& other) const;
};
size_t qHash(const ChartDrawing& drawing, size_t seed = 0);

// Paints a drawing in the item's coordinates (0, 0 to its size).
void paintChart(QPainter* painter, const ChartDrawing& drawing);

// The picture of a drawing: transparent where no mark, label or legend entry lies. Charts of the
// same drawing (a scene repeats charts, and a tile handed back a cell it showed before draws it
// again) share one picture from a cache of the latest ones.
QImage chartPicture(const ChartDrawing& drawing);

// The marks of one chart cell drawn in one item (a scene holds hundreds of charts): bars that
// stack per x, stacked filled areas under their line, or lines, in the y domain of the view model,
// with light value and date labels when the axes show, and the legend under the plot when the view
// model shows one (a line of coloured dots and labels, cut where the next entry no longer fits).
// The item shows its drawing's picture as one image, made once per drawing.
class ChartPlot : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvik::widgets::ChartViewModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QColor labelColor READ labelColor WRITE setLabelColor NOTIFY labelColorChanged)
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor NOTIFY gridColorChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
    Q_PROPERTY(QColor legendColor READ legendColor WRITE setLegendColor NOTIFY legendColorChanged)
    Q_PROPERTY(
        int legendPixelSize READ legendPixelSize WRITE setLegendPixelSize NOTIFY legendPixelSizeChanged)

  public:
    explicit ChartPlot(QQuickItem* parent = nullptr);

    ChartViewModel* model() const { return m_model; }
    void setModel(ChartViewModel* model);
    QColor labelColor() const { return m_labelColor; }
    void setLabelColor(const QColor& c);
    QColor gridColor() const { return m_gridColor; }
    void setGridColor(const QColor& c);
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString& family);
    QColor legendColor() const { return m_legendColor; }
    void setLegendColor(const QColor& c);
    int legendPixelSize() const { return m_legendPixelSize; }
    void setLegendPixelSize(int size);

    // The legend's band under the plot: its height and the gap above it.
    static constexpr double kLegendHeight = 12;
    static constexpr double kLegendGap = 4;

    // What the item draws now; none while it draws nothing (no model, no series, no size).
    std::optional<ChartDrawing> drawing() const;
    // The drawing of the picture the item gave the scene graph last (read between frames).
    const std::optional<ChartDrawing>& shownDrawing() const { return m_shown.drawing(); }

  protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

  Q_SIGNALS:
    void modelChanged();
    void labelColorChanged();
    void gridColorChanged();
    void fontFamilyChanged();
    void legendColorChanged();
    void legendPixelSizeChanged();

  private:
    QPointer<ChartViewModel> m_model;
    QMetaObject::Connection m_connection;
    QColor m_labelColor = Qt::gray;
    QColor m_gridColor = Qt::lightGray;
    QString m_fontFamily;
    QColor m_legendColor = Qt::gray;
    int m_legendPixelSize = 10;
    ShownPicture<ChartDrawing> m_shown;
};

// A level line of the painter's pen from x0 to x1 at y, with the pixels QPainter::drawLine gives it,
// onto pixels nothing has been drawn on, at a small part of its cost.
void drawLevelLine(QPainter* painter, double x0, double x1, double y);

// Tick values for a value axis: about `count` round steps covering lower...upper.
std::vector<double> axisTicks(double lower, double upper, int count = 3);

// Which of the date labels along the x axis to draw, as (left, right) spans in order, so that none
// runs into another: the first always, the last when it clears the first, a label between them only
// with `gap` to spare on both sides.
std::vector<size_t> separatedLabels(const std::vector<std::pair<double, double>>& spans, double gap = 4);

} // namespace tarvik::widgets
