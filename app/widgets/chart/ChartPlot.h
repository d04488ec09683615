#pragma once

#include "widgets/chart/ChartViewModel.h"

#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace tarvik::widgets {

// The marks of one chart cell painted in one item (a scene holds hundreds of charts): bars that
// stack per x, stacked filled areas under their line, or lines, in the y domain of the view model,
// with light value and date labels when the axes show.
class ChartPlot : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarvik::widgets::ChartViewModel* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QColor labelColor READ labelColor WRITE setLabelColor NOTIFY labelColorChanged)
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor NOTIFY gridColorChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)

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

    void paint(QPainter* painter) override;

  Q_SIGNALS:
    void modelChanged();
    void labelColorChanged();
    void gridColorChanged();
    void fontFamilyChanged();

  private:
    QPointer<ChartViewModel> m_model;
    QMetaObject::Connection m_connection;
    QColor m_labelColor = Qt::gray;
    QColor m_gridColor = Qt::lightGray;
    QString m_fontFamily;
};

// Tick values for a value axis: about `count` round steps covering lower...upper.
std::vector<double> axisTicks(double lower, double upper, int count = 3);

} // namespace tarvik::widgets
