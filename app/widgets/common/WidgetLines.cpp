#include "widgets/common/WidgetLines.h"

#include "model/widgets/ChartWidgetData.h"
#include "model/widgets/KanbanWidgetData.h"
#include "model/widgets/ListWidgetData.h"
#include "model/widgets/RecordWidgetData.h"

#include <QFont>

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
    void add(const QString& text, int pixelSize, int weight) {
        if (!text.isEmpty() && m_lines.size() < kWidgetViewLinesLimit)
            m_lines.append({text, LineFontRecipe{m_family, pixelSize, weight}});
    }
    void add(const std::optional<QString>& text, int pixelSize, int weight) {
        if (text)
            add(*text, pixelSize, weight);
    }
    QList<LinesAhead::Line> take() { return std::move(m_lines); }

  private:
    QString m_family;
    QList<LinesAhead::Line> m_lines;
};

// RecordWidgetView: the badge and the items' pills (RecordBadgePill), the highlight cards, the
// pairs' keys (KeyValueGrid), the items' title, subtitles and details, and the footer.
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
        for (const model::KeyValuePair& p : *d.pairs)
            out.add(p.key(), kFootnote, QFont::Medium);
    if (d.itemsTitle)
        out.add(d.itemsTitle->toUpper(), kCaption, QFont::DemiBold);
    if (d.items)
        for (const model::RecordItem& item : *d.items) {
            out.add(item.subtitle(), kFootnote, QFont::Normal);
            if (item.badge)
                out.add(item.badge->text, kCaption2, QFont::DemiBold);
            else
                out.add(item.detail(), kCaption, QFont::Normal);
        }
}

// KanbanWidgetView: each column's label and count, and its cards' subtitles.
void kanbanLines(const model::KanbanWidgetData& d, Lines& out) {
    for (const model::KanbanColumn& column : d.columns) {
        out.add(column.label, kCaption, QFont::DemiBold);
        out.add(QString::number(column.count), kCaption2, QFont::Medium);
    }
    for (const model::KanbanColumn& column : d.columns)
        for (const model::KanbanItem& item : column.items)
            out.add(item.subtitle(), kCaption2, QFont::Medium);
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

} // namespace

QList<LinesAhead::Line> widgetViewLines(const model::WidgetData& data, const QString& family) {
    Lines out(family);
    if (const auto* record = data.as<model::RecordWidgetData>())
        recordLines(*record, out);
    else if (const auto* kanban = data.as<model::KanbanWidgetData>())
        kanbanLines(*kanban, out);
    else if (const auto* list = data.as<model::ListWidgetData>())
        listLines(*list, out);
    else if (const auto* chart = data.as<model::ChartWidgetData>())
        chartLines(*chart, out);
    return out.take();
}

} // namespace tarvik::widgets
