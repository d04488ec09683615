/*
 * Keeps a chart's data and derives from it what the plot and legend read. Both ways in,
 * readPayload() and setData(), replace m_data first and then call rebuild(), which works out the y
 * domain and the coloured series afresh. marks() and legend() compute on each call, and legend()
 * reads m_series, so it too depends on rebuild() having run.
 */
#include "widgets/chart/ChartViewModel.h"

#include "kit/colour/HexColor.h"

#include <QSet>

#include <map>

namespace tarvik::widgets {

ChartViewModel::ChartViewModel(QObject* parent)
    : WidgetViewModel(parent) {
    rebuild();
}

void ChartViewModel::readPayload(const WidgetPayload& payload) {
    const auto* data = payload.as<model::ChartWidgetData>();
    // A payload of another type leaves an empty chart, not the previous one.
    m_data = data ? *data : model::ChartWidgetData{};
    rebuild();
}

void ChartViewModel::setData(model::ChartWidgetData data) {
    m_data = std::move(data);
    rebuild();
    recordSet();
}

QString ChartViewModel::title() const {
    return m_data.title.value_or(QString());
}

ChartViewModel::Marks ChartViewModel::marks() const {
    // Case-sensitive: "Bar" draws lines.
    if (m_data.chartType == QLatin1String("bar"))
        return Marks::Bar;
    if (m_data.chartType == QLatin1String("area"))
        return Marks::Area;
    return Marks::Line;
}

std::vector<ChartViewModel::LegendEntry> ChartViewModel::legend() const {
    std::vector<LegendEntry> entries;
    QSet<QString> seen;
    for (const auto& s : m_series) {
        // The first series of an id sets the entry's colour; later ones are skipped even if theirs
        // differs.
        if (seen.contains(s.id))
            continue;
        seen.insert(s.id);
        entries.push_back({s.id, s.color});
    }
    return entries;
}

void ChartViewModel::rebuild() {
    m_domain = m_data.yDomain();
    if (marks() != Marks::Line) {
        // Bars and areas stack, so the domain must hold the stacks' tops as well as the values,
        // or a stack taller than the tallest value is cut off.
        std::vector<double> values;
        std::map<double, double> up, down;
        for (const auto& s : m_data.series)
            for (const auto& p : s.dataPoints) {
                // Positive and negative values stack apart. At one x, 3, 4 and -2 give running
                // totals 3, 7 and -2, so the domain must take in 7 and -2, not the net 5.
                double& stack = p.y >= 0 ? up[p.x] : down[p.x];
                stack += p.y;
                values.push_back(p.y);
                values.push_back(stack);
            }
        m_domain = model::ChartYDomain::of(values, m_data.yAxisFormat &&
                                                       *m_data.yAxisFormat == QLatin1String("percent"));
    }
    m_series.clear();
    m_series.reserve(m_data.series.size());
    for (const auto& s : m_data.series)
        m_series.push_back({s.id, kit::hexColor(s.color.value_or(QStringLiteral("007AFF"))), s.dataPoints});
}

} // namespace tarvik::widgets
