/*
 * Turns table data and the view's settings into columns, rows, anchors, a footer and list items.
 * The layout is lazy: recompute() only marks it stale, and the next call to columns() or rows()
 * runs layOut(), which fills both caches together. A pinned first column shifts the main columns
 * by one, so columnWidths() and layOut() must agree on where those start. Marks, annotate taps and
 * anchors rest on rowId(), which copes with ids that are absent or fewer than the rows.
 */
#include "widgets/table/TableViewModel.h"

#include "widgets/list/ListRowLook.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace tarvik::widgets {

TableViewModel::TableViewModel(QObject* parent)
    : WidgetViewModel(parent) {}

// When the payload yields no table data, an empty table replaces the old one, so earlier rows do
// not linger.
void TableViewModel::readPayload(const WidgetPayload& payload) {
    const auto* data = payload.as<model::TableWidgetData>();
    m_data = data ? *data : model::TableWidgetData{};
}

void TableViewModel::setData(model::TableWidgetData data) {
    m_data = std::move(data);
    recordSet();
}

void TableViewModel::setMaxVisibleRows(int n) {
    assign(m_maxVisible, n);
}
void TableViewModel::setAssetId(const QString& id) {
    // Only the anchors of marked rows carry the id: with none marked, a view handed another cell
    // is told once, by its payload.
    if (assign(m_assetId, id, !m_labels.isEmpty()))
        Q_EMIT assetIdChanged();
}
void TableViewModel::setAnnotatedItemLabels(const QVariantMap& labels) {
    assign(m_labels, labels);
}
void TableViewModel::setHasAnnotate(bool v) {
    assign(m_hasAnnotate, v);
}
void TableViewModel::setHasSelect(bool v) {
    assign(m_hasSelect, v);
}

// Counts graphemes, so a letter followed by a combining accent is one. The finder starts at
// position 0 and gives -1 once past the end, so an empty text counts 0.
int TableViewModel::characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int n = 0;
    while (finder.toNextBoundary() != -1)
        ++n;
    return n;
}

// A negative limit counts as 0, and a limit of 5 over 3 rows gives 3, so every index below the
// result is valid in m_data.rows.
int TableViewModel::visibleRowCount() const {
    return std::min(std::max(m_maxVisible, 0), int(m_data.rows.size()));
}

// Estimates each width from the longest text's character count, not from font metrics, over the
// header and the visible rows only. When not small, 10 characters give 10 * 7.8 + 20 = 98, which
// stands, and 24 give 207.2, cut to 200. When small, 5 characters give 55.75, raised to 60.
std::vector<double> TableViewModel::columnWidths() const {
    const bool isSmall = small();
    const double charWidth = isSmall ? 7.15 : 7.8;
    const double least = isSmall ? 60 : kMinColumnWidth;
    const size_t first = pinned() ? 1 : 0;
    const int visible = visibleRowCount();
    std::vector<double> widths;
    for (size_t c = first; c < m_data.headers.size(); ++c) {
        int n = characterCount(m_data.headers[c]);
        for (int r = 0; r < visible; ++r) {
            const auto& row = m_data.rows[size_t(r)];
            // A row may have fewer cells than there are headers.
            if (c < row.size())
                n = std::max(n, characterCount(row[c]));
        }
        double w = n * charWidth + kCellPadding;
        if (!(w > least))
            w = least;
        if (kMaxColumnWidth < w)
            w = kMaxColumnWidth;
        widths.push_back(w);
    }
    return widths;
}

void TableViewModel::recompute() {
    m_laidOut = false;
}

const std::vector<TableViewModel::Column>& TableViewModel::columns() const {
    layOut();
    return m_columns;
}

const std::vector<TableViewModel::Row>& TableViewModel::rows() const {
    layOut();
    return m_rows;
}

QVariantList TableViewModel::rowAnchors() const {
    QVariantList anchors;
    for (const auto& row : rows()) {
        if (row.anchorId.isEmpty())
            continue;
        const auto id = rowId(row.index);
        anchors.append(
            QVariantMap{{QStringLiteral("row"), row.index},
                        {QStringLiteral("anchorId"), row.anchorId},
                        {QStringLiteral("label"), id ? m_labels.value(*id).toString() : QString()}});
    }
    return anchors;
}

void TableViewModel::layOut() const {
    if (m_laidOut)
        return;
    m_laidOut = true;
    const auto widths = columnWidths();
    const bool hasPin = pinned();
    const size_t first = hasPin ? 1 : 0;
    m_columns.clear();
    for (size_t k = 0; k < widths.size(); ++k)
        m_columns.push_back({m_data.headers[k + first], widths[k]});
    const int visible = visibleRowCount();
    m_rows.clear();
    m_rows.reserve(size_t(visible));
    for (int r = 0; r < visible; ++r) {
        const auto& cells = m_data.rows[size_t(r)];
        Row row;
        row.index = r;
        row.pinnedText = cells.empty() ? QString() : cells.front();
        // With a pinned column the main cells start at cell 1, so j - from is the index into
        // widths: cell 3 takes widths[2]. Without one, the first cell is in both pinnedText and
        // cells.
        const size_t from = hasPin && !cells.empty() ? 1 : 0;
        for (size_t j = from; j < cells.size(); ++j) {
            const size_t k = j - from;
            row.cells.push_back({cells[j], k < widths.size() ? widths[k] : kMinColumnWidth});
        }
        row.annotated = annotated(r);
        row.tap = tapAction(r);
        // A label alone does not make the text semibold: the row's tap must annotate too, which
        // needs m_hasAnnotate.
        row.pinnedSemibold = row.annotated && row.tap == ListRow::AnnotateTap;
        // Anchors sit on pinned cells only, so a table without a pinned column reports none.
        if (row.annotated && hasPin && !m_assetId.isEmpty())
            row.anchorId = m_assetId + QLatin1Char(':') + *rowId(r);
        m_rows.push_back(std::move(row));
    }
}

std::optional<QString> TableViewModel::rowId(int row) const {
    if (row < 0 || !m_data.rowIds || size_t(row) >= m_data.rowIds->size())
        return std::nullopt;
    return (*m_data.rowIds)[size_t(row)];
}

bool TableViewModel::annotated(int row) const {
    const auto id = rowId(row);
    return id && m_labels.contains(*id);
}

// Annotating wins over selecting. A row without an id falls through to selection, which is not
// offered when small.
int TableViewModel::tapAction(int row) const {
    if (rowId(row) && m_hasAnnotate)
        return ListRow::AnnotateTap;
    if (!small() && m_hasSelect)
        return ListRow::SelectTap;
    return ListRow::NoTap;
}

bool TableViewModel::scrolls() const {
    const auto s = widgetSizeClass();
    return fullContent() || s == model::WidgetSize::large || s == model::WidgetSize::xlarge;
}

// The total is a field of its own, not the number of rows held. Without a total, or once the
// visible rows reach it, the text is empty.
QString TableViewModel::footerText() const {
    const int visible = visibleRowCount();
    if (!m_data.totalRows || visible >= *m_data.totalRows)
        return {};
    return tr("Showing %1 of %2 rows").arg(visible).arg(*m_data.totalRows);
}

model::ListWidgetItem TableViewModel::listItem(int row) const {
    return rowListItem(m_data, row);
}

// A row out of range gives a default item, and an id or target list too short for the row leaves
// that field unset.
model::ListWidgetItem TableViewModel::rowListItem(const model::TableWidgetData& data, int row) {
    model::ListWidgetItem item;
    if (row < 0 || size_t(row) >= data.rows.size())
        return item;
    const auto& cells = data.rows[size_t(row)];
    item.setTitle(cells.empty() ? tr("Row %1").arg(row + 1) : cells.front());
    if (data.rowIds && size_t(row) < data.rowIds->size())
        item.setExternalId((*data.rowIds)[size_t(row)]);
    const auto contentColumn = data.contentColumn;
    const bool contentInHeaders =
        contentColumn && *contentColumn >= 0 && size_t(*contentColumn) < data.headers.size();
    if (contentInHeaders && size_t(*contentColumn) < cells.size() && !cells[size_t(*contentColumn)].isEmpty())
        item.setContent(cells[size_t(*contentColumn)]);
    std::vector<model::KeyValuePair> details;
    for (size_t j = 0; j < data.headers.size() && j < cells.size(); ++j) {
        // The content column stays out of the details even when its cell is empty and so set no
        // content.
        if (contentColumn && qint64(j) == *contentColumn)
            continue;
        if (cells[j].isEmpty())
            continue;
        details.emplace_back(data.headers[j], cells[j]);
    }
    item.details = std::move(details);
    if (data.rowTargetAssetIds && size_t(row) < data.rowTargetAssetIds->size())
        item.setTargetAssetId((*data.rowTargetAssetIds)[size_t(row)]);
    return item;
}

WidgetItem TableViewModel::rowItem(int row) const {
    return WidgetItem(listItem(row));
}

} // namespace tarvik::widgets
