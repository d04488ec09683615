#pragma once

#include "widgets/common/WidgetItem.h"
#include "widgets/common/WidgetViewModel.h"

#include "model/widgets/TableWidgetData.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace tarvik::widgets {

// A table cell: a pinned first column from three columns up, the other columns measured from their
// texts, the first rows up to the limit, a footer when the table has more, and rows made into list
// items when tapped.
class TableViewModel : public WidgetViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int maxVisibleRows READ maxVisibleRows WRITE setMaxVisibleRows NOTIFY changed)
    // The cell's id, which only the anchors of marked rows carry.
    Q_PROPERTY(QString assetId READ assetId WRITE setAssetId NOTIFY assetIdChanged)
    // Labels of annotated rows, keyed by row id.
    Q_PROPERTY(
        QVariantMap annotatedItemLabels READ annotatedItemLabels WRITE setAnnotatedItemLabels NOTIFY changed)
    Q_PROPERTY(bool hasAnnotate READ hasAnnotate WRITE setHasAnnotate NOTIFY changed)
    Q_PROPERTY(bool hasSelect READ hasSelect WRITE setHasSelect NOTIFY changed)

    Q_PROPERTY(bool pinned READ pinned NOTIFY changed)
    Q_PROPERTY(QString pinnedHeader READ pinnedHeader NOTIFY changed)
    // The visible rows.
    Q_PROPERTY(int rowCount READ visibleRowCount NOTIFY changed)
    Q_PROPERTY(double headerHeight READ headerHeight NOTIFY changed)
    Q_PROPERTY(double rowHeight READ rowHeight NOTIFY changed)
    Q_PROPERTY(double pinnedColumnMaxWidth READ pinnedColumnMaxWidth CONSTANT)
    Q_PROPERTY(bool scrolls READ scrolls NOTIFY changed)
    Q_PROPERTY(QString footerText READ footerText NOTIFY changed)
    // Whether there is a footer, read without making a script copy of its text.
    Q_PROPERTY(bool hasFooter READ hasFooter NOTIFY changed)
    // The marked rows' badge corners: [{row, anchorId, label}] for each shown row with an anchor.
    Q_PROPERTY(QVariantList rowAnchors READ rowAnchors NOTIFY changed)

  public:
    // A main column: its header and measured width.
    struct Column {
        QString header;
        double width = 0;
    };
    // A shown cell of a row: its text and the measured width of its column (the least width for
    // a cell past the headers).
    struct Cell {
        QString text;
        double width = 0;
    };
    // A visible row as drawn: its pinned text and shown cells, tint, tap, pinned weight and anchor.
    struct Row {
        int index = 0;
        QString pinnedText;
        std::vector<Cell> cells;
        bool annotated = false;
        int tap = 0; // ListRow::Tap
        bool pinnedSemibold = false;
        QString anchorId; // empty when the row reports no anchor
    };

    // The renderer's column settings.
    static constexpr double kMinColumnWidth = 72;
    static constexpr double kMaxColumnWidth = 200;
    static constexpr double kPinnedColumnMaxWidth = 120;
    static constexpr double kCellPadding = 20;

    explicit TableViewModel(QObject* parent = nullptr);

    void setData(model::TableWidgetData data);
    int maxVisibleRows() const { return m_maxVisible; }
    void setMaxVisibleRows(int n);
    QString assetId() const { return m_assetId; }
    void setAssetId(const QString& id);
    QVariantMap annotatedItemLabels() const { return m_labels; }
    void setAnnotatedItemLabels(const QVariantMap& labels);
    bool hasAnnotate() const { return m_hasAnnotate; }
    void setHasAnnotate(bool v);
    bool hasSelect() const { return m_hasSelect; }
    void setHasSelect(bool v);

    bool pinned() const { return m_data.headers.size() >= 3; }
    QString pinnedHeader() const { return pinned() ? m_data.headers.front() : QString(); }
    int visibleRowCount() const;
    // Measured text widths of the main columns.
    std::vector<double> columnWidths() const;
    // The main columns and the visible rows, derived once per change of the inputs.
    const std::vector<Column>& columns() const;
    const std::vector<Row>& rows() const;
    QVariantList rowAnchors() const;
    double headerHeight() const { return small() ? 22 : 26; }
    double rowHeight() const { return small() ? 20 : 24; }
    double pinnedColumnMaxWidth() const { return kPinnedColumnMaxWidth; }
    bool scrolls() const;
    // "Showing 5 of 12 rows", or empty when no footer shows.
    QString footerText() const;
    bool hasFooter() const { return !footerText().isEmpty(); }

    // The row's id, or none.
    std::optional<QString> rowId(int row) const;
    // What a tap on the row does (ListRow::Tap).
    Q_INVOKABLE int tapAction(int row) const;
    // Row i of the visible rows as the list item its tap hands over.
    Q_INVOKABLE tarvik::widgets::WidgetItem rowItem(int row) const;
    model::ListWidgetItem listItem(int row) const;
    // The list item a tap on `row` of `data` hands over: the first cell as its title, the row's id,
    // the other cells as details under their column titles, and the row's target cell.
    static model::ListWidgetItem rowListItem(const model::TableWidgetData& data, int row);

    // The number of user-perceived characters.
    static int characterCount(const QString& text);

  Q_SIGNALS:
    void assetIdChanged();

  protected:
    void readPayload(const WidgetPayload& payload) override;
    void recompute() override;

  private:
    bool annotated(int row) const;
    void layOut() const;

    model::TableWidgetData m_data;
    int m_maxVisible = 5;
    QString m_assetId;
    QVariantMap m_labels;
    bool m_hasAnnotate = false;
    bool m_hasSelect = false;
    // columns() and rows(), made on first use after a change.
    mutable bool m_laidOut = false;
    mutable std::vector<Column> m_columns;
    mutable std::vector<Row> m_rows;
};

} // namespace tarvik::widgets
