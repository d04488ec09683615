#pragma once

#include "widgets/common/WidgetViewModel.h"

#include "model/widgets/ChartWidgetData.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tarvik::widgets {

// What a chart cell draws: the marks, their colours, the y domain, the chart's height and which of
// axes and legend show. The plot (ChartPlot) reads the series straight from here.
class ChartViewModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool hasTitle READ hasTitle NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(int marks READ marksValue NOTIFY changed)
    Q_PROPERTY(double chartHeight READ chartHeight NOTIFY changed)
    Q_PROPERTY(bool axesVisible READ axesVisible NOTIFY changed)
    Q_PROPERTY(bool legendVisible READ legendVisible NOTIFY changed)
    Q_PROPERTY(double yLower READ yLower NOTIFY changed)
    Q_PROPERTY(double yUpper READ yUpper NOTIFY changed)

  public:
    enum class Marks { Line, Bar, Area };
    Q_ENUM(Marks)

    // One series as drawn: identity, colour, points in list order.
    struct Series {
        QString id;
        QColor color;
        std::vector<model::ChartDataPoint> points;
    };

    // One legend entry per identity, in series order (series sharing a label show once).
    struct LegendEntry {
        QString label;
        QColor color;
    };

    explicit ChartViewModel(QObject* parent = nullptr);

    void setData(model::ChartWidgetData data);

    QString title() const;
    bool hasTitle() const { return m_data.title.has_value(); }
    bool empty() const { return m_data.series.empty(); }
    Marks marks() const;
    int marksValue() const { return int(marks()); }
    double chartHeight() const { return small() ? 80 : 160; }
    bool axesVisible() const { return !small(); }
    bool legendVisible() const { return m_data.series.size() != 1 && !small(); }
    // The payload's domain; for stacking marks (bars, areas) it also holds the stacks' tops.
    model::ChartYDomain yDomain() const { return m_domain; }
    double yLower() const { return m_domain.lower; }
    double yUpper() const { return m_domain.upper; }
    std::vector<LegendEntry> legend() const;
    const std::vector<Series>& series() const { return m_series; }

  protected:
    void readPayload(const WidgetPayload& payload) override;

  private:
    void rebuild();

    model::ChartWidgetData m_data;
    model::ChartYDomain m_domain;
    std::vector<Series> m_series;
};

} // namespace tarvik::widgets
