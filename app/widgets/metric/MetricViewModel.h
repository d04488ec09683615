#pragma once

#include "widgets/common/WidgetViewModel.h"

#include "model/widgets/MetricWidgetData.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tarvik::widgets {

// A metric cell: the figure, its label and symbol, the trend row and the sparkline.
class MetricViewModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString value READ value NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    // The symbol, the colours and the trend's arrow are told only when they change: cells of a
    // kind mostly share them, and each read of a colour in script makes a copy for the collector.
    Q_PROPERTY(QString icon READ icon NOTIFY toneChanged)
    Q_PROPERTY(QColor iconColor READ iconColor NOTIFY toneChanged)
    Q_PROPERTY(QColor valueColor READ valueColor NOTIFY toneChanged)
    Q_PROPERTY(bool hasColor READ hasColor NOTIFY toneChanged)
    Q_PROPERTY(bool showsTrend READ showsTrend NOTIFY changed)
    Q_PROPERTY(QString trendIcon READ trendIcon NOTIFY toneChanged)
    Q_PROPERTY(QColor trendColor READ trendColor NOTIFY toneChanged)
    Q_PROPERTY(QString trendValue READ trendValue NOTIFY changed)
    Q_PROPERTY(bool showsSparkline READ showsSparkline NOTIFY changed)
    Q_PROPERTY(QList<double> sparkline READ sparkline NOTIFY changed)
    Q_PROPERTY(double spacing READ spacing NOTIFY changed)

  public:
    explicit MetricViewModel(QObject* parent = nullptr);

    void setData(model::MetricWidgetData data);

    QString value() const { return m_data.value; }
    QString label() const { return m_data.label; }
    QString icon() const { return m_data.icon.value_or(QString()); }
    QColor iconColor() const;
    // The payload colour; without one the view picks white on dark and the primary text on light.
    QColor valueColor() const;
    bool hasColor() const { return m_data.color.has_value(); }
    bool showsTrend() const { return m_data.trendValue.has_value(); }
    // Empty for no arrow.
    QString trendIcon() const;
    QColor trendColor() const;
    QString trendValue() const { return m_data.trendValue.value_or(QString()); }
    bool showsSparkline() const;
    QList<double> sparkline() const;
    double spacing() const { return small() ? 4 : 8; }

  Q_SIGNALS:
    void toneChanged();

  protected:
    void readPayload(const WidgetPayload& payload) override;
    void recompute() override;

  private:
    model::MetricWidgetData m_data;
    // What the tone was last told from: the payload's symbol, colour and trend.
    std::optional<QString> m_toldIcon, m_toldColor, m_toldTrend;
};

} // namespace tarvik::widgets
