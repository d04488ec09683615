#pragma once

#include "widgets/chart/ChartViewModel.h"

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <utility>
#include <vector>

namespace tarvik::widgets {

// The marks of one chart cell painted in one item (a scene holds hundreds of charts): bars that
// stack per x, stacked filled areas under their line, or lines, in the y domain of the view model,
// with light value and date labels when the axes show, and the legend under the plot when the view
// model shows one (a line of coloured dots and labels, cut where the next entry no longer fits).
class ChartPlot : public QQuickPaintedItem {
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

    void paint(QPainter* painter) override;

  Q_SIGNALS:
    void modelChanged();
    void labelColorChanged();
    void gridColorChanged();
    void fontFamilyChanged();
    void legendColorChanged();
    void legendPixelSizeChanged();

  private:
    void paintPlot(QPainter* p, const QRectF& area);
    void paintLegend(QPainter* p, const QRectF& band);

    QPointer<ChartViewModel> m_model;
    QMetaObject::Connection m_connection;
    QColor m_labelColor = Qt::gray;
    QColor m_gridColor = Qt::lightGray;
    QString m_fontFamily;
    QColor m_legendColor = Qt::gray;
    int m_legendPixelSize = 10;
};

// Tick values for a value axis: about `count` round steps covering lower...upper.
std::vector<double> axisTicks(double lower, double upper, int count = 3);

// Which of the date labels along the x axis to draw, as (left, right) spans in order, so that none
// runs into another: the first always, the last when it clears the first, a label between them only
// with `gap` to spare on both sides.
std::vector<size_t> separatedLabels(const std::vector<std::pair<double, double>>& spans, double gap = 4);

} // namespace tarvik::widgets
