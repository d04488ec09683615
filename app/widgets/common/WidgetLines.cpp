#include "widgets/common/WidgetLines.h"

#include "model/widgets/ChartWidgetData.h"
#include "model/widgets/KanbanWidgetData.h"
#include "model/widgets/KeyValueWidgetData.h"
#include "model/widgets/ListWidgetData.h"
#include "model/widgets/MetricWidgetData.h"
#include "model/widgets/PlanWidgetData.h"
#include "model/widgets/RecordWidgetData.h"
#include "model/widgets/StatusWidgetData.h"
#include "model/widgets/TableWidgetData.h"
#include "widgets/renderer/RendererCards.h"

#include <QCoreApplication>
#include <QFont>

#include <algorithm>
#include <climits>

namespace tarvik::widgets {

namespace {

// The views' text sizes (WidgetStyle).
constexpr int kSubheadline = 13;
constexpr int kFootnote = 12;
constexpr int kCaption = 11;
constexpr int kCaption2 = 10;
constexpr int kBody = 14;

class Lines {
  public:
    explicit Lines(const QString& family)
        : m_family(family) {}
    // A line cut with an ellipsis where its width is too short, unless `elide` is false.
    void add(const QString& text, int pixelSize, int weight, bool elide = true) {
        if (!text.isEmpty() && m_lines.size() < kWidgetViewLinesLimit)
            m_lines.append({text, LineFontRecipe{m_family, pixelSize, weight}, elide});
    }
    void add(const std::optional<QString>& text, int pixelSize, int weight) {
        if (text)
            add(*text, pixelSize, weight);
    }
    // A wrapped text, cut with an ellipsis past `maximumLineCount` lines where `elide` says so.
    void addWrapped(const QString& text, int pixelSize, int weight, bool elide,
                    int maximumLineCount = INT_MAX) {
        if (!text.isEmpty() && m_lines.size() < kWidgetViewLinesLimit) {
            TextWrap wrap;
            wrap.elide = elide;
            wrap.maximumLineCount = maximumLineCount;
            m_lines.append({text, LineFontRecipe{m_family, pixelSize, weight}, false, wrap});
        }
    }
    void addWrapped(const std::optional<QString>& text, int pixelSize, int weight, bool elide,
                    int maximumLineCount = INT_MAX) {
        if (text)
            addWrapped(*text, pixelSize, weight, elide, maximumLineCount);
    }
    bool full() const { return m_lines.size() >= kWidgetViewLinesLimit; }
    QList<LinesAhead::Line> take() { return std::move(m_lines); }

  private:
    QString m_family;
    QList<LinesAhead::Line> m_lines;
};

// KeyValueGrid: each pair's key, and the value of a coloured pair in its capsule.
void pairLines(const std::vector<model::KeyValuePair>& pairs, Lines& out) {
    for (const model::KeyValuePair& p : pairs) {
        out.add(p.key(), kFootnote, QFont::Medium);
        if (p.color())
            out.add(p.displayValue(), kFootnote, QFont::DemiBold);
    }
}

// RecordWidgetView: the badge and the items' pills (RecordBadgePill), the highlight cards, the
// pairs' keys (KeyValueGrid), the items' heading, their titles (wrapped), subtitles and details,
// and the footer.
void recordLines(const model::RecordWidgetData& d, Lines& out) {
    if (d.badge)
        out.add(d.badge->text, kCaption2, QFont::DemiBold);
    if (d.highlights)
        for (const model::RecordHighlight& h : *d.highlights) {
            out.add(h.label(), kCaption2, QFont::Medium);
            out.add(h.trendValue(), kCaption2, QFont::Medium);
        }
    if (d.footer)
        for (const model::RecordFooterEntry& f : *d.footer) {
            const bool emphasized = f.emphasized.value_or(false);
            out.add(f.label, kSubheadline, emphasized ? QFont::DemiBold : QFont::Normal);
            out.add(f.value, emphasized ? kBody : kSubheadline, emphasized ? QFont::Bold : QFont::Medium);
        }
    if (d.pairs)
        pairLines(*d.pairs, out);
    if (d.itemsTitle)
        out.add(d.itemsTitle->toUpper(), kCaption, QFont::DemiBold);
    if (d.items)
        for (const model::RecordItem& item : *d.items) {
            out.addWrapped(item.title(), kSubheadline, QFont::Medium, true, 2);
            out.add(item.subtitle(), kFootnote, QFont::Normal);
            if (item.badge)
                out.add(item.badge->text, kCaption2, QFont::DemiBold);
            else
                out.add(item.detail(), kCaption, QFont::Normal);
        }
}

// KanbanWidgetView: each column's label and count, and its cards' titles, subtitles and details
// (the titles and details wrapped).
void kanbanLines(const model::KanbanWidgetData& d, Lines& out) {
    for (const model::KanbanColumn& column : d.columns) {
        out.add(column.label, kCaption, QFont::DemiBold);
        out.add(QString::number(column.count), kCaption2, QFont::Medium);
    }
    for (const model::KanbanColumn& column : d.columns)
        for (const model::KanbanItem& item : column.items) {
            out.addWrapped(item.title(), kCaption, QFont::Medium, true, 2);
            out.add(item.subtitle(), kCaption2, QFont::Medium);
            out.addWrapped(item.detail(), kCaption2, QFont::Medium, true, 100);
        }
}

// ListItemRow: the rows' subtitles on their second line.
void listLines(const model::ListWidgetData& d, Lines& out) {
    for (const model::ListWidgetItem& item : d.items)
        out.add(item.subtitle(), kCaption, QFont::Normal);
}

// ChartWidgetView: its title.
void chartLines(const model::ChartWidgetData& d, Lines& out) {
    out.add(d.title, kFootnote, QFont::Medium);
}

// MetricWidgetView: its label (smaller in the small size) and the trend's value.
void metricLines(const model::MetricWidgetData& d, model::WidgetSize size, Lines& out) {
    out.add(d.label, size == model::WidgetSize::small ? kCaption2 : kFootnote, QFont::Medium);
    out.add(d.trendValue, kCaption2, QFont::Medium);
}

// PlanWidgetView: in the small size its summary (the running step, or that every step is done);
// otherwise the shown steps' details.
void planLines(const model::PlanWidgetData& d, const WidgetViewShown& shown, Lines& out) {
    if (shown.size == model::WidgetSize::small) {
        if (const std::optional<model::PlanStep> current = d.currentStep())
            out.add(current->label(), kCaption2, QFont::Medium);
        else if (!d.steps.empty() && d.completedCount() == qint64(d.steps.size()))
            out.add(QCoreApplication::translate("PlanWidgetView", "All steps completed"), kCaption2,
                    QFont::Medium);
        return;
    }
    const std::size_t steps =
        shown.planSteps < 0 ? d.steps.size() : std::min(d.steps.size(), std::size_t(shown.planSteps));
    for (std::size_t i = 0; i < steps; ++i)
        out.add(d.steps[i].detail(), kCaption2, QFont::Medium);
}

// StatusCard (the renderer's view of a status): its badge (the state, unless healthy), and its
// message and details' values, wrapped.
void statusLines(const model::StatusWidgetData& d, Lines& out) {
    const StatusCardLook look = statusCardLook(d);
    out.add(look.badge, kCaption, QFont::DemiBold, false);
    out.addWrapped(look.message, 15, QFont::Medium, false);
    for (const model::KeyValuePair& detail : look.details)
        out.addWrapped(detail.displayValue(), kSubheadline, QFont::Normal, false);
}

// TableWidgetView (TableCells): the headers, then the shown rows' cells (a pinned first column from three
// columns up, in a heavier weight), smaller in the small size.
void tableLines(const model::TableWidgetData& d, const WidgetViewShown& shown, Lines& out) {
    const int pixelSize = shown.size == model::WidgetSize::small ? kCaption2 : kCaption;
    const std::size_t rows =
        shown.tableRows < 0 ? d.rows.size() : std::min(d.rows.size(), std::size_t(shown.tableRows));
    const bool pinned = d.headers.size() >= 3;
    for (const QString& header : d.headers)
        out.add(header, pixelSize, QFont::DemiBold);
    for (std::size_t r = 0; r < rows && !out.full(); ++r) {
        const model::TextRows::Row row = d.rows[r];
        for (std::size_t j = 0; j < row.size(); ++j)
            out.add(row[j], pixelSize, pinned && j == 0 ? QFont::Medium : QFont::Normal);
    }
}

} // namespace

QList<LinesAhead::Line> widgetViewLines(const model::WidgetData& data, const QString& family,
                                        const WidgetViewShown& shown) {
    Lines out(family);
    if (const auto* record = data.as<model::RecordWidgetData>())
        recordLines(*record, out);
    else if (const auto* kanban = data.as<model::KanbanWidgetData>())
        kanbanLines(*kanban, out);
    else if (const auto* list = data.as<model::ListWidgetData>())
        listLines(*list, out);
    else if (const auto* chart = data.as<model::ChartWidgetData>())
        chartLines(*chart, out);
    else if (const auto* metric = data.as<model::MetricWidgetData>())
        metricLines(*metric, shown.size, out);
    else if (const auto* plan = data.as<model::PlanWidgetData>())
        planLines(*plan, shown, out);
    else if (const auto* keyValue = data.as<model::KeyValueWidgetData>())
        pairLines(keyValue->pairs, out);
    else if (const auto* status = data.as<model::StatusWidgetData>())
        statusLines(*status, out);
    else if (const auto* table = data.as<model::TableWidgetData>())
        tableLines(*table, shown, out);
    return out.take();
}

} // namespace tarvik::widgets
